// labels: integration archives hardening
// Tools > Restore, run modally with its own loop and keys delivered to the focused control as
// the window system delivers them: a backup of the installed module whose verse text does not
// decode is listed, chosen and refused; the user is told which module and why (not the folder), the installed
// module stays byte for byte and its catalogue entry as it was. The module is a small Bible
// our tools compile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <map>
#include <string>

#include "foundation/messages/msgs.h"
#include "platform/qt/modalrunner.h"
#include "setup/archives/archive.h"
#include "setup/archives/ui/archivedialogs.h"
#include "setup/archives/setup_support.h"
#include "support/catalogue_support.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/smallapocrypha.h"
#include "support/testmain.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;

void Key(int key) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(focus, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(focus, &release);
}

class RestoreRefusal : public cattest::CatalogueTest {
 protected:
  static void SetUpTestSuite() {
    built_ = new vrntest::Sandbox;
    module_ = vrntest::BuildSmallApocrypha(built_->root());
  }
  static void TearDownTestSuite() {
    delete built_;
    built_ = nullptr;
  }
  static inline vrntest::Sandbox* built_ = nullptr;
  static inline std::string module_;
};

TEST_F(RestoreRefusal, TheDialogRefusesAModuleWhoseTextDoesNotDecode) {
  ASSERT_FALSE(module_.empty()) << "the small module did not build";
  ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
  const std::string hd = gProgramPath = sandbox.Dir("hd");
  gUserDataPath = sandbox.Dir("ud");
  const std::string backups = sandbox.Dir("backups");
  fs::copy(module_, hd + "APC", fs::copy_options::recursive);
  Add("APC", 1, hd + "APC");
  const TInt modules = ctl().Count;
  // The backup: the module's files, its verse text replaced by bytes of the same length.
  vrntest::ScriptedArchiveEvents quiet;
  arc::TArchiveWriter w(quiet);
  ASSERT_TRUE(w.Init(backups, "APC", "APC - Small Apocrypha", arc::kFloppyVolume, true));
  for (const auto& e : fs::directory_iterator(module_)) {
    const std::string name = e.path().filename().string();
    std::string bytes = vrntest::Sandbox::Read(e.path().string());
    if (name == "Text.Dat") bytes.assign(bytes.size(), '\xff');
    ASSERT_TRUE(w.AddBytes(name, bytes, 0x5A216000u, 0, 5, false)) << name;
  }
  ASSERT_TRUE(w.End());
  const std::map<std::string, std::string> installed = vrntest::FileTreeImage(hd);
  hooks.messages.shown.clear();

  TRestr form;
  form.state.directory = backups;
  bool listed = false;
  // The user clicks into the list of backups, takes the first with Down and presses Enter;
  // once the restore is over, Escape.
  QTimer::singleShot(0, &form, [&] {
    vrntest::Pump(30);
    listed = form.TitleBox->count() == 1 && form.TitleBox->item(0)->text() == "APC - Small Apocrypha";
    form.TitleBox->setFocus(Qt::MouseFocusReason);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    vrntest::Pump(30);
    Key(Qt::Key_Escape);
  });
  plat::modalRunner()->Run(form);
  EXPECT_TRUE(listed);
  EXPECT_FALSE(form.isVisible());

  // The box names the archive, the module and the verse that cannot be read; the healthy
  // folder is not blamed.
  std::vector<std::string> shown;
  for (const vrntest::ShownMessage& m : hooks.messages.shown) shown.push_back(m.caption + " | " + m.text);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Damaged Backup Archive [ErrorDamagedBackupArchive] | This archive cannot be restored: " +
                       w.volumes().front() +
                       ", module APC: the module in it is damaged (APC/Text.Dat: verse Esdras 1:1 (verse 1) cannot be "
                       "read); the APC installed is kept as it was. Nothing was changed."}));
  EXPECT_EQ(vrntest::FileTreeImage(hd), installed);
  EXPECT_EQ(ctl().Count, modules);
  ASSERT_TRUE(ctl().FindModule("APC"));
  EXPECT_EQ(ctl().GetModulePath(), hd + "APC");
  ctl().EndAccess();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
