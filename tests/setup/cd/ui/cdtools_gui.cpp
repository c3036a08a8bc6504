// labels: gui cdtools
// The CD and folder tools from the real main window offscreen over the compiled KJV, with the
// shell's own maintenance host and scripted answers: Add Supplementary Material installing KJV
// from a read-only supplementary CD (the wait for the program CD ended by No); the CD options
// closing by themselves over one set and waiting over two; copying everything from the
// read-only program CD and deleting the disk copy again; Test CD-ROM verifying the CD's check
// files; Backup Directory Tree's Start, Edit and Execute. Pictures of every dialog in
// <build>/screenshots/cdtools/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <map>

#include "setup/cd/cdtools_support.h"
#include "engine/catalogue/biblectl.h"
#include "engine/links/mediahooks.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "setup/cd/addcd.h"
#include "setup/archives/arctool.h"
#include "setup/cd/cdopt.h"
#include "setup/maintenance/dirbkup.h"
#include "setup/cd/ui/maintenancedialogs.h"
#include "shell/links/setuplinks.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/menutable.h"
#include "shell/startup/leastforms.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/mainwindowkjv.h"
#include "support/testmain.h"

namespace {

namespace fs = std::filesystem;
using cdtest::MakeFile;

const std::string kShots = vrntest::ScreenshotFolder("cdtools");

// Shows each dialog, runs the script given for its objectName, and closes what is still open.
class ScriptedRunner : public plat::ModalRunner {
 public:
  std::map<std::string, std::function<void(QDialog&)>> scripts;
  std::vector<std::string> shown;
  int Run(QDialog& d) override {
    const std::string name = d.objectName().toStdString();
    shown.push_back(name);
    d.show();
    vrntest::Pump(30);
    const auto it = scripts.find(name);
    EXPECT_NE(it, scripts.end()) << name << " was not expected";
    if (it != scripts.end()) it->second(d);
    vrntest::Pump(10);
    if (d.isVisible()) d.reject();
    return d.result();
  }
};

// Runs the event loop until the dialog has closed itself (at most ten seconds).
bool ClosesItself(QDialog& d) {
  QElapsedTimer t;
  t.start();
  while (d.isVisible() && t.elapsed() < 10000) vrntest::Pump(20);
  return !d.isVisible();
}

int RowStarting(QListWidget* list, const std::string& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().startsWith(QString::fromStdString(text))) return i;
  return -1;
}

void ClickRow(QListWidget* list, int row) {
  ASSERT_GE(row, 0);
  list->setCurrentRow(row);
  emit list->itemClicked(list->item(row));
}

std::vector<std::string> Rows(QListWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
  return rows;
}

int ArcPack(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  const int rc = ArcToolMain(static_cast<int>(argv.size()), argv.data(), out, stderr);
  std::fclose(out);
  return rc;
}

class CdToolsGui : public cdtest::CdToolsTest {
 protected:
  static void SetUpTestSuite() { vrntest::PlainKjv(); }

  vrntest::MainWindowKjv window;
  ScriptedRunner runner;
  std::vector<TTextViewerRequest> viewed;
  std::string cdReal, supplement;  // the two CDs' own folders

  void SetUp() override {
    CdToolsTest::SetUp();
    const vrntest::KjvModule& kjv = vrntest::PlainKjv();
    ASSERT_TRUE(kjv.failure.empty()) << kjv.failure;
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    gProgramDriveFlag = true;
    InitialKeyRtns();
    InstallSetupLinks();  // the shell's host in place of the fixture's recorder
    InstallMaintenanceForms([this]() -> QWidget* { return window.form.get(); });
    MediaHooks().ShowText = [this](const TTextViewerRequest& r) { viewed.push_back(r); };
    cdReal = sandbox.Dir("cd");
    supplement = sandbox.Dir("supplement");
  }
  void TearDown() override {
    window.Close();
    ResetMediaHooks();
    KeyEnd();
    addcd::FinalAddCD();
    gAdministratorState = 0;
    gPowerUser = false;
    CdToolsTest::TearDown();
  }

