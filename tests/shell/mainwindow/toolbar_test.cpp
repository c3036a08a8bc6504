// labels: unit mainwindow toolbar
// The tool bar without a window: the layout of both bar kinds, the function-key buttons,
// user short cuts added and deleted with their items, clicks by kind, the right-button
// configuration and the bar's own right click, and the keys of the key preview.
#include "shell/mainwindow/toolbar.h"

#include <gtest/gtest.h>

#include "foundation/messages/msgs.h"
#include "foundation/ui/formrules.h"
#include "foundation/vrntypes.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/toolbarfakes.h"

namespace {

using vrntest::FakeToolBarView;

constexpr std::uint16_t kF1 = 112;

TEST(ToolBarLayout, TextBarSixPerRowInTwoRows) {
  TToolBarLayoutIn in;
  in.IconToolBar = 2;
  in.ButtonsPerRow = 6;
  in.BarWidth = 600;
  in.ButtonCount = 14;
  in.StandardFontSize = 9;
  const TToolBarLayout out = ToolBarLayout(in);
  EXPECT_EQ(out.Rows, 2);
  EXPECT_EQ(out.ButtonHeight, 25);
  EXPECT_EQ(out.BarHeight, 52);
  ASSERT_EQ(out.Buttons.size(), 14u);
  for (int i = 0; i < 12; ++i) {
    const TButtonPlace& p = out.Buttons[static_cast<std::size_t>(i)];
    EXPECT_TRUE(p.LaidOut) << i;
    EXPECT_EQ(p.Left, (i % 6) * 100) << i;
    EXPECT_EQ(p.Width, 100) << i;
    EXPECT_EQ(p.Top, i < 6 ? 1 : 26) << i;
    EXPECT_EQ(p.Height, 25) << i;
    EXPECT_EQ(p.FontSize, 9) << i;
    EXPECT_EQ(p.Visible, -1) << i;  // the function keys follow ShowToolBar
  }
  // User short cuts have no place on a text bar.
  for (int i = 12; i < 14; ++i) {
    EXPECT_FALSE(out.Buttons[static_cast<std::size_t>(i)].LaidOut) << i;
    EXPECT_EQ(out.Buttons[static_cast<std::size_t>(i)].Visible, 0) << i;
  }
}

TEST(ToolBarLayout, TextBarShareTheWidthWithoutGaps) {
  const struct {
    int width, perRow;
    std::vector<int> lefts, widths;
  } rows[] = {
      {601, 6, {0, 100, 200, 300, 400, 500}, {100, 100, 100, 100, 100, 101}},
      {100, 3, {0, 33, 66}, {33, 33, 34}},
      {0, 6, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& r : rows) {
    TToolBarLayoutIn in;
    in.BarWidth = r.width;
    in.ButtonsPerRow = r.perRow;
    in.ButtonCount = 12;
    const TToolBarLayout out = ToolBarLayout(in);
    for (std::size_t k = 0; k < r.lefts.size(); ++k) {
      EXPECT_EQ(out.Buttons[k].Left, r.lefts[k]) << r.width << " " << k;
      EXPECT_EQ(out.Buttons[k].Width, r.widths[k]) << r.width << " " << k;
    }
  }
}

TEST(ToolBarLayout, IconBarOneRowShowsEveryButton) {
  TToolBarLayoutIn in;
  in.IconToolBar = 1;
  in.IconSize = 22;
  in.BarWidth = 600;
  in.ButtonCount = 15;
  in.StandardFontSize = 9;
  const TToolBarLayout out = ToolBarLayout(in);
  EXPECT_EQ(out.Rows, 1);
  EXPECT_EQ(out.ButtonHeight, 30);
  EXPECT_EQ(out.BarHeight, 32);
  for (int i = 0; i < 15; ++i) {
    const TButtonPlace& p = out.Buttons[static_cast<std::size_t>(i)];
    EXPECT_TRUE(p.LaidOut);
    EXPECT_EQ(p.Left, 30 * i);
    EXPECT_EQ(p.Width, 30);
    EXPECT_EQ(p.Height, 30);
    EXPECT_EQ(p.Top, 1);
    EXPECT_EQ(p.FontSize, 8);
    EXPECT_EQ(p.Visible, i >= 12 ? 1 : -1);
  }
}

TEST(ToolBarLayout, NoButtonsPerRowCountsAsOne) {
  TToolBarLayoutIn in;
  in.ButtonsPerRow = 0;  // a damaged desktop must not divide by zero
  in.BarWidth = 300;
  in.ButtonCount = 12;
  const TToolBarLayout out = ToolBarLayout(in);
  EXPECT_TRUE(out.Buttons[0].LaidOut);
  EXPECT_TRUE(out.Buttons[1].LaidOut);
  EXPECT_EQ(out.Buttons[1].Top, 26);
  EXPECT_EQ(out.Buttons[1].Width, 300);
  EXPECT_FALSE(out.Buttons[2].LaidOut);
}

class ToolBar : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  vrntest::ToolBarHost host;
  std::vector<int> configured;

  void SetUp() override {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[128] = {"Power users only", "Only a power user may configure %1."};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(box.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    MdiForm = &host;
    ButtonConfigureDialog() = [this](int index) {
      configured.push_back(index);
      return false;
    };
    host.MakeFunctionKeys();
  }
  void TearDown() override {
    MdiForm = nullptr;
    ResetToolBarHooks();
  }
  std::vector<TButtons>& buttons() { return host.f.Buttons; }
  FakeToolBarView::Button& control(int i) { return FakeToolBarView::Of(buttons()[static_cast<std::size_t>(i)].Control); }
  // User short cut at the end: a hypertext button with a key and its item.
  int AddShortCut(std::uint16_t key, const std::string& hypertext, int kind = miHypertext) {
    const int index = static_cast<int>(buttons().size());
    FormButtonAdd(index);
    buttons().back().Action = static_cast<std::uint8_t>(kind);
    buttons().back().ShortCut = key;
    buttons().back().Hypertext = hypertext;
    FormButtonShortCutAdd(index);
    return index;
  }
};

TEST_F(ToolBar, FunctionKeyButtonsGetTheirKeysAndNoHypertext) {
  ASSERT_EQ(buttons().size(), 12u);
  EXPECT_EQ(ShortCutToText(buttons()[0].ShortCut), "Ctrl+F1");
  for (int i = 1; i < 12; ++i) EXPECT_EQ(ShortCutToText(buttons()[static_cast<std::size_t>(i)].ShortCut), "F" + std::to_string(i + 1));
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(control(i).index, i);
    EXPECT_FALSE(control(i).visible);
  }
  // Adding again keeps the control and the kind, and clears a hypertext command.
  buttons()[3].Action = miEditCopy;
  buttons()[3].Hypertext = "#Gen 1:1";
  TControlHandle before = buttons()[3].Control;
  FormButtonAdd(3);
  EXPECT_EQ(buttons()[3].Control, before);
  EXPECT_EQ(buttons()[3].Action, miEditCopy);
  EXPECT_EQ(buttons()[3].Hypertext, "");
  EXPECT_EQ(host.view.made.size(), 12u);
  // Growing by more than one fills the gap with entries that have no control yet.
  FormButtonAdd(14);
  EXPECT_EQ(buttons().size(), 15u);
  EXPECT_EQ(buttons()[13].Control, nullptr);
  EXPECT_EQ(control(14).index, 14);
  EXPECT_EQ(buttons()[14].ShortCut, 0);
}

TEST_F(ToolBar, ShortCutItemsOnlyForUserButtonsAndNotForMenuCommands) {
  FormButtonShortCutAdd(5);  // a function key has no item
  EXPECT_TRUE(host.view.items.empty());
  const std::uint16_t ctrlQ = static_cast<std::uint16_t>('Q' | kShortCutCtrl);
  const int a = AddShortCut(ctrlQ, "#Gen 1:1");
  const int b = AddShortCut(static_cast<std::uint16_t>('W' | kShortCutCtrl), "", miEditCopy);
  ASSERT_EQ(host.view.items.size(), 2u);
  EXPECT_EQ(host.view.items[0].tag, a);
  EXPECT_EQ(host.view.items[0].key, ctrlQ);
  // A command button's key is its menu item's, so the key names one item only.
  EXPECT_EQ(host.view.items[1].tag, b);
  EXPECT_EQ(host.view.items[1].key, 0);
  // A second add changes the key of the item it has.
  buttons()[static_cast<std::size_t>(a)].ShortCut = static_cast<std::uint16_t>('E' | kShortCutCtrl);
  FormButtonShortCutAdd(a);
  ASSERT_EQ(host.view.items.size(), 2u);
  EXPECT_EQ(host.view.items[0].key, 'E' | kShortCutCtrl);
}

TEST_F(ToolBar, DeletingShortCut13Of15MovesTheLaterOnesDownWithTheirKeys) {
  host.f.IconToolBar = 1;
  std::vector<std::uint16_t> keys;
  for (int i = 12; i <= 15; ++i) {
    keys.push_back(static_cast<std::uint16_t>(('A' + i - 12) | kShortCutCtrl));
    AddShortCut(keys.back(), "#Gen 1:" + std::to_string(i));
  }
  ToolBarLayoutApply();
  const int left13 = control(13).left, left14 = control(14).left;
  FakeToolBarView::Button* deleted = &control(13);
  FakeToolBarView::Button* moved14 = &control(14);
  FakeToolBarView::Button* moved15 = &control(15);
  FormButtonDelete(13);
  ASSERT_EQ(buttons().size(), 15u);
  EXPECT_TRUE(deleted->freed);
  EXPECT_EQ(&control(13), moved14);
  EXPECT_EQ(&control(14), moved15);
  EXPECT_EQ(moved14->index, 13);
  EXPECT_EQ(moved15->index, 14);
  EXPECT_EQ(moved14->left, left13);
  EXPECT_EQ(moved15->left, left14);
  EXPECT_EQ(buttons()[13].Hypertext, "#Gen 1:14");
  EXPECT_EQ(buttons()[14].Hypertext, "#Gen 1:15");
  // The items: 12 stays, 13's is gone, 14 and 15 renumbered to 13 and 14, keys kept.
  ASSERT_EQ(host.view.items.size(), 3u);
  EXPECT_EQ(host.view.ItemOfKey(keys[0]), 12);
  EXPECT_EQ(host.view.ItemOfKey(keys[1]), -1);
  EXPECT_EQ(host.view.ItemOfKey(keys[2]), 13);
  EXPECT_EQ(host.view.ItemOfKey(keys[3]), 14);
  EXPECT_EQ(buttons()[13].ShortCut, keys[2]);
  EXPECT_EQ(buttons()[14].ShortCut, keys[3]);
  // Function keys and indexes past the end are not deleted.
  FormButtonDelete(11);
  FormButtonDelete(15);
  EXPECT_EQ(buttons().size(), 15u);
}

TEST_F(ToolBar, ClicksByKind) {
  // Kind 0 offers the configuration; without PowerUser that is message 128.
  FXClick(4);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("F5"), std::string::npos);
  // A menu command runs its item with the button as sender.
  buttons()[2].Action = miEditCopy;
  FXClick(2);
  ASSERT_EQ(host.clicks.size(), 1u);
  EXPECT_EQ(host.clicks[0].first, miEditCopy);
  EXPECT_EQ(host.clicks[0].second, buttons()[2].Control);
  // Not while its item is disabled.
  host.tree.SetEnabled(miEditCopy, false);
  FXClick(2);
  EXPECT_EQ(host.clicks.size(), 1u);
  host.tree.SetEnabled(miEditCopy, true);
  // Nothing at all while the File menu is disabled.
  host.tree.SetEnabled(mimnuFile, false);
  FXClick(2);
  FXClick(4);
  EXPECT_EQ(host.clicks.size(), 1u);
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  host.tree.SetEnabled(mimnuFile, true);
  // An index outside the array does nothing.
  FXClick(-1);
  FXClick(40);
  EXPECT_EQ(host.clicks.size(), 1u);
}

