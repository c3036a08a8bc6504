// labels: integration startup shell
// The program started as a user starts it, in a sandbox (HOME, XDG and a copy of the program
// folder with the KJV our tools compile), offscreen, with the test hooks answering every
// modal form: the first start rebuilds the catalogue, a second is a normal start, a second
// instance hands over to the first, and SIGTERM ends it in order.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::ProgramBuildFolder;
using Process = vrntest::ProgramProcess;
using vrntest::Reap;
using vrntest::Descendant;
using vrntest::SignalChild;

std::string BuildFolder() { return ProgramBuildFolder(); }

// The KJV compiled once for all tests of this file.
const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("startup"); }

class StartupRunTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready, shots;

  void SetUp() override {
    program = box.root() + "vrn/";
    fs::copy(VRN_STAGE_DIR, program, fs::copy_options::recursive);
    fs::copy(CompiledKjv(), program + "KJV", fs::copy_options::recursive);
    ready = box.root() + "ready";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    shots = BuildFolder() + "screenshots/startup/" + info->name();
    fs::remove_all(shots);
    fs::create_directories(shots);
  }

  Process Start(const std::vector<std::string>& extraEnv = {}, const std::vector<std::string>& prefix = {},
                std::string programFolder = "", const std::vector<std::string>& arguments = {}) {
    if (programFolder.empty()) programFolder = program;
    std::vector<std::string> env = {"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter",
                                     "VRN_TEST_SHOTS=" + shots + "/start" + std::to_string(++runs_)};
    for (const std::string& e : extraEnv) env.push_back(e);
    std::vector<std::string> argv = prefix;
    argv.push_back(programFolder + "Vrn");
    for (const std::string& a : arguments) argv.push_back(a);
    Process r = vrntest::SpawnProgram(argv, vrntest::ProgramEnvironment(env),
                                      box.root() + "stderr" + std::to_string(runs_) + ".txt");
    if (r.pid <= 0) ADD_FAILURE() << "cannot start " << argv.front();
    started_.push_back(r.pid);
    return r;
  }

  static int Wait(Process& r, int seconds) { return vrntest::WaitExit(r, seconds); }
  bool WaitReady(Process& r, int seconds) { return vrntest::WaitForFile(r, ready, seconds); }

  int Stop(Process& r) {
    SignalChild(r, SIGTERM);
    return Wait(r, 60);
  }

  void TearDown() override { vrntest::KillLeftovers(started_); }

  std::string UserData() const {
    for (const auto& e : fs::recursive_directory_iterator(box.root() + "home"))
      if (e.path().filename() == "Startup.Log") return e.path().parent_path().string() + "/";
    return "";
  }
  std::string Log() const {
    const std::string u = UserData();
    return u.empty() ? std::string() : vrntest::Sandbox::Read(u + "Startup.Log");
  }
  static std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char b[16];
    std::strftime(b, sizeof b, "%Y/%m/%d", &t);
    return b;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }

 private:
  int runs_ = 0;
  std::vector<pid_t> started_;
};

TEST_F(StartupRunTest, FirstStartRebuildsTheCatalogueAndSigtermEndsInOrder) {
  Process r = Start();
  ASSERT_NE(r.pid, -1);
  ASSERT_TRUE(WaitReady(r, 180)) << vrntest::Sandbox::Read(r.err) << Log();
  const std::string log = Log();
  const std::string folder = program.substr(0, program.size() - 1);
  for (const std::string& line :
       {">>>> Starting Phase 2 of Setup at " + Today() + " for 2.00.04 June 21, 2006 <<<<", "**Processing " + folder + "\r\n",
        std::string("  Vsn8:  Version added to Zuvur.Evu KJV 1"), std::string("  Dummy-2: Module Added to Zuvur.Evu MMPLAYER"),
        std::string("** End **"), std::string("Audio: Audio Not Enabled"), std::string(" After Install or Reset")})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(Stop(r), 0) << vrntest::Sandbox::Read(r.err);
  const std::string user = UserData();
  for (const char* f : {"Zuvur.Evu", "Bible.Ctl", "Bible.Ext"}) EXPECT_TRUE(fs::exists(user + f)) << f;
  EXPECT_NE(vrntest::Sandbox::Read(user + "Zuvur.Evu").find("KJV"), std::string::npos);
  const std::string err = vrntest::Sandbox::Read(r.err);
  EXPECT_NE(err.find("VRN_TEST_MODAL: "), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(shots + "/start1/") && !fs::is_empty(shots + "/start1/"));

  // A second start is a normal one: no new rebuild, ready with KJV.
  fs::remove(ready);
  Process again = Start();
  ASSERT_TRUE(WaitReady(again, 180)) << vrntest::Sandbox::Read(again.err);
  EXPECT_EQ(Count(Log(), ">>>> Starting Phase 2 of Setup at "), 1);
  EXPECT_EQ(Stop(again), 0);
}

