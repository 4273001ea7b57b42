#pragma once
// Crash tests: a child process does the work and is killed at a random moment, again and again.
#include <cstdint>
#include <functional>

namespace testing_support {

// Each round forks a child that runs work; work calls ready() once it has started and never
// returns (it ends with _exit). The child is killed within 15 ms of being ready, then
// afterKill(round) inspects what was left; a false answer ends the rounds.
void KillAtRandomMoments(int rounds, uint64_t seed, const std::function<void(const std::function<void()>& ready)>& work,
                         const std::function<bool(int round)>& afterKill);

}  // namespace testing_support
