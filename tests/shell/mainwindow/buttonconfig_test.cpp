// labels: unit shell toolbar automation
// UpdateButton and its companions over a fake main window (the real menu tree) and a
// recording button host: a menu command on a text and an icon tool bar, a duplicate command
// removing or clearing the edited button, hypertext buttons repeating, clearing, the default
// of F3, and the short cut leaving every menu item that carried it.
#include "shell/mainwindow/buttonconfig.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/messages/msgs.h"
#include "foundation/ui/formrules.h"
#include "foundation/ui/setbuttons.h"
#include "foundation/vrntypes.h"
#include "shell/desktops/desktop.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/toolbarfakes.h"

namespace {

class RecordingButtonHost : public ButtonHost {
 public:
  explicit RecordingButtonHost(vrntest::ToolBarHost& host) : host_(host) {}
  std::map<std::size_t, std::string> captions, hints;
  std::map<std::size_t, int> glyphsCleared;
  std::vector<TButtons>* Buttons() override { return &host_.f.Buttons; }
  void SetButtonCaption(std::size_t i, const std::string& c) override { captions[i] = c; }
  void SetButtonHint(std::size_t i, const std::string& h) override { hints[i] = h; }
  int CaptionIndex(int value) const override { return value >= 1 && value <= 106 ? value : -1; }
  std::string CaptionText(int index) const override { return "Command" + std::to_string(index); }
  std::uint16_t MenuShortCut(int value) const override { return TextToShortCut(host_.tree.ShortCut(value)); }
  void SetMenuShortCut(int value, std::uint16_t key) override { host_.tree.SetShortCut(value, ShortCutToText(key)); }
  int ToolBarMode() const override { return host_.f.IconToolBar; }
  void ClearGlyph(std::size_t i) override { ++glyphsCleared[i]; }

 private:
  vrntest::ToolBarHost& host_;
};

class UpdateButtonTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::ToolBarHost host;
  RecordingButtonHost buttons{host};

  void SetUp() override {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[271] = {"Right-click to set up"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    MdiForm = &host;
    buttonHost() = &buttons;
    host.f.IconToolBar = 2;  // text
    host.MakeFunctionKeys();
    for (int i = 0; i < kFunctionKeyButtons; ++i) UpdateButton(i, DefaultButtonKind(i), {});
  }
  void TearDown() override {
    ResetButtonHost();
    MdiForm = nullptr;
  }
  TButtons& B(int i) { return host.f.Buttons[static_cast<std::size_t>(i)]; }
};

TEST_F(UpdateButtonTest, DefaultsAndMenuCommands) {
  EXPECT_EQ(B(2).Action, 37);  // Restore Default on F3 gives View Library
  EXPECT_EQ(B(2).IconName, "F3");
  EXPECT_EQ(buttons.captions[2], "F3 - Command37");
  EXPECT_EQ(buttons.hints[2], "F3");
  EXPECT_EQ(B(2).Hint, "");  // a menu command on a text bar keeps no hint
  EXPECT_EQ(host.tree.ShortCut(37), "F3");
  EXPECT_EQ(host.tree.ShortCut(33), "Ctrl+F1");
  EXPECT_EQ(B(0).ShortCut, TextToShortCut("Ctrl+F1"));
  EXPECT_EQ(host.tree.ShortCut(miEditCopy), "Ctrl+C");  // the standard short cuts stay

  // An icon tool bar: the name in the hint, no caption, the name kept as the hint.
  host.f.IconToolBar = 1;
  UpdateButton(4, 50, {"", "", "", "F9"});
  EXPECT_EQ(B(4).Action, 50);
  EXPECT_EQ(B(4).IconName, "F9");
  EXPECT_EQ(buttons.captions[4], "");
  EXPECT_EQ(buttons.hints[4], "F5 <Command50>");
  EXPECT_EQ(B(4).Hint, "Command50");
  EXPECT_EQ(host.tree.ShortCut(50), "F5");
  EXPECT_EQ(host.tree.ShortCut(31), "");  // the command F5 ran before lost the key
  EXPECT_EQ(B(4).Origin, TLinkOrigin::UserButton);
}

TEST_F(UpdateButtonTest, ClearingAFunctionKey) {
  UpdateButton(4, miUndefined, {});
  EXPECT_EQ(B(4).Action, miUndefined);
  EXPECT_EQ(buttons.captions[4], "f5");
  EXPECT_EQ(B(4).IconName, "F5");
  EXPECT_EQ(buttons.hints[4], "Right-click to set up");
  EXPECT_EQ(B(4).ShortCut, 0);
  EXPECT_EQ(host.tree.ShortCut(31), "");
  EXPECT_GE(buttons.glyphsCleared[4], 1);
}

TEST_F(UpdateButtonTest, DuplicateCommandRemovesTheEditedButton) {
  // A function key given a command another button runs is cleared.
  UpdateButton(1, 33, {});
  EXPECT_EQ(B(1).Action, miUndefined);
  EXPECT_EQ(buttons.captions[1], "f2");
  EXPECT_EQ(B(0).Action, 33);

  // A user button is removed.
  FormButtonAdd(12);
  UpdateButton(12, 60, {"Ctrl+K", "", "", ""});
  ASSERT_EQ(host.f.Buttons.size(), 13u);
  EXPECT_EQ(host.tree.ShortCut(60), "Ctrl+K");
  UpdateButton(12, 37, {"Ctrl+K", "", "", ""});
  EXPECT_EQ(host.f.Buttons.size(), 12u);
  EXPECT_EQ(host.tree.ShortCut(60), "");  // its short cut left the menu with it

  // Hypertext buttons may repeat.
  FormButtonAdd(12);
  FormButtonAdd(13);
  UpdateButton(12, miHypertext, {"Ctrl+J", "Dict1 grace", "Grace", ""});
  UpdateButton(13, miHypertext, {"Ctrl+L", "Dict1 grace", "Grace again", ""});
  EXPECT_EQ(B(12).Action, miHypertext);
  EXPECT_EQ(B(13).Action, miHypertext);
}

TEST_F(UpdateButtonTest, HypertextButtonOnATextBar) {
  FormButtonAdd(12);
  UpdateButton(12, miHypertext, {"Ctrl+K", "Dict1 grace", "  Grace ", "F2"});
  EXPECT_EQ(buttons.captions[12], "F13 Grace");  // the hint text after the key name
  EXPECT_EQ(buttons.hints[12], "Ctrl+K");
  EXPECT_EQ(B(12).Hint, "Grace");
  EXPECT_EQ(B(12).Hypertext, "Dict1 grace");
  EXPECT_EQ(B(12).ShortCut, TextToShortCut("Ctrl+K"));
  EXPECT_EQ(B(12).IconName, "F2");
  // A hypertext command puts its key on no menu item.
  for (int v = 1; v <= 106; ++v) EXPECT_NE(host.tree.ShortCut(v), "Ctrl+K") << v;
  ASSERT_EQ(host.view.ItemOfKey(TextToShortCut("Ctrl+K")), 12);
}

TEST_F(UpdateButtonTest, DeleteFunctionKeyShortCutLeavesEveryItem) {
  host.tree.SetShortCut(70, "F4");  // a second item carrying F4
  ASSERT_EQ(host.tree.ShortCut(40), "F4");
  DeleteFunctionKeyShortCut(3);
  EXPECT_EQ(host.tree.ShortCut(40), "");
  EXPECT_EQ(host.tree.ShortCut(70), "");
  EXPECT_EQ(host.tree.ShortCut(35), "F2");
}

}  // namespace
