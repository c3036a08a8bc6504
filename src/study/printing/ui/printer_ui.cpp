#include "study/printing/ui/printer_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/sortlistbox.h"
#include "foundation/ui/uitext.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/modalrunner.h"
#include "study/links/shellhooks.h"
#include "study/links/ui/formparts.h"
#include "study/passages/ui/setranges_ui.h"

namespace {

using StudyForms::Make;
using StudyForms::SetText;

// Input histories of the page title, the range and the file.
constexpr int kTitleHistory = 25, kRangeHistory = 3, kFileHistory = 6;

QComboBox* Combo(QWidget* parent, const char* name, QRect where) {
  auto* c = Make<QComboBox>(parent, name, where);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

void LoadHistory(QComboBox* box, int type) {
  const QString kept = box->currentText();
  box->clear();
  for (const std::string& entry : StudyShell::shell().History(type)) box->addItem(PlainText(entry));
  box->setEditText(kept);
}

}  // namespace

TPrinter::TPrinter(QWidget* parent) : QDialog(parent) {
  setObjectName("Printer");
  resize(520, 392);
  PageControl = Make<QTabWidget>(this, "PageControl", {8, 8, 504, 336});
  auto page = [this](const char* name) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    PageControl->addTab(w, QString::fromLatin1(name));
    return w;
  };
  FormatOptions = page("FormatOptions");
  OutputOptions = page("OutputOptions");
  Versions = page("Versions");
  Notes = page("Notes");
  Greek = page("Greek");
  Hebrew = page("Hebrew");

  // Format Options.
  P_Exegesis = Make<QCheckBox>(FormatOptions, "P_Exegesis", {12, 10, 470, 22});
  P_IncludeVerseText = Make<QCheckBox>(FormatOptions, "P_IncludeVerseText", {12, 34, 470, 22});
  P_IncludeVerseTextWithVerseNotes = Make<QCheckBox>(FormatOptions, "P_IncludeVerseTextWithVerseNotes", {12, 58, 470, 22});
  P_IncludeVerseNotes = Make<QCheckBox>(FormatOptions, "P_IncludeVerseNotes", {12, 82, 470, 22});
  P_IncludeNoteXrefVerses = Make<QCheckBox>(FormatOptions, "P_IncludeNoteXrefVerses", {12, 106, 470, 22});
  P_IncludeAlternateVersions = Make<QCheckBox>(FormatOptions, "P_IncludeAlternateVersions", {12, 130, 470, 22});
  P_VerseList = Make<QCheckBox>(FormatOptions, "P_VerseList", {12, 154, 230, 22});
  P_ParagraphMode = Make<QCheckBox>(FormatOptions, "P_ParagraphMode", {250, 154, 230, 22});
  P_Range = Make<TStaticText>(FormatOptions, "P_Range", {12, 190, 100, 20});
  P_RangeTxt = Combo(FormatOptions, "P_RangeTxt", {116, 188, 250, 24});
  CmdSetRange = Make<QPushButton>(FormatOptions, "CmdSetRange", {374, 187, 110, 26});
  P_PageTitleLab = Make<TStaticText>(FormatOptions, "P_PageTitleLab", {12, 226, 100, 20});
  P_PageTitle = Combo(FormatOptions, "P_PageTitle", {116, 224, 368, 24});
  P_Range->setBuddy(P_RangeTxt);
  P_PageTitleLab->setBuddy(P_PageTitle);
  P_IncludeVerseText->setChecked(true);

  // Output Options.
  P_CopiesLab = Make<TStaticText>(OutputOptions, "P_CopiesLab", {12, 14, 80, 20});
  P_Copies = Make<QLineEdit>(OutputOptions, "P_Copies", {96, 12, 50, 24});
  P_CopiesSpin = Make<QSpinBox>(OutputOptions, "P_CopiesSpin", {148, 12, 20, 24});
  P_CopiesSpin->setRange(1, 999);
  P_CopiesSpin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  P_CopiesLab->setBuddy(P_Copies);
  // The group's controls sit below its title, clear of its frame.
  P_Destination = Make<QGroupBox>(OutputOptions, "P_Destination", {12, 48, 472, 150});
  P_WindowsPrinter = Make<QRadioButton>(P_Destination, "P_WindowsPrinter", {12, 30, 440, 22});
  P_Clipboard = Make<QRadioButton>(P_Destination, "P_Clipboard", {12, 56, 440, 22});
  P_FileOutput = Make<QRadioButton>(P_Destination, "P_FileOutput", {12, 82, 440, 22});
  P_FileLab = Make<TStaticText>(P_Destination, "P_FileLab", {12, 116, 90, 20});
  P_File = Combo(P_Destination, "P_File", {104, 114, 260, 24});
  CmdBrowse = Make<QPushButton>(P_Destination, "CmdBrowse", {370, 113, 90, 26});
  CmdBrowse->setText("...");
  P_FileLab->setBuddy(P_File);
  P_TwoColumnsUp = Make<QCheckBox>(OutputOptions, "P_TwoColumnsUp", {12, 210, 230, 22});
  P_Double = Make<QCheckBox>(OutputOptions, "P_Double", {250, 210, 230, 22});

