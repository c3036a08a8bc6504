// labels: gui diagnostics
// The diagnostics dialogs, the help test and the PDA folder from the real main window
// offscreen, run by their menu commands: the mouse test's counts and key texts, the system
// resources of the sandbox's folders, the printer test without queues, the video test's
// picture request, the help test's Help.Err, a module copied into the PDA folder, and the menu
// items an administrator and the PDA folder make visible. Pictures of every dialog in
// <build>/screenshots/diagnostics/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTextEdit>

#include <regex>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "setup/cd/cdtools_support.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/messages/help.h"
#include "foundation/system/screenchars.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"
#include "engine/codecs/crushfile.h"
#include "setup/maintenance/ui/conversiontools.h"
#include "setup/diagnostics/ui/diagnosticsforms.h"
#include "setup/viewers/ui/storyforms.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/startup/startup.h"
#include "support/formtests.h"
#include "support/mainwindowkjv.h"
#include "support/testmain.h"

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
    // The free space moves while other programs write; the rest of each line is fixed.
    const auto freeSpace = [](const std::string& text) {
      return std::regex_replace(text, std::regex(R"(\(\d+ MB Free\))"), "(N MB Free)");
    };
    EXPECT_EQ(freeSpace(value(0)), " " + hd + "  (N MB Free)");
    EXPECT_EQ(freeSpace(value(1)), " " + ud + " <Startup.Log>  (N MB Free)");
    EXPECT_EQ(freeSpace(value(2)), " " + gSharedPath + "  (N MB Free)");
    EXPECT_EQ(freeSpace(value(3)), " " + gCDPath + "  (N MB Free)");
    EXPECT_EQ(freeSpace(value(4)), "   (N MB Free)");  // no audio Bible: the current drive
    EXPECT_EQ(f.Labels[9]->text().toStdString(), "User Data Folder:");
    // The scale of a standard button at the normal font size, whatever this form's OK is.
    std::string screen;
    GetScreenCharacteristicsValues(75, screen);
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

TEST_F(DiagnosticsGui, TutorialOpensItsPagesAndTickingTheBoxSavesAndCloses) {
  MakeFile(hd + "TutorENG.CHM", "3 three.html\r\n14 edit.html\r\n");
  MakeFile(hd + "TutorENG/three.html", "<html><head><title>Three</title></head><body></body></html>");
  MakeFile(hd + "TutorENG/edit.html", "<html><head><title>Edit</title></head><body></body></html>");
  fs::create_directories(hd + "icons");
  for (const auto& e : fs::directory_iterator(std::string(VRN_SOURCE_DIR) + "/data/icons"))
    fs::copy(e.path(), hd + "icons/" + e.path().filename().string());
  runner.scripts["VrnTutorial"] = [&](QDialog& d) {
    auto& f = static_cast<TVrnTutorial&>(d);
    EXPECT_EQ(f.windowTitle().toStdString(), "Getting Started Tutorial");
    EXPECT_EQ(f.width(), 12 * 44 + 10);
    EXPECT_FALSE(f.F[0]->icon().isNull());
    EXPECT_FALSE(f.DoNotShowTutorialMenu->isChecked());
    f.F[2]->click();
    f.Menus[1]->trigger();  // Edit: tag 14
    vrntest::SaveFormPicture(d, kShots, "tutorial");
    f.DoNotShowTutorialMenu->click();
    EXPECT_FALSE(d.isVisible()) << "ticking the box closes the menu";
  };
  Run(miHelpGettingStartedTutorial, "VrnTutorial");
  ASSERT_EQ(ext.helpViewer.shown.size(), 2u);
  EXPECT_EQ(ext.helpViewer.shown[0].page, hd + "TutorENG/three.html");
  EXPECT_EQ(ext.helpViewer.shown[1].title, "Edit");
  EXPECT_NE(Read(ud + "User.Ini").find("DoNotShowTutorialMenu=1"), std::string::npos) << Read(ud + "User.Ini");
}

TEST_F(DiagnosticsGui, BibleStoriesOpenTheViewerFromTheList) {
  const std::string land = sandbox.Dir("hd/BibleLnd");
  host.bibleLandPath = land;
  window.form->f.BibleLandIndex = false;  // no index page: the stories' own list
  MakeFile(land + "BibleLnd.Eng", "0101 The Creation\r\n0102 God made the light.\r\n0201 Noah\r\n");
  QImage picture(120, 90, QImage::Format_RGB32);
  picture.fill(QColor(30, 90, 160));
  ASSERT_TRUE(picture.save(QString::fromStdString(land + "i00101.bmp"), "BMP"));
  ASSERT_TRUE(CrushFile(land + "i00101.bmp", land + "i00101.vrn"));
  runner.scripts["BibleLand"] = [&](QDialog& d) {
    auto& f = static_cast<TBibleLand&>(d);
    EXPECT_EQ(vrntest::Rows(*f.BibleLandStoryList), (QStringList{"Noah", "The Creation"}));
    vrntest::SaveFormPicture(d, kShots, "biblelandstories");
    f.BibleLandStoryList->setCurrentRow(1);
    f.CmdOK->click();
    EXPECT_TRUE(d.isVisible()) << "the list comes back after the story";
    f.CmdExit->click();
  };
  runner.scripts["ShowBibleStory"] = [&](QDialog& d) {
    auto& f = static_cast<TShowBibleStory&>(d);
    EXPECT_EQ(f.windowTitle().toStdString(), "The Creation");
    EXPECT_EQ(f.StoryText->toPlainText().toStdString(), "The Creation");
    EXPECT_FALSE(f.Image->pixmap().isNull());
    vrntest::SaveFormPicture(d, kShots, "showbiblestory");
    Key(f.StoryText, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(f.StoryText->toPlainText().toStdString(), "God made the light.");
    Key(f.StoryText, Qt::Key_Down, Qt::NoModifier);
    EXPECT_FALSE(d.isVisible()) << "Next on the last page closes";
  };
  ASSERT_TRUE(window.form->RunCommand(miViewBibleStories, nullptr));
  EXPECT_EQ(runner.shown, (std::vector<std::string>{"BibleLand", "ShowBibleStory"}));
  EXPECT_EQ(runner.leftOpen, std::vector<std::string>{});
}

TEST_F(DiagnosticsGui, ConversionToolsPrepareTheBoxesForTheChosenTool) {
  runner.scripts["ConversionTools"] = [](QDialog& d) {
    auto& f = static_cast<TConversionTools&>(d);
    EXPECT_EQ(f.Tools->count(), 9);
    EXPECT_FALSE(f.CmdOK->isEnabled());
    f.Tools->setCurrentRow(2);  // the word list: the compiled KJV, an output file
    EXPECT_TRUE(f.CmdOK->isEnabled());
    EXPECT_EQ(f.InputFile->currentText().toStdString(), "KJV");
    EXPECT_TRUE(f.CmdBrowseOutput->isEnabled());
    EXPECT_FALSE(f.CmdBrowseInput->isEnabled());
    EXPECT_FALSE(f.Parms->isEnabled());
    vrntest::SaveFormPicture(d, kShots, "conversiontools");
    f.CmdExit->click();
  };
  Run(miEditConversionTools, "ConversionTools");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
