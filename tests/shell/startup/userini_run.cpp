// labels: integration startup shell hardening
// The two User.Ini files of the real program in a sandbox: the program folder's copy naming
// an administrator's user data folder through ".." and doubled delimiters, a folder that is
// not the user's, is reported and not used (the user's own folder is, and nothing is made
// where the value pointed); a user copy damaged with a megabyte of random bytes and a ten
// megabyte line without a line end reaches the program folder's copy as the keys the
// program writes there, and nothing else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Process = vrntest::ProgramProcess;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("startup"); }

class UserIniRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready, own;
  std::vector<pid_t> started;

  void SetUp() override {
    ASSERT_FALSE(CompiledKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), CompiledKjv());
    ready = box.root() + "ready";
    own = box.root() + "home/Documents/vrn/";
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  // One start to the ready point and its end by SIGTERM.
  void Run() {
    fs::remove(ready);
    Process p = vrntest::SpawnProgram(
        {program + "Vrn"}, vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"}),
        box.root() + "stderr" + std::to_string(started.size() + 1) + ".txt");
    ASSERT_GT(p.pid, 0);
    started.push_back(p.pid);
    ASSERT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
    vrntest::SignalChild(p, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
  }
};

TEST_F(UserIniRun, AnAdministratorFolderThatIsNotTheUsersIsNotUsed) {
  // Only root can give a folder to another user; the unit test covers the other refusals.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
  const std::string others = box.Dir("others");
  ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
  const std::string stored = box.root() + "nonexistent/../others//";
  std::ofstream(program + "User.Ini", std::ios::binary) << "[RunNumber]\r\nAdministratorDirectory=" << stored << "\r\n";
  Run();
  EXPECT_TRUE(fs::is_empty(others));
  EXPECT_FALSE(fs::exists(box.root() + "nonexistent"));
  const std::string log = vrntest::Sandbox::Read(own + "Startup.Log");
  EXPECT_NE(log.find("\r\nUserData: AdministratorDirectory " + stored + " of " + program +
                     "User.Ini not used: the folder is not the user's own\r\n"),
            std::string::npos)
      << log;
}

TEST_F(UserIniRun, ADamagedUserCopyPassesOnlyTheKnownKeys) {
  Run();
  const std::string user = own + "User.Ini";
  const std::string good = vrntest::Sandbox::Read(user);
  ASSERT_NE(good.find("[RunNumber]"), std::string::npos) << good;
  std::mt19937 random(62);
  std::string damaged(1 << 20, '\0');
  for (char& c : damaged) c = static_cast<char>(random());
  damaged += "\r\n" + good + std::string(10 << 20, 'x');
  std::ofstream(user, std::ios::binary | std::ios::trunc) << damaged;
  // The program folder's copy is made anew by the next administrator run.
  fs::remove(program + "User.Ini");
  Run();
  const std::string copy = vrntest::Sandbox::Read(program + "User.Ini");
  ASSERT_FALSE(copy.empty());
  EXPECT_LT(copy.size(), 8192u);
  // Every line is a section or a key the program writes, and stands so in the user copy.
  const std::set<std::string> sections = {"[Install]", "[Configure]", "[RunNumber]", "[Registry]", "[VrnRefWk.Lst]",
                                          "[CDOption]"};
  const std::string userNow = vrntest::Sandbox::Read(user);
  std::istringstream lines(copy);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << line;
    line.pop_back();
    if (line.front() == '[') {
      EXPECT_TRUE(sections.count(line)) << line;
      continue;
    }
    EXPECT_NE(line.find('='), std::string::npos) << line;
    EXPECT_NE(userNow.find("\r\n" + line + "\r\n"), std::string::npos) << line;
    for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
  }
  EXPECT_NE(copy.find("\r\nAdministratorDirectory=" + own + "\r\n"), std::string::npos) << copy;
}

}  // namespace