  // Module pages.
  auto modulePage = [](QWidget* p, const char* lab, const char* list, const char* cmd, TStaticText*& l,
                       TCheckListBox*& box, QPushButton*& button) {
    l = Make<TStaticText>(p, lab, {12, 8, 470, 20});
    box = Make<TCheckListBox>(p, list, {12, 30, 470, 230});
    button = Make<QPushButton>(p, cmd, {12, 268, 160, 26});
    l->setBuddy(box);
  };
  modulePage(Versions, "PrinterVersionsLab", "PrinterVersions", "CmdVersions", PrinterVersionsLab, PrinterVersions,
             CmdVersions);
  modulePage(Notes, "PrinterNotesLab", "PrinterNotes", "CmdNotes", PrinterNotesLab, PrinterNotes, CmdNotes);
  modulePage(Greek, "PrinterGreekLab", "PrinterGreek", "CmdGreek", PrinterGreekLab, PrinterGreek, CmdGreek);
  modulePage(Hebrew, "PrinterHebrewLab", "PrinterHebrew", "CmdHebrew", PrinterHebrewLab, PrinterHebrew, CmdHebrew);

  CmdOk = Make<QPushButton>(this, "CmdOk", {170, 354, 80, 28});
  CmdExit = Make<QPushButton>(this, "CmdExit", {260, 354, 80, 28});
  CmdHelp = Make<QPushButton>(this, "CmdHelp", {350, 354, 80, 28});
  CmdOk->setText("OK");
  CmdExit->setText("Exit");
  CmdHelp->setText("Help");
  CmdOk->setDefault(true);

  // The save dialog is made when Browse first needs it: its own labels are no controls of
  // this form's look.
  SaveDialog = nullptr;

  for (QCheckBox* box : {P_IncludeVerseNotes, P_IncludeNoteXrefVerses, P_Exegesis})
    connect(box, &QCheckBox::clicked, this, [this] { NotesOptionClick(); });
  connect(P_VerseList, &QCheckBox::clicked, this, [this] { VerseListClick(); });
  connect(P_IncludeVerseTextWithVerseNotes, &QCheckBox::clicked, this, [this](bool on) {
    if (on) P_IncludeVerseNotes->setChecked(true);
    NotesOptionClick();
  });
  for (QRadioButton* r : {P_WindowsPrinter, P_Clipboard, P_FileOutput})
    connect(r, &QRadioButton::clicked, this, [this] { DestinationClick(); });
  connect(P_CopiesSpin, &QSpinBox::valueChanged, this, [this](int n) {
    if (P_Copies->text().toInt() != n) P_Copies->setText(QString::number(n));
  });
  connect(P_Copies, &QLineEdit::textEdited, this, [this](const QString& t) {
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok && n >= 1) P_CopiesSpin->setValue(n);
  });
  connect(PrinterNotes, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (item->checkState() == Qt::Checked) {
      P_IncludeVerseNotes->setChecked(true);
      NotesOptionClick();
    }
  });
  struct TPageButton {
    QPushButton* button;
    TCheckListBox* box;
    int message;
  };
  for (const TPageButton& b : {TPageButton{CmdVersions, PrinterVersions, 218}, TPageButton{CmdNotes, PrinterNotes, 217},
                               TPageButton{CmdGreek, PrinterGreek, 215}, TPageButton{CmdHebrew, PrinterHebrew, 216}})
    connect(b.button, &QPushButton::clicked, this, [box = b.box, message = b.message] { DoCheckList(*box, message, 1); });
  connect(CmdBrowse, &QPushButton::clicked, this, [this] { CmdBrowseClick(); });
  connect(CmdSetRange, &QPushButton::clicked, this, [this] { CmdSetRangeClick(); });
  connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOkClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { TB_Help(Print::KindHelpTopic(job_.JobKind), ""); });
}

