// labels: gui archives partdetails
// The Backup and Restore dialogs offscreen: texts from their sections, the enabling rules,
// what the restore list shows, a restore that is refused or goes to its accounting folder,
// and pictures of both in <build>/screenshots/archives/.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "engine/data/mds.h"
#include "setup/archives/archive.h"
#include "setup/archives/archiveforms.h"
#include "setup/archives/ui/archivedialogs.h"
#include "setup/archives/setup_support.h"
#include "support/catalogue_support.h"
#include "support/testmain.h"

namespace {

QString ShotFolder() {
  QDir build = QDir::current();
  if (build.dirName() == "tests") build.cdUp();
  const QString folder = build.filePath("screenshots/archives");
  QDir().mkpath(folder);
  return folder;
}

void Shoot(QWidget& w, const char* name) {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull()) << name;
  const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
  int differing = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) differing += image.pixel(x, y) != background;
  EXPECT_GT(differing, 50) << name << " looks blank";
  const QString path = ShotFolder() + "/" + name + ".png";
  EXPECT_TRUE(image.save(path)) << path.toStdString();
}

class ArchiveDialogs : public cattest::CatalogueTest {
 protected:
  std::string hd, ud, backups;
  void SetUp() override {
    CatalogueTest::SetUp();
    gOpt.Language = "ENG";
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    hd = gProgramPath = sandbox.Dir("hd");
    ud = gUserDataPath = sandbox.Dir("ud");
    backups = sandbox.Dir("backups");
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[150] = {"Backup Module", "&Modules", "&Directory", "&Range", "Compression", "Compression o&ff",
                   "Compression o&n", "&Set Range", "&Internet format", "Show &text modules only",
                   "SpellSys - System spelling dictionaries", "SpellUsr - User spelling dictionaries"};
    bodies[224] = {"Restore Backups", "&Directory", "&Backup sets", "Free space:"};
    bodies[302] = {"Disk Full", "The drive of %1 has less than 32 KB free. Go on?"};
    bodies[303] = {"Next Backup Volume", "The next volume %1 cannot be found. Look again?"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(bodies))),
              0);
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    archiveforms::BindBackupCompression(nullptr);
    archiveforms::BackupCompression() = 0;
    CatalogueTest::TearDown();
  }
  void Selected(const std::string& name, std::uint8_t code, const std::string& path, std::uint8_t db) {
    Add(name, code, path, db);
    Select(name);
    ctl().SetModuleSelected(true);
    ctl().EndAccess();
  }
  std::string Pack(const std::string& name, const std::string& title, int noteType,
                   const std::vector<std::pair<std::string, std::string>>& files, std::int64_t volume) {
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    EXPECT_TRUE(w.Init(backups, name, title, volume, false));
    for (const auto& [n, b] : files) EXPECT_TRUE(w.AddBytes(n, b, 0x5A216000u, 0, noteType, false));
    EXPECT_TRUE(w.End());
    return w.volumes().front();
  }
};

