/*
 * Keeps a name-to-factory list that is searched from front to back.
 */
#include "platform/sdk/ClassRegistry.hpp"

#include <vector>

namespace Korvane {

namespace {
// Built on first use, so registration works even during static initialisation.
std::vector<ClassInfo>& Classes() {
  static std::vector<ClassInfo> classes;
  return classes;
}
}  // namespace

void RegisterClass(std::string fullName, std::function<std::unique_ptr<ReflectedClass>()> construct) {
  for (ClassInfo& c : Classes()) {
    if (c.fullName == fullName) {
      c.construct = std::move(construct);
      return;
    }
  }
  // Growing the vector can move its entries, so a ClassInfo pointer from an earlier lookup must
  // not be kept across registrations.
  Classes().push_back({std::move(fullName), std::move(construct)});
}

const ClassInfo* GetTypeByFullName(std::string_view fullName) {
  for (const ClassInfo& c : Classes())
    if (c.fullName == fullName) return &c;
  return nullptr;
}

const ClassInfo* GetType(std::string_view typeName) { return GetTypeByFullName(typeName); }

}  // namespace Korvane
