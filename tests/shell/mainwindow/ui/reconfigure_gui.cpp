// labels: gui tiling dialogs
// The Reconfigure dialog offscreen through a scripted modal runner: its captions, the folder
// controls disabled until Advanced with no folders listed, Add of a missing and of an
// existing folder (Enter in the folder box, a trailing "/" added, history 23 remembered),
// Browse, a list click and Delete, OK saving the list into User.Ini and resetting the program
// without its question, Exit saving nothing, and a save that fails keeping the dialog open.
// Picture in <build>/screenshots/reconfigure/.
#include "shell/mainwindow/ui/reconfigure.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_ext.h"
#include "platform/qt/modalrunner.h"
#include "shell/mainwindow/keyrtns.h"
#include "support/catalogue_support.h"
#include "support/msgfixture.h"
#include "support/formtests.h"
#include "support/modalloop.h"
#include "support/testmain.h"

namespace {

using vrntest::Press;
using vrntest::Rows;
using vrntest::ShippedSection;

class ScriptedRunner : public plat::ModalRunner {
 public:
  std::function<void(TReconfigure&)> script;
  int Run(QDialog& d) override {
    d.show();
    QApplication::processEvents();
    auto* form = qobject_cast<TReconfigure*>(&d);
    EXPECT_NE(form, nullptr);
    if (form && script) script(*form);
    QApplication::processEvents();
    if (d.isVisible()) d.hide();
    return d.result();
  }
};

// Browse makes the picked folder the current one, so the build folder is taken at start.
const std::string kBuildFolder = std::filesystem::current_path().parent_path().string();

void Shoot(QWidget& w, const std::string& name) {
  const std::string folder = kBuildFolder + "/screenshots/reconfigure/";
  std::filesystem::create_directories(folder);
  vrntest::SaveFormPicture(w, folder, name);
}

class ReconfigureForm : public cattest::CatalogueTest {
 protected:
  ScriptedRunner runner;
  std::string user;

  void SetUp() override {
    CatalogueTest::SetUp();
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    user = gUserDataPath = sandbox.Dir("user");
    gProgramPath = sandbox.Dir("program");
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[221] = ShippedSection("FormReconfigureVorlanBible");
    bodies[78] = ShippedSection("ErrorInvalidDirectory");
    ASSERT_EQ(bodies[221].size(), 7u);
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(bodies))),
              0);
    const char* captions[] = {"OK", "Cancel", "Help", "Exit", "Yes", "No", "Browse", "Apply"};
    for (int i = 0; i < 8; ++i) ext.mainFields.captions[static_cast<std::size_t>(i)] = captions[i];
    InitialKeyRtns();
    gResetProgram = 0;
    gAdministratorState = 1;  // decided: an ordinary user
    plat::modalRunner() = &runner;
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    plat::ResetModalRunner();
    KeyEnd();
    gOpt = TOpt();
    gResetProgram = 0;
    gAdministratorState = 0;
    CatalogueTest::TearDown();
  }

  void Run(const std::function<void(TReconfigure&)>& script) {
    runner.script = script;
    ShowReconfigure(nullptr);
  }
  TStringList Section() {
    const TIniFile ini(UserConfigurationFileName());
    TStringList values;
    for (int i = 0;; ++i) {
      const std::string v = ini.ReadString("VrnRefWk.Lst", std::to_string(i), "");
      if (v.empty()) break;
      values.push_back(v);
    }
    return values;
  }
  bool ShutdownPosted() const {
    for (const auto& p : hooks.mainWindow.posted)
      if (p.message == plat::CMShutDown) return true;
    return false;
  }
};

