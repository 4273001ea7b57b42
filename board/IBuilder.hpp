#pragma once
// The builder of a product class attached to scene objects.
#include <functional>

#include "engine/world.hpp"

template <class T>
class IBuilder {
 public:
  virtual ~IBuilder() = default;
  virtual T* GetProductClass(engine::GameObject* gameObject) const = 0;
  virtual engine::GameObject* GetProduct(engine::Transform* parent) = 0;
  virtual void SetData(T* productClassGo) = 0;
  // Merges two products into one under the parent; the callback gets the result or null.
  virtual void UpProductLevel(engine::GameObject* upGame1, engine::GameObject* upGame2, engine::Transform* parent,
                              std::function<void(engine::GameObject*)> action) = 0;
  virtual void DestoryProduct(engine::GameObject* obj) = 0;
  virtual void DestoryAllProduct() = 0;
};