TEST_F(ArchiveDialogs, BackupEnablingRules) {
  Selected("Nts", 6, ud + "Nts", 0);
  Selected("Lex", 2, ud + "Lex", 0);
  Selected("KJV", 0, hd + "KJV", 1);
  Add("Hidden", 6, ud + "Hidden");  // not selected: not offered
  archiveforms::BackupCompression() = 1;
  TBackup form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Backup Module");
  EXPECT_EQ(form.CompressTitle->title(), "Compression");
  EXPECT_TRUE(form.Compressoff->isChecked());
  for (const char* name : {"NoteNames", "BK_Directory", "CmdBrowse", "RangeText", "RangeTitle", "CmdSetRange",
                           "CompressOK", "Compressoff", "InternetFormat", "ShowTextModules", "CmdOK", "CmdExit",
                           "CmdHelp"})
    EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
  ASSERT_EQ(form.NoteNames->count(), 3);
  EXPECT_EQ(form.NoteNames->item(0)->text(), "KJV - KJV title");
  EXPECT_FALSE(form.CmdOK->isEnabled());
  form.BK_Directory->setEditText(QString::fromStdString(backups));
  struct Case {
    int row;
    bool range, setRange;
  } cases[] = {{2, true, true}, {1, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    form.NoteNames->setCurrentRow(c.row);
    EXPECT_EQ(form.RangeText->isEnabled(), c.range) << c.row;
    EXPECT_EQ(form.CmdSetRange->isEnabled(), c.setRange) << c.row;
    EXPECT_TRUE(form.CmdOK->isEnabled()) << c.row;
  }
  // OK stays enabled only while the folder exists.
  form.BK_Directory->setEditText(QString::fromStdString(sandbox.root() + "missing"));
  EXPECT_FALSE(form.CmdOK->isEnabled());
  form.BK_Directory->setEditText(QString::fromStdString(backups));
  EXPECT_TRUE(form.CmdOK->isEnabled());
  Shoot(form, "backup");
  // Only text modules.
  form.ShowTextModules->setChecked(true);
  EXPECT_EQ(form.NoteNames->count(), 2);
  EXPECT_FALSE(form.CmdOK->isEnabled());
  // A backup of the version, then Exit keeps the compression choice.
  form.ShowTextModules->setChecked(false);
  sandbox.Write("hd/KJV/Text.Dat", "text");
  form.NoteNames->setCurrentRow(0);
  form.CompressOK->setChecked(true);
  form.CmdOK->click();
  EXPECT_TRUE(Exists(backups + "KJV.801"));
  EXPECT_TRUE(form.NoteNames->isEnabled());
  EXPECT_FALSE(form.CmdOK->isEnabled());  // waits for the next click
  form.CmdExit->click();
  EXPECT_EQ(archiveforms::BackupCompression(), 0);
}

// The Internet format on a drive with 500 KB free: the first volume holds 499 KB, the
// question 302 comes before the second, and No leaves no volume behind.
TEST_F(ArchiveDialogs, InternetFormatOnANearlyFullDrive) {
  struct FillingDrive : archiveforms::TArchiveFormServices {
    std::string volume;
    std::int64_t FreeKb(const std::string&) override {
      std::error_code ec;
      const auto used = std::filesystem::file_size(volume, ec);
      return 500 - (ec ? 0 : static_cast<std::int64_t>(used / 1024));
    }
  } drive;
  drive.volume = backups + "KJV.101";
  archiveforms::SetArchiveFormServices(&drive);
  Selected("KJV", 0, hd + "KJV", 1);
  std::string text(600 * 1024, '\0');
  unsigned seed = 1;
  for (char& c : text) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  sandbox.Write("hd/KJV/Text.Dat", text);
  TBackup form;
  form.show();
  QApplication::processEvents();
  form.BK_Directory->setEditText(QString::fromStdString(backups));
  form.NoteNames->setCurrentRow(0);
  form.InternetFormat->setChecked(true);
  std::int64_t firstVolume = -1;
  struct Asking : vrntest::RecordingMessageDialog {
    std::function<void()> onShow;
    int Show(const std::string& t, const std::string& c, const std::string& h, int type) override {
      if (onShow) onShow();
      return RecordingMessageDialog::Show(t, c, h, type);
    }
  } dialog;
  dialog.onShow = [&] {
    std::error_code ec;
    if (firstVolume < 0) firstVolume = static_cast<std::int64_t>(std::filesystem::file_size(drive.volume, ec));
  };
  plat::ScopedHook<plat::MessageDialog> hook(plat::hooks().messageDialog, &dialog);
  form.CmdOK->click();
  archiveforms::SetArchiveFormServices(nullptr);
  EXPECT_EQ(firstVolume, 50 + 499 * 1024);
  ASSERT_GE(dialog.shown.size(), 2u);
  EXPECT_NE(dialog.shown[0].text.find("32 KB"), std::string::npos) << dialog.shown[0].text;
  EXPECT_NE(dialog.shown.back().text.find("No backup was made"), std::string::npos);
  EXPECT_TRUE(arc::ExistingVolumes(backups, "KJV").empty());
  EXPECT_TRUE(form.NoteNames->isEnabled());
}

// An unreadable file ends the backup with its text in a box, no volume left and the
// controls enabled again.
TEST_F(ArchiveDialogs, AnUnreadableFileEndsTheBackupCleanly) {
  Selected("KJV", 0, hd + "KJV", 1);
  sandbox.Write("hd/KJV/Text.Dat", std::string(3000, 't'));
  // A link to a file of the module that is gone.
  ASSERT_EQ(::symlink((hd + "KJV/gone").c_str(), (hd + "KJV/Zzz.Dat").c_str()), 0);
  TBackup form;
  form.show();
  QApplication::processEvents();
  form.BK_Directory->setEditText(QString::fromStdString(backups));
  form.NoteNames->setCurrentRow(0);
  form.CmdOK->click();
  EXPECT_TRUE(arc::ExistingVolumes(backups, "KJV").empty());
  bool boxed = false;
  for (const auto& m : hooks.messages.shown)
    boxed |= m.text.find("Backup:ArcCopy - Unable to open file:" + hd + "KJV/Zzz.Dat") != std::string::npos;
  EXPECT_TRUE(boxed);
  EXPECT_TRUE(form.NoteNames->isEnabled());
  EXPECT_TRUE(form.BK_Directory->isEnabled());
  EXPECT_TRUE(form.CmdBrowse->isEnabled());
}

// The dialog closes every module database when it opens, current data set or not, so that
// no file a restore replaces is open.
TEST_F(ArchiveDialogs, RestoreClosesTheDatabasesFirst) {
  int closed = 0;
  const auto saved = ShutDownSteps().NoteCls;
  ShutDownSteps().NoteCls = [&] { ++closed; };
  TRestr form;
  form.state.directory = backups;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(closed, 1);
  ShutDownSteps().NoteCls = saved;
}

TEST_F(ArchiveDialogs, RestoreListsOnlyArchivesByTitle) {
  Pack("KJV", "KJV - King James", 5, {{"Text.Dat", "kjv"}}, arc::kFloppyVolume);
  sandbox.Write("backups/readme.txt", "not an archive");
  TRestr form;
  form.state.directory = backups;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Restore Backups");
  EXPECT_EQ(form.FileLab->text(), "&Backup sets");
  for (const char* name : {"RS_Directory", "CmdBrowse", "TitleBox", "Status", "CmdOK", "CmdExit", "CmdHelp"})
    EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
  ASSERT_EQ(form.TitleBox->count(), 1);
  EXPECT_EQ(form.TitleBox->item(0)->text(), "KJV - King James");
  EXPECT_TRUE(form.Status->text().startsWith("Free space: "));
  EXPECT_FALSE(form.CmdOK->isEnabled());
  form.TitleBox->setCurrentRow(0);
  EXPECT_TRUE(form.CmdOK->isEnabled());
  Shoot(form, "restore");
  form.CmdOK->click();
  EXPECT_EQ(Read(ud + "KJV/Text.Dat"), "kjv");
}

TEST_F(ArchiveDialogs, AMissingMiddleVolumeAnsweredNoRestoresNothing) {
  std::string big(900, 'x');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13);
  Pack("Three", "Three - three volumes", 5, {{"a.dat", big}}, 400);
  ASSERT_TRUE(Exists(backups + "Three.803"));
  std::filesystem::remove(backups + "Three.102");
  const TInt before = ctl().Count;
  TRestr form;
  form.state.directory = backups;
  form.show();
  QApplication::processEvents();
  ASSERT_EQ(form.TitleBox->count(), 1);
  form.TitleBox->setCurrentRow(0);
  form.CmdOK->click();  // the recorder answers No to 303
  EXPECT_FALSE(Exists(ud + "Three"));
  EXPECT_FALSE(Exists(hd + "Three"));
  EXPECT_EQ(ctl().Count, before);
  bool asked = false;
  for (const auto& m : hooks.messages.shown) asked |= m.text.find("cannot be found") != std::string::npos;
  EXPECT_TRUE(asked);
  EXPECT_TRUE(form.RS_Directory->isEnabled());
}

