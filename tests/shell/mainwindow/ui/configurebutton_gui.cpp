// labels: gui shell toolbar automation
// The Configure Button dialog offscreen over a fake main window: its twelve named controls
// and captions, Delete only for the last user button, a menu entry enabling OK and OK asking
// before it writes the button, a duplicate command clearing F2, Restore Default on F3, Clear,
// a hypertext button, and OK staying off without icon files; a screenshot under
// <build>/screenshots/automation/.
#include "shell/mainwindow/ui/configurebutton.h"

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <filesystem>
#include <set>

#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/formrules.h"
#include "foundation/ui/setbuttons.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/buttonconfig.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/testmain.h"
#include "support/toolbarfakes.h"

namespace {

std::string ShotFolder() {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/automation/";
  std::filesystem::create_directories(folder);
  return folder;
}

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class Host : public ButtonHost {
 public:
  explicit Host(vrntest::ToolBarHost& host) : host_(host) {}
  std::vector<TButtons>* Buttons() override { return &host_.f.Buttons; }
  int CaptionIndex(int value) const override { return value == 33 || value == 35 || value == 37 || value == 60 ? value : -1; }
  std::string CaptionText(int index) const override {
    switch (index) {
      case 33: return "Passage";
      case 35: return "Note";
      case 37: return "Library";
      default: return "Verse List";
    }
  }
  std::uint16_t MenuShortCut(int value) const override { return TextToShortCut(host_.tree.ShortCut(value)); }
  void SetMenuShortCut(int value, std::uint16_t key) override { host_.tree.SetShortCut(value, ShortCutToText(key)); }
  int ToolBarMode() const override { return host_.f.IconToolBar; }

 private:
  vrntest::ToolBarHost& host_;
};

class ConfigureButtonGui : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::ToolBarHost host;
  Host buttons{host};
  std::string savedProgram;

  void SetUp() override {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[159] = {"Configure Button", "&Delete Button", "&Restore Default", "&Icon:", "&Menu Command:", "&Short Cut:",
                   "Hy&pertext Command:", "Hin&t Text:", "&Clear"};
    bodies[271] = {"Right-click to set up"};
    bodies[307] = {"Replace the command of this button?"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    savedProgram = gProgramPath;
    gProgramPath = sandbox.Dir("program");
    const std::string icons = sandbox.Dir("program/icons");
    for (int i = 1; i <= 12; ++i) {
      const std::string name = "F" + std::to_string(i) + ".Ico";
      std::filesystem::copy_file(std::string(VRN_SOURCE_DIR) + "/data/icons/" + name, icons + name);
    }
    MdiForm = &host;
    buttonHost() = &buttons;
    host.f.IconToolBar = 2;
    host.MakeFunctionKeys();
    for (int i = 0; i < kFunctionKeyButtons; ++i) UpdateButton(i, DefaultButtonKind(i), {});
  }
  void TearDown() override {
    ResetButtonHost();
    MdiForm = nullptr;
    gProgramPath = savedProgram;
  }
  TButtons& B(int i) { return host.f.Buttons[static_cast<std::size_t>(i)]; }
  static int RowOf(QListWidget* list, const char* text) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == QString::fromLatin1(text)) return i;
    return -1;
  }
  static void ClickRow(QListWidget* list, int row) {
    list->setCurrentRow(row);
    emit list->itemClicked(list->item(row));
  }
};

TEST_F(ConfigureButtonGui, ControlsCaptionsAndAMenuCommand) {
  TToolBar dialog;
  dialog.FormInit(4, false);
  dialog.FormShow();
  dialog.show();
  Pump();
  for (const char* name : {"MenuList", "ButtonIcons", "ButtonIcon", "ShortCutKey", "HyperText", "ButtonHintText",
                           "CmdOK", "CmdExit", "CmdHelp", "CmdDefault", "CmdDelete", "CmdClear"})
    EXPECT_NE(dialog.findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(dialog.windowTitle(), "Configure Button F5");
  EXPECT_EQ(dialog.CmdDelete->text(), "&Delete Button");
  EXPECT_EQ(dialog.CmdClear->text(), "&Clear");
  EXPECT_FALSE(dialog.CmdDelete->isEnabled());  // F1 to F12 are cleared, not deleted
  EXPECT_TRUE(dialog.CmdDefault->isEnabled());
  EXPECT_FALSE(dialog.ShortCutKey->isEnabled());
  EXPECT_EQ(dialog.ShortCutKey->text(), "F5");
  ASSERT_EQ(dialog.ButtonIcons->count(), 12);
  EXPECT_EQ(dialog.ButtonIcons->currentItem()->text(), "F5");
  EXPECT_FALSE(dialog.ButtonIcon->icon().isNull()) << GetIconPath("F5", "Ico");
  EXPECT_EQ(dialog.ButtonIcon->iconSize(), QSize(32, 32));

  ClickRow(dialog.MenuList, RowOf(dialog.MenuList, "Verse List"));
  EXPECT_TRUE(dialog.CmdOK->isEnabled());
  EXPECT_FALSE(dialog.HyperText->isEnabled());
  const QImage shot = dialog.grab().toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 4u);
  EXPECT_TRUE(shot.save(QString::fromStdString(ShotFolder() + "configurebutton.png")));

  // OK asks first; No leaves the button as it was.
  hooks.messages.answers = {7};
  dialog.CmdOK->click();
  EXPECT_EQ(B(4).Action, 31);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("<<F5"), std::string::npos) << hooks.messages.shown[0].text;
  EXPECT_FALSE(dialog.isVisible());
}

