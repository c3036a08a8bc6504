// labels: integration cdtools
// The CD and folder tools in the real program, started in a sandbox (HOME, XDG and a writable
// copy of the program folder with the KJV our tools compile) with the test hooks running one
// Tools command once the window is ready and giving every modal form Enter: Backup Directory
// Tree opens its dialog with its caption; Add Supplementary Material,
// with no supplementary CD in any drive, asks whether to look again and ends on No; Copy CD
// Files to Disk, with nothing on a CD, closes at once. The program keeps running after each.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/vrntypes.h"
#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("cdtools"); }

class CdToolsRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready;
  std::vector<pid_t> started;

  void SetUp() override {
    program = box.root() + "vrn/";
    fs::copy(VRN_STAGE_DIR, program, fs::copy_options::recursive);
    fs::copy(CompiledKjv(), program + "KJV", fs::copy_options::recursive);
    ready = box.root() + "ready";
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  // Starts the program with the command; answers its standard error once the text is there
  // (or the program ended, or a minute passed) and the program was stopped.
  std::string RunUntil(const std::string& command, const std::string& text, bool& stillRunning) {
    fs::remove(ready);
    const std::string err = box.root() + "stderr-" + command.substr(0, command.find(':')) + ".txt";
    vrntest::ProgramProcess p = vrntest::SpawnProgram(
        {program + "Vrn"},
        vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter", "VRN_TEST_COMMAND=" + command}),
        err);
    EXPECT_GT(p.pid, 0);
    if (p.pid <= 0) return "";
    started.push_back(p.pid);
    EXPECT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(err);
    for (int i = 0; i < 600 && vrntest::Sandbox::Read(err).find(text) == std::string::npos; ++i) {
      if (vrntest::Reap(p, false)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stillRunning = !vrntest::Reap(p, false);
    if (stillRunning) ::kill(p.pid, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(err);
    return vrntest::Sandbox::Read(err);
  }
};

TEST_F(CdToolsRun, TheToolsOpenFromTheMenuAndTheProgramGoesOn) {
  struct Case {
    int command;
    const char* answer;  // "" Enter, ":no" Esc for the first modal
    const char* modal;   // the modal line the run must show
  } cases[] = {
      {miToolsDirectoryBackup, "", "VRN_TEST_MODAL: DirectoryBackup | Backup Directory Tree"},
      {miToolsAddSupplementaryMaterial, ":no", "[QueryAddSupplementaryMaterial]"},
      {miToolsCopyCDFilesToDisk, "", "VRN_TEST_MODAL: CopyCD | Copy CD Files to Disk <"},
  };
  for (const Case& c : cases) {
    bool running = false;
    const std::string err = RunUntil(std::to_string(c.command) + c.answer, c.modal, running);
    EXPECT_NE(err.find(c.modal), std::string::npos) << c.command << "\n" << err;
    EXPECT_TRUE(running) << c.command << ": the program ended\n" << err;
    EXPECT_EQ(err.find("no handler for command"), std::string::npos) << err;
    EXPECT_EQ(err.find("ERROR: AddressSanitizer"), std::string::npos) << err;
  }
}

}  // namespace
