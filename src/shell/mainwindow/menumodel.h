// The main menu as the shell's window-free code sees it: one item per command value
// (TMenuItems 1..106; 76 and 102 have none), reached by value or by item name. The Qt main
// menu implements it; unit tests use a small fake.
#pragma once

#include <string>

class TMenuModel {
 public:
  virtual ~TMenuModel() = default;
  // Whether command value v has a menu item.
  virtual bool HasItem(int value) const = 0;
  virtual std::string ItemName(int value) const = 0;
  virtual std::string Caption(int value) const = 0;
  virtual void SetCaption(int value, const std::string& caption) = 0;
  virtual int HelpTopic(int value) const = 0;
  virtual void SetHelpTopic(int value, int topic) = 0;
  // Short cuts as key-sequence text ("Alt+F4", "Ctrl+X", "" for none).
  virtual std::string ShortCut(int value) const = 0;
  virtual void SetShortCut(int value, const std::string& keys) = 0;
  virtual bool Visible(int value) const = 0;
  virtual void SetVisible(int value, bool on) = 0;
  virtual bool Enabled(int value) const = 0;
  virtual void SetEnabled(int value, bool on) = 0;
  virtual bool Checked(int value) const = 0;
  virtual void SetChecked(int value, bool on) = 0;
  // An item with sub-items needs no click handler.
  virtual bool HasSubItems(int value) const = 0;
  virtual bool HasHandler(int value) const = 0;
  // Runs the item's click handler with the sender (a button, a key, or null for the item).
  virtual void Click(int value, const void* sender) = 0;
  // Items outside the command values (the Customer File menu, hidden debug items...), by name.
  virtual bool SetVisibleByName(const std::string& itemName, bool on) = 0;
  virtual bool SetEnabledByName(const std::string& itemName, bool on) = 0;
  virtual bool VisibleByName(const std::string& itemName) const = 0;
  // MenuItems: links command value v to the form's item of that name (MenuInit); false when
  // the form has no such item. UnbindItems forgets every link.
  virtual bool BindItem(int value, const std::string& itemName) = 0;
  virtual void UnbindItems() = 0;
};
