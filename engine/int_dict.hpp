#pragma once
// A dictionary with int keys that keeps its entries in insertion order.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Few entries (levels, entries of a menu), so a flat list with a linear search serves.
// An erased key that comes back goes to the end, as a new entry.
template <class V>
class IntDict {
 public:
  using value_type = std::pair<int, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  IntDict() = default;
  IntDict(std::initializer_list<value_type> entries) {
    for (const auto& [k, v] : entries) (*this)[k] = v;
  }

  V& operator[](int key) {
    auto it = find(key);
    if (it != end()) return it->second;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  V& at(int key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("IntDict: no key " + std::to_string(key));
    return it->second;
  }
  const V& at(int key) const { return const_cast<IntDict*>(this)->at(key); }

  iterator find(int key) {
    return std::find_if(entries_.begin(), entries_.end(), [key](const value_type& e) { return e.first == key; });
  }
  const_iterator find(int key) const {
    return std::find_if(entries_.begin(), entries_.end(), [key](const value_type& e) { return e.first == key; });
  }
  bool contains(int key) const { return find(key) != end(); }
  size_t erase(int key) {
    auto it = find(key);
    if (it == end()) return 0;
    entries_.erase(it);
    return 1;
  }
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool operator==(const IntDict&) const = default;

 private:
  std::vector<value_type> entries_;
};

}  // namespace engine