TEST_F(ReconfigureForm, WithoutFoldersTheControlsWaitForAdvancedAndExitSavesNothing) {
  bool closed = false;
  Run([&](TReconfigure& f) {
    EXPECT_EQ(f.windowTitle(), "Reconfigure Vorlan Bible");
    EXPECT_EQ(f.DirectoryListLab->text(), "Additional module &folders");
    EXPECT_EQ(f.CmdAdvanced->text(), "Ad&vanced");
    EXPECT_EQ(f.CmdBrowse->text(), "Browse");
    EXPECT_TRUE(f.Advanced->title().isEmpty());
    EXPECT_FALSE(f.ResetMessage->text().isEmpty());
    EXPECT_EQ(f.DirectoryList->count(), 0);
    for (QWidget* w : {static_cast<QWidget*>(f.DirectoryList), static_cast<QWidget*>(f.Directory),
                       static_cast<QWidget*>(f.CmdAdd), static_cast<QWidget*>(f.CmdBrowse),
                       static_cast<QWidget*>(f.CmdDelete)})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f.CmdAdvanced->isEnabled());
    f.CmdAdvanced->click();
    EXPECT_TRUE(f.DirectoryList->isEnabled());
    EXPECT_TRUE(f.Directory->isEnabled());
    EXPECT_TRUE(f.CmdAdd->isEnabled());
    EXPECT_FALSE(f.CmdDelete->isEnabled()) << "nothing chosen to delete";
    EXPECT_FALSE(f.CmdAdvanced->isEnabled());
    Press(*f.DirectoryList, Qt::Key_Escape);
    closed = !f.isVisible() && f.result() == QDialog::Rejected;
  });
  EXPECT_TRUE(closed);
  EXPECT_FALSE(TIniFile(UserConfigurationFileName()).SectionExists("VrnRefWk.Lst"));
  EXPECT_FALSE(ShutdownPosted());
  EXPECT_EQ(gResetProgram, 0);
}