TEST_F(ToolBar, RightClickOnButton5WithoutPowerUserShowsF6) {
  FXMouseDown(5, 2, false);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("Only a power user may configure F6."), std::string::npos)
      << hooks.messages.shown[0].text;
  // Left clicks and the second press of a double click configure nothing.
  FXMouseDown(5, 1, false);
  FXMouseDown(5, 2, true);
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  // A power user gets the dialog for that index.
  host.f.PowerUser = true;
  FXMouseDown(5, 2, false);
  EXPECT_EQ(configured, std::vector<int>{5});
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
}

TEST_F(ToolBar, BarRightClickAddsAButtonOnlyWhenConfigured) {
  ToolBarLayoutApply();  // 600 wide: text buttons 100 wide, so twelve do not leave room
  ToolBarAreaMouseDown(1);
  ToolBarAreaMouseDown(2);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("F13"), std::string::npos);
  host.f.PowerUser = true;
  ToolBarAreaMouseDown(2);  // bar full
  EXPECT_TRUE(configured.empty());
  host.view.barWidth = 1200;
  // Cancelled: the button made for it is freed again and the bar is as it was.
  ToolBarAreaMouseDown(2);
  EXPECT_EQ(configured, std::vector<int>{12});
  EXPECT_EQ(buttons().size(), 12u);
  ASSERT_EQ(host.view.made.size(), 13u);
  EXPECT_TRUE(host.view.made.back()->freed);
  EXPECT_TRUE(host.view.items.empty());
  // Configured: it stays, visible once laid out on an icon bar.
  host.f.IconToolBar = 1;
  ButtonConfigureDialog() = [this](int index) {
    configured.push_back(index);
    buttons()[static_cast<std::size_t>(index)].Action = miHypertext;
    return true;
  };
  ToolBarAreaMouseDown(2);
  ASSERT_EQ(buttons().size(), 13u);
  EXPECT_EQ(control(12).index, 12);
  EXPECT_TRUE(control(12).visible);
  EXPECT_EQ(control(12).left, 12 * 30);
  EXPECT_EQ(host.view.barHeight, 32);
}

