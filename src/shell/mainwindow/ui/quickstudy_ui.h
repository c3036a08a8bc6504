// The Quick Study panel's widgets (objectName "QuickStudy"): a framed panel with the entry
// box and its history, Search and Help, the window of dictionary items with its scroll bar,
// the dictionaries, the library's contents tree and the libraries, each control named after
// its component. It shows the view records the window-free routines (shell/mainwindow/quickstudy.h)
// keep, writes what the user selects back into them and calls the routines' handlers.
#pragma once

#include <QtWidgets/QFrame>

#include "shell/mainwindow/quickstudy.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;

class TQuickStudyPanel : public QFrame, public TQuickStudyView {
  Q_OBJECT

 public:
  explicit TQuickStudyPanel(QWidget* parent = nullptr);

  // TQuickStudyView.
  void SetCaptions(const TQSCaptions& captions) override;
  TQSRect PanelBounds() const override;
  void SetPanelBounds(const TQSRect& bounds) override;
  int PanelClientHeight() const override;
  bool PanelVisible() const override;
  void SetPanelVisible(bool on) override;
  void ApplyLayout(const TQSLayout& layout) override;
  int ItemsRowsPerPage() const override;
  std::string EntryText() const override;
  void SetEntryText(const std::string& text) override;
  void LoadEntryHistory(int historyType) override;
  void FocusEntry() override;
  void SetSearchEnabled(bool on) override;
  bool SearchEnabled() const override;
  void ShowDictionaryView(const TDictionary& view) override;
  void ShowLibraryView(const TLibraryView& view) override;
  void SortModules(TLibraryModulesBox& box, int which) override;
  void SetItemsFont(const TEngineFont& font) override;
  bool ChildMinimized() const override;

  QLabel* QSDictionaryEntryLab = nullptr;
  QComboBox* QSDictionaryEntry = nullptr;
  QPushButton* QSCmdSearch = nullptr;
  QPushButton* QSCmdHelp = nullptr;
  QLabel* QSDictionaryItemsLab = nullptr;
  QListWidget* QSDictionaryItems = nullptr;
  QScrollBar* QSDictionaryScrollBar = nullptr;
  QLabel* QSDictionariesLab = nullptr;
  QListWidget* QSDictionaries = nullptr;
  QLabel* QSLibraryItemsLab = nullptr;
  QTreeWidget* QSLibraryItems = nullptr;
  QLabel* QSLibrariesLab = nullptr;
  QListWidget* QSLibraries = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The node index of a tree item (its place in the view record), -1 for none.
  static int NodeIndex(const QTreeWidgetItem* item);
  void SyncTreeState();
  bool ours() const;
  // Set while the widgets are filled from the records: their signals are not the user's.
  int showing_ = 0;
};
