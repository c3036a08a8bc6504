// labels: integration foundation
#include "platform/process.h"

#include <signal.h>

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace {

TEST(Spawn, EachArgumentArrivesAsOneArgvElement) {
  vrntest::Sandbox box;
  const std::string out = box.root() + "out.txt";
  const std::vector<std::string> tricky = {
      "two words", "it's \"quoted\"", "a; rm -rf /tmp/x", "b & c", "$(echo no) `no` $HOME", "", "*"};
  for (const std::string& arg : tricky) {
    SCOPED_TRACE(arg);
    int error = 0;
    const pid_t pid =
        plat::Spawn({"/bin/sh", {"-c", "printf '%s\\n' \"$1\" > \"$2\"", "sh", arg, out}, ""}, error);
    ASSERT_GT(pid, 0) << error;
    EXPECT_EQ(plat::Wait(pid), 0);
    EXPECT_EQ(vrntest::Sandbox::Read(out), arg + "\n");
  }
}

TEST(Spawn, RunsInTheWorkingFolderAndReportsTheExitCode) {
  vrntest::Sandbox box;
  const std::string dir = box.Dir("work");
  int error = 0;
  const pid_t pid = plat::Spawn({"sh", {"-c", "pwd > here.txt; exit 7"}, box.root() + "WORK"}, error);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(plat::Wait(pid), 7);
  EXPECT_EQ(vrntest::Sandbox::Read(dir + "here.txt"), box.root() + "work\n");
  int code = -1;
  EXPECT_EQ(plat::WaitFor(pid, 0, code), 1);  // a second wait answers as the first
  EXPECT_EQ(code, 7);
}

TEST(Spawn, FailuresGiveTheErrno) {
  int error = 0;
  EXPECT_EQ(plat::Spawn({"/nonexistent/program", {}, ""}, error), -1);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(plat::Spawn({"no-such-program-here", {}, ""}, error), -1);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(plat::Spawn({"/bin/sh", {"-c", "true"}, "/nonexistent/folder"}, error), -1);
  EXPECT_NE(error, 0);
}

TEST(Spawn, WaitForAnswersStillRunningThenCollects) {
  int error = 0;
  const pid_t pid = plat::Spawn({"sleep", {"60"}, ""}, error);
  ASSERT_GT(pid, 0);
  int code = -1;
  EXPECT_EQ(plat::WaitFor(pid, 0, code), 0);
  EXPECT_EQ(plat::WaitFor(pid, 10, code), 0);
  ::kill(pid, SIGKILL);
  EXPECT_EQ(plat::WaitFor(pid, -1, code), 1);
  EXPECT_EQ(code, 128 + SIGKILL);
}

TEST(ArgvForDisplay, QuotesWhatAShellWouldSplit) {
  EXPECT_EQ(plat::ArgvForDisplay("/usr/bin/latin", {"In.Txt", "a b", "it's", ""}),
            "/usr/bin/latin In.Txt 'a b' 'it'\\''s' ''");
}

}  // namespace