TEST_F(ToolBar, WithoutTheDialogAPowerUsersNewButtonIsDeletedAgain) {
  ResetToolBarHooks();
  host.f.PowerUser = true;
  host.view.barWidth = 2000;
  ToolBarLayoutApply();
  ToolBarAreaMouseDown(2);
  EXPECT_EQ(buttons().size(), 12u);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(ToolBar, KeysOfTheKeyPreview) {
  // Ctrl+F1 clicks button 0 and is consumed, whatever its kind.
  buttons()[0].Action = miEditPaste;
  EXPECT_TRUE(ToolBarKeyDown(static_cast<std::uint16_t>(kF1 | kShortCutCtrl)));
  ASSERT_EQ(host.clicks.size(), 1u);
  EXPECT_EQ(host.clicks[0].first, miEditPaste);
  // F2 .. F12 are their menu items' keys, not the key preview's.
  EXPECT_FALSE(ToolBarKeyDown(kF1 + 1));
  // A user short cut of a menu command acts only through its menu item.
  const std::uint16_t ctrlK = static_cast<std::uint16_t>('K' | kShortCutCtrl);
  AddShortCut(ctrlK, "", miEditCopy);
  AddShortCut(ctrlK, "#Gen 1:1");  // the second with the same key is never reached
  EXPECT_FALSE(ToolBarKeyDown(ctrlK));
  EXPECT_EQ(host.clicks.size(), 1u);
  // A key without a button, and no main window at all.
  EXPECT_FALSE(ToolBarKeyDown(static_cast<std::uint16_t>('Z' | kShortCutAlt)));
  MdiForm = nullptr;
  EXPECT_FALSE(ToolBarKeyDown(static_cast<std::uint16_t>(kF1 | kShortCutCtrl)));
}

}  // namespace
