// The word wheel "WordWheel": the index words that sound like a query word the searched
// module's index lacks, and the replacement of that word in the main window's search text.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

class QLineEdit;
class QListWidget;
class QPushButton;
class TStaticText;

class TWordWheel : public QDialog {
  Q_OBJECT
 public:
  explicit TWordWheel(QWidget* parent = nullptr);
  void FormInit(TNoteType noteType, TNotePtr notePtr, bool& answer);

  TStaticText* WWPrompt;
  QLineEdit* WWText;
  QListWidget* WWList;
  QPushButton *CmdOK, *CmdHelp, *CmdExit;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void CmdOKClick();

  TNoteType noteType_ = 5;
  TNotePtr notePtr_ = 0;
  bool* answer_ = nullptr;
};

// DoWheel: shows the wheel for the module; true when it replaced the missing word.
bool RunWordWheel(TNoteType noteType, TNotePtr notePtr);
