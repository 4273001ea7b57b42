#pragma once
// Comma lists held in text columns ("101,102,103", "1,1.5"): split at every ",", empty pieces
// kept, each piece parsed as a number. A list with an empty or non-numeric piece does not parse.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

std::vector<std::string_view> SplitCommaList(std::string_view text);

// One piece; surrounding spaces and a leading sign are accepted as the platform's parser does.
std::optional<int32_t> ParseListInt(std::string_view piece);
std::optional<float> ParseListFloat(std::string_view piece);

std::optional<std::vector<int32_t>> ParseIntList(std::string_view text);
std::optional<std::vector<float>> ParseFloatList(std::string_view text);
