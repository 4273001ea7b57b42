#include "engine/device.hpp"

#include <fstream>

#include <unistd.h>

namespace engine {

uint64_t ProcessMemoryBytes() {
  // The second figure of statm is the resident set, in pages.
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? resident * uint64_t(page) : 0;
}

}  // namespace engine
