/*
 * Appends each noted line to a shared list, then passes it to the printer if one is set.
 */
#include "framework/GameTrace.hpp"

void GameTrace::Note(std::string_view line) {
  lines_.emplace_back(line);
  if (printer_) printer_(line);
}
