// The verse export dialog "Export2ClipBoard": a reference or the user's verse list of one
// Bible version to the clipboard, formatted or plain, with the options of one copy. The copy
// itself is study/verselists/vrs2cpbd.h.
#pragma once

#include <QDialog>

#include <string>

#include "foundation/basetypes.h"
#include "study/verselists/vrs2cpbd.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TStaticText;

class TExport2ClipBoard : public QDialog {
  Q_OBJECT
 public:
  explicit TExport2ClipBoard(QWidget* parent = nullptr);
  ~TExport2ClipBoard() override;
  // Unless append, clears the accumulated clipboard; a verse above 0 goes into the reference
  // box as its reference.
  void FormInit(TNotePtr version, TInt verse, bool append, bool closeAfterCopy);
  const Vrs2Cpbd::TVerseExport& Export() const { return export_; }

  QComboBox* VerseReference;
  TStaticText *VerseReferenceLab, *SelVersionLab;
  QPushButton *CmdSetRange, *CmdCopy, *CmdExit, *CmdHelp;
  QListWidget* SelVersion;
  QCheckBox *CopyUserVerseList, *CopyAlternateVersion, *CopyIncludeVerseNumbers, *CopyIncludeStrongs,
      *CopyIncludeFootnotes, *CopyIncludeVariants, *CopyInParagraphMode;
  QGroupBox* CopyClipBoard;
  QRadioButton *CopyRTFMode, *CopyTextMode;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void SelectVersion();
  void SetTextMode(bool formatted);
  void CmdSetRangeClick();
  void CmdCopyClick();
  void CmdExitClick();

  Vrs2Cpbd::TVerseExport export_;
  TNotePtr version_ = 0;
  TInt codePage_ = -1;
  bool append_ = false, closeAfterCopy_ = false, shown_ = false;
};

// Edit > Verses To Clipboard: the dialog with the version, the verse (-1 without one), the
// append and close-after-copy flags, shown modally.
void ShowExport2ClipBoard(TNotePtr version, TInt verse, bool append, bool closeAfterCopy);
