// The topic chooser (form "ShowTopics"): a topic module or lexicon from a sorted list and the
// entry to show or edit. One form serves four uses, chosen by the message number it is given,
// which also names the message section of its texts: 180 edit a module entry, 181 save the
// editor's text as an entry, 261 show a definition, 265 show a topic.
#pragma once

#include <QDialog>

#include <string>

#include "foundation/basetypes.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class TMdiChild;
class TStaticText;

using TNoteType = std::uint8_t;

// The four uses.
inline constexpr int kTopicsEdit = 180, kTopicsSaveAs = 181, kTopicsDefinition = 261, kTopicsTopic = 265;

// What each use lists and offers.
struct TTopicsMode {
  int mode;
  int helpTopic;
  int historyType;
  bool listTopics, listLexicons, listOnlyTextModules, readMe;
};
// The row of a mode; null for any other number.
const TTopicsMode* TopicsMode(int mode);

class TShowTopics : public QDialog {
  Q_OBJECT
 public:
  explicit TShowTopics(QWidget* parent = nullptr);

  TStaticText* TopicsLab;
  QListWidget* Topics;
  TStaticText* TopicItemLab;
  QComboBox* TopicItem;
  QCheckBox* NewWindow;
  QPushButton* CmdOK;
  QPushButton* CmdExit;
  QPushButton* CmdHelp;
  QPushButton* CmdReadMe;

  // The dialog's state.
  int Mode = kTopicsTopic;
  const void* Caller = nullptr;  // a menu item, the editor's action or a child window
  TStringList TextList;           // the editor's lines (mode 181)
  TNoteType NoteType = 12;
  TNotePtr NotePtr = -1;
  std::string EntryText;
  TInt EntryNumber = 0, LineNumber = 0;
  int HelpTopic = 0, HistoryType = 1;
  bool ErrorFlag = false;
  // The child window the caller was, when it was one (it lists compiled modules as well).
  TMdiChild* CallerChild = nullptr;

  void FormInit(const void* caller, int messageNumber, const TStringList* textList);
  void FormShow();
  void CmdOKClick();
  void CmdExitClick();
  void CmdHelpClick();
  void CmdReadMeClick();
  void TopicsClick();
  void TopicsDblClick();
  // Up and Down walk the history; key becomes 0 when taken.
  void TopicItemKeyDown(int& key);
  void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
  // Shows the entry in a note window already open (only with NewWindow unticked); false
  // when a new window is needed.
  bool RefreshBox(int kind, TNoteType noteType, TInt entry, TNotePtr notePtr);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddModules(TNoteType noteType, bool textOnly, bool excludeIndexes);
  void SelectRow(int row);
  void RunEdit(TNoteType noteType, TNotePtr notePtr, const std::string& text, bool saveAs);
  void RunShow(TNoteType noteType, TNotePtr notePtr, std::string text, bool topic);
  const TTopicsMode* mode_ = nullptr;
  bool shown_ = false;
};

// Opens the chooser modally in a mode for a caller (a TMdiChild when callerChild is set).
void ShowTopics(QWidget* owner, const void* caller, int messageNumber, const TStringList* textList = nullptr,
                TMdiChild* callerChild = nullptr);
// The main window's View > Topic, View > Definition and File > Open User Material > Module:
// the chooser for the sender, which counts as a child window when it is a live one.
void ShowTopicChooser(QWidget* owner, const void* sender, int messageNumber);
