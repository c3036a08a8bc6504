// labels: integration verselists
// The assembled program in a sandbox with the compiled KJV: Edit > Verses To Clipboard, File >
// Export and Import > Verse List and File > Open User Material > Verse List, each run by the
// test hooks once the window is ready, open their forms with the shipped captions (the hooks
// answer each with Enter) instead of logging that they are not in this build, and the
// program goes on and ends cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string& CompiledKjv() {
  static std::string folder;
  if (folder.empty()) {
    std::string failure;
    folder = vrntest::CompileKjvOnce("verselists", failure);
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
  return folder;
}

TEST(VerseListsRun, TheCommandsOpenTheirForms) {
  const struct {
    const char* command;
    const char* modal;
  } cases[] = {
      {"16", "VRN_TEST_MODAL: Export2ClipBoard | Verses To Clipboard"},
      {"15", "VRN_TEST_MODAL: VL | Export Verse List"},
      {"12", "VRN_TEST_MODAL: VL | Import Verse List"},
      {"9", "VRN_TEST_MODAL: VerseLst | Verse List: "},
  };
  vrntest::Sandbox box;
  const std::string program = box.root() + "vrn/", ready = box.root() + "ready";
  fs::copy(VRN_STAGE_DIR, program, fs::copy_options::recursive);
  ASSERT_FALSE(CompiledKjv().empty());
  fs::copy(CompiledKjv(), program + "KJV", fs::copy_options::recursive);
  std::vector<pid_t> started;
  int run = 0;
  for (const auto& c : cases) {
    fs::remove(ready);
    vrntest::ProgramProcess p = vrntest::SpawnProgram(
        {program + "Vrn"},
        vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter",
                                     std::string("VRN_TEST_COMMAND=") + c.command}),
        box.root() + "stderr" + std::to_string(++run) + ".txt");
    ASSERT_GT(p.pid, 0);
    started.push_back(p.pid);
    ASSERT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
    bool seen = false;
    for (int i = 0; i < 1200 && !seen; ++i) {
      seen = vrntest::Sandbox::Read(p.err).find(c.modal) != std::string::npos;
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(seen) << c.command << ": " << vrntest::Sandbox::Read(p.err);
    // The program is still running after the form closed, and ends cleanly.
    EXPECT_FALSE(vrntest::Reap(p, false)) << c.command << ": " << vrntest::Sandbox::Read(p.err);
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << c.command << ": " << vrntest::Sandbox::Read(p.err);
    EXPECT_EQ(vrntest::Sandbox::Read(p.err).find("not available in this build"), std::string::npos) << c.command;
  }
  vrntest::KillLeftovers(started);
}

}  // namespace
