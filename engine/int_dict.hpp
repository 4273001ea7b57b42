#pragma once
// A dictionary with int keys that keeps its entries in insertion order.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Entries in a flat list, with an index by key so that reading a large record stays linear.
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
    index_.emplace(key, entries_.size());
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
    auto i = index_.find(key);
    return i == index_.end() ? end() : entries_.begin() + static_cast<std::ptrdiff_t>(i->second);
  }
  const_iterator find(int key) const { return const_cast<IntDict*>(this)->find(key); }
  bool contains(int key) const { return index_.count(key) != 0; }
  size_t erase(int key) {
    auto i = index_.find(key);
    if (i == index_.end()) return 0;
    const size_t at = i->second;
    index_.erase(i);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t k = at; k < entries_.size(); ++k) index_[entries_[k].first] = k;
    return 1;
  }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Values may be changed through these; keys must not.
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool operator==(const IntDict& other) const { return entries_ == other.entries_; }

 private:
  std::vector<value_type> entries_;
  std::unordered_map<int, size_t> index_;
};

}  // namespace engine
