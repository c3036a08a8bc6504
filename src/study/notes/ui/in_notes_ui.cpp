#include "study/notes/ui/in_notes_ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/links/htcommon.h"
#include "engine/links/modresources.h"
#include "foundation/messages/help.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "study/search/searchhooks.h"
#include "study/links/shellhooks.h"
#include "study/links/ui/formparts.h"
#include "study/passages/ui/setranges_ui.h"

namespace {

using StudyForms::Make;
using StudyForms::SetText;

constexpr int kExportTexts = 182, kImportTexts = 185, kExportHelp = 45, kImportHelp = 50;
// Pending messages run at most this often during a run (the stop flag is read every note).
constexpr int kPumpMilliseconds = 20;

QString Native(const std::string& path) { return QString::fromStdString(path); }

}  // namespace

// The run's side of the dialog: the range box shows the progress, Exit sets the stop flag.
class TImportNotes::Events : public InNotes::TRunEvents {
 public:
  explicit Events(TImportNotes& form) : form_(form) {}
  void Status(const std::string& text) override {
    form_.IN_Range->setText(FromCodePage(text));
    form_.IN_Range->repaint();
  }
  void Repaint() override { form_.repaint(); }
  bool Pump() override {
    if (!form_.pumped_.isValid() || form_.pumped_.elapsed() >= kPumpMilliseconds) {
      Doevents();
      form_.pumped_.start();
    }
    return form_.stop_;
  }

 private:
  TImportNotes& form_;
};