// Exit while a restore runs only asks it to stop: the dialog stays until the run is over, and
// the stopped restore changes nothing.
TEST_F(ArchiveDialogs, ExitWhileARestoreRunsIsRefused) {
  std::string big(900, 'x');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Pack("Two", "Two - two volumes", 5, {{"a.dat", big}}, 600);
  std::filesystem::remove(backups + "Two.802");
  TRestr form;
  // Asked for the missing volume mid-run, the user presses Exit and the close box, then No.
  struct ExitMidRun : plat::MessageDialog {
    TRestr* form = nullptr;
    int asked = 0;
    bool stayed = true;
    int Show(const std::string&, const std::string&, const std::string&, int) override {
      ++asked;
      form->CmdExit->click();
      static_cast<QDialog*>(form)->reject();
      stayed = stayed && form->isVisible() && form->result() == 0;
      return plat::kAnswerNo;
    }
  } box;
  box.form = &form;
  plat::MessageDialog* saved = plat::hooks().messageDialog;
  plat::hooks().messageDialog = &box;
  form.state.directory = backups;
  form.show();
  QApplication::processEvents();
  ASSERT_EQ(form.TitleBox->count(), 1);
  form.TitleBox->setCurrentRow(0);
  form.CmdOK->click();
  plat::hooks().messageDialog = saved;
  EXPECT_GE(box.asked, 1);
  EXPECT_TRUE(box.stayed);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(Exists(ud + "Two"));
  EXPECT_FALSE(Exists(hd + "Two"));
  // Over, Exit closes it.
  form.CmdExit->click();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ArchiveDialogs, ADollarArchiveGoesToItsAccountingFolder) {
  Pack("Books", "$Books accounting", 5, {{"ledger.dat", "ledger"}}, arc::kFloppyVolume);
  TRestr form;
  form.state.directory = backups;
  form.show();
  QApplication::processEvents();
  ASSERT_EQ(form.TitleBox->count(), 1);
  form.TitleBox->setCurrentRow(0);
  form.CmdOK->click();
  EXPECT_EQ(Read(ud + "Books.acc/ledger.dat"), "ledger");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
