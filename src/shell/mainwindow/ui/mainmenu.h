// The main window's menu bar, built from the menu tree: a QMenu for every item with sub-items
// and a QAction for every other item, each named as its item. The window-free state of
// TMenuTree is the truth; every change of it is mirrored onto the widgets, and a click runs
// the item's handler through the tree's dispatchers (Qt's own ticking on a click is undone,
// since the handlers set the ticks themselves).
#pragma once

#include <QtCore/QObject>

#include <functional>
#include <string>
#include <vector>

#include "shell/mainwindow/menutable.h"

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QMenuBar;

class TMainMenu : public QObject, public TMenuTree {
  Q_OBJECT

 public:
  // Builds the menu bar of the window (QMainWindow::menuBar()).
  explicit TMainMenu(QMainWindow& window);
  ~TMainMenu() override;

  QMenuBar* MenuBar() const { return bar_; }
  // The action of an item (a sub-menu's menuAction()); null for an unknown name.
  QAction* Action(const std::string& itemName) const;
  // The menu of an item with sub-items; null otherwise.
  QMenu* SubMenu(const std::string& itemName) const;
  // The Window menu and its separator WindowBar2, after which the window list is appended.
  QMenu* WindowMenu() const { return SubMenu(kWindowMenu); }
  QAction* WindowBar2() const { return Action(kWindowListSeparator); }
  // The hidden menu under which the hypertext short-cut items are listed.
  QMenu* ButtonShortCutsMenu() const { return SubMenu(kButtonShortCutsMenu); }
  // The seven tiling items.
  QActionGroup* TilingGroup() const { return tiling_; }
  // The item an action stands for; -1 for an action of no item (a window-list entry).
  int IndexOfAction(const QAction* action) const;

  // F1 while an item is highlighted opens its help topic; an item without one (a menu, a
  // window-list entry) gives the window's own topic. By default through TB_Help.
  std::function<void(int topic)> ShowHelp;
  static void OpenHelpTopic(int topic);
  // The topic F1 gives where the highlighted item has none.
  int WindowHelpTopic = 127;

 protected:
  void Changed(int index) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(int index);
  // The short cut of an item that is enabled but not shown (it, or a menu above it, hidden)
  // still acts, as the design's hidden items rely on: Qt ignores the short cuts of hidden
  // actions, so a twin in no menu carries it while the item is hidden.
  void ApplyKey(int index);
  bool Shown(int index) const;
  void Triggered(int index);
  bool HelpKey(QAction* active);
  QMenuBar* bar_ = nullptr;
  QActionGroup* tiling_ = nullptr;
  std::vector<QAction*> actions_;  // by item index
  std::vector<QAction*> keys_;     // by item index: the hidden item's short-cut twin
  std::vector<QMenu*> menus_;      // by item index; null for a plain item
};
