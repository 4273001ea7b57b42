/*
 * Clamps the numbers of a save record and reports the changes in one log line. The record's Visit
 * hands over each member, and overload resolution picks the check by its type. Changed names
 * gather in clamped_ until the destructor logs them, so the checker's scope decides when the line
 * appears.
 */
#include "data/RecordRanges.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"

// Holds views of the names, not copies: the texts must outlive the checker, as string literals do.
RecordRangeCheck::RecordRangeCheck(std::string_view record, std::initializer_list<std::string_view> signedMembers)
    : record_(record), signed_(signedMembers) {}

RecordRangeCheck::~RecordRangeCheck() {
  if (!clamped_.empty())
    engine::log::Warning("{}: stored {} out of range; brought to the nearest allowed value (0 to {})", record_,
                         clamped_, kCounterCeiling);
}

void RecordRangeCheck::Clamped(std::string_view name, std::string_view detail) {
  if (!clamped_.empty()) clamped_ += ", ";
  clamped_ += '"';
  clamped_ += name;
  clamped_ += '"';
  if (detail.empty()) return;
  clamped_ += " (";
  clamped_ += detail;
  clamped_ += ')';
}

void RecordRangeCheck::operator()(std::string_view name, int& value) {
  if (std::find(signed_.begin(), signed_.end(), name) != signed_.end()) return;
  const int c = std::clamp(value, 0, kCounterCeiling);
  if (c == value) return;
  value = c;
  Clamped(name);
}

void RecordRangeCheck::operator()(std::string_view name, float& value) {
  if (std::find(signed_.begin(), signed_.end(), name) != signed_.end()) return;
  if (std::isfinite(value) && value >= 0 && value <= float(kCounterCeiling)) return;
  // NaN and infinity become 0.
  value = std::isfinite(value) ? std::clamp(value, 0.0f, float(kCounterCeiling)) : 0.0f;
  Clamped(name);
}

void RecordRangeCheck::operator()(std::string_view name, std::optional<engine::IntDict<int>>& dict) {
  if (!dict) return;
  bool any = false;
  // Only the values are clamped; keys stay as stored.
  for (auto& [key, value] : *dict) {
    const int c = std::clamp(value, 0, kCounterCeiling);
    any |= c != value;
    value = c;
  }
  if (any) Clamped(name);
}

// Logs its own bounds: coin -20 with a low of -15 becomes -15.
void RecordRangeCheck::Within(std::string_view name, int& value, int low, int high) {
  const int c = std::clamp(value, low, high);
  if (c == value) return;
  value = c;
  Clamped(name, std::to_string(low) + " to " + std::to_string(high));
}

void RecordRangeCheck::Fraction(std::string_view name, float& value) {
  if (std::isfinite(value) && value >= 0 && value <= 1) return;
  // NaN and infinity become 1 here, not 0.
  value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
  Clamped(name);
}
