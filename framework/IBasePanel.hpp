#pragma once
// The interface of every registered panel, and the dictionary of panels by name that keeps the
// registration order.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/world.hpp"
#include "framework/NamedList.hpp"

class IBasePanel {
 public:
  virtual ~IBasePanel() = default;
  virtual void InitPanel() = 0;
  virtual void EnterPanel() = 0;
  virtual void ExitPanel() = 0;
  virtual void UpdatePanel() = 0;
};

// The panel dictionaries: names to values in registration order.
template <class V>
using PanelDict = NamedList<V>;