TPrinter::~TPrinter() = default;

void TPrinter::FormInit(int kind, TNoteType noteType, const TAltVersion& alternates, std::uint8_t displayOptions,
                        const TVerseListArray& verseList, const std::string& pageTitle, const std::string& rangeText,
                        TNotePtr notePtr) {
  job_.FormInit(kind, noteType, alternates, displayOptions, verseList, pageTitle, rangeText, notePtr);
  alternates_ = alternates;
  pageTitle_ = pageTitle;
  rangeText_ = rangeText;
  shown_ = false;
}

void TPrinter::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TPrinter::FillPage(TCheckListBox* box, Print::TPrinterPage page) {
  box->clear();
  for (std::size_t i = 0; i < pages_[page].size(); ++i) {
    const int row = box->AddItem(PlainText(pages_[page][i].Title), pages_[page][i].Checked);
    box->item(row)->setData(Qt::UserRole, static_cast<int>(i));
  }
  SortCheckListBox(box);
}

void TPrinter::FormShow() {
  const int kind = job_.JobKind;
  // Step 1: the texts, then the destination.
  std::string line;
  GetMessage(210, line);
  setWindowTitle(PlainText(line));
  for (int tab = 0; tab < PageControl->count(); ++tab) {
    GetMessage(0, line);
    PageControl->setTabText(tab, PlainText(line));
  }
  for (QWidget* w : std::initializer_list<QWidget*>{
           P_TwoColumnsUp, P_Double, P_Exegesis, P_IncludeVerseText, P_IncludeVerseTextWithVerseNotes,
           P_IncludeVerseNotes, P_IncludeNoteXrefVerses, P_IncludeAlternateVersions, P_Range, P_PageTitleLab,
           P_VerseList, P_ParagraphMode, P_CopiesLab, P_Destination, P_WindowsPrinter, P_Clipboard, P_FileOutput,
           P_FileLab, CmdSetRange, PrinterVersionsLab, CmdVersions, PrinterNotesLab, CmdNotes, PrinterGreekLab,
           CmdGreek, PrinterHebrewLab, CmdHebrew}) {
    GetMessage(0, line);
    SetText(w, line);
  }
  CheckExcessMessageLines();
  const Print::TPrinterState& state = Print::PrinterState();
  const int output = state.PrinterOutput;
  (output == Print::kClipboard ? P_Clipboard : output == Print::kFile ? P_FileOutput : P_WindowsPrinter)->setChecked(true);

  // Steps 2 and 3: the module pages of File > Print, or the window's own job.
  const bool power = Userlevel(1);
  if (kind == 0) {
    P_VerseList->setEnabled(true);
    pages_ = Print::PrinterModuleLists(state.PrinterModules);
    FillPage(PrinterGreek, Print::kGreekPage);
    FillPage(PrinterHebrew, Print::kHebrewPage);
    FillPage(PrinterNotes, Print::kNotesPage);
    FillPage(PrinterVersions, Print::kVersionsPage);
  } else {
    GetMessage(Print::KindCaptionMessage(kind), line);
    CheckExcessMessageLines();
    setWindowTitle(PlainText(line));
    P_File->setEnabled(false);
    P_FileLab->setEnabled(false);
    for (QWidget* p : {Hebrew, Greek, Notes, Versions}) PageControl->removeTab(PageControl->indexOf(p));
    P_VerseList->setEnabled(false);
    P_VerseList->setChecked(kind == 6);
    if (kind == 5 || kind == 6) P_IncludeNoteXrefVerses->setEnabled(false);
    if (kind >= 1 && kind <= 3) P_IncludeVerseTextWithVerseNotes->setEnabled(false);
    P_IncludeVerseNotes->setEnabled(false);
    P_IncludeVerseText->setEnabled(false);
    P_Exegesis->setEnabled(false);
  }
  // Step 4.
  P_TwoColumnsUp->setChecked(state.PrintTwoColumns);
  P_Double->setChecked(state.PrintDoubleSpace);
  P_IncludeAlternateVersions->setEnabled(!alternates_.empty() || (kind == 0 && !gAltVersions.empty()));
  // Step 5.
  CmdSetRange->setEnabled(power || kind == 0 || kind == 5);
  P_Range->setEnabled(CmdSetRange->isEnabled());
  P_RangeTxt->setEnabled(CmdSetRange->isEnabled());
  if (!power && kind >= 1 && kind <= 3) {
    P_Range->hide();
    P_RangeTxt->hide();
    CmdSetRange->hide();
  }
  // Step 6. A job that will write into the kept file shows it first, before OK can.
  const bool toFile = output == Print::kFile;
  PageControl->setCurrentWidget(toFile ? OutputOptions : FormatOptions);
  SetFormDefaults(*this);
  FitTabRow(*this, *PageControl);
  P_CopiesSpin->setValue(std::max(state.PrintCopies, 1));
  P_Copies->setText(QString::number(std::max(state.PrintCopies, 1)));
  LoadHistory(P_PageTitle, kTitleHistory);
  LoadHistory(P_RangeTxt, kRangeHistory);
  LoadHistory(P_File, kFileHistory);
  P_PageTitle->setEditText(FromCodePage(pageTitle_));
  P_RangeTxt->setEditText(FromCodePage(rangeText_));
  P_File->setEditText(FromCodePage(state.PrinterOutputFile));
  P_ParagraphMode->setChecked(state.ParagraphMode);
  NotesOptionClick();
  VerseListClick();
  DestinationClick();
  if (!toFile)
    P_PageTitle->setFocus();
  else if (P_File->isEnabled())
    P_File->setFocus();
  else
    P_FileOutput->setFocus();
}