  // Both CDs in the drive table; gCDPath is the program CD's "vrn/" through its mount point.
  void Drives(bool programCdIn = true) {
    const std::vector<std::string> points =
        cdtest::FakeDrives(sandbox, programCdIn ? std::vector<std::string>{cdReal, supplement}
                                                : std::vector<std::string>{supplement});
    gCDPath = programCdIn ? points[0] + "vrn/" : cdReal + "gone/vrn/";
  }

  // The program CD: the installer's program file, KJV in the English set, a text notes module
  // with its map, the Bible stories, and (at the power-user level) its check files.
  void MakeProgramCd() {
    MakeFile(cdReal + "vrn/win32/vrn.ex_", "program");
    fs::create_directories(cdReal + "vrn/BibleENG");
    fs::copy(vrntest::PlainKjv().folder, cdReal + "vrn/BibleENG/KJV", fs::copy_options::recursive);
    MakeFile(cdReal + "vrn/BibleENG/MHC.Map", std::string(3892, '\0'));
    for (const char* n : {"00", "03"}) MakeFile(cdReal + "vrn/BibleENG/MHC" + std::string(n) + "/v" + n + "001", "note");
    MakeFile(cdReal + "vrn/BibleLnd/Index.Htm", "<p><a href=\"Story01.htm\">Abraham</a></p>");
    MakeFile(cdReal + "vrn/BibleLnd/Story01.htm", "<p>Abraham</p>");
    Drives();
    ASSERT_EQ(Add("KJV", 0, gCDPath + "BibleENG/KJV", 1), 0);
    Add("MHC", 6, gCDPath + "BibleENG/MHC", 0);
  }
  std::string PathOf(const std::string& name) {
    if (!ctl().FindModule(name)) {
      ctl().EndAccess();
      return "(" + name + " not registered)";
    }
    const std::string p = ctl().GetModulePath();
    ctl().EndAccess();
    return p;
  }
  void Open() {
    plat::modalRunner() = &runner;
    window.Open({});
    plat::modalRunner() = &runner;
  }
};

TEST_F(CdToolsGui, AddSupplementaryMaterialInstallsKjvFromTheReadOnlyCd) {
  // The supplementary CD: KJV as an archive of the archive tool, its owner's description in
  // rich text.
  ASSERT_EQ(ArcPack({"arc-pack", vrntest::PlainKjv().folder, "KJV", "5", supplement, "--title",
                     "KJV - King James Version", "--volume", "2000000"}),
            0);
  MakeFile(supplement + "VrnOwner.Id", "{\\rtf1\\ansi {\\b Owner:} Vorlan Bible test CD\\par}\r\n");
  cdtest::ReadOnlyTree readOnly(supplement);
  if (!readOnly.reason().empty()) GTEST_SKIP() << readOnly.reason();
  const auto before = cdtest::Listing(supplement);
  Drives(false);  // the program CD was taken out for the supplementary one
  Open();

  runner.scripts["AddCD"] = [&](QDialog& d) {
    auto& f = static_cast<TAddCD&>(d);
    EXPECT_EQ(f.windowTitle().toStdString(), "Add Supplementary CD Material");
    EXPECT_EQ(Rows(f.Selection), std::vector<std::string>{"KJV - King James Version"});
    EXPECT_TRUE(f.Description->toPlainText().contains("Vorlan Bible test CD"));
    EXPECT_FALSE(f.CmdCopy->isEnabled());
    vrntest::SaveFormPicture(d, kShots, "addcd");
    ClickRow(f.Selection, 0);
    ASSERT_TRUE(f.CmdCopy->isEnabled());
    f.CmdCopy->click();
    EXPECT_TRUE(ClosesItself(d)) << "the last item copied ends the dialog";
  };
  IniRegistryWrite("ScanForVrnCD", "true");
  hooks.messages.answers = {plat::kAnswerYes, plat::kAnswerNo};  // use the CD found; then stop waiting
  ASSERT_TRUE(window.form->RunCommand(miToolsAddSupplementaryMaterial, nullptr));
  EXPECT_EQ(runner.shown, std::vector<std::string>{"AddCD"});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"QuerySupplementaryMaterialDetected", "QueryRestoreVorlanBibleCD"}));
  EXPECT_EQ(PathOf("KJV"), ud + "KJV");
  EXPECT_EQ(vrntest::Sandbox::Read(ud + "KJV/Text.Dat"), vrntest::Sandbox::Read(vrntest::PlainKjv().folder + "/Text.Dat"));
  EXPECT_EQ(window.form->f.NewModules, TStringList{"KJV"});
  EXPECT_EQ(IniRegistryRead("RebuildSystemLibrary", 1), "true");
  EXPECT_EQ(cdtest::Listing(supplement), before) << "the CD is only read";
}

