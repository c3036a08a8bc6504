// labels: gui compiler automation
// The System Tools dialog's own up-calls offscreen: the driver's question about a missing
// destination through the program's message box (No runs nothing), a close request during a
// run acting as Cancel, the log box keeping the last 101 lines, and the dialog's hooks put
// back when it goes.
#include "compiler/driver/ui/systemtoolsdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "compiler/driver/batch.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "foundation/vrntypes.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

class SystemToolsGui : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  void SetUp() override {
    gUserDataPath = sandbox.Dir("ud");
    compiler::ResetToolHooks();
  }
  void TearDown() override {
    compiler::ResetToolHooks();
    gUserDataPath.clear();
  }
};

TEST_F(SystemToolsGui, MissingDestinationAsksAndNoRunsNothing) {
  compiler::Questions* before = compiler::toolHooks().questions.get();
  {
    TSystemToolsDialog dialog(3, 0, false, false);
    EXPECT_NE(compiler::toolHooks().questions.get(), before);  // the dialog's own while it lives
    dialog.show();
    QApplication::processEvents();
    dialog.DestinationPath->setEditText(QString::fromStdString(sandbox.root() + "missing"));
    dialog.SourcePath->setEditText(QString::fromStdString(sandbox.root()));
    dialog.ControlParms->setEditText("KJV");
    hooks.messages.answers = {7};
    dialog.CmdOKClick();
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    EXPECT_EQ(hooks.messages.shown[0].caption, "No Directory");
    EXPECT_EQ(hooks.messages.shown[0].text.rfind("Destination Directory not Found: ", 0), 0u);
    EXPECT_EQ(dialog.State().CurrentTool, 0);
    EXPECT_TRUE(dialog.SystemLog->toPlainText().endsWith("Process Completed"));
    dialog.CmdExitClick();
  }
  EXPECT_EQ(compiler::toolHooks().questions.get(), before);
}

TEST_F(SystemToolsGui, CloseDuringARunIsCancel) {
  TSystemToolsDialog dialog(0, 0, false, false);
  dialog.show();
  QApplication::processEvents();
  dialog.State().Running = true;
  QCloseEvent close;
  QApplication::sendEvent(&dialog, &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.State().Cancelled);
  const auto& log = dialog.State().SystemLog;
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [](const std::string& l) { return l.find("Operation Cancelled") != std::string::npos; }),
            log.end());
  dialog.State().Running = false;
  dialog.CmdExitClick();
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SystemToolsGui, LogBoxKeepsTheLast101Lines) {
  TSystemToolsDialog dialog(0, 0, false, false);
  dialog.show();
  QApplication::processEvents();
  for (int i = 1; i <= 102; ++i) SysLog("line " + std::to_string(i), 0);
  EXPECT_EQ(dialog.SystemLog->blockCount(), 101);
  EXPECT_TRUE(dialog.SystemLog->toPlainText().startsWith(QString::fromLatin1(dialog.State().SystemLog.front().c_str())));
  EXPECT_EQ(dialog.State().SystemLog.front().find("line 1 "), std::string::npos);
  EXPECT_NE(dialog.State().SystemLog.back().find("line 102"), std::string::npos);
  SysLog("~working", 0);  // the status line only
  EXPECT_EQ(dialog.SystemLog->blockCount(), 101);
  EXPECT_NE(dialog.RunStatus->text().indexOf("working"), -1);
  dialog.CmdExitClick();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