void TPrinter::SetParagraphMode() {
  const bool blocked = P_IncludeVerseNotes->isChecked() || P_IncludeNoteXrefVerses->isChecked() ||
                       P_Exegesis->isChecked() || P_VerseList->isChecked();
  if (blocked) P_ParagraphMode->setChecked(false);
  P_ParagraphMode->setEnabled(!blocked);
}

void TPrinter::NotesOptionClick() { SetParagraphMode(); }

void TPrinter::VerseListClick() {
  if (job_.JobKind == 0) {
    const bool range = !P_VerseList->isChecked();
    P_Range->setEnabled(range);
    P_RangeTxt->setEnabled(range);
    CmdSetRange->setEnabled(range);
  }
  SetParagraphMode();
}

void TPrinter::DestinationClick() {
  const bool printer = P_WindowsPrinter->isChecked();
  P_Copies->setEnabled(printer);
  P_CopiesSpin->setEnabled(printer);
  P_CopiesLab->setEnabled(printer);
  P_TwoColumnsUp->setEnabled(printer);
  // A window's own job prints to the kept file; only File > Print edits its name.
  const bool file = P_FileOutput->isChecked();
  P_File->setEnabled(file && job_.JobKind == 0);
  P_FileLab->setEnabled(file && job_.JobKind == 0);
  CmdBrowse->setEnabled(file);
}

void TPrinter::CmdBrowseClick() {
  if (!SaveDialog) {
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName("SaveDialog");
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setDefaultSuffix("RTF");
    SaveDialog->setNameFilter("(*.Rtf) (*.Rtf)");
  }
  SaveDialog->setDirectory(QDir::currentPath());
  if (plat::modalRunner()->Run(*SaveDialog) != QDialog::Accepted) return;
  const QStringList files = SaveDialog->selectedFiles();
  if (files.isEmpty()) return;
  P_File->setEditText(FromCodePage(CreateValidFileName(files.front().toStdString())));
}

void TPrinter::CmdSetRangeClick() {
  std::string text = ToCodePage(P_RangeTxt->currentText());
  TNotePtr version = gMainVersion;
  if (!job_.VersionModules.empty()) version = job_.VersionModules.front();
  if (RunSetRanges(this, text, version)) P_RangeTxt->setEditText(FromCodePage(text));
}

