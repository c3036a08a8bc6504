// labels: gui wholeprogram messages
// The shipped message file with the real message box offscreen: a section read with lines
// to spare is reported in one box, whose own set-up never checks the section again (it
// recursed until the stack ran out), and the Desktops dialog reads exactly the lines its
// sections hold on every page (a reader that stopped short of its section set that off).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <string>
#include <vector>

#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/hooks.h"
#include "platform/qt/modalrunner.h"
#include "shell/desktops/ui/desktops.h"
#include "shell/dialogs/ui/messagedialog.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

// Closes every form at once, remembering each box's text and how deeply boxes nested.
class CountingRunner : public plat::ModalRunner {
 public:
  std::vector<std::string> texts;
  int depth = 0, deepest = 0;
  int Run(QDialog& d) override {
    ++depth;
    deepest = std::max(deepest, depth);
    if (const auto* text = d.findChild<QLabel*>("FormText")) texts.push_back(text->text().toStdString());
    // A box that boxes again more than a few times over would never end: stop it here.
    if (depth < 5) QApplication::processEvents();
    d.reject();
    --depth;
    return d.result();
  }
};

class ShippedMessages : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  CountingRunner runner;
  plat::MessageDialog* savedDialog = nullptr;

  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
    ASSERT_EQ(LoadMessages(std::string(VRN_STAGE_DIR) + "/Messages.ENG"), 0);
    savedDialog = plat::hooks().messageDialog;
    InstallMessageDialog();
    plat::modalRunner() = &runner;
    gUserDataPath = box.Dir("ud");
  }
  void TearDown() override {
    plat::ResetModalRunner();
    plat::hooks().messageDialog = savedDialog;
    gUserDataPath.clear();
    ResetMsgs();
  }
};

TEST_F(ShippedMessages, ASurplusSectionIsReportedInOneBox) {
  std::string line;
  GetMessage(12, line);  // ControlDesktops: its first line of nine
  GetMessage(0, line);
  GetMessage(33, line);  // the next section checks the one before
  EXPECT_EQ(runner.deepest, 1);
  EXPECT_EQ(runner.texts, std::vector<std::string>{"Msg:CheckExcessMessageLines - Too many lines in Message: <ControlDesktops>"});
  // The section started is read on as if nothing had come between.
  EXPECT_EQ(line, "Bible Version Not Installed");
}

TEST_F(ShippedMessages, ABoxInTheMiddleOfASectionLeavesItsReadingAlone) {
  std::string line;
  GetMessage(12, line);
  SignalContinue("Something else went wrong");
  GetMessage(0, line);
  EXPECT_EQ(line, "&Load");
  EXPECT_EQ(runner.texts, std::vector<std::string>{"Something else went wrong"});
}

TEST_F(ShippedMessages, TheDesktopsDialogReadsExactlyItsLinesOnEveryPage) {
  for (int page = 0; page < kDeskTopsPages; ++page) {
    TDeskTops form;
    form.FormInit(page);
    EXPECT_TRUE(runner.texts.empty()) << "page " << page << ": " << runner.texts.front();
    runner.texts.clear();
  }
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
