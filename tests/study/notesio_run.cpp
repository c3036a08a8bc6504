// labels: integration notesio
// The assembled program in a sandbox with the compiled KJV, as a new user starts it: File >
// Export and Import > Module and Library > Selection Preferences, each run by the test hooks
// once the window is ready, open their forms with the shipped captions (the hooks answer each
// with Enter; the notes dialog, with no notes module of the user to list, closes by itself)
// instead of logging that they are not in this build, and the program goes on and ends
// cleanly. Then an export file of the user's notes module put in the user data folder is
// imported by itself when File > Import > Module opens, and goes to the trash.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <fstream>
#include <sstream>

#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string& CompiledKjv() {
  static std::string folder;
  if (folder.empty()) {
    std::string failure;
    folder = vrntest::CompileKjvOnce("notesio", failure);
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
  return folder;
}

TEST(NotesIoRun, TheCommandsOpenTheirForms) {
  const struct {
    const char* command;
    const char* modal;
  } cases[] = {
      {"14", "VRN_TEST_MODAL: ImportNotes | Export Notes"},
      {"11", "VRN_TEST_MODAL: ImportNotes | Import Notes"},
      {"92", "VRN_TEST_MODAL: SelectNotes | Selection Preferences - Versions"},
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

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(NotesIoRun, AnExportFileInTheFolderIsImportedByItself) {
  vrntest::Sandbox box;
  const std::string program = box.root() + "vrn/", ready = box.root() + "ready";
  fs::copy(VRN_STAGE_DIR, program, fs::copy_options::recursive);
  ASSERT_FALSE(CompiledKjv().empty());
  fs::copy(CompiledKjv(), program + "KJV", fs::copy_options::recursive);
  std::vector<pid_t> started;
  const std::string exp =
      "$$$ Ge 1:1 <2020/01/02 03:04>\r\nIn the beginning.\r\n$$$ Joh 3:16 <2021/05/06 07:08>\r\nFor God so loved.\r\n";
  const std::string user = box.root() + "home/Documents/vrn/";
  for (int run = 1; run <= 2; ++run) {
    // The first start makes the user's folder and the notes module "Notes" in it.
    if (run == 2) std::ofstream(user + "Notes.Exp", std::ios::binary) << exp;
    fs::remove(ready);
    vrntest::ProgramProcess p = vrntest::SpawnProgram(
        {program + "Vrn"},
        vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter", "VRN_TEST_COMMAND=11"}),
        box.root() + "stderr" + std::to_string(run) + ".txt");
    ASSERT_GT(p.pid, 0);
    started.push_back(p.pid);
    ASSERT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
    bool seen = false;
    for (int i = 0; i < 1200 && !seen; ++i) {
      seen = vrntest::Sandbox::Read(p.err).find("VRN_TEST_MODAL: ImportNotes | Import Notes") != std::string::npos;
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(seen) << vrntest::Sandbox::Read(p.err);
    // The import is done once the file has gone.
    for (int i = 0; i < 300 && run == 2 && fs::exists(user + "Notes.Exp"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(vrntest::Reap(p, false)) << vrntest::Sandbox::Read(p.err);
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
  }
  vrntest::KillLeftovers(started);
  EXPECT_FALSE(fs::exists(user + "Notes.Exp"));
  EXPECT_EQ(Slurp(box.root() + "home/.local/share/Trash/files/Notes.Exp"), exp);
  EXPECT_EQ(Slurp(user + "Notes00/v00000"), "00001-Ge1.1 <2020/01/02 03:04>\r\n In the beginning.\r\n");
  EXPECT_EQ(Slurp(user + "Notes24/v26100"), "26137-Joh3.16 <2021/05/06 07:08>\r\n For God so loved.\r\n");
}

}  // namespace
