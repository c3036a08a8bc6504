// The Printer Options dialog: the options of one print job on six pages, the destination and
// the module pages of File > Print. The job itself (what is fetched and written where) is the
// model of study/printing/printjob.h; the dialog shows and collects its options.
#pragma once

#include <QDialog>

#include <string>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"
#include "study/printing/printjob.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class TStaticText;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TCheckListBox;

class TPrinter : public QDialog {
  Q_OBJECT
 public:
  explicit TPrinter(QWidget* parent = nullptr);
  ~TPrinter() override;

  // The job kind, the window's note type (not used), the versions beside, the display
  // options, the verse list, the page title, the range text and the module's note pointer.
  void FormInit(int kind, TNoteType noteType, const TAltVersion& alternates, std::uint8_t displayOptions,
                const TVerseListArray& verseList, const std::string& pageTitle, const std::string& rangeText,
                TNotePtr notePtr);

  Print::TPrintJob& Job() { return job_; }
  const Print::TPrinterModuleLists& ModulePages() const { return pages_; }

  QTabWidget* PageControl;
  QWidget *FormatOptions, *OutputOptions, *Versions, *Notes, *Greek, *Hebrew;
  QCheckBox *P_Exegesis, *P_IncludeVerseNotes, *P_IncludeNoteXrefVerses, *P_IncludeAlternateVersions, *P_VerseList,
      *P_IncludeVerseTextWithVerseNotes, *P_ParagraphMode, *P_IncludeVerseText, *P_TwoColumnsUp, *P_Double;
  TStaticText *P_Range, *P_PageTitleLab, *P_CopiesLab, *P_FileLab;
  QComboBox *P_PageTitle, *P_RangeTxt, *P_File;
  QPushButton *CmdSetRange, *CmdBrowse;
  QLineEdit* P_Copies;
  QSpinBox* P_CopiesSpin;
  QGroupBox* P_Destination;
  QRadioButton *P_WindowsPrinter, *P_Clipboard, *P_FileOutput;
  TStaticText *PrinterVersionsLab, *PrinterNotesLab, *PrinterGreekLab, *PrinterHebrewLab;
  TCheckListBox *PrinterVersions, *PrinterNotes, *PrinterGreek, *PrinterHebrew;
  QPushButton *CmdVersions, *CmdNotes, *CmdGreek, *CmdHebrew;
  QPushButton *CmdOk, *CmdExit, *CmdHelp;
  QFileDialog* SaveDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void SetParagraphMode();
  void VerseListClick();
  void DestinationClick();
  void NotesOptionClick();
  void CmdBrowseClick();
  void CmdSetRangeClick();
  void CmdOkClick();
  void FillPage(TCheckListBox* box, Print::TPrinterPage page);
  void ReadPages();
  void PushHistories();

  Print::TPrintJob job_;
  Print::TPrinterModuleLists pages_;
  TAltVersion alternates_;
  std::string pageTitle_, rangeText_;
  bool shown_ = false;
};

// Makes the dialog, FormInit with the arguments and shows it modally (ShowForm).
void ShowPrinterDialog(int kind, TNoteType noteType, const TAltVersion& alternates, std::uint8_t displayOptions,
                       const TVerseListArray& verseList, const std::string& pageTitle, const std::string& rangeText,
                       TNotePtr notePtr);
