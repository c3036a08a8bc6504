// The Show Passage dialog "ShowPass": a place named by book, chapter and verse (or typed),
// opened as a passage or a note, edited as a note, or the editor's text saved as its note.
// Its state and rules are ShowPass::TModel (study/passages/showpass.h); the form shows that state.
#pragma once

#include <QDialog>
#include <QPointer>

#include "foundation/basetypes.h"
#include "study/passages/showpass.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QListWidget;
class QPushButton;
class TStaticText;

class TShowPass : public QDialog {
  Q_OBJECT
 public:
  explicit TShowPass(QWidget* parent = nullptr);
  // caller: the window or form that opened the dialog (may be null); mode 178, 179, 263 or
  // 264; noteLines: the editor's text in mode 179 (not owned), null otherwise.
  void FormInit(QObject* caller, int mode, const TStringList* noteLines);

  QFrame* Panel1;
  QListWidget *BookList, *ChapterList, *VerseList, *ModuleList;
  TStaticText *BookLab, *ChapterLab, *VerseLab, *ModuleLab, *DLPrompt;
  QPushButton *CmdReadMe, *FormOption, *CmdOK, *CmdExit, *CmdHelp;
  QComboBox* DLText;
  QCheckBox *DLWindow, *OpenAssociatedResources;

  ShowPass::TModel model;

  void CmdOKClick();
  // The queued OK of FormShow (WM_APP+1008 in the design).
  void CMExecuteNoteEdit();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply();
  void ApplyLists();
  void ApplyList(QListWidget* box, const ShowPass::TListState& state, const ShowPass::TStepGeometry& place);
  void ListClick(QListWidget* box, int row);
  void FormShow();
  // The typed reference strictly in the version's code page; false (the box said) when a
  // character is not in it.
  bool TypedReference(const QString& typed, std::string& out) const;
  QPointer<QObject> caller_;
  QRect referencePlace_;
  bool applying_ = false, closedByAction_ = false;
};

// Creates, initialises and shows the dialog modally.
void ShowPassDialog(QObject* caller, int mode, const TStringList* noteLines);
