// The verse-list editor "VerseLst" of File > Open User Material > Verse List: the user's verse
// list with an entry box, the list, the verse text and the commands. Its rules are the model
// of study/verselists/vrslst.h; the form shows the model after each command.
#pragma once

#include <QDialog>

#include <string>

#include "study/verselists/vrslst.h"

class QComboBox;
class QListWidget;
class QPushButton;
class TStaticText;
namespace plat {
class RichBox;
}

class TVerseLst : public QDialog {
  Q_OBJECT
 public:
  explicit TVerseLst(QWidget* parent = nullptr);
  ~TVerseLst() override;
  const VrsLst::TVerseListEditor& Model() const { return model_; }
  const std::string& ListFileName() const { return listFileName_; }

  QComboBox* TxtBox;
  QListWidget* VrsLst;
  plat::RichBox* VrsTxt;
  QPushButton *CmdAdd, *CmdInsert, *CmdDelete, *CmdChange, *CmdSort, *CmdAddList, *CmdClear, *CmdContext, *CmdLoad,
      *CmdSave, *CmdSaveClipboard, *CmdOK, *CmdCancel, *CmdHelp;
  TStaticText *NewEntry, *VLab;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A Cancel that a signal ending the program gives keeps the working list (Recovered/).
  void reject() override;

 private:
  void FormShow();
  void SetCaption();
  // Shows the model: rows, selection, buttons and the verse text; focuses the entry box.
  void Sync();
  void Command(void (VrsLst::TVerseListEditor::*command)());
  void CmdLoadClick();
  void CmdSaveClick();
  void CmdOKClick();

  VrsLst::TVerseListEditor model_;
  std::string captionPrefix_, listFileName_;
  TVerseListArray atShow_;  // the user's list when the form was shown
  bool shown_ = false, syncing_ = false;
};

// Shows the editor modally.
void ShowVerseLst();
