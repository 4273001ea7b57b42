#pragma once
// A tower buff: changes one tower (or the towers around it) for one wave and undoes it after.
#include <memory>

class TowerPersonalProperty;

class ITowersBuffBase {
 public:
  virtual ~ITowersBuffBase() = default;

  // The buff-value id of the class; constant.
  virtual int buffValueId() const = 0;
  // Reads the buff's numbers from the buff-value row of its own id.
  virtual void Init() = 0;
  // value is the card's skill value when this is the tower's innate buff, otherwise 0.
  virtual void BuffToTowers(TowerPersonalProperty* towerPersonal, float value) = 0;
  virtual void ReleaseBuff() = 0;
  // Ticked by the tower only in frames in which it holds a live target.
  virtual void Update() = 0;
  // A fresh, uninitialised object of the same class.
  virtual std::unique_ptr<ITowersBuffBase> CreatNewThis() const = 0;
};
