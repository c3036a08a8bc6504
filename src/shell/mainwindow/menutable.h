// The main menu as data: the command table (one row per TMenuItems value that stands for a
// menu item) and the menu tree of the form, with the window-free state of every item
// (TMenuTree), which the Qt main menu mirrors onto its QActions.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/mainwindow/menumodel.h"

// One command of the main menu.
struct TMenuCommand {
  int value;                // TMenuItems
  const char* name;         // the TMenuItems name
  const char* item;         // the menu item's name
  const char* placeholder;  // the form's caption until MenuTitleLoad replaces it
  int help;                 // help topic; kNoHelpTopic for the menus of the bar and sub-menus
  const char* handler;      // the click handler; "" for items with sub-items
};
inline constexpr int kNoHelpTopic = -1;
using TMenuTable = std::vector<TMenuCommand>;

// The shipped table: 104 rows, values 1 to 106 without 76 and 102, in value order.
const TMenuTable& MenuCommandTable();
// The row of a value or of an item name; null when there is none.
const TMenuCommand* FindMenuCommand(int value, const TMenuTable& table = MenuCommandTable());
const TMenuCommand* FindMenuCommandByItem(std::string_view item, const TMenuTable& table = MenuCommandTable());

// One node of the menu tree. Flags: hidden in the form, ticked, tickable, one of the seven
// tiling items of the Window menu's exclusive group, a separator, a sub-menu even without
// sub-items (the hypertext short-cut menu).
enum TMenuNodeFlags : unsigned {
  kNodeHidden = 1,
  kNodeChecked = 2,
  kNodeCheckable = 4,
  kNodeRadio = 8,
  kNodeSeparator = 16,
  kNodeSubMenu = 32,
};
struct TMenuNode {
  const char* item;
  const char* parent;   // "" for a menu of the bar
  const char* caption;  // null: the command's placeholder
  unsigned flags;
  const char* handler;  // the click handler of an item outside the command values; "" none
};
using TMenuNodes = std::vector<TMenuNode>;
// The shipped tree, parents before their items, in menu order.
const TMenuNodes& MenuTreeNodes();

// Names the shell needs beyond the command values.
inline constexpr const char* kWindowListSeparator = "WindowBar2";
inline constexpr const char* kButtonShortCutsMenu = "FormButtonShortCuts";
inline constexpr const char* kCustomerFileMenu = "mnuMailing";
inline constexpr const char* kWindowMenu = "mnuWindow";

// The state of one item of the tree.
struct TMenuItemState {
  std::string name, parent, caption, shortCut, handler;
  int value = 0;  // the command value whose handler the item runs; 0 for none
  int help = kNoHelpTopic;
  bool visible = true, enabled = true, checked = false, checkable = false, radio = false, separator = false,
       subMenu = false;
  std::vector<int> children;  // indexes of the sub-items
};

// The menu tree with its state, window-free. Values reach their items only once MenuInit
// bound them (MenuItems); clicks go to the dispatchers. Every change calls Changed(index)
// so that a window can mirror it.
class TMenuTree : public TMenuModel {
 public:
  explicit TMenuTree(const TMenuNodes& nodes = MenuTreeNodes(), const TMenuTable& table = MenuCommandTable());

  // Command clicks: the item's command value and the sender.
  std::function<void(int value, const void* sender)> Dispatch;
  // Clicks of items outside the command values that have a handler: the item's name.
  std::function<void(const std::string& item, const void* sender)> DispatchNamed;
  // Whether a command value has a handler; unset: the table's handler column says.
  std::function<bool(int value)> HandlerQuery;

  // TMenuModel.
  bool HasItem(int value) const override;
  std::string ItemName(int value) const override;
  std::string Caption(int value) const override;
  void SetCaption(int value, const std::string& caption) override;
  int HelpTopic(int value) const override;
  void SetHelpTopic(int value, int topic) override;
  std::string ShortCut(int value) const override;
  void SetShortCut(int value, const std::string& keys) override;
  bool Visible(int value) const override;
  void SetVisible(int value, bool on) override;
  bool Enabled(int value) const override;
  void SetEnabled(int value, bool on) override;
  bool Checked(int value) const override;
  void SetChecked(int value, bool on) override;
  bool HasSubItems(int value) const override;
  bool HasHandler(int value) const override;
  void Click(int value, const void* sender) override;
  bool SetVisibleByName(const std::string& itemName, bool on) override;
  bool SetEnabledByName(const std::string& itemName, bool on) override;
  bool VisibleByName(const std::string& itemName) const override;
  bool BindItem(int value, const std::string& itemName) override;
  void UnbindItems() override;

  // The items by index, in tree order.
  int Count() const { return static_cast<int>(items_.size()); }
  const TMenuItemState& Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
  // -1 when the tree has no item of that name.
  int Find(std::string_view itemName) const;
  // The item bound to a value; -1 when none.
  int IndexOf(int value) const;
  // Runs an item's click: nothing while it is disabled; its command through Dispatch, an
  // item outside the values with a handler through DispatchNamed.
  void ClickItem(int index, const void* sender);
  bool SetCheckedByName(const std::string& itemName, bool on);
  bool CheckedByName(const std::string& itemName) const;
  bool SetCaptionByName(const std::string& itemName, const std::string& caption);

 protected:
  virtual void Changed(int /*index*/) {}

 private:
  void SetChecked(int index, bool on, bool notify);
  std::vector<TMenuItemState> items_;
  std::vector<int> menuItems_;  // MenuItems: value -> item index or -1
  const TMenuTable* table_;
};
