#pragma once
// The ranges of stored numbers. A damaged or tampered save can carry any 32-bit value; the game
// adds to currencies and counters, so a value near the top would wrap, and a negative stock
// makes the regeneration and the shops misbehave.
#include <climits>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/int_dict.hpp"

// Every currency, stock and counter stays within [0, kCounterCeiling] when read from the store.
inline constexpr int kCounterCeiling = 1'000'000'000;

// value + n, held at the ends of int instead of wrapping.
constexpr int SaturatingAdd(int value, int n) {
  if (n > 0 && value > INT_MAX - n) return INT_MAX;
  if (n < 0 && value < INT_MIN - n) return INT_MIN;
  return value + n;
}

// Grows a stored counter by n without wrapping.
inline void Grow(int& counter, int n) { counter = SaturatingAdd(counter, n); }

// Clamps the int and float members of a record (all but `signedMembers`) and the values of its
// id-keyed int dictionaries into [0, kCounterCeiling], and logs one line per record
// that needed it, naming the members. Members with bounds of their own are named among
// `signedMembers` and brought into them with Within.
class RecordRangeCheck {
 public:
  RecordRangeCheck(std::string_view record, std::initializer_list<std::string_view> signedMembers);
  ~RecordRangeCheck();

  void operator()(std::string_view name, int& value);
  void operator()(std::string_view name, float& value);
  void operator()(std::string_view name, std::optional<engine::IntDict<int>>& dict);
  template <class T>
  void operator()(std::string_view, T&) {}

  // Volumes and other fractions in [0, 1].
  void Fraction(std::string_view name, float& value);
  void Within(std::string_view name, int& value, int low, int high);
  // A list longer than the game ever writes keeps its first `most` entries: every entry would
  // otherwise become an object when the record is used.
  template <class T>
  void Cap(std::string_view name, std::optional<std::vector<T>>& list, size_t most) {
    if (!list || list->size() <= most) return;
    Clamped(name, "first " + std::to_string(most) + " of " + std::to_string(list->size()) + " kept");
    list->resize(most);
  }

 private:
  void Clamped(std::string_view name, std::string_view detail = {});
  std::string_view record_;
  std::vector<std::string_view> signed_;
  std::string clamped_;
};

template <class R>
void BringIntoRange(R& record, std::string_view name, std::initializer_list<std::string_view> signedMembers = {}) {
  RecordRangeCheck check(name, signedMembers);
  record.Visit(check);
}