TEST_F(StartupRunTest, SecondInstanceHandsOverAndWaitingArchivesCloseTheFirst) {
  Process first = Start();
  ASSERT_TRUE(WaitReady(first, 180)) << vrntest::Sandbox::Read(first.err);
  fs::remove(ready);
  Process second = Start();
  EXPECT_EQ(Wait(second, 60), 0) << vrntest::Sandbox::Read(second.err);
  EXPECT_FALSE(fs::exists(ready));  // the second never showed its window
  // With archives waiting, the signal makes the first show message 319 and close.
  std::ofstream(UserData() + "AutoLoad.Lst") << "/nowhere/Aaa.101\r\n";
  Process third = Start();
  EXPECT_EQ(Wait(third, 60), 0);
  EXPECT_EQ(Wait(first, 60), 0) << vrntest::Sandbox::Read(first.err);
  EXPECT_NE(vrntest::Sandbox::Read(first.err)
                .find("VRN_TEST_BOX: New Modules [WarningAddNewModules] | New modules have been added. The program "
                      "closes now; start it again to use them.\n"),
            std::string::npos)
      << vrntest::Sandbox::Read(first.err);
}

TEST_F(StartupRunTest, TwoUserDataFoldersRunSideBySide) {
  Process first = Start();
  ASSERT_TRUE(WaitReady(first, 180)) << vrntest::Sandbox::Read(first.err);
  // A second sandbox: its own program folder and home (so its own user data folder), the
  // same runtime folder.
  const std::string otherHome = box.Dir("other/home");
  const std::string otherProgram = box.root() + "other/vrn/";
  fs::copy(VRN_STAGE_DIR, otherProgram, fs::copy_options::recursive);
  fs::copy(CompiledKjv(), otherProgram + "KJV", fs::copy_options::recursive);
  fs::remove(ready);
  Process other = Start({"HOME=" + otherHome, "XDG_CONFIG_HOME=" + otherHome + ".config",
                         "XDG_DATA_HOME=" + otherHome + ".local/share", "XDG_CACHE_HOME=" + otherHome + ".cache",
                         "XDG_DOCUMENTS_DIR=" + otherHome + "Documents"},
                        {}, otherProgram);
  EXPECT_TRUE(WaitReady(other, 180)) << vrntest::Sandbox::Read(other.err);
  EXPECT_EQ(Stop(other), 0);
  EXPECT_EQ(Stop(first), 0);
}

TEST_F(StartupRunTest, StartWithAnInstallSourceEndsAfterTheSetupPhase) {
  const std::string source = box.Dir("cd");
  box.Write("cd/Common.801", "x");  // what makes a folder an install source
  Process r = Start({"VRN_TEST_SANDBOX=" + box.root()}, {}, "", {source});
  EXPECT_EQ(Wait(r, 120), 0) << vrntest::Sandbox::Read(r.err);
  EXPECT_FALSE(fs::exists(ready));
  // The source lacks its other install files: their boxes, and no main window.
  const std::string err = vrntest::Sandbox::Read(r.err);
  EXPECT_EQ(Count(err, "VRN_TEST_MODAL: MessageBox | Setup <>\n"), 3) << err;
  EXPECT_EQ(Count(err, "VRN_TEST_MODAL: "), 3) << err;
  EXPECT_TRUE(fs::is_empty(box.root() + "run/"));  // no instance guard either
}

TEST_F(StartupRunTest, FirstStartOnAnXServer) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Process r = Start({"QT_QPA_PLATFORM=xcb"}, {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"});
  ASSERT_TRUE(WaitReady(r, 240)) << vrntest::Sandbox::Read(r.err);
  // xvfb-run is a script around the program: the signal goes to the program's own process.
  Process vrn;
  vrn.pid = Descendant(r.pid, program + "Vrn");
  ASSERT_GT(vrn.pid, 0);
  ::kill(vrn.pid, SIGTERM);
  EXPECT_EQ(Wait(r, 60), 0) << vrntest::Sandbox::Read(r.err);
}

}  // namespace
