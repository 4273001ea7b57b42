/*
 * Checks that a lock file in a folder admits one holder at a time and does not outlive it. Acquire
 * returns a result with the lock, a flag saying that someone else holds it, and a detail text. The
 * tests cover release at the end of a scope, release by the death of a process, and a folder that
 * is not there.
 */
#include "engine/folder_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// The process id keeps runs at the same time apart, and removing the folder first clears what an
// earlier run with that id left.
std::filesystem::path FreshDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(FolderLock, HeldLockNamesItsHolderAndIsFreeOnceReleased) {
  const auto dir = FreshDir("bunfort-folderlock-");
  {
    auto first = engine::FolderLock::Acquire(dir, "x.lock");
    ASSERT_TRUE(first.lock);
    // A second open file description conflicts even within one process.
    auto second = engine::FolderLock::Acquire(dir, "x.lock");
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.heldByOther);
    EXPECT_EQ(second.detail, std::to_string(::getpid()));
  }
  // The first lock was released by its destructor at the end of the block above.
  EXPECT_TRUE(engine::FolderLock::Acquire(dir, "x.lock").lock);
  std::filesystem::remove_all(dir);
}

TEST(FolderLock, LockOfAKilledProcessIsTakenOver) {
  const auto dir = FreshDir("bunfort-folderlock-kill-");
  // The pipe makes the parent wait until the child has tried to take the lock; without it the
  // parent could get there first.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = engine::FolderLock::Acquire(dir, "x.lock");
    const char ok = held.lock ? '1' : '0';
    [[maybe_unused]] auto n = ::write(ready[1], &ok, 1);
    // The child never leaves this loop, so held is not destroyed and the kill alone ends the lock.
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1');
  EXPECT_TRUE(engine::FolderLock::Acquire(dir, "x.lock").heldByOther);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The parent has waited for the child by now, so the process is gone and its lock with it.
  EXPECT_TRUE(engine::FolderLock::Acquire(dir, "x.lock").lock);
  ::close(ready[0]);
  ::close(ready[1]);
  std::filesystem::remove_all(dir);
}

TEST(FolderLock, MissingFolderIsAnErrorNotAHolder) {
  auto r = engine::FolderLock::Acquire("/nonexistent-bunfort-dir/deeper", "x.lock");
  EXPECT_FALSE(r.lock);
  EXPECT_FALSE(r.heldByOther);
  // The detail carries a description of the error here, where a held lock puts the holder's
  // process id.
  EXPECT_FALSE(r.detail.empty());
}

}  // namespace
