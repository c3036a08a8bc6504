// labels: integration foundation
// A program whose VrnError nothing handles: run as a child of this test (the executable
// itself with --throw-vrnerror), it must leave the error and its stack in Startup.Log and
// exit non-zero.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/messages/errors.h"
#include "foundation/messages/reporter.h"
#include "foundation/messages/startuplog.h"
#include "support/sandbox.h"
#include "support/testmain.h"

extern char** environ;

// Two levels of the program's own code, exported (-rdynamic) and never inlined, so that the
// trace can be checked for them.
__attribute__((noinline)) void ReporterProbeInner(int depth) {
  if (depth > 0) Signal("Probe:ReporterProbeInner - deliberate failure");
  asm volatile("");
}
__attribute__((noinline)) void ReporterProbeOuter() {
  ReporterProbeInner(1);
  asm volatile("");
}

namespace {

int ChildMain(const std::string& folder) {
  return RunGuarded([&] {
    SetStartupLogPath(folder, false);
    StartupLog("child started");
    ReporterProbeOuter();
    return 0;
  });
}

std::string self;

TEST(ReporterIntegrationTest, UnhandledVrnErrorLeavesTextAndStackInStartupLog) {
  vrntest::Sandbox box;
  const std::string folder = box.Dir("user");
  const std::string errFile = box.root() + "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string flag = "--throw-vrnerror";
  char* argv[] = {self.data(), flag.data(), const_cast<char*>(folder.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kReporterExitCode);

  const std::string log = vrntest::Sandbox::Read(folder + "Startup.Log");
  EXPECT_EQ(log.rfind("child started\r\n"
                      "Unhandled exception (VrnError): Probe:ReporterProbeInner - deliberate failure\r\n"
                      "Stack:\r\n",
                      0),
            0u)
      << log;
  // The trace begins at the throw, not in the reporter or the runtime.
  const std::size_t stack = log.find("Stack:\r\n");
  ASSERT_NE(stack, std::string::npos);
  const std::string firstFrame = log.substr(stack + 8, log.find("\r\n", stack + 8) - stack - 8);
  EXPECT_NE(firstFrame.find("(Signal("), std::string::npos) << firstFrame;
  const std::size_t inner = log.find("ReporterProbeInner(int)");
  const std::size_t outer = log.find("ReporterProbeOuter()");
  EXPECT_NE(inner, std::string::npos) << log;
  EXPECT_NE(outer, std::string::npos) << log;
  EXPECT_LT(inner, outer);  // innermost frame first
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");

  // The default dialog of a program without a window writes what it would show to stderr.
  const std::string err = vrntest::Sandbox::Read(errFile);
  EXPECT_NE(err.find("Unhandled Exception: Probe:ReporterProbeInner - deliberate failure"), std::string::npos) << err;
}

}  // namespace

VRN_TEST_MAIN({.beforeApp = [] { self = std::filesystem::read_symlink("/proc/self/exe").string(); },
               .child = [](int argc, char** argv) {
                 return argc == 3 && std::strcmp(argv[1], "--throw-vrnerror") == 0 ? ChildMain(argv[2]) : -1;
               }});
