// labels: integration shell mainwindow
// Tools > Reset Program in the real program, started in a sandbox (HOME, XDG and a writable
// copy of the program folder, so the run is the program administrator's) with the test hooks
// running the command once the window is ready: answered Yes it deletes "Startup.Log" and
// "Desktop.Idt" of the user data folder, writes the five keys, ends the program and drops the
// catalogue, which the next start rebuilds; answered No it changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "foundation/vrntypes.h"
#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Reap;

std::string BuildFolder() { return vrntest::ProgramBuildFolder(); }

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("mainwindow"); }

const char* const kResetKeys[] = {"LoadDefaultDesktop", "ScanForAudioCD", "ScanForVrnCD", "RebuildSystemLibrary",
                                  "RebuildSystemDictionary"};
const char* const kCatalogue[] = {"Zuvur.Evu", "Bible.Ctl", "Bible.Ext"};

class ResetProgramRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready;

  using Process = vrntest::ProgramProcess;

  void SetUp() override {
    program = box.root() + "vrn/";
    fs::copy(VRN_STAGE_DIR, program, fs::copy_options::recursive);
    fs::copy(CompiledKjv(), program + "KJV", fs::copy_options::recursive);
    ready = box.root() + "ready";
  }
  // A child a failed test left running: still ours while waitpid does not reap it.
  void TearDown() override { vrntest::KillLeftovers(started_); }

  void Start(Process& r, const std::string& command, const std::string& shots = "") {
    fs::remove(ready);
    std::vector<std::string> env = {"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"};
    if (!command.empty()) env.push_back("VRN_TEST_COMMAND=" + command);
    if (!shots.empty()) env.push_back("VRN_TEST_SHOTS=" + shots);
    const std::string exe = program + "Vrn";
    r = vrntest::SpawnProgram({exe}, vrntest::ProgramEnvironment(env),
                              box.root() + "stderr" + std::to_string(++runs_) + ".txt");
    ASSERT_GT(r.pid, 0) << "cannot start " << exe;
    started_.push_back(r.pid);
  }

  static int Wait(Process& r, int seconds) { return vrntest::WaitExit(r, seconds); }
  bool WaitReady(Process& r, int seconds) { return vrntest::WaitForFile(r, ready, seconds); }
  // Waits until the program's stderr holds the text; false when it ended or time ran out.
  bool WaitErr(Process& r, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (vrntest::Sandbox::Read(r.err).find(text) != std::string::npos) return true;
      if (Reap(r, false)) return vrntest::Sandbox::Read(r.err).find(text) != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  int Stop(Process& r) {
    if (!Reap(r, false)) ::kill(r.pid, SIGTERM);
    return Wait(r, 60);
  }

  std::string UserData() const {
    for (const auto& e : fs::recursive_directory_iterator(box.root() + "home"))
      if (e.path().filename() == "Zuvur.Evu" || e.path().filename() == "User.Ini")
        return e.path().parent_path().string() + "/";
    return "";
  }
  // The [Registry] keys of User.Ini, name -> value.
  static std::map<std::string, std::string> RegistryKeys(const std::string& userIni) {
    std::map<std::string, std::string> keys;
    std::ifstream in(userIni);
    bool registry = false;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') {
        registry = line == "[Registry]";
        continue;
      }
      const std::size_t eq = line.find('=');
      if (registry && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
  }

  // A first start and stop, so that the user data folder and the catalogue exist; then the
  // two files Reset Program deletes, with contents of the test's own.
  std::string Prepare() {
    Process first;
    Start(first, "");
    EXPECT_TRUE(WaitReady(first, 180)) << vrntest::Sandbox::Read(first.err);
    EXPECT_EQ(Stop(first), 0) << vrntest::Sandbox::Read(first.err);
    const std::string user = UserData();
    EXPECT_FALSE(user.empty());
    for (const char* f : kCatalogue) EXPECT_TRUE(fs::exists(user + f)) << f;
    std::ofstream(user + "Startup.Log", std::ios::trunc) << "OLD LOG OF THE TEST\r\n";
    std::ofstream(user + "Desktop.Idt", std::ios::trunc) << "OLD DESKTOP OF THE TEST\r\n";
    return user;
  }

 private:
  int runs_ = 0;
  std::vector<pid_t> started_;
};

