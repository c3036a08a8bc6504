// labels: integration shell desktops
// Desktops in the real program, started in a sandbox (HOME, XDG and a copy of the program
// folder with the KJV our tools compile) with the test hooks: a desktop of the user's with
// the highest run number is the one the start-up loads, every start ended by SIGTERM saves it
// back, and two starts give equal state reports and equal saved files but for line 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Reap;

const std::string& CompiledKjv() {
  static std::string folder;
  if (folder.empty()) {
    std::string failure;
    folder = vrntest::CompileKjvOnce("desktop", failure);
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
  return folder;
}

TStringList Lines(const std::string& bytes) {
  TStringList out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}


class DesktopRun : public ::testing::Test {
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
  void TearDown() override { vrntest::KillLeftovers(started_); }

  // One start up to the ready point, ended by SIGTERM; answers the state report.
  std::string Run() {
    fs::remove(ready);
    const std::string state = box.root() + "state" + std::to_string(runs_ + 1) + ".txt";
    Process r = vrntest::SpawnProgram(
        {program + "Vrn"},
        vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter", "VRN_TEST_STATE_FILE=" + state}),
        box.root() + "stderr" + std::to_string(++runs_) + ".txt");
    EXPECT_GT(r.pid, 0);
    started_.push_back(r.pid);
    EXPECT_TRUE(vrntest::WaitForFile(r, ready, 240)) << vrntest::Sandbox::Read(r.err);
    if (!Reap(r, false)) ::kill(r.pid, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(r, 60), 0) << vrntest::Sandbox::Read(r.err);
    return vrntest::Sandbox::Read(state);
  }
  std::string UserData() const {
    for (const auto& e : fs::recursive_directory_iterator(box.root() + "home"))
      if (e.path().filename() == "Zuvur.Evu") return e.path().parent_path().string() + "/";
    return "";
  }

 private:
  int runs_ = 0;
  std::vector<pid_t> started_;
};

TEST_F(DesktopRun, TheUsersDesktopLoadsAndTwoStartsSaveItTheSame) {
  ASSERT_FALSE(CompiledKjv().empty());
  // The first start makes the user data folder and the default desktop from the template.
  Run();
  const std::string user = UserData();
  ASSERT_FALSE(user.empty());
  const std::string defaultDesk = user + "Desktops/Vorlan Bible DeskTop.Usr";
  ASSERT_TRUE(fs::exists(defaultDesk));
  const TStringList shipped = Lines(vrntest::Sandbox::Read(defaultDesk));
  ASSERT_GE(shipped.size(), 3u);
  EXPECT_EQ(shipped[1], "DeskTop=Vorlan Bible DeskTop");

  // A desktop of the user's: its run number is the highest, so the start-up takes it.
  TStringList study = shipped;
  study[0] = "RunNumber=100";
  study[1] = "DeskTop=Study";
  for (std::string& l : study)
    if (l == "Windows=Horizontal") l = "Windows=Vertical";
  study.insert(study.begin() + 3, "ShowTabs=F");
  std::string bytes;
  for (const std::string& l : study) bytes += l + "\r\n";
  std::ofstream(user + "Desktops/Study.Usr", std::ios::binary | std::ios::trunc) << bytes;

  const std::string second = Run();
  const TStringList savedSecond = Lines(vrntest::Sandbox::Read(user + "Desktops/Study.Usr"));
  const std::string third = Run();
  TStringList savedThird = Lines(vrntest::Sandbox::Read(user + "Desktops/Study.Usr"));

  EXPECT_NE(second.find("main mode=3 tabs=0"), std::string::npos) << second;
  EXPECT_NE(second.find("window kind=ctVSN module=KJV"), std::string::npos) << second;
  // Everything comes back exactly, the main window's bounds among them.
  EXPECT_EQ(second, third);
  ASSERT_GE(savedSecond.size(), 3u);
  EXPECT_EQ(savedSecond[0], "RunNumber=101");
  EXPECT_EQ(savedSecond[1], "DeskTop=Study");
  ASSERT_EQ(savedSecond.size(), savedThird.size());
  EXPECT_EQ(savedThird[0], "RunNumber=102");
  for (std::size_t i = 1; i < savedSecond.size(); ++i) EXPECT_EQ(savedSecond[i], savedThird[i]) << i;
  // No tool-bar button of the shipped desktop is reported obsolete.
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "stderr" + std::to_string(i) + ".txt").find("ErrorObsoleteToolBar"),
              std::string::npos)
        << i;
}

}  // namespace
