// The word-processor choice "SelectWordProcessor": the no-word-processor entry and the names of
// the word processors found running; OK (or a double click) keeps the chosen one for the rest
// of the run, the no-word-processor entry also switching automatic paste off.
#pragma once

#include <QDialog>

#include "foundation/basetypes.h"

class QListWidget;
class QPushButton;
class TStaticText;

class TSelectWordProcessor : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectWordProcessor(QWidget* parent = nullptr);
  // Captions from message 246; the list the no-word-processor entry (selected) and the names.
  void FormInit(const TStringList& names, int lastIndex);

  QListWidget* SelectTargetWordProcessor;
  TStaticText* SelectTargetWordProcessorLab;
  QPushButton *CmdOK, *CmdCancel, *CmdHelp;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void CmdOKClick();
  void CmdCancelClick();
};

// Makes TSelectWordProcessor the dialog GetWPIndex shows (study/clipboard/selwp.h).
void InstallSelectWordProcessor();
