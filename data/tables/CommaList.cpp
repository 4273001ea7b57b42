/*
 * Turns comma-separated text into numbers without throwing on bad input. The text is split into
 * views, each view is trimmed, stripped of a plus and parsed whole, and the first bad piece
 * rejects the entire list.
 */
#include "data/tables/CommaList.hpp"

#include <charconv>
#include <cmath>

namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// from_chars takes no "+"; the platform's parser does.
std::string_view DropPlus(std::string_view s) {
  // "+5" becomes "5", but "+-5" keeps its plus so that from_chars rejects it.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

template <class V, class Parse>
std::optional<std::vector<V>> ParseList(std::string_view text, Parse parse) {
  std::vector<V> values;
  for (std::string_view piece : SplitCommaList(text)) {
    std::optional<V> v = parse(piece);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

}  // namespace

// The views point into text, which must outlive them. "1,,2" gives three pieces and empty text
// gives one empty piece, so parsing an empty list yields nullopt, not an empty vector.
std::vector<std::string_view> SplitCommaList(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

std::optional<int32_t> ParseListInt(std::string_view piece) {
  std::string_view s = DropPlus(Trim(piece));
  int32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first foreign character, so the end check is what rejects "12a".
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseListFloat(std::string_view piece) {
  std::string_view s = DropPlus(Trim(piece));
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // from_chars accepts "inf" and "nan"; isfinite keeps them out.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::vector<int32_t>> ParseIntList(std::string_view text) {
  return ParseList<int32_t>(text, ParseListInt);
}

std::optional<std::vector<float>> ParseFloatList(std::string_view text) {
  return ParseList<float>(text, ParseListFloat);
}