TEST_F(CdToolsGui, AnOwnerDescriptionInMarkupIsShownAsRichText) {
  const std::string tiny = sandbox.Dir("tiny/Tiny");
  MakeFile(tiny + "Text.Dat", "tiny");
  ASSERT_EQ(ArcPack({"arc-pack", tiny, "Tiny", "5", supplement, "--title", "Tiny - A small module"}), 0);
  MakeFile(supplement + "VrnOwner.Id", "Vorlan Bible test CD\r\nLent to the reading room\r\n");
  cdtest::ReadOnlyTree readOnly(supplement);
  if (!readOnly.reason().empty()) GTEST_SKIP() << readOnly.reason();
  Drives(false);
  Open();
  runner.scripts["AddCD"] = [&](QDialog& d) {
    auto& f = static_cast<TAddCD&>(d);
    EXPECT_EQ(Rows(f.Selection), std::vector<std::string>{"Tiny - A small module"});
    const QString text = f.Description->toPlainText();
    EXPECT_TRUE(text.contains("Vorlan Bible test CD") && text.contains("Lent to the reading room"))
        << text.toStdString();
    vrntest::SaveFormPicture(d, kShots, "addcd-markup");
    f.CmdExit->click();
    EXPECT_FALSE(d.isVisible());
  };
  hooks.messages.answers = {plat::kAnswerYes};
  ASSERT_TRUE(window.form->RunCommand(miToolsAddSupplementaryMaterial, nullptr));
  EXPECT_EQ(runner.shown, std::vector<std::string>{"AddCD"});
  EXPECT_EQ(Shown(), std::vector<std::string>{"QuerySupplementaryMaterialDetected"});
  EXPECT_EQ(PathOf("Tiny"), "(Tiny not registered)") << "Exit copies nothing";
  for (const std::string& line : gStartupLogList)
    EXPECT_EQ(line.find("Damaged description"), std::string::npos) << line;
}

TEST_F(CdToolsGui, TheCdOptionsCloseThemselvesOverOneSetAndWaitOverTwo) {
  fs::create_directories(cdReal + "vrn/BibleENG");
  Drives();
  Open();
  runner.scripts["CDOption"] = [](QDialog& d) { EXPECT_TRUE(ClosesItself(d)) << "one set needs no choice"; };
  cdopt::TCDOptionForm one = cdopt::RunCDOptions();
  EXPECT_EQ(one.ordered, TStringList{"BibleENG"});
  EXPECT_EQ(one.count, 1);

  fs::create_directories(cdReal + "vrn/BibleGER");
  gOpt.Language = "GER";
  gAdministratorState = 2;  // only the administrator chooses the sets
  runner.scripts["CDOption"] = [](QDialog& d) {
    auto& f = static_cast<TCDOption&>(d);
    vrntest::Pump(100);
    ASSERT_TRUE(d.isVisible()) << "two sets wait for the user";
    int enabled = 0;
    for (QCheckBox* box : f.Boxes) enabled += box->isEnabled();
    EXPECT_EQ(enabled, 2);
    vrntest::SaveFormPicture(d, kShots, "cdoption");
    f.CmdOK->click();
  };
  cdopt::TCDOptionForm two = cdopt::RunCDOptions();
  gOpt.Language = "ENG";
  EXPECT_EQ(two.ordered, (TStringList{"BibleGER", "BibleENG"}));
  EXPECT_EQ(runner.shown, (std::vector<std::string>{"CDOption", "CDOption"}));
}

