// A kill at every step of a swap's commit: the body runs in a child process whose swap step
// hook sends it SIGKILL at the n-th step, as a kill -9 at that moment would. No timing: the
// steps are counted by the same hook.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/files/swapjournal.h"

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

// The "VRN_TEST_WRITESTEP: <count> <step> <path>" lines of a run's output (VRN_TEST_KILL_STEP),
// whole, in order.
inline std::vector<std::string> WriteSteps(const std::string& output) {
  std::vector<std::string> steps;
  for (std::size_t b = 0, e; (e = output.find('\n', b)) != std::string::npos; b = e + 1)
    if (output.compare(b, 20, "VRN_TEST_WRITESTEP: ") == 0) steps.push_back(output.substr(b, e - b));
  return steps;
}

// The kill points (from 1) among a run's steps: the first and the last, others spread evenly
// between them up to `most`, and on top every step that begins or ends a swap's commit (its
// journal written, its end), where a kill leaves the most to finish.
inline std::vector<std::size_t> KillPoints(const std::vector<std::string>& steps, std::size_t most) {
  std::set<std::size_t> points;
  const std::size_t n = steps.size();
  for (std::size_t i = 0; n > 0 && i < most; ++i) points.insert(1 + (most < 2 ? 0 : i * (n - 1) / (most - 1)));
  for (std::size_t k = 1; k <= n; ++k) {
    const std::string& s = steps[k - 1];
    const std::size_t kind = s.find(' ', s.find(' ') + 1) + 1;
    if (s.compare(kind, 8, "journal ") == 0 || s.compare(kind, 5, "done ") == 0) points.insert(k);
  }
  return {points.begin(), points.end()};
}

}  // namespace vrntest
