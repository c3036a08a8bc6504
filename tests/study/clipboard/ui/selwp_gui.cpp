// labels: gui floating
// The word-processor choice offscreen through the scripted modal runner, over a fake window
// list of two running word processors (rows 1 and 2): the shipped texts, the no-word-processor
// entry first and selected, OK on a name pasting into that program for the rest of the run,
// the no-word-processor entry switching automatic paste off so nothing asks again, Cancel
// asking again next time, and F1 its help page.
// Picture in <build>/screenshots/select-word-processor.png.
#include "study/clipboard/ui/selwp_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <functional>

#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "platform/qt/modalrunner.h"
#include "study/clipboard/clpbrd.h"
#include "study/clipboard/selwp.h"
#include "study/links/shellhooks.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

class Scripted : public plat::ModalRunner {
 public:
  std::function<void(TSelectWordProcessor&)> script;
  int runs = 0;
  int Run(QDialog& d) override {
    ++runs;
    d.show();
    vrntest::Pump(30);
    if (script) script(static_cast<TSelectWordProcessor&>(d));
    if (d.isVisible()) d.reject();
    return d.result();
  }
};

constexpr std::intptr_t kWord = 21, kNotepad = 22;

class SelectWordProcessor : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  Scripted runner;
  TStringList texts = vrntest::ShippedSection("FormSelectWordProcessor");

  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[246] = texts;
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
    ASSERT_EQ(texts.size(), 3u);
    plat::modalRunner() = &runner;
    StudyShell::SetShell(nullptr);
    ResetSelWp();
    ResetWordProcessors();
    InstallSelectWordProcessor();
    hooks.windows.windows = {{"winword.exe", "Document1 - Microsoft Word", kWord},
                             {"notepad.exe", "Untitled - Notepad", kNotepad}};
    gHelpPath = std::string(VRN_STAGE_DIR) + "/HelpEng.CHM";
  }
  void TearDown() override {
    plat::ResetModalRunner();
    ResetSelWp();
    ResetWordProcessors();
    StudyShell::SetShell(nullptr);
    gHelpPath.clear();
    ResetMsgs();
    gOpt = TOpt();
  }
  int Index() {
    std::intptr_t window = 0;
    const int row = GetWPIndex(window);
    EXPECT_EQ(window, row == 2 ? kNotepad : row == 1 || row == 16 ? kWord : 0);
    return row;
  }
};

TEST_F(SelectWordProcessor, OkOnANameKeepsItForTheRun) {
  runner.script = [&](TSelectWordProcessor& d) {
    EXPECT_EQ(d.objectName(), "SelectWordProcessor");
    EXPECT_EQ(d.windowTitle().toStdString(), texts[0]);
    // The label as it reads, without the access key the form layer gave it.
    EXPECT_EQ(d.SelectTargetWordProcessorLab->text().remove('&').toStdString(), texts[1]);
    EXPECT_EQ(vrntest::Rows(*d.SelectTargetWordProcessor),
              (QStringList{QString::fromStdString(texts[2]), "Notepad", "Word 2003"}));
    EXPECT_EQ(d.SelectTargetWordProcessor->currentRow(), 0);
    for (const char* name : {"CmdOK", "CmdCancel", "CmdHelp"})
      EXPECT_NE(d.findChild<QPushButton*>(name), nullptr) << name;
    vrntest::SaveFormPicture(d, vrntest::ScreenshotFolder(""), "select-word-processor");
    d.SelectTargetWordProcessor->setCurrentRow(1);
    d.CmdOK->click();
  };
  EXPECT_EQ(Index(), 2);
  EXPECT_EQ(runner.runs, 1);
  EXPECT_EQ(Index(), 2);  // not asked again while Notepad runs
  EXPECT_EQ(runner.runs, 1);
  EXPECT_TRUE(StudyShell::shell().AutomaticPasteIntoWordProcessor());
}

TEST_F(SelectWordProcessor, TheFirstEntryTurnsPastingOffAndCancelAsksAgain) {
  runner.script = [&](TSelectWordProcessor& d) { d.CmdCancel->click(); };
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(runner.runs, 2);
  // Enter takes the selected (first) entry.
  runner.script = [&](TSelectWordProcessor& d) { vrntest::Press(*d.SelectTargetWordProcessor, Qt::Key_Return); };
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(runner.runs, 3);
  EXPECT_FALSE(StudyShell::shell().AutomaticPasteIntoWordProcessor());
  std::string chosen = "stale";
  GetDefaultWordProcessor(chosen);
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(runner.runs, 3);  // not asked again
  EXPECT_FALSE(ClipPasteIntoWordProcessor());
}

TEST_F(SelectWordProcessor, HelpOpensItsPage) {
  runner.script = [&](TSelectWordProcessor& d) {
    vrntest::Press(*d.SelectTargetWordProcessor, Qt::Key_F1);
    d.CmdCancel->click();
  };
  Index();
  ASSERT_EQ(ext.helpViewer.shown.size(), 1u);
  EXPECT_EQ(std::filesystem::path(ext.helpViewer.shown[0].page).filename(), "Context021.html");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
