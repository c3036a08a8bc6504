// labels: gui messages
// The Configure User System dialog offscreen: its texts and layout, the CD rules, OK,
// Cancel and the keys; and the free-space label.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/configureusersystem.h"
#include "foundation/ui/showfreespace.h"
#include "foundation/vrntypes.h"
#include "platform/qt/desktop_services.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

class ConfigureDialog : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  std::string user;

  void SetUp() override {
    ResetMsgs();
    ResetConfigur();
    gOpt.Language = "ENG";
    gProgramPath = sandbox.Dir("prog");
    gUserDataPath = sandbox.Dir("user");
    gCDPath.clear();
    user = UserConfigurationFileName();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[160] = {"Configure This Computer", "Screen reader", "Audio CD to disk", "Program CD to disk",
                   "(kept)", "Supplementary material"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(bodies))),
              0);
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    ResetMsgs();
    ResetConfigur();
    ResetHelp();
    ResetVrnTypes();
  }
  static void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  }
  std::string Registry(const char* key) const { return TIniFile(user).ReadString("Registry", key, "?"); }
};

TEST_F(ConfigureDialog, TextsAndLayout) {
  TConfigureUserSystem form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.objectName(), "ConfigureUserSystem");
  EXPECT_EQ(form.windowTitle(), "Configure This Computer");
  // The form defaults give each check box a hot key of its own, in creation order.
  EXPECT_EQ(form.OptScreenReaderMode->text(), "&Screen reader");
  EXPECT_EQ(form.OptInstallAudioCD2HD->text(), "&Audio CD to disk");
  EXPECT_EQ(form.OptInstallVrnCD2HD->text(), "&Program CD to disk");
  EXPECT_EQ(form.OptInstallSupplementryCDMaterial->text(), "S&upplementary material");
  for (const char* name : {"Panel1", "OptScreenReaderMode", "OptInstallAudioCD2HD", "OptInstallVrnCD2HD",
                           "OptInstallSupplementryCDMaterial", "CmdOK", "CmdHelp", "CmdCancel"})
    EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
  // Stacked from the top; the buttons in one row at the bottom right.
  EXPECT_LT(form.OptInstallVrnCD2HD->y(), form.OptInstallAudioCD2HD->y());
  EXPECT_LT(form.OptInstallAudioCD2HD->y(), form.OptScreenReaderMode->y());
  EXPECT_LT(form.OptScreenReaderMode->y(), form.OptInstallSupplementryCDMaterial->y());
  EXPECT_LT(form.OptInstallSupplementryCDMaterial->y(), form.CmdOK->y());
  EXPECT_EQ(form.CmdOK->y(), form.CmdCancel->y());
  EXPECT_EQ(form.CmdCancel->y(), form.CmdHelp->y());
  EXPECT_LT(form.CmdOK->x(), form.CmdCancel->x());
  EXPECT_LT(form.CmdCancel->x(), form.CmdHelp->x());
  EXPECT_GT(form.CmdHelp->x(), form.width() / 2);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(ConfigureDialog, WithoutAProgramCD) {
  TConfigureUserSystem form;
  form.show();
  EXPECT_FALSE(form.OptInstallVrnCD2HD->isChecked());
  EXPECT_FALSE(form.OptInstallVrnCD2HD->isEnabled());
  EXPECT_TRUE(form.OptInstallAudioCD2HD->isEnabled());
  EXPECT_EQ(Registry("ScanForAudioCD"), "0");
  EXPECT_EQ(Registry("ScanForVrnCD"), "0");
}

TEST_F(ConfigureDialog, WithAProgramCD) {
  gCDPath = sandbox.Dir("cd");
  const struct {
    const char* scanVrn;
    const char* scanAudio;
    bool vrn, audio;
  } cases[] = {{"1", "1", true, true}, {"0", "1", false, true}, {"T", "0", true, false}};
  for (const auto& c : cases) {
    sandbox.Write("user/User.Ini", std::string("[Install]\r\nInstallVrnCD2HD=0\r\nInstallAudioCD2HD=1\r\n[Registry]\r\n") +
                                       "ScanForVrnCD=" + c.scanVrn + "\r\nScanForAudioCD=" + c.scanAudio + "\r\n");
    TConfigureUserSystem form;
    form.show();
    EXPECT_EQ(form.OptInstallVrnCD2HD->isChecked(), c.vrn) << c.scanVrn;
    EXPECT_TRUE(form.OptInstallVrnCD2HD->isEnabled());
    EXPECT_EQ(form.OptInstallAudioCD2HD->isChecked(), c.audio) << c.scanAudio;
  }
}

