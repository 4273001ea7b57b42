#pragma once
// Classes of the platform SDK layer that can be made from their full name, as the channel
// binding table names them.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Korvane {

// The root of every class that can be made by name.
class ReflectedClass {
 public:
  virtual ~ReflectedClass() = default;
};

struct ClassInfo {
  std::string fullName;
  std::function<std::unique_ptr<ReflectedClass>()> construct;
};

// Registers a class under its full name; a later registration of the name replaces it.
void RegisterClass(std::string fullName, std::function<std::unique_ptr<ReflectedClass>()> construct);
// The first class of the build that bears the name, or null.
const ClassInfo* GetTypeByFullName(std::string_view fullName);
// The class by its name; the build's classes are known by their full names only.
const ClassInfo* GetType(std::string_view typeName);

// Thrown when a class made by name is not of the interface its caller expects.
struct ClassCastError : std::runtime_error {
  using runtime_error::runtime_error;
};

// Makes the named class and hands it out as I; null when no class bears the name.
template <class I>
std::unique_ptr<I> CreateInstance(std::string_view className, std::string_view interfaceName) {
  const ClassInfo* info = GetType(className);
  if (!info) return nullptr;
  std::unique_ptr<ReflectedClass> made = info->construct();
  I* as = dynamic_cast<I*>(made.get());
  if (!as)
    throw ClassCastError(std::string(className) + " 不可转为 " + std::string(interfaceName) + ",请检查是否引入" +
                         std::string(className));
  made.release();
  return std::unique_ptr<I>(as);
}

}  // namespace Korvane
