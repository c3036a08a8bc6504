// labels: integration notesio
// The assembled program in a sandbox with the compiled KJV, as a new user starts it: File >
// Export and Import > Module and Library > Selection Preferences, each run by the test hooks
// once the window is ready, open their forms with the shipped captions (the hooks answer each
// with Enter) instead of logging that they are not in this build, and the program goes on and
// ends cleanly. Then an export file of the user's notes module ("Notes", made at the first
// start) put in the user data folder is imported by itself when File > Import > Module opens,
// and goes to the trash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("notesio"); }

TEST(NotesIoRun, TheCommandsOpenTheirForms) {
  EXPECT_EQ(vrntest::RunCommandsShowingForms(CompiledKjv(), {
      {"14", "VRN_TEST_MODAL: ImportNotes | Export Notes"},
      {"11", "VRN_TEST_MODAL: ImportNotes | Import Notes"},
      {"92", "VRN_TEST_MODAL: SelectNotes | Selection Preferences - Versions"},
      }),
            "");
}

TEST(NotesIoRun, AnExportFileInTheFolderIsImportedByItself) {
  vrntest::Sandbox box;
  ASSERT_FALSE(CompiledKjv().empty());
  const std::string program = vrntest::CopyProgramWithKjv(box.root(), CompiledKjv());
  const std::string exp =
      "$$$ Ge 1:1 <2020/01/02 03:04>\r\nIn the beginning.\r\n$$$ Joh 3:16 <2021/05/06 07:08>\r\nFor God so loved.\r\n";
  const std::string user = box.root() + "home/Documents/vrn/", modal = "VRN_TEST_MODAL: ImportNotes | Import Notes";
  std::vector<pid_t> started;
  // The first start makes the user data folder and the notes module in it.
  ASSERT_EQ(vrntest::RunMenuCommand(program, box.root(), "11", modal, 1, started), "");
  std::ofstream(user + "Notes.Exp", std::ios::binary) << exp;
  EXPECT_EQ(vrntest::RunMenuCommand(program, box.root(), "11", modal, 2, started,
                                    [&] { return !fs::exists(user + "Notes.Exp"); }),
            "");
  vrntest::KillLeftovers(started);
  EXPECT_FALSE(fs::exists(user + "Notes.Exp"));
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "home/.local/share/Trash/files/Notes.Exp"), exp);
  EXPECT_EQ(vrntest::Sandbox::Read(user + "Notes00/v00000"), "00001-Ge1.1 <2020/01/02 03:04>\r\n In the beginning.\r\n");
  EXPECT_EQ(vrntest::Sandbox::Read(user + "Notes24/v26100"),
            "26137-Joh3.16 <2021/05/06 07:08>\r\n For God so loved.\r\n");
}

}  // namespace
