// Comma lists from a table's text columns. A list that parses has one number per piece, and
// the numbers written back as a list parse to the same numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data/tables/CommaList.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t pieces = SplitCommaList(text).size();
  if (auto ints = ParseIntList(text)) {
    if (ints->size() != pieces) std::abort();
    if (ParseIntList(fmt::format("{}", fmt::join(*ints, ","))) != ints) std::abort();
  }
  if (auto floats = ParseFloatList(text)) {
    if (floats->size() != pieces) std::abort();
    if (ParseFloatList(fmt::format("{}", fmt::join(*floats, ","))) != floats) std::abort();
  }
  return 0;
}