TEST_F(CdToolsGui, CopyEverythingToTheDiskThenDeleteTheDiskCopy) {
  MakeProgramCd();
  cdtest::ReadOnlyTree readOnly(cdReal);
  if (!readOnly.reason().empty()) GTEST_SKIP() << readOnly.reason();
  const auto before = cdtest::Listing(cdReal);
  ASSERT_TRUE(ctl().FindModule("KJV"));
  ctl().SetModuleSelected(true);  // chosen in the library selection; MHC is not
  ctl().EndAccess();
  maintenanceHost().SetBibleLandPath();
  ASSERT_EQ(gBibleLandPath, gCDPath + "BibleLnd/");
  Open();
  runner.scripts["CopyCD"] = [&](QDialog& d) {
    auto& f = static_cast<TCopyCD&>(d);
    EXPECT_EQ(f.windowTitle().toStdString(), "Copy CD Files to Disk <" + gCDPath + " --> " + hd + ">");
    EXPECT_EQ(Rows(f.Selection), (std::vector<std::string>{f.state.storiesText, "KJV - KJV title"}));
    EXPECT_FALSE(f.CmdCopy->isEnabled());
    vrntest::SaveFormPicture(d, kShots, "copycd");
    f.CmdCopyCD->click();  // every module of the CD's sets, copied at once
    EXPECT_TRUE(ClosesItself(d));
  };
  ASSERT_TRUE(window.form->RunCommand(miToolsCopyCDFilesToDisk, nullptr));
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(PathOf("KJV"), hd + "KJV");
  EXPECT_EQ(PathOf("MHC"), hd + "MHC");
  EXPECT_EQ(vrntest::Sandbox::Read(hd + "KJV/Text.Dat"), vrntest::Sandbox::Read(vrntest::PlainKjv().folder + "/Text.Dat"));
  EXPECT_EQ(vrntest::Sandbox::Read(hd + "MHC03/v03001"), "note");
  EXPECT_EQ(vrntest::Sandbox::Read(hd + "BibleLnd/Story01.htm"), "<p>Abraham</p>");
  EXPECT_EQ(gBibleLandPath, hd + "BibleLnd/") << "the stories are read from the disk now";
  EXPECT_EQ(IniRegistryRead("ScanForVrnCD", 1), "false");
  EXPECT_EQ(cdtest::Listing(cdReal), before);

  runner.scripts["DeleteHDFiles"] = [&](QDialog& d) {
    auto& f = static_cast<TDeleteHDFiles&>(d);
    const int kjv = RowStarting(f.DeleteItems, "KJV");
    EXPECT_FALSE(f.CmdDelete->isEnabled());
    ClickRow(f.DeleteItems, kjv);
    EXPECT_TRUE(f.CmdDelete->isEnabled());
    vrntest::SaveFormPicture(d, kShots, "deletehdfiles");
    f.CmdDelete->click();
    EXPECT_EQ(RowStarting(f.DeleteItems, "KJV"), -1);
    f.CmdExit->click();
  };
  runner.shown.clear();
  ASSERT_TRUE(window.form->RunCommand(miToolsDeleteFilesFromDisk, nullptr));
  EXPECT_EQ(runner.shown, std::vector<std::string>{"DeleteHDFiles"});
  EXPECT_FALSE(fs::exists(hd + "KJV"));
  EXPECT_EQ(vrntest::Sandbox::Read(cdtest::TrashFiles() + "KJV/Text.Dat"),
            vrntest::Sandbox::Read(vrntest::PlainKjv().folder + "/Text.Dat"));
  EXPECT_EQ(PathOf("KJV"), gCDPath + "BibleENG/KJV") << "the entry goes back to the CD";
  EXPECT_EQ(PathOf("MHC"), hd + "MHC");
  EXPECT_EQ(Shown(), std::vector<std::string>{"WarningDeleteItemsFromHardDrive"});
}

