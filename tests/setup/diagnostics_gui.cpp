// labels: gui diagnostics
// main: own
// The diagnostics dialogs, the help test and the PDA folder from the real main window
// offscreen, run by their menu commands: the mouse test's counts and key texts, the system
// resources of the sandbox's folders, the printer test without queues, the video test's
// picture request, the help test's Help.Err, a module copied into the PDA folder, and the menu
// items an administrator and the PDA folder make visible. Pictures of every dialog in
// <build>/screenshots/diagnostics/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "cdtools_support.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/help.h"
#include "foundation/screenchars.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "foundation/winsys_system.h"
#include "setup/ui/diagnosticsforms.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/startup/startup.h"
#include "support/formtests.h"
#include "support/mainwindowkjv.h"

namespace {

namespace fs = std::filesystem;
using cdtest::MakeFile;

const std::string kShots = vrntest::ScreenshotFolder("diagnostics");

void Click(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent e(type, at, w->mapToGlobal(at), button, button, mods);
  QApplication::sendEvent(w, &e);
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, mods);
  QApplication::sendEvent(w, &up);
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &e);
}

class DiagnosticsGui : public cdtest::CdToolsTest {
 protected:
  static void SetUpTestSuite() { vrntest::PlainKjv(); }
  vrntest::MainWindowKjv window;
  vrntest::ScriptedFormRunner runner;

  void SetUp() override {
    CdToolsTest::SetUp();
    ASSERT_TRUE(vrntest::PlainKjv().failure.empty()) << vrntest::PlainKjv().failure;
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    Add("KJV", 0, vrntest::PlainKjv().folder, 1);
    ASSERT_TRUE(ctl().FindModule("KJV"));
    ctl().SetModuleSelected(true);
    ctl().EndAccess();
    plat::modalRunner() = &runner;
    window.Open({});
    plat::modalRunner() = &runner;
  }
  void TearDown() override {
    window.Close();
    gIsAdministrator = false;
    CdToolsTest::TearDown();
  }
  void Run(int command, const std::string& form) {
    ASSERT_TRUE(window.form->RunCommand(command, nullptr));
    EXPECT_EQ(runner.shown, std::vector<std::string>{form});
    EXPECT_EQ(runner.leftOpen, std::vector<std::string>{});
  }
};

int Count(TTestMouse& f, int panel) { return f.Counts[panel]->findChild<QLabel*>("Count")->text().toInt(); }

