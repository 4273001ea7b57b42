#pragma once
// An advisory lock on a file in a folder, held while the object lives. The system drops it
// when the holder's process ends, however it ends, so a folder left by a killed run is free.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class FolderLock {
 public:
  struct Result {
    std::unique_ptr<FolderLock> lock;  // null when not taken
    bool heldByOther = false;          // another process holds it; `detail` is its process id
    std::string detail;                // else why the file could not be locked
  };
  // Takes the lock on `dir`/`fileName` without waiting, and writes this process's id into it.
  static Result Acquire(const std::filesystem::path& dir, const std::string& fileName);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
