/*
 * Declares a factory that gives out controllers as plain pointers to const and holds the
 * dictionary its lookups share.
 */
#pragma once
#include "engine/resources.hpp"
#include "framework/IBaseResourceFactory.hpp"

class RuntimeAnimatorControllerFactory : public IBaseResourceFactory<RuntimeAnimatorController> {
 public:
  const RuntimeAnimatorController* GetSingleResource(std::string_view resourcePath) override;

 protected:
  // The transparent comparator allows lookups by string_view without building a string.
  std::map<std::string, const RuntimeAnimatorController*, std::less<>> factoryDict;
  std::string loadPath = "Animator/AnimatorController/";
};
