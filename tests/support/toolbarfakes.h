// A main window for the tool bar's window-free routines: the real menu tree (every command
// value bound to its item, clicks recorded) and a tool-bar view that remembers its buttons
// and short-cut items.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menutable.h"
#include "shell/mainwindow/toolbar.h"

namespace vrntest {

class FakeToolBarView : public TToolBarView {
 public:
  struct Button {
    int index = -1, left = 0, top = 0, width = 0, height = 0, font = 0;
    bool visible = false, freed = false;
  };
  struct Item {
    int tag = 0;
    std::uint16_t key = 0;
  };
  std::vector<std::unique_ptr<Button>> made;  // every control ever made, freed ones too
  std::vector<Item> items;
  int barWidth = 600, barHeight = 42;

  static Button& Of(TControlHandle c) { return *static_cast<Button*>(c); }
  TControlHandle CreateButton(int index) override {
    made.push_back(std::make_unique<Button>());
    made.back()->index = index;
    return made.back().get();
  }
  void FreeButton(TControlHandle c) override { Of(c).freed = true; }
  void SetButtonIndex(TControlHandle c, int index) override { Of(c).index = index; }
  void SetButtonBounds(TControlHandle c, int l, int t, int w, int h) override {
    Button& b = Of(c);
    b.left = l;
    b.top = t;
    b.width = w;
    b.height = h;
  }
  void SetButtonLeft(TControlHandle c, int l) override { Of(c).left = l; }
  int ButtonLeft(TControlHandle c) const override { return Of(c).left; }
  int ButtonWidth(TControlHandle c) const override { return Of(c).width; }
  void SetButtonFontSize(TControlHandle c, int size) override { Of(c).font = size; }
  void SetButtonVisible(TControlHandle c, bool on) override { Of(c).visible = on; }
  bool ButtonVisible(TControlHandle c) const override { return Of(c).visible; }
  int BarWidth() const override { return barWidth; }
  void SetBarHeight(int h) override { barHeight = h; }
  int ShortCutItemCount() const override { return static_cast<int>(items.size()); }
  int ShortCutItemTag(int p) const override { return items[static_cast<std::size_t>(p)].tag; }
  void SetShortCutItemTag(int p, int tag) override { items[static_cast<std::size_t>(p)].tag = tag; }
  void SetShortCutItemKey(int p, std::uint16_t key) override { items[static_cast<std::size_t>(p)].key = key; }
  std::uint16_t ShortCutItemKey(int p) const override { return items[static_cast<std::size_t>(p)].key; }
  void AddShortCutItem(int tag, std::uint16_t key) override { items.push_back({tag, key}); }
  void DeleteShortCutItem(int p) override { items.erase(items.begin() + p); }
  // The tag of the item a key reaches; -1 when none.
  int ItemOfKey(std::uint16_t key) const {
    for (const Item& i : items)
      if (i.key == key) return i.tag;
    return -1;
  }
};

class ToolBarHost : public TMainWindowHost {
 public:
  TMenuTree tree;
  FakeToolBarView view;
  std::vector<std::pair<int, const void*>> clicks;  // command value, sender
  ToolBarHost() {
    for (const TMenuCommand& c : MenuCommandTable()) tree.BindItem(c.value, c.item);
    tree.Dispatch = [this](int value, const void* sender) { clicks.emplace_back(value, sender); };
    tree.HandlerQuery = [](int) { return true; };
  }
  void CloseWindow() override {}
  int ClientWidth() const override { return 800; }
  int WindowWidth() const override { return 800; }
  int WindowHeight() const override { return 600; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
  TMenuModel* Menu() override { return &tree; }
  TToolBarView* ToolBar() override { return &view; }
  // The twelve function-key buttons, as the window's creation makes them.
  void MakeFunctionKeys() {
    for (int i = 0; i < kFunctionKeyButtons; ++i) FormButtonAdd(*this, i);
  }
};

}  // namespace vrntest