TEST_F(ResetProgramRun, AnsweredYesResetsEndsAndTheNextStartRebuilds) {
  const std::string user = Prepare();
  ASSERT_FALSE(user.empty());
  Process reset;
  Start(reset, "87");
  ASSERT_TRUE(WaitReady(reset, 180)) << vrntest::Sandbox::Read(reset.err);
  // The program ends by itself once the question was answered Yes.
  EXPECT_EQ(Wait(reset, 60), 0) << vrntest::Sandbox::Read(reset.err);
  const std::string err = vrntest::Sandbox::Read(reset.err);
  EXPECT_NE(err.find("[QueryResetProgram]"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(user + "Desktop.Idt"));
  EXPECT_EQ(vrntest::Sandbox::Read(user + "Startup.Log").find("OLD LOG OF THE TEST"), std::string::npos);
  const auto keys = RegistryKeys(user + "User.Ini");
  for (const char* key : kResetKeys) {
    const auto it = keys.find(key);
    ASSERT_NE(it, keys.end()) << key;
    EXPECT_EQ(it->second, "true") << key;
  }
  // gResetProgram: the shutdown deleted the catalogue instead of saving it.
  for (const char* f : kCatalogue) EXPECT_FALSE(fs::exists(user + f)) << f;

  Process next;
  Start(next, "");
  ASSERT_TRUE(WaitReady(next, 180)) << vrntest::Sandbox::Read(next.err);
  EXPECT_EQ(Stop(next), 0) << vrntest::Sandbox::Read(next.err);
  for (const char* f : kCatalogue) EXPECT_TRUE(fs::exists(user + f)) << f;
  EXPECT_NE(vrntest::Sandbox::Read(user + "Zuvur.Evu").find("KJV"), std::string::npos);
}

TEST_F(ResetProgramRun, AnsweredNoChangesNothing) {
  const std::string user = Prepare();
  ASSERT_FALSE(user.empty());
  const auto before = RegistryKeys(user + "User.Ini");
  Process run;
  Start(run, "87:no");
  ASSERT_TRUE(WaitReady(run, 180)) << vrntest::Sandbox::Read(run.err);
  ASSERT_TRUE(WaitErr(run, "[QueryResetProgram]", 60)) << vrntest::Sandbox::Read(run.err);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(Reap(run, false)) << "No keeps the program running";
  EXPECT_EQ(Stop(run), 0) << vrntest::Sandbox::Read(run.err);
  EXPECT_EQ(vrntest::Sandbox::Read(user + "Desktop.Idt"), "OLD DESKTOP OF THE TEST\r\n");
  for (const char* f : kCatalogue) EXPECT_TRUE(fs::exists(user + f)) << f;
  const auto after = RegistryKeys(user + "User.Ini");
  for (const char* key : kResetKeys) {
    const auto b = before.find(key), a = after.find(key);
    EXPECT_EQ(b == before.end() ? "" : b->second, a == after.end() ? "" : a->second) << key;
  }
}

// The ready window with the Quick Study panel opened by its menu command, saved as the main
// window's picture.
TEST_F(ResetProgramRun, MainWindowWithTheQuickStudyPanelOpen) {
  const std::string shots = box.root() + "shots";
  Process r;
  Start(r, std::to_string(miWindowQuickStudyMenu), shots);
  ASSERT_TRUE(WaitReady(r, 180)) << vrntest::Sandbox::Read(r.err);
  std::string shot;
  for (int i = 0; i < 200 && shot.empty(); ++i) {
    if (fs::exists(shots))
      for (const auto& e : fs::directory_iterator(shots))
        if (e.path().filename().string().find("MdiForm-command") != std::string::npos) shot = e.path().string();
    if (shot.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(shot.empty()) << vrntest::Sandbox::Read(r.err);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // written whole before it is read
  const std::string out = BuildFolder() + "screenshots/main-window.png";
  fs::create_directories(BuildFolder() + "screenshots");
  fs::copy_file(shot, out, fs::copy_options::overwrite_existing);
  EXPECT_GT(fs::file_size(out), 5000u);
  EXPECT_EQ(vrntest::Sandbox::Read(r.err).find("no handler for command"), std::string::npos);
  ::kill(r.pid, SIGTERM);
  EXPECT_EQ(Wait(r, 60), 0) << vrntest::Sandbox::Read(r.err);
}

}  // namespace
