// labels: integration editor
// What the editor asks of the main window, in the real program with the keys a user presses:
// the Module group's Save as Note and Save as Entry open their dialogs over the editor's text,
// and an editor opened from View Dictionary's Edit (at the power-user level, where Edit is
// offered) hands the user back to the dictionary when it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/vrntypes.h"
#include "support/programcd.h"
#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/sweepmodules.h"

namespace {

namespace fs = std::filesystem;

class EditorShellRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program;
  std::vector<pid_t> started;

  // The whole program's KJV and its dictionary.
  void SetUp() override {
    const std::string failure = vrntest::SweepModules::Ensure();
    ASSERT_EQ(failure, "");
    program = vrntest::CopyProgramWithKjv(box.root(), vrntest::SweepModules::Folder() + "KJV");
    fs::copy(vrntest::SweepModules::Folder() + "Easton", program + "Easton", fs::copy_options::recursive);
  }
  void TearDown() override { vrntest::KillLeftovers(started); }
};

TEST_F(EditorShellRun, SaveAsNoteAndSaveAsEntryOpenTheirDialogs) {
  // The editor opened on a text file (Backup Directory Tree's plan, through Edit); F2 is the
  // Module group, N its Save as Note and E its Save as Entry; F10 X closes the editor.
  const std::string S = box.Dir("S"), T = box.Dir("T");
  std::ofstream(S + "a.txt") << "a file only the source has";
  const std::string steps = std::to_string(miToolsDirectoryBackup) + " do=type:SourceDirectory:" + S +
                            "|type:TargetDirectory:" + T + "|click:CmdStart|click:CmdEdit;" +
                            "key:F2;key:N escape;key:F2;key:E escape;key:F10;key:X";
  const vrntest::StepsRun run = vrntest::RunSteps(program, box.root(), steps, 1, started);
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<std::string> forms;
  for (const std::string& line : vrntest::LinesStarting(run.err, "VRN_TEST_MODAL: "))
    if (line.rfind("VRN_TEST_MODAL: ShowPass", 0) == 0 || line.rfind("VRN_TEST_MODAL: ShowTopics", 0) == 0)
      forms.push_back(line);
  EXPECT_EQ(forms, (std::vector<std::string>{"VRN_TEST_MODAL: ShowPass | Save as Note (Step-by-Step Style)",
                                             "VRN_TEST_MODAL: ShowTopics | Save as Module Entry"}))
      << run.err;
}

TEST_F(EditorShellRun, TheEditorOfADictionaryEntryHandsBackToTheDictionary) {
  std::ofstream(box.Dir("home/.config/vorlan-bible/system") + "Kel27.dll");
  const std::string steps = "menu:" + std::to_string(miViewDictionary) + " do=click:CmdEdit;key:F10;key:X";
  const vrntest::StepsRun run = vrntest::RunSteps(program, box.root(), steps, 1, started);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> views = vrntest::LinesStarting(run.err, "VRN_TEST_MODAL: ViewDictionary");
  ASSERT_EQ(views.size(), 2u) << "the dictionary, and the dictionary again once the editor closed\n" << run.err;
  EXPECT_EQ(views[1], views[0]);
  EXPECT_EQ(vrntest::LinesStarting(run.err, "VRN_TEST_ACTION: ViewDictionary"),
            std::vector<std::string>{"VRN_TEST_ACTION: ViewDictionary | click:CmdEdit"});
}

}  // namespace
