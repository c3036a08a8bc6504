#include "foundation/files/killsteps.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/files/swapjournal.h"
#include "platform/files.h"

namespace {
int gTarget = 0, gSteps = 0;

void Step(const char* kind, const std::string& path) {
  std::fprintf(stderr, "VRN_TEST_WRITESTEP: %d %s %s\n", ++gSteps, kind, path.c_str());
  std::fflush(stderr);
  if (gSteps == gTarget) ::raise(SIGKILL);
}
}  // namespace

void InstallKillSteps(int n) {
  gTarget = n < 0 ? 0 : n;
  gSteps = 0;
  swapj::SetStepHook([](const std::string& kind, const std::string& path) { Step(kind.c_str(), path); });
  plat::SetWriteFaultHook([](plat::WriteStep kind, const std::string& path) {
    static const char* const names[] = {"write", "sync", "rename", "makedir"};
    Step(names[static_cast<int>(kind)], path);
    return 0;
  });
}

bool InstallKillStepsFromEnvironment() {
  const char* value = std::getenv("VRN_TEST_KILL_STEP");
  if (value == nullptr || *value == '\0') return false;
  InstallKillSteps(std::atoi(value));
  return true;
}