TEST_F(ConfigureDialog, BasicCD) {
  gCDPath = sandbox.Dir("cd");
  ext.engine.cdType = 4;
  TConfigureUserSystem form;
  form.show();
  EXPECT_FALSE(form.OptInstallSupplementryCDMaterial->isEnabled());
  EXPECT_FALSE(form.OptInstallAudioCD2HD->isEnabled());
  EXPECT_FALSE(form.OptScreenReaderMode->isEnabled());
  EXPECT_TRUE(form.OptInstallVrnCD2HD->isEnabled());
}

TEST_F(ConfigureDialog, OKWritesTheFlagsAndKeys) {
  const struct {
    bool cd, audioOnHardDisk, vrnBox;
    const char* scanAudio;
    const char* scanVrn;
  } cases[] = {{false, false, false, "1", "0"}, {true, true, false, "0", "1"}, {false, true, true, "0", "1"}};
  for (const auto& c : cases) {
    gCDPath = c.cd ? sandbox.Dir("cd") : std::string();
    ext.audio.onHardDrive = c.audioOnHardDisk;
    TConfigureUserSystem form;
    form.show();
    form.OptScreenReaderMode->setChecked(true);
    form.OptInstallAudioCD2HD->setChecked(false);
    form.OptInstallSupplementryCDMaterial->setChecked(true);
    form.OptInstallVrnCD2HD->setEnabled(true);
    form.OptInstallVrnCD2HD->setChecked(c.vrnBox);
    form.CmdOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    const TIniFile ini(user);
    EXPECT_TRUE(ini.ReadBool("Install", "ScreenReader", false));
    EXPECT_FALSE(ini.ReadBool("Install", "InstallAudioCD2HD", true));
    EXPECT_TRUE(ini.ReadBool("Install", "InstallSupplementryCDMaterial", false));
    EXPECT_EQ(ini.ReadBool("Install", "InstallVrnCD2HD", !c.vrnBox), c.vrnBox);
    EXPECT_TRUE(ini.ValueExists("Configure", "DoNotShowSplashMenu"));
    EXPECT_EQ(Registry("ScanForAudioCD"), c.scanAudio);
    EXPECT_EQ(Registry("ScanForVrnCD"), c.scanVrn);
  }
  EXPECT_FALSE(ext.mainFields.configurationCancelled);
}

TEST_F(ConfigureDialog, CancelSetsTheFlag) {
  TConfigureUserSystem form;
  form.show();
  form.OptScreenReaderMode->setChecked(true);
  form.CmdCancel->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_TRUE(ext.mainFields.configurationCancelled);
  EXPECT_FALSE(TIniFile(user).ValueExists("Install", "ScreenReader"));
}

TEST_F(ConfigureDialog, Keys) {
  gHelpPath = std::string(VRN_TEST_DATA_DIR) + "/help/HelpTst.CHM";
  TConfigureUserSystem form;
  form.show();
  QApplication::processEvents();
  // Esc is no Cancel key here.
  Key(form.OptScreenReaderMode, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(ext.mainFields.configurationCancelled);
  // F1 opens help topic 22 wherever the focus is.
  Key(form.OptInstallVrnCD2HD, Qt::Key_F1);
  ASSERT_EQ(ext.helpViewer.shown.size(), 1u);
  EXPECT_EQ(ext.helpViewer.shown[0].title, "Configure User System");
  EXPECT_TRUE(form.isVisible());
  // Enter presses OK, even on the Cancel button.
  form.OptScreenReaderMode->setChecked(true);
  Key(form.CmdCancel, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(ext.mainFields.configurationCancelled);
  EXPECT_TRUE(TIniFile(user).ReadBool("Install", "ScreenReader", false));
}

TEST_F(ConfigureDialog, FreeSpaceLabel) {
  QLabel label;
  EXPECT_EQ(ShowFreeSpace(&label, "Free on drive B:", "b:\\"), 0);
  EXPECT_EQ(label.text(), "Free on drive B: 0 MB");
  const std::int64_t mb = ShowFreeSpace(&label, "Free:", sandbox.root());
  EXPECT_GT(mb, 0);
  EXPECT_TRUE(label.text().startsWith("Free: ") && label.text().endsWith(" MB")) << label.text().toStdString();
}

// Without a session bus no screen reader can be reported, and asking does not wait.
TEST(DesktopServices, NoSessionBusNoScreenReader) {
  plat::AccessibilityBusProbe probe;
  EXPECT_FALSE(probe.ScreenReaderRunning());
}

}  // namespace

// The probe test needs a process without a session bus.
VRN_TEST_MAIN({.app = vrntest::TestApp::Gui, .beforeApp = [] {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("DISPLAY");
}});
