// labels: integration foundation
#include <signal.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "support/loggedsandbox.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

// Writes its first argument, as received, to the file named by its second.
const std::vector<std::string> kEcho = {"-c", "printf '%s\\n' \"$1\" > \"$2\"", "sh"};

std::vector<std::string> EchoArgs(const std::string& arg, const std::string& out) {
  std::vector<std::string> args = kEcho;
  args.push_back(arg);
  args.push_back(out);
  return args;
}

class WinSysSpawn : public vrntest::LoggedSandboxTest {};

TEST_F(WinSysSpawn, WinExecuteWaitPassesEachArgumentWholeAndWaits) {
  const std::string out = box.root() + "out.txt";
  for (const std::string arg : {"C:\\Latin In.Txt", "say \"hi\"; rm -rf x & echo $HOME | cat", "it's"}) {
    SCOPED_TRACE(arg);
    std::filesystem::remove(out);
    EXPECT_TRUE(WinExecuteWait("/bin/sh", EchoArgs(arg, out), 1, box.root()));
    EXPECT_EQ(vrntest::Sandbox::Read(out), arg + "\n");  // written before the wait returned
  }
  EXPECT_TRUE(gStartupLogList.empty());
}

TEST_F(WinSysSpawn, WinExecuteWaitLogsAProgramThatCannotStart) {
  EXPECT_FALSE(WinExecuteWait("/nonexistent/latin", {"In Out.Txt", "b"}, 1, ""));
  ASSERT_EQ(gStartupLogList.size(), 1u);
  EXPECT_EQ(gStartupLogList[0], "WinExecuteWait failed with error: 2 /nonexistent/latin 'In Out.Txt' b");
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(WinSysSpawn, CreateProcessAndWaitForIt) {
  TProcessInformation info;
  ASSERT_NE(SysCreateProcess("/bin/sh", {"-c", "exit 3"}, box.root(), 0, info), 0);
  EXPECT_GT(info.hProcess, 0);
  EXPECT_EQ(SysWaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  std::int32_t code = -1;
  EXPECT_TRUE(SysGetExitCodeProcess(info.hProcess, code));
  EXPECT_EQ(code, 3);
  EXPECT_EQ(SysWaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);

  ASSERT_NE(SysCreateProcess("/bin/sh", {"-c", "exec sleep 60"}, "", 0, info), 0);
  EXPECT_EQ(SysWaitForSingleObject(info.hProcess, 10), WAIT_TIMEOUT);
  EXPECT_FALSE(SysGetExitCodeProcess(info.hProcess, code));
  ::kill(static_cast<pid_t>(info.hProcess), SIGKILL);
  EXPECT_EQ(SysWaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(WinSysSpawn, FailuresAreReportedUnderTheirCallNames) {
  TProcessInformation info;
  EXPECT_EQ(SysCreateProcess("/nonexistent/program", {}, "", 0, info), 0);
  EXPECT_EQ(info.hProcess, 0);
  EXPECT_EQ(SysWaitForSingleObject(0, INFINITE), WAIT_FAILED);
  EXPECT_EQ(SysWinExec("/nonexistent/program", {"x"}, 1), 2);
  ASSERT_EQ(hooks.messages.shown.size(), 3u);
  EXPECT_EQ(hooks.messages.shown[0].caption, "Windows Error: CreateProcess");
  EXPECT_EQ(hooks.messages.shown[0].text, "No such file or directory");
  EXPECT_EQ(hooks.messages.shown[1].caption, "Windows Error: WaitForSingleObject");
  EXPECT_EQ(hooks.messages.shown[2].caption, "Windows Error: WinExec");
  ASSERT_EQ(gStartupLogList.size(), 3u);
  EXPECT_EQ(gStartupLogList[0], "Windows Error (CreateProcess) No such file or directory");
}

TEST_F(WinSysSpawn, WinExecStartsWithoutWaiting) {
  const std::string out = box.root() + "later.txt";
  EXPECT_GT(SysWinExec("/bin/sh", EchoArgs("a & b", out), 1, box.root()), 31);
  // The child runs on its own; look for its output for a while.
  for (int i = 0; i < 500 && vrntest::Sandbox::Read(out).empty(); ++i) SysSleep(10);
  EXPECT_EQ(vrntest::Sandbox::Read(out), "a & b\n");
}

}  // namespace
