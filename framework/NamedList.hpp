#pragma once
// Values by name in the order they were added; a name is added once and keeps its first value.
// Serves the panel dictionaries and the sound tables alike.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class V>
class NamedList {
 public:
  using value_type = std::pair<std::string, V>;
  using Entry = value_type;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  // The entry of the name and whether it was added (false, changing nothing, when it was there).
  std::pair<iterator, bool> emplace(std::string name, V value) {
    auto it = find(name);
    if (it != items_.end()) return {it, false};
    items_.emplace_back(std::move(name), std::move(value));
    return {items_.end() - 1, true};
  }
  bool Add(std::string name, V value) { return emplace(std::move(name), std::move(value)).second; }

  iterator find(std::string_view name) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->first == name) return it;
    return items_.end();
  }
  const_iterator find(std::string_view name) const {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->first == name) return it;
    return items_.end();
  }
  const V* Find(std::string_view name) const {
    auto it = find(name);
    return it == items_.end() ? nullptr : &it->second;
  }
  bool Contains(std::string_view name) const { return find(name) != items_.end(); }
  const V& at(std::string_view name) const {
    auto it = find(name);
    if (it == items_.end()) throw std::out_of_range(std::string(name));
    return it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const value_type& e : items_) out.push_back(e.first);
    return out;
  }

  void Clear() { items_.clear(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  std::vector<value_type> items_;
};