// The side buttons take their captions' width: "&Restore Default" clear of its button's
// edges, as the style draws a button's text with its margins, and all of it on the form.
TEST_F(ConfigureButtonGui, TheSideButtonsHoldTheirCaptionsWithTheirMargins) {
  TToolBar dialog;
  dialog.FormInit(4, false);
  dialog.FormShow();
  dialog.show();
  Pump();
  for (QPushButton* b : {dialog.CmdDefault, dialog.CmdDelete, dialog.CmdClear}) {
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    EXPECT_LE(b->geometry().right(), dialog.width() - 1) << b->text().toStdString();
  }
  EXPECT_EQ(dialog.CmdDefault->width(), dialog.CmdDelete->width());
}

TEST_F(ConfigureButtonGui, OkWritesDuplicatesClearAndDefaults) {
  {
    TToolBar dialog;
    dialog.FormInit(4, false);
    dialog.FormShow();
    ClickRow(dialog.MenuList, RowOf(dialog.MenuList, "Verse List"));
    hooks.messages.answers = {6};
    dialog.CmdOK->click();
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ(B(4).Action, 60);
    EXPECT_EQ(host.tree.ShortCut(60), "F5");
  }
  {
    // F2 given the command of Ctrl+F1: F2 is cleared instead of running it twice.
    TToolBar dialog;
    dialog.FormInit(1, false);
    dialog.FormShow();
    ClickRow(dialog.MenuList, RowOf(dialog.MenuList, "Passage"));
    hooks.messages.answers = {6};
    dialog.CmdOK->click();
    EXPECT_EQ(B(1).Action, miUndefined);
    EXPECT_EQ(B(1).IconName, "F2");
    EXPECT_EQ(B(0).Action, 33);
  }
  {
    TToolBar dialog;
    dialog.FormInit(2, false);
    dialog.FormShow();
    dialog.CmdClear->click();
    EXPECT_EQ(B(2).Action, miUndefined);
    EXPECT_EQ(B(2).IconName, "F3");
  }
  {
    TToolBar dialog;
    dialog.FormInit(2, true);  // Restore Default at once
    EXPECT_EQ(B(2).Action, 37);
    EXPECT_EQ(B(2).IconName, "F3");
  }
}

TEST_F(ConfigureButtonGui, UserButtonsHypertextAndDelete) {
  FormButtonAdd(12);
  FormButtonAdd(13);
  {
    TToolBar dialog;
    dialog.FormInit(12, false);
    dialog.FormShow();
    EXPECT_FALSE(dialog.CmdDefault->isEnabled());
    EXPECT_TRUE(dialog.ShortCutKey->isEnabled());
    EXPECT_FALSE(dialog.CmdDelete->isEnabled());  // not the last user button
    // The short-cut edit takes a key with a modifier; a plain letter leaves it.
    QKeyEvent ctrlK(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    QApplication::sendEvent(dialog.ShortCutKey, &ctrlK);
    EXPECT_EQ(dialog.ShortCutKey->text(), "Ctrl+K");
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier);
    QApplication::sendEvent(dialog.ShortCutKey, &plain);
    EXPECT_EQ(dialog.ShortCutKey->text(), "Ctrl+K");
    dialog.HyperText->setText("KJV ge 1:1");
    dialog.ButtonHintText->setText("Creation");
    hooks.messages.answers = {6};
    dialog.CmdOK->click();
    EXPECT_EQ(B(12).Action, miHypertext);
    EXPECT_EQ(B(12).Hint, "Creation");
    EXPECT_EQ(B(12).ShortCut, TextToShortCut("Ctrl+K"));
  }
  {
    TToolBar dialog;
    dialog.FormInit(13, false);
    dialog.FormShow();
    EXPECT_TRUE(dialog.CmdDelete->isEnabled());  // the last one
    hooks.messages.answers = {6};
    dialog.CmdDelete->click();
    EXPECT_EQ(host.f.Buttons.size(), 13u);
  }
}

TEST_F(ConfigureButtonGui, WithoutIconFilesOkStaysOff) {
  std::filesystem::remove_all(gProgramPath + "icons");
  TToolBar dialog;
  dialog.FormInit(4, false);
  dialog.FormShow();
  EXPECT_FALSE(dialog.ButtonIcons->isEnabled());
  EXPECT_FALSE(dialog.ButtonIconsLab->isEnabled());
  dialog.CmdOK->setEnabled(false);
  ClickRow(dialog.MenuList, RowOf(dialog.MenuList, "Verse List"));
  EXPECT_FALSE(dialog.CmdOK->isEnabled());
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