TEST_F(ReconfigureForm, AddBrowseDeleteAndOkSavesAndResets) {
  const std::string one = sandbox.Dir("mods1"), two = sandbox.Dir("mods2"), three = sandbox.Dir("mods3");
  // Stored the old way, with a backslash: read with a "/".
  TIniFile(UserConfigurationFileName()).WriteString("VrnRefWk.Lst", "0", one.substr(0, one.size() - 1) + "\\");
  sandbox.Write("user/Startup.Log", "old log\r\n");
  hooks.folderPicker.picks = {three.substr(0, three.size() - 1)};
  bool closed = false;
  Run([&](TReconfigure& f) {
    EXPECT_EQ(Rows(*f.DirectoryList), QStringList{QString::fromStdString(one)});
    EXPECT_TRUE(f.DirectoryList->isEnabled()) << "folders listed: the controls are on";
    EXPECT_FALSE(f.CmdAdvanced->isEnabled());
    // A folder that is not there: message 78 naming it, nothing added.
    f.Directory->setEditText(QString::fromStdString(user + "nowhere"));
    f.CmdAdd->click();
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    EXPECT_NE(hooks.messages.shown[0].text.find("<" + user + "nowhere/>"), std::string::npos);
    EXPECT_EQ(f.DirectoryList->count(), 1);
    // Enter in the folder box adds a folder typed without its "/".
    f.Directory->setEditText(QString::fromStdString("  " + two.substr(0, two.size() - 1) + " "));
    Press(*f.Directory->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(f.isVisible()) << "Enter with a folder typed adds it, it is not OK";
    EXPECT_EQ(Rows(*f.DirectoryList), (QStringList{QString::fromStdString(one), QString::fromStdString(two)}));
    EXPECT_TRUE(f.Directory->currentText().isEmpty());
    EXPECT_EQ(KeyEntries(23), TStringList{two});
    // Browse puts the picked folder into the box.
    f.CmdBrowse->click();
    EXPECT_EQ(f.Directory->currentText().toStdString(), three);
    f.CmdAdd->click();
    EXPECT_EQ(f.DirectoryList->count(), 3);
    // A click copies the entry into the box; Delete removes it and turns itself off.
    f.DirectoryList->setCurrentRow(0);
    f.DirectoryListClick();
    EXPECT_EQ(f.Directory->currentText().toStdString(), one);
    ASSERT_TRUE(f.CmdDelete->isEnabled());
    f.CmdDelete->click();
    EXPECT_FALSE(f.CmdDelete->isEnabled());
    EXPECT_EQ(Rows(*f.DirectoryList), (QStringList{QString::fromStdString(two), QString::fromStdString(three)}));
    Shoot(f, "reconfigure");
    // With the box empty Enter is OK.
    f.Directory->setEditText("");
    Press(*f.DirectoryList, Qt::Key_Return);
    closed = !f.isVisible() && f.result() == QDialog::Accepted;
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(Section(), (TStringList{two, three}));
  EXPECT_EQ(hooks.messages.shown.size(), 1u) << "no question before the reset";
  EXPECT_TRUE(ShutdownPosted());
  EXPECT_EQ(gResetProgram, 1);
  EXPECT_FALSE(std::filesystem::exists(user + "Startup.Log"));
}

TEST_F(ReconfigureForm, OkWithEveryFolderDeletedLeavesAnEmptyList) {
  const std::string one = sandbox.Dir("mods1");
  TIniFile(UserConfigurationFileName()).WriteString("VrnRefWk.Lst", "0", one);
  Run([&](TReconfigure& f) {
    f.DirectoryList->setCurrentRow(0);
    f.DirectoryListClick();
    f.CmdDelete->click();
    f.CmdOK->click();
  });
  EXPECT_TRUE(Section().empty());
  EXPECT_TRUE(ShutdownPosted());
  EXPECT_EQ(gResetProgram, 1);
}

TEST_F(ReconfigureForm, AFailedSaveIsReportedAndNothingIsReset) {
  // User.Ini cannot be replaced: a folder stands in its place.
  std::filesystem::create_directories(UserConfigurationFileName() + "/x");
  bool open = false;
  Run([&](TReconfigure& f) {
    f.CmdAdvanced->click();
    f.Directory->setEditText(QString::fromStdString(sandbox.Dir("mods1")));
    f.CmdAdd->click();
    f.CmdOK->click();
    open = f.isVisible();
    f.CmdExit->click();
  });
  EXPECT_TRUE(open);
  ASSERT_FALSE(hooks.messages.shown.empty());
  EXPECT_NE(hooks.messages.shown.back().text.find("Reconfigure:CmdOKClick - Unable to save the module folders in"),
            std::string::npos);
  EXPECT_FALSE(ShutdownPosted());
  EXPECT_EQ(gResetProgram, 0);
}

TEST_F(ReconfigureForm, F1OpensItsHelpPage) {
  const std::string page = "Context0" + std::to_string(HelpContextIds[87]) + ".html";
  sandbox.Write("help/HelpEng/" + page, "<html><head><title>Reconfigure Vorlan Bible</title></head><body>Reconfigure</body></html>");
  sandbox.Write("help/HelpEng.CHM", "0 Contents.html\r\n" + std::to_string(HelpContextIds[87]) + " " + page + "\r\n");
  gHelpPath = sandbox.root() + "help/HelpEng.CHM";
  Run([&](TReconfigure& f) {
    Press(*f.CmdAdvanced, Qt::Key_F1);
    EXPECT_TRUE(f.isVisible());
    f.CmdExit->click();
  });
  ASSERT_EQ(ext.helpViewer.shown.size(), 1u);
  EXPECT_EQ(ext.helpViewer.shown[0].title, "Reconfigure Vorlan Bible");
  EXPECT_NE(ext.helpViewer.shown[0].page.find(page), std::string::npos);
  gHelpPath.clear();
}

// Advanced pressed by its Alt letter hands the keyboard to the folder box: the folder typed
// next lands there and Enter adds it, where before the keys reached no box and the Enter
// pressed OK, resetting the program with no folder added.
TEST_F(ReconfigureForm, AdvancedByItsAltLetterHandsTheKeysToTheFolderBox) {
  const std::string folder = sandbox.Dir("typed");
  vrntest::ExecFormRunner exec;
  plat::modalRunner() = &exec;
  bool inBox = false;
  exec.scripts["Reconfigure"] = {
      [](QDialog& d) { vrntest::MnemonicToWindow(d, Qt::Key_V); },
      [&](QDialog& d) {
        auto& f = static_cast<TReconfigure&>(d);
        inBox = d.focusWidget() && (d.focusWidget() == f.Directory || d.focusWidget() == f.Directory->lineEdit());
        for (const char c : folder) QTest::keyClick(d.windowHandle(), c);
        vrntest::Pump(20);
      },
      [](QDialog& d) { vrntest::KeyToWindow(d, Qt::Key_Return); },
      [&](QDialog& d) {
        auto& f = static_cast<TReconfigure&>(d);
        EXPECT_EQ(vrntest::Rows(*f.DirectoryList).join("|").toStdString(), folder);
        EXPECT_EQ(f.Directory->currentText(), QString());
        vrntest::KeyToWindow(d, Qt::Key_Escape);
      }};
  ShowReconfigure(nullptr);
  EXPECT_EQ(exec.stepsRun["Reconfigure"], 4);
  EXPECT_EQ(exec.leftOpen, std::vector<std::string>{});
  EXPECT_TRUE(inBox) << "the focus is not in the folder box after Advanced";
  EXPECT_EQ(gResetProgram, 0) << "the Enter pressed OK";
  EXPECT_FALSE(ShutdownPosted());
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