TEST_F(DiagnosticsGui, MouseTestCountsOnlyTheExactPressAndShowsTheKeys) {
  runner.scripts["TestMouse"] = [](QDialog& d) {
    auto& f = static_cast<TTestMouse&>(d);
    EXPECT_EQ(f.windowTitle().toStdString(), "Test Mouse Buttons");
    EXPECT_EQ(f.Panels[tstmouse::kTstLeftDbl]->findChild<QLabel*>("Caption")->text().toStdString(), "Left double click");
    QWidget* dbl = f.Panels[tstmouse::kTstLeftDbl];
    Click(dbl, QEvent::MouseButtonPress, Qt::LeftButton);  // the first click of the double click
    Click(dbl, QEvent::MouseButtonDblClick, Qt::LeftButton);
    Click(dbl, QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier);
    Click(f.Panels[tstmouse::kTstLeft], QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier);
    Click(f.Panels[tstmouse::kTstRight], QEvent::MouseButtonPress, Qt::RightButton);
    const int expected[] = {0, 1, 0, 1, 0, 0};
    for (int i = 0; i < tstmouse::kPanels; ++i) EXPECT_EQ(Count(f, i), expected[i]) << i;
    // The window system reports the state before the press; Qt adds the Shift it presses.
    Key(f.tstKeyBoard, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(f.tstKeyBoard->text().toStdString(), "  Key: 16 [ssShift]");
    Key(f.tstKeyBoard, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(f.tstKeyBoard->text().toStdString(), "  Key: 65 <a>");
    vrntest::SaveFormPicture(d, kShots, "testmouse");
    Key(f.tstKeyBoard, Qt::Key_Return, Qt::NoModifier);  // Enter starts the test again
    for (int i = 0; i < tstmouse::kPanels; ++i) EXPECT_EQ(Count(f, i), 0) << i;
    f.CmdExit->click();
  };
  Run(miToolsDiagnosticsTestMouse, "TestMouse");
}

TEST_F(DiagnosticsGui, SystemResourcesShowTheSandboxFolders) {
  gSharedPath = sandbox.Dir("shared");
  gCDPath = sandbox.Dir("cd/vrn");
  runner.scripts["Resources"] = [&](QDialog& d) {
    auto& f = static_cast<TResources&>(d);
    EXPECT_EQ(f.size(), QSize(640, 445));
    EXPECT_EQ(f.windowTitle().toStdString(), "System Resources");
    const auto value = [&](int i) { return f.Folders[i]->findChild<QLabel*>("Value")->text().toStdString(); };
    EXPECT_EQ(value(0), " " + hd + FormatFreeDriveSpace(hd));
    EXPECT_EQ(value(1), " " + ud + " <Startup.Log>" + FormatFreeDriveSpace(ud));
    EXPECT_EQ(value(2), " " + gSharedPath + FormatFreeDriveSpace(gSharedPath));
    EXPECT_EQ(value(3), " " + gCDPath + FormatFreeDriveSpace(gCDPath));
    EXPECT_EQ(f.Labels[9]->text().toStdString(), "User Data Folder:");
    std::string screen;
    GetScreenCharacteristicsValues(f.CmdOK->width(), screen);
    EXPECT_EQ(f.ScreenSizeInfo->text().toStdString(), "Screen: " + screen);
    EXPECT_TRUE(f.Values[2]->text().endsWith(" MB")) << f.Values[2]->text().toStdString();
    vrntest::SaveFormPicture(d, kShots, "resources");
    f.CmdOK->click();
  };
  Run(miToolsDiagnosticsWindowsResources, "Resources");
}

TEST_F(DiagnosticsGui, PrinterTestWithoutQueuesEndsOnItsLastText) {
  runner.scripts["TstPrinter"] = [](QDialog& d) {
    auto& f = static_cast<TTstPrinter&>(d);
    EXPECT_EQ(f.CmdPrinter->text().toStdString(), "Printer &OK");
    f.CmdOK->click();
    EXPECT_TRUE(f.Timer1->isActive());
    for (int i = 0; i < 3; ++i) f.Timer1Timer();  // the timer's ticks, without the wait
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(f.PrintStatusLbl->text().toStdString(), f.state.statusTexts[3]);
    vrntest::SaveFormPicture(d, kShots, "tstprinter");
    f.CmdExit->click();
  };
  Run(miToolsDiagnosticsTestPrinter, "TstPrinter");
  EXPECT_EQ(gOpt.Printer, "PRN");  // Cancel stores nothing
}

TEST_F(DiagnosticsGui, VideoTestAsksForTheTestPictureAndStaysOpen) {
  runner.scripts["TstVideo"] = [&](QDialog& d) {
    auto& f = static_cast<TTstVideo&>(d);
    EXPECT_EQ(f.windowTitle().toStdString(), "Test Video Adapter");
    f.CmdOK->click();
    EXPECT_TRUE(d.isVisible());
    vrntest::SaveFormPicture(d, kShots, "tstvideo");
    f.CmdExit->click();
  };
  Run(miToolsDiagnosticsTestVGA, "TstVideo");
  EXPECT_EQ(host.images, std::vector<std::string>{"12/-1/193"});  // no picture module here
}

TEST_F(DiagnosticsGui, HelpTestKeepsTheFailedTopicInHelpErr) {
  runner.scripts["TestVorlanHelps"] = [](QDialog& d) {
    auto& f = static_cast<TTestVorlanHelps&>(d);
    EXPECT_EQ(f.size(), QSize(600, 354));
    EXPECT_EQ(f.HelpsToTest->count(), 149);
    EXPECT_FALSE(f.CmdObsolete->isEnabled());
    f.CmdPass->click();
    f.CmdFail->click();
    EXPECT_EQ(f.HelpsToTest->currentRow(), 2);
    EXPECT_EQ(f.ProgressIndicator->text().toStdString(), "2/148");
    EXPECT_EQ(vrntest::Rows(*f.DefectiveHelps).size(), 1);
    vrntest::SaveFormPicture(d, kShots, "helptest");
    f.CmdExit->click();
  };
  ASSERT_TRUE(window.form->RunNamedCommand("ToolsDiagnosticsHelpTest", nullptr));
  EXPECT_EQ(runner.shown, std::vector<std::string>{"TestVorlanHelps"});
  EXPECT_EQ(Read(ud + "Help.Err"), std::string(HelpTopicNames[1]) + "\r\n");
}

TEST_F(DiagnosticsGui, PdaHotsyncCopiesTheTickedModule) {
  runner.scripts["PDAHotsync"] = [](QDialog& d) {
    auto& f = static_cast<TPDAHotsync&>(d);
    ASSERT_EQ(f.SelectModules->count(), 1);
    EXPECT_TRUE(f.SelectModules->item(0)->text().startsWith("KJV"));
    f.SelectModules->SetChecked(0, true);
    vrntest::SaveFormPicture(d, kShots, "pdahotsync");
    f.CmdOK->click();
  };
  ASSERT_TRUE(window.form->RunCommand(miToolsPDASync, nullptr));
  EXPECT_EQ(runner.shown, std::vector<std::string>{"PDAHotsync"});
  EXPECT_EQ(Read(ud + "PDA/KJV/Text.Dat"), Read(vrntest::PlainKjv().folder + "/Text.Dat"));
  EXPECT_EQ(Read(ud + "PDA/PDAModules.Lst"), "KJV\r\n");
}

TEST_F(DiagnosticsGui, MenuStatesFollowTheAdministratorAndThePdaFolder) {
  MenuInit();  // binds the items to their commands, as the start-up does
  TMenuModel& menu = *window.form->Menu();
  const int adminItems[] = {miToolsCopyCDFilesToDisk,    miToolsAddSupplementaryMaterial, miToolsDiagnosticsTestPrinter,
                            miToolsDiagnosticsTestMouse, miToolsDiagnosticsTestAudio,     miToolsDiagnosticsTestVGA,
                            miToolsDiagnosticsTestCDRom};
  for (bool admin : {false, true}) {
    for (bool pda : {false, true}) {
      gIsAdministrator = admin;
      if (pda)
        fs::create_directories(ud + "PDA");
      else
        fs::remove_all(ud + "PDA");
      SetMaintenanceMenuStates(menu);
      EXPECT_EQ(menu.Visible(miToolsPDASync), pda) << admin << pda;
      for (int item : adminItems) EXPECT_EQ(menu.Visible(item), admin) << item << " " << admin;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
