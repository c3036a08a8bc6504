// The Bookmarks dialog (form "BookMarks"): the main window's bookmarks of active modules in
// one sorted list, the first ten numbered for the digit keys; Add stores the present place of
// the window it was opened from under a typed name, Go To runs a bookmark, Exit hands the
// list back to the main window. The bookmark strings are shell/desktops/bookmarks.h's.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "shell/desktops/bookmarks.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class TStaticText;

class TBookMarks : public QDialog {
  Q_OBJECT
 public:
  explicit TBookMarks(QWidget* parent = nullptr);

  TStaticText* BookMarkDescriptionsLab;
  QListWidget* BookMarkDescriptions;
  TStaticText* BookMarkNameLab;
  QLineEdit* BookMarkName;
  QPushButton* CmdAdd;
  QPushButton* CmdDelete;
  QPushButton* CmdGoTo;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;

  // The bookmark of the window the dialog was opened from, under the name "*"; empty when
  // there is none.
  std::string PresentPlace;
  // The working list, one entry per row of BookMarkDescriptions in the same order.
  std::vector<TBookMarkEntry> Entries;

  // Note type 12: opened without a place (no Add, no name box).
  void CreateFormInit(const std::string& text, TInt selStart, TInt number, TNotePtr notePtr, TNoteType noteType);
  void FormShow();
  void CmdAddClick();
  void CmdDeleteClick();
  void CmdGoToClick();
  void CmdExitClick();
  void CmdHelpClick();
  void BookMarkDescriptionsClick();
  void BookMarkDescriptionsDblClick();
  // Enter and Esc are Exit, F1 Help, a digit runs the entry at that position; key becomes 0
  // when taken.
  void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillList(int selected);
  bool shown_ = false;
};

// Opens the dialog modally over the owner with the place of a window (note type 12: none).
void ShowBookMarks(QWidget* owner, const std::string& text, TInt selStart, TInt number, TNotePtr notePtr,
                   TNoteType noteType);
