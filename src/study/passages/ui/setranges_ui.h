// The verse range dialog "SetRanges": start and end book, chapter and verse lists and the
// whole Bible, Old and New Testament choices over one version.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "foundation/basetypes.h"
#include "study/passages/setranges.h"

class QListWidget;
class QPushButton;
class QRadioButton;
class TStaticText;

class TSetRanges : public QDialog {
  Q_OBJECT
 public:
  explicit TSetRanges(QWidget* parent = nullptr);
  ~TSetRanges() override;
  // The caller's range text (written on OK), the version's note pointer and the flag (false
  // now, true on OK).
  void FormInit(std::string& rangeText, TNotePtr notePtr, bool& done);
  TNotePtr Version() const { return version_; }
  const TRangeModel& Model() const { return *model_; }

  QListWidget *FromBook, *FromChapter, *FromVerse, *ToBook, *ToChapter, *ToVerse;
  TStaticText *FromBookLab, *FromChapterLab, *FromVerseLab, *ToBookLab, *ToChapterLab, *ToVerseLab;
  QRadioButton *RangeBible, *RangeOT, *RangeNT;
  QPushButton *CmdOK, *CmdExit, *CmdHelp;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void ShowModel(QWidget* keepFocus);
  void ClearRangeButtons();
  void CmdOKClick();
  std::string DisplayText(const std::string& moduleText) const;

  std::string* rangeText_ = nullptr;
  bool* done_ = nullptr;
  std::string initial_;
  TNotePtr version_ = 0;
  int codePage_ = 0;
  bool buttonsEnabled_ = true, updating_ = false;
  std::unique_ptr<TModuleRangeVersion> source_;
  std::unique_ptr<TRangeModel> model_;
};

// The calling order of every caller: shows the dialog modally over the range text and the
// version, `caller` (when given) left where it stands beneath it, its place and size untouched.
// True when OK set a new text.
bool RunSetRanges(QWidget* caller, std::string& rangeText, TNotePtr notePtr);
