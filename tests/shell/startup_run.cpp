// labels: integration startup shell
// The program started as a user starts it, in a sandbox (HOME, XDG and a copy of the program
// folder with the KJV our tools compile), offscreen, with the test hooks answering every
// modal form: the first start rebuilds the catalogue, a second is a normal start, a second
// instance hands over to the first, and SIGTERM ends it in order.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/kjvmodules.h"
#include "support/sandbox.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The build folder: ctest runs the tests in <build>/tests.
std::string BuildFolder() { return fs::current_path().parent_path().string() + "/"; }

// The KJV compiled once for all tests of this file.
const std::string& CompiledKjv() {
  static std::string folder;
  if (!folder.empty()) return folder;
  const std::string root = BuildFolder() + "tests/startup-kjv/";
  if (!fs::exists(root + "KJV/KJV/Version.Dat")) {
    fs::remove_all(root);
    fs::create_directories(root);
    const vrntest::KjvModule m =
        vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), root, "kjv.tsv", "KJV", false);
    if (!m.failure.empty()) ADD_FAILURE() << m.failure;
  }
  folder = root + "KJV/KJV/";
  return folder;
}

// The first process below pid whose program file is exe.
pid_t Descendant(pid_t pid, const std::string& exe) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  for (pid_t child; children >> child;) {
    std::error_code ec;
    if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe", ec).string() == exe) return child;
    if (const pid_t below = Descendant(child, exe); below > 0) return below;
  }
  return -1;
}

struct Process {
  pid_t pid = -1;     // our child; never anything else is signalled
  bool done = false;  // reaped
  int code = -1;      // its exit code once reaped (128 + signal when killed)
  std::string err;
};

// Reaps the child when it has ended; true once it has.
bool Reap(Process& p, bool block) {
  if (p.done) return true;
  if (p.pid <= 0) return false;
  int status = 0;
  if (::waitpid(p.pid, &status, block ? 0 : WNOHANG) != p.pid) return false;
  p.done = true;
  p.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

// Signals our own child only, and only while it runs.
void SignalChild(Process& p, int sig) {
  if (p.pid > 0 && !Reap(p, false)) ::kill(p.pid, sig);
}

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
    Process r;
    r.err = box.root() + "stderr" + std::to_string(++runs_) + ".txt";
    std::vector<std::string> env;
    // Our variables replace the inherited ones of the same name (the first of a name wins).
    const auto named = [&](const std::string& v) {
      const std::string name = v.substr(0, v.find('=') + 1);
      for (const std::string& e : extraEnv)
        if (e.rfind(name, 0) == 0) return true;
      return false;
    };
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("VRN_TEST_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 || named(v)) continue;
      env.push_back(v);
    }
    env.push_back("VRN_TEST_READY_FILE=" + ready);
    env.push_back("VRN_TEST_MODAL=enter");
    env.push_back("VRN_TEST_SHOTS=" + shots + "/start" + std::to_string(runs_));
    bool platformSet = false;
    for (const std::string& e : extraEnv) platformSet = platformSet || e.rfind("QT_QPA_PLATFORM=", 0) == 0;
    if (!platformSet) env.push_back("QT_QPA_PLATFORM=offscreen");
    for (const std::string& e : extraEnv) env.push_back(e);
    std::vector<std::string> argv = prefix;
    argv.push_back(programFolder + "Vrn");
    for (const std::string& a : arguments) argv.push_back(a);
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, r.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, (r.err + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A process group of its own: nothing it or its children do reaches the test's group.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    if (posix_spawnp(&r.pid, args[0], &actions, &attr, args.data(), envp.data()) != 0) r.pid = -1;
    posix_spawnattr_destroy(&attr);
    if (r.pid <= 0) ADD_FAILURE() << "cannot start " << args[0];
    started_.push_back(r.pid);
    posix_spawn_file_actions_destroy(&actions);
    return r;
  }

  // The exit code, or -1 when the process did not end in time (it is then killed).
  static int Wait(Process& r, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (Reap(r, false)) return r.code;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    SignalChild(r, SIGKILL);
    Reap(r, true);
    return -1;
  }

  bool WaitReady(Process& r, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (fs::exists(ready)) return true;
      if (Reap(r, false)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  int Stop(Process& r) {
    SignalChild(r, SIGTERM);
    return Wait(r, 60);
  }

  // A child a failed test left running: still ours while waitpid does not reap it.
  void TearDown() override {
    for (pid_t pid : started_) {
      int status = 0;
      if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
      }
    }
  }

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
  EXPECT_NE(vrntest::Sandbox::Read(first.err).find("New Modules Waiting"), std::string::npos)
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
  Process r = Start({}, {}, "", {source});
  EXPECT_EQ(Wait(r, 120), 0) << vrntest::Sandbox::Read(r.err);
  EXPECT_FALSE(fs::exists(ready));
  const std::string err = vrntest::Sandbox::Read(r.err);
  EXPECT_NE(err.find("Vrn: Setup: this build has no setup phase; install source " + source + " not used"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("VRN_TEST_MODAL"), std::string::npos);  // no window, no form
  EXPECT_TRUE(fs::is_empty(box.root() + "run/"));            // no instance guard either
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
