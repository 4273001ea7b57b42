/*
 * Opens or creates the lock file, tries flock on it, and on success hands the descriptor to a
 * FolderLock, whose destructor closes it and so releases the lock. The file itself stays.
 */
#include "engine/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& dir, const std::string& fileName) {
  Result r;
  const std::string path = (dir / fileName).string();
  // Opened without O_TRUNC, which would wipe the holder's id before the lock is tried.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    r.detail = std::strerror(errno);
    return r;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since later calls can change errno.
    const int err = errno;
    if (err == EWOULDBLOCK) {
      char buf[32] = {};
      const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
      r.heldByOther = true;
      r.detail = n > 0 ? std::string(buf, size_t(n)) : std::string("unknown");
    } else {
      r.detail = std::strerror(err);
    }
    ::close(fd);
    return r;
  }
  const std::string pid = std::to_string(::getpid());
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  r.lock.reset(new FolderLock(fd));
  return r;
}

FolderLock::~FolderLock() { ::close(fd_); }

}  // namespace engine
