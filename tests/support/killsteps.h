// A kill at every step of a swap's commit: the body runs in a child process whose swap step
// hook sends it SIGKILL at the n-th step, as a kill -9 at that moment would. No timing: the
// steps are counted by the same hook.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "foundation/swapjournal.h"

namespace vrntest {

// The number of swap steps the body takes, run in this process.
inline int CountSwapSteps(const std::function<void()>& body) {
  int steps = 0;
  swapj::SetStepHook([&](const std::string&, const std::string&) { ++steps; });
  body();
  swapj::SetStepHook({});
  return steps;
}

// Runs the body in a child killed at its n-th swap step; true when the child died by that
// kill (false when it ended by itself or the fork failed).
inline bool RunKilledAtStep(int n, const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int steps = 0;
    swapj::SetStepHook([&](const std::string&, const std::string&) {
      if (++steps == n) ::raise(SIGKILL);
    });
    body();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace vrntest