TEST_F(CdToolsGui, TestCdRomVerifiesTheReadOnlyCd) {
  MakeProgramCd();
  gPowerUser = true;
  Open();
  // The master is locked at the power-user level, then made read-only and verified.
  runner.scripts["VerifyCD"] = [](QDialog& d) {
    auto& f = static_cast<TVerifyCD&>(d);
    EXPECT_FALSE(f.CmdOK->isEnabled()) << "no check files yet";
    f.CmdLockCD->click();
    EXPECT_TRUE(f.ErrorList->toPlainText().isEmpty()) << f.ErrorList->toPlainText().toStdString();
    f.CmdExit->click();
  };
  ASSERT_TRUE(window.form->RunCommand(miToolsDiagnosticsTestCDRom, nullptr));
  const std::string list = vrntest::Sandbox::Read(cdReal + "vrn/filechk.lst");
  EXPECT_NE(list.find("\\vrn\\win32\\vrn.ex_\r\n"), std::string::npos) << list;
  EXPECT_EQ(fs::file_size(cdReal + "vrn/filechk.crc"),
            2 * static_cast<std::uintmax_t>(std::count(list.begin(), list.end(), '\n')));

  gPowerUser = false;
  cdtest::ReadOnlyTree readOnly(cdReal);
  if (!readOnly.reason().empty()) GTEST_SKIP() << readOnly.reason();
  const auto before = cdtest::Listing(cdReal);
  runner.scripts["VerifyCD"] = [](QDialog& d) {
    auto& f = static_cast<TVerifyCD&>(d);
    EXPECT_EQ(f.windowTitle().toStdString(), "Verify CD-ROM");
    EXPECT_FALSE(f.CmdLockCD->isVisible());
    ASSERT_TRUE(f.CmdOK->isEnabled());
    f.CmdOK->click();
    EXPECT_TRUE(f.ErrorList->toPlainText().isEmpty()) << f.ErrorList->toPlainText().toStdString();
    EXPECT_EQ(f.Status->text().toStdString(), f.state.successText);
    vrntest::SaveFormPicture(d, kShots, "verifycd");
    f.CmdExit->click();
  };
  ASSERT_TRUE(window.form->RunCommand(miToolsDiagnosticsTestCDRom, nullptr));
  EXPECT_EQ(cdtest::Listing(cdReal), before);
}

TEST_F(CdToolsGui, BackupDirectoryTreeStartEditExecute) {
  const std::string source = sandbox.Dir("source"), target = sandbox.Dir("target");
  MakeFile(source + "Notes/John.txt", "newer", 1300000000);
  MakeFile(target + "Notes/John.txt", "older", 1200000000);
  MakeFile(source + "Only.txt", "only in the source");
  Open();
  auto fill = [&](TDirectoryBackup& f) {
    f.SourceDirectory->setEditText(QString::fromStdString(source));
    f.TargetDirectory->setEditText(QString::fromStdString(target));
    f.CmdStart->click();
    EXPECT_TRUE(f.CmdExec->isEnabled());
    EXPECT_TRUE(fs::exists(dirbkup::CommandFile()));
  };
  runner.scripts["DirectoryBackup"] = [&](QDialog& d) {
    auto& f = static_cast<TDirectoryBackup&>(d);
    EXPECT_FALSE(f.CmdExec->isEnabled());
    fill(f);
    vrntest::SaveFormPicture(d, kShots, "directorybackup");
    f.CmdEdit->click();
  };
  ASSERT_TRUE(window.form->RunCommand(miToolsDirectoryBackup, nullptr));
  ASSERT_EQ(viewed.size(), 1u) << "Edit opens the command file";
  EXPECT_NE(viewed[0].Text.find("Only.txt"), std::string::npos) << viewed[0].Text;
  EXPECT_EQ(vrntest::Sandbox::Read(target + "Notes/John.txt"), "older") << "nothing runs before Execute";

  runner.scripts["DirectoryBackup"] = [&](QDialog& d) {
    auto& f = static_cast<TDirectoryBackup&>(d);
    EXPECT_EQ(f.SourceDirectory->currentText().toStdString(), source) << "the last folders are remembered";
    EXPECT_EQ(f.TargetDirectory->currentText().toStdString(), target);
    fill(f);
    f.CmdExec->click();
    EXPECT_FALSE(d.isVisible());
  };
  ASSERT_TRUE(window.form->RunCommand(miToolsDirectoryBackup, nullptr));
  EXPECT_EQ(vrntest::Sandbox::Read(target + "Notes/John.txt"), "newer");
  EXPECT_EQ(vrntest::Sandbox::Read(target + "Only.txt"), "only in the source");
  EXPECT_FALSE(fs::exists(dirbkup::CommandFile()));
  EXPECT_EQ(Shown(), std::vector<std::string>{});
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