void TPrinter::ReadPages() {
  struct TPage {
    TCheckListBox* box;
    Print::TPrinterPage page;
  };
  for (const TPage& p : {TPage{PrinterGreek, Print::kGreekPage}, TPage{PrinterHebrew, Print::kHebrewPage},
                         TPage{PrinterNotes, Print::kNotesPage}, TPage{PrinterVersions, Print::kVersionsPage}})
    for (int row = 0; row < p.box->count(); ++row) {
      const int i = p.box->item(row)->data(Qt::UserRole).toInt();
      if (i >= 0 && static_cast<std::size_t>(i) < pages_[p.page].size()) pages_[p.page][i].Checked = p.box->Checked(row);
    }
}

void TPrinter::PushHistories() {
  StudyShell::TShell& shell = StudyShell::shell();
  const std::string title = ToCodePage(P_PageTitle->currentText());
  const std::string range = ToCodePage(P_RangeTxt->currentText());
  const std::string file = ToCodePage(P_File->currentText());
  if (!title.empty()) shell.KeyPush(title, kTitleHistory);
  if (!range.empty()) shell.KeyPush(range, kRangeHistory);
  if (!file.empty()) shell.KeyPush(file, kFileHistory);
}

void TPrinter::CmdOkClick() {
  // Steps 1 and 2: what the main window keeps, and the modules of File > Print.
  Print::TPrinterState& state = Print::PrinterState();
  Print::TPrintOptions o;
  o.Output = P_Clipboard->isChecked() ? Print::kClipboard : P_FileOutput->isChecked() ? Print::kFile : Print::kWindowsPrinter;
  o.PageTitle = ToCodePage(P_PageTitle->currentText());
  o.RangeText = ToCodePage(P_RangeTxt->currentText());
  o.Exegesis = P_Exegesis->isEnabled() && P_Exegesis->isChecked();
  o.IncludeVerseNotes = P_IncludeVerseNotes->isChecked();
  o.IncludeNoteXrefVerses = P_IncludeNoteXrefVerses->isChecked();
  o.IncludeAlternateVersions = P_IncludeAlternateVersions->isEnabled() && P_IncludeAlternateVersions->isChecked();
  o.VerseList = P_VerseList->isChecked();
  o.IncludeVerseTextWithVerseNotes = P_IncludeVerseTextWithVerseNotes->isChecked();
  o.ParagraphMode = P_ParagraphMode->isEnabled() && P_ParagraphMode->isChecked();
  o.IncludeVerseText = P_IncludeVerseText->isChecked();
  o.TwoColumnsUp = P_TwoColumnsUp->isChecked();
  o.Double = P_Double->isChecked();
  bool ok = false;
  o.Copies = P_Copies->text().trimmed().toInt(&ok);
  if (!ok || o.Copies < 1) o.Copies = 1;
  o.File = ToCodePage(P_File->currentText().trimmed());
  if (Print::IsNoPrintFile(o.File)) o.File.clear();
  state.PrinterOutput = o.Output;
  state.PrintDoubleSpace = o.Double;
  state.PrintTwoColumns = o.TwoColumnsUp;
  state.PrintCopies = o.Copies;
  state.PrinterOutputFile = o.File;
  if (job_.JobKind == 0) {
    ReadPages();
    Print::SaveDefaultModules(pages_, state.PrinterModules, job_);
  }
  // The histories keep only what passed the job's checks; a topic job shows its progress.
  job_.OnJobStart = [this] { PushHistories(); };
  job_.OnProgress = [this](const std::string& progress) {
    P_RangeTxt->setEditText(FromCodePage(progress));
    P_RangeTxt->repaint();
  };

  // Steps 3 to 9: the job; Exit is unavailable while it runs.
  CmdExit->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool done = job_.Run(o);
  QApplication::restoreOverrideCursor();
  CmdExit->setEnabled(true);
  if (!job_.WrittenFile.empty() && o.Output == Print::kFile) {
    P_File->setEditText(FromCodePage(job_.WrittenFile));
    state.PrinterOutputFile = job_.WrittenFile;
  }
  if (done) accept();
}

void TPrinter::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOk, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void ShowPrinterDialog(int kind, TNoteType noteType, const TAltVersion& alternates, std::uint8_t displayOptions,
                       const TVerseListArray& verseList, const std::string& pageTitle, const std::string& rangeText,
                       TNotePtr notePtr) {
  QPointer<QWidget> form = new TPrinter(nullptr);
  static_cast<TPrinter*>(form.data())->FormInit(kind, noteType, alternates, displayOptions, verseList, pageTitle,
                                                 rangeText, notePtr);
  ShowForm(form);
}
