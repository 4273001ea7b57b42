#pragma once
// The interface of every registered panel, and the dictionary of panels by name that keeps the
// registration order.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/world.hpp"

class IBasePanel {
 public:
  virtual ~IBasePanel() = default;
  virtual void InitPanel() = 0;
  virtual void EnterPanel() = 0;
  virtual void ExitPanel() = 0;
  virtual void UpdatePanel() = 0;
};

// Names to values in the order they were added; a name is added once.
template <class V>
class PanelDict {
 public:
  using Entry = std::pair<std::string, V>;
  // False, changing nothing, when the name is already there.
  bool Add(std::string name, V value) {
    if (Contains(name)) return false;
    entries_.emplace_back(std::move(name), std::move(value));
    return true;
  }
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  const V* Find(std::string_view name) const {
    for (const Entry& e : entries_)
      if (e.first == name) return &e.second;
    return nullptr;
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.first);
    return out;
  }
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};