TImportNotes::TImportNotes(bool importMode, const std::string&, QWidget* parent) : QDialog(parent), import_(importMode) {
  setObjectName("ImportNotes");
  resize(520, 336);
  IN_NameLab = Make<TStaticText>(this, "IN_NameLab", {12, 10, 240, 18});
  IN_Name = Make<QListWidget>(this, "IN_Name", {12, 30, 240, 196});
  IN_NameLab->setBuddy(IN_Name);
  IN_Prompt = Make<TStaticText>(this, "IN_Prompt", {264, 10, 244, 18});
  IN_Range = Make<QLineEdit>(this, "IN_Range", {264, 30, 140, 26});
  IN_Prompt->setBuddy(IN_Range);
  CmdSetRange = Make<QPushButton>(this, "CmdSetRange", {410, 29, 98, 28});
  // The group's boxes sit below its title, clear of its frame.
  IN_Action = Make<QGroupBox>(this, "IN_Action", {264, 62, 244, 76});
  IN_Append = Make<QCheckBox>(IN_Action, "IN_Append", {10, 28, 226, 20});
  IN_Sequence = Make<QCheckBox>(IN_Action, "IN_Sequence", {10, 50, 226, 20});
  IN_BatchMode = Make<QCheckBox>(this, "IN_BatchMode", {264, 144, 244, 20});
  In_VerseList = Make<QCheckBox>(this, "In_VerseList", {264, 168, 244, 20});
  In_FromDateLab = Make<TStaticText>(this, "In_FromDateLab", {264, 200, 120, 20});
  In_FromDate = Make<QLineEdit>(this, "In_FromDate", {388, 196, 120, 26});
  In_FromDateLab->setBuddy(In_FromDate);
  IN_DirectoryLab = Make<TStaticText>(this, "IN_DirectoryLab", {12, 236, 400, 18});
  In_Directory = Make<QComboBox>(this, "In_Directory", {12, 256, 400, 26});
  In_Directory->setEditable(true);
  In_Directory->setInsertPolicy(QComboBox::NoInsert);
  IN_DirectoryLab->setBuddy(In_Directory);
  CmdBrowse = Make<QPushButton>(this, "CmdBrowse", {420, 255, 88, 28});
  CmdBrowse->setText("...");
  CmdOK = Make<QPushButton>(this, "CmdOK", {130, 298, 80, 28});
  CmdExit = Make<QPushButton>(this, "CmdExit", {220, 298, 80, 28});
  CmdHelp = Make<QPushButton>(this, "CmdHelp", {310, 298, 80, 28});
  CmdOK->setText("OK");
  CmdExit->setText("Exit");
  CmdHelp->setText("Help");
  // No default and no cancel button: Enter and Escape always reach keyPressEvent.
  for (QPushButton* b : {CmdSetRange, CmdBrowse, CmdOK, CmdExit, CmdHelp}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  IN_Append->setChecked(true);
  IN_Sequence->setVisible(import_);
  IN_Sequence->setEnabled(import_);
  In_VerseList->setVisible(!import_);
  In_VerseList->setEnabled(false);
  In_FromDateLab->setVisible(!import_);
  In_FromDate->setVisible(!import_);

  connect(IN_Name, &QListWidget::itemClicked, this, [this] { IN_NameClick(); });
  connect(IN_Name, &QListWidget::currentRowChanged, this, [this] { IN_NameClick(); });
  connect(IN_BatchMode, &QCheckBox::clicked, this, [this] { IN_NameClick(); });
  connect(In_VerseList, &QCheckBox::clicked, this, [this] {
    if (In_VerseList->isChecked()) IN_Range->clear();
    IN_NameClick();
  });
  connect(IN_Range, &QLineEdit::textEdited, this, [this] { IN_NameClick(); });
  connect(In_Directory, &QComboBox::editTextChanged, this, [this] { FolderChange(); });
  connect(CmdSetRange, &QPushButton::clicked, this, [this] { CmdSetRangeClick(); });
  connect(CmdBrowse, &QPushButton::clicked, this, [this] { CmdBrowseClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(byKey_); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { TB_Help(import_ ? kImportHelp : kExportHelp, ""); });
}

TImportNotes::~TImportNotes() = default;

void TImportNotes::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// IN_Init: the user's text modules of note types 4, 2, 0 and 1 that are selected and not
// installation modules; compiled or program-folder modules only for an export at the power-
// user level. The type's default module starts selected.
void TImportNotes::IN_Init() {
  IN_Name->clear();
  if (gBibleCtl == nullptr) return;
  TBibleCtl& ctl = *gBibleCtl;
  std::string preselected;
  for (const TNoteType t : {TNoteType{4}, TNoteType{2}, TNoteType{0}, TNoteType{1}}) {
    const TNotePtr def = ctl.GetModuleDefault(t);
    for (TNotePtr p = 0; p < 65536 && ctl.FindModuleType(t, p); ++p) {
      const std::string abr = ctl.GetModuleAbr();
      const bool text = ctl.GetModuleDBCode() == 0 && !IsOnHardDrive(ctl.GetModulePath());
      ctl.EndAccess();
      if (IsInstallationModule(abr) || !SelectItem(t, p) || !(text || (!import_ && Userlevel(1)))) continue;
      const std::string title = ctl.Title(t, p);
      IN_Name->addItem(FromCodePage(title));
      if (preselected.empty() && p == def) preselected = title;
    }
    ctl.EndAccess();
  }
  IN_Name->sortItems(Qt::AscendingOrder);
  if (!preselected.empty()) {
    const QList<QListWidgetItem*> found = IN_Name->findItems(FromCodePage(preselected), Qt::MatchExactly);
    if (!found.isEmpty()) IN_Name->setCurrentItem(found.front());
  }
}

void TImportNotes::FormShow() {
  {
    const QSignalBlocker block(IN_Name);
    IN_Init();
  }
  std::string line;
  GetMessage(import_ ? kImportTexts : kExportTexts, line);
  setWindowTitle(FromCodePage(line));
  for (QWidget* w : std::initializer_list<QWidget*>{IN_NameLab, IN_DirectoryLab, IN_Prompt, IN_Action, IN_Append,
                                                    IN_Sequence, CmdSetRange, IN_BatchMode}) {
    GetMessage(0, line);
    SetText(w, line);
  }
  if (!import_) {
    GetMessage(0, line);
    SetText(In_VerseList, line);
    GetMessage(0, line);
    SetText(In_FromDateLab, line);
  }
  CheckExcessMessageLines();
  In_FromDate->setText(FromCodePage(InNotes::FromDate));
  SetRangeControls(false);
  CmdOK->setEnabled(false);
  SetFormDefaults(*this);

  {
    const QSignalBlocker block(In_Directory);
    for (const std::string& entry : StudyShell::shell().History(StudyShell::kNoteExportFolderHistory))
      In_Directory->addItem(Native(entry));
    // The remembered folder when it exists, else the user data folder; no current folder changes.
    std::string folder = plat::hooksExt().mainFields->DefaultDirectory();
    if (folder.empty() || !Directory_Exists(folder)) folder = gUserDataPath;
    In_Directory->setEditText(Native(MakePath(folder)));
  }
  SetEditBoxDefaults(*IN_Range);

  if (IN_Name->count() == 0) {
    QTimer::singleShot(0, this, [this] { CmdExitClick(); });  // the posted Escape
    return;
  }
  if (IN_Name->currentRow() < 0) {
    const QSignalBlocker block(IN_Name);
    IN_Name->setCurrentRow(0);
  }
  IN_NameClick();
  if (import_) {
    IN_BatchMode->setChecked(ExportFileThere());
    IN_NameClick();
    if (IN_BatchMode->isChecked()) {
      IN_Append->setChecked(true);
      autoStart_ = true;
      QTimer::singleShot(0, this, [this] { CmdOKClick(true); });  // the posted Enter
    }
  }
}

std::string TImportNotes::Folder() const { return MakePath(VBTrim(In_Directory->currentText().toStdString())); }

bool TImportNotes::ExportFileThere() const {
  InNotes::TExchange x = x_;
  x.WorkDirectory = Folder();
  if (x.ExpFileName.empty()) return false;
  const std::string path = InNotes::FileInFolder(x, x.ExpFileName);
  return !path.empty() && File_Exists(path);
}

void TImportNotes::SetRangeControls(bool on) {
  IN_Range->setEnabled(on);
  IN_Prompt->setEnabled(on);
  CmdSetRange->setEnabled(on && x_.ModuleNoteType == 4);
}

void TImportNotes::IN_NameClick() {
  if (running_) return;
  QListWidgetItem* item = IN_Name->currentItem();
  if (item == nullptr || !InNotes::TakeModule(x_, InNotes::BlankToken(ToCodePage(item->text()), 1))) return;
  const bool batch = IN_BatchMode->isChecked();
  if (import_ && batch) {
    CmdOK->setEnabled(ExportFileThere());
    SetRangeControls(false);
    IN_Sequence->setEnabled(true);
    IN_Sequence->setChecked(true);
  } else {
    CmdOK->setEnabled(!IN_Range->text().trimmed().isEmpty());
    SetRangeControls(true);
    IN_Sequence->setEnabled(false);
  }
  if (!import_) VerseListOption();
}

// Export: the user's verse list for a verse-notes module in place of a range.
void TImportNotes::VerseListOption() {
  const bool enabled = x_.ModuleNoteType == 4 && gUserVerseList.size() > 1 && gUserVerseList[0] > 0;
  In_VerseList->setEnabled(enabled);
  if (x_.ModuleNoteType != 4) In_VerseList->setChecked(false);
  if (enabled && In_VerseList->isChecked()) {
    CmdOK->setEnabled(true);
    SetRangeControls(false);
  }
}

void TImportNotes::FolderChange() {
  if (Directory_Exists(Folder())) IN_NameClick();
}

void TImportNotes::CmdSetRangeClick() {
  std::string range;
  GetEditBoxText(ToCodePage(IN_Range->text()), range);
  if (RunSetRanges(this, range, gMainVersion)) {
    IN_Range->setText(FromCodePage(range));
    IN_NameClick();
  }
}

void TImportNotes::CmdBrowseClick() {
  std::string folder = Folder();
  if (!plat::hooks().folderPicker->Pick(folder, ToCodePage(windowTitle())) || folder.empty()) return;
  In_Directory->setEditText(Native(MakePath(folder)));
}

void TImportNotes::CmdOKClick(bool byKey) {
  if (running_ || !CmdOK->isEnabled()) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (autoStart_) {
    repaint();
    Doevents();
  }
  QListWidgetItem* item = IN_Name->currentItem();
  InNotes::TExchange x;
  if (item == nullptr || !InNotes::TakeModule(x, InNotes::BlankToken(ToCodePage(item->text()), 1))) {
    CmdOK->setEnabled(false);
    QGuiApplication::restoreOverrideCursor();
    return;
  }
  x.AppendMode = IN_Append->isChecked();
  std::string range;
  GetEditBoxText(ToCodePage(IN_Range->text()), range);
  x.Sequence = import_ && IN_Sequence->isChecked();
  x.VerseList = !import_ && In_VerseList->isEnabled() && In_VerseList->isChecked();
  x.OkByKey = byKey;
  x.FromDateText = VBTrim(ToCodePage(In_FromDate->text()));
  x.WorkDirectory = Folder();
  StudyShell::shell().KeyPush(x.WorkDirectory, StudyShell::kNoteExportFolderHistory);

  running_ = true;
  stop_ = false;
  Events events(*this);
  if (!IN_BatchMode->isChecked())
    InNotes::IN_Module(x, import_, range, events);
  else if (import_)
    InNotes::IN_BatchIN(x, events);
  else
    InNotes::IN_BatchOUT(x, range, events);
  InNotes::FinishRun(x);
  running_ = false;
  x_ = x;
  QGuiApplication::restoreOverrideCursor();
  CmdOK->setEnabled(false);
  if (x.KeepOpen && !stop_) {
    IN_Range->clear();
    return;
  }
  CmdExitClick();
}

void TImportNotes::CmdExitClick() {
  if (running_) {
    stop_ = true;  // the run ends after its note, then the dialog closes
    return;
  }
  const std::string date = VBTrim(ToCodePage(In_FromDate->text()));
  if (InNotes::IsValidDate(date)) InNotes::FromDate = date;
  SaveDefaultDirectory(Folder());
  Srch::searchShell().StatusUpDt();
  accept();
}

void TImportNotes::reject() { CmdExitClick(); }

void TImportNotes::closeEvent(QCloseEvent* event) {
  if (running_) {
    stop_ = true;
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TImportNotes::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  byKey_ = true;
  const bool taken = VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key);
  byKey_ = false;
  if (!taken && key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
    QDialog::keyPressEvent(event);
}

void RunImportNotes(bool importMode) {
  QPointer<QWidget> form = new TImportNotes(importMode);
  ShowForm(form);
}
