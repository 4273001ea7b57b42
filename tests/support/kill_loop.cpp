/*
 * Forks a child per round, waits for its one-byte ready signal through a pipe, then kills it after
 * a seeded random delay. The child is reaped before the check runs.
 */
#include "support/kill_loop.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/random.hpp"

namespace testing_support {

void KillAtRandomMoments(int rounds, uint64_t seed, const std::function<void(const std::function<void()>& ready)>& work,
                         const std::function<bool(int round)>& afterKill) {
  engine::Random rng(seed);
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      const int writeFd = fds[1];
      work([writeFd] {
        char ready = 'r';
        if (write(writeFd, &ready, 1) != 1) _exit(3);
      });
      _exit(0);
    }
    // Without closing the parent's write end, a child dying early would leave the read below
    // waiting instead of meeting end of file.
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1) << "child did not start";
    close(fds[0]);
    usleep(useconds_t(rng.Range(0, 15000)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!afterKill(round)) return;
  }
}

}  // namespace testing_support
