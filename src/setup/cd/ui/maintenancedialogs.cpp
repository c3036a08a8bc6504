#include "setup/cd/ui/maintenancedialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "setup/viewers/ui/storyforms.h"
#include "setup/maintenance/ui/formparts.h"

namespace {

QLabel* Label(QWidget* parent, const char* name, const QRect& where) {
  return Placed<TStaticText>(parent, name, where);
}

QLabel* StatusLine(QWidget* parent, const QRect& where) {
  auto* panel = Placed<TPanel>(parent, "Panel1", where);
  QLabel* status = Placed<TStaticText>(panel, "Status", QRect(4, 2, where.width() - 8, where.height() - 4));
  return status;
}

void SetRows(QListWidget* list, const std::vector<std::string>& rows, int selected) {
  const QSignalBlocker block(list);
  bool same = list->count() == static_cast<int>(rows.size());
  for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == FromCodePage(rows[i]);
  if (!same) {
    list->clear();
    for (const std::string& r : rows) list->addItem(FromCodePage(r));
  }
  if (selected >= 0 && selected < list->count()) {
    list->setCurrentRow(selected);
  } else {
    list->clearSelection();
    list->setCurrentRow(-1);
  }
}

// A queued call: the step runs once the form is up and its first events are handled.
template <typename F>
void Later(QObject* target, F step) {
  QMetaObject::invokeMethod(target, step, Qt::QueuedConnection);
}

}  // namespace

// ---- Events -------------------------------------------------------------------------------

void TFormEvents::Status(const std::string& text) {
  if (status_) status_->setText(FromCodePage(text));
}

bool TFormEvents::Pump() {
  Doevents();
  return stop_ && *stop_;
}

// ---- Directory Backup ---------------------------------------------------------------------

TDirectoryBackup::TDirectoryBackup(QWidget* parent) : QDialog(parent) {
  setObjectName("DirectoryBackup");
  setFixedSize(480, 226);
  SourceDirectoryLab = Label(this, "SourceDirectoryLab", QRect(12, 10, 360, 18));
  SourceDirectory = Placed<QComboBox>(this, "SourceDirectory", QRect(12, 30, 370, 26));
  SetSource = FormButton(this, "SetSource", "", QRect(390, 30, 80, 26));
  TargetDirectoryLab = Label(this, "TargetDirectoryLab", QRect(12, 64, 360, 18));
  TargetDirectory = Placed<QComboBox>(this, "TargetDirectory", QRect(12, 84, 370, 26));
  SetTarget = FormButton(this, "SetTarget", "", QRect(390, 84, 80, 26));
  QuickCheck = Placed<QCheckBox>(this, "QuickCheck", QRect(12, 118, 456, 22));
  Status = StatusLine(this, QRect(12, 148, 456, 24));
  CmdStart = FormButton(this, "CmdStart", "", QRect(12, 186, 84, 28));
  CmdEdit = FormButton(this, "CmdEdit", "", QRect(102, 186, 84, 28));
  CmdExec = FormButton(this, "CmdExec", "", QRect(192, 186, 84, 28));
  CmdCancel = FormButton(this, "CmdCancel", "Cancel", QRect(294, 186, 84, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(386, 186, 84, 28));
  for (QComboBox* box : {SourceDirectory, TargetDirectory}) box->setEditable(true);
  SourceDirectoryLab->setBuddy(SourceDirectory);
  TargetDirectoryLab->setBuddy(TargetDirectory);

  connect(SetSource, &QPushButton::clicked, this, [this] {
    ToState();
    dirbkup::SetFolderClick(state, true);
    SourceDirectory->setEditText(FromCodePage(state.source));
  });
  connect(SetTarget, &QPushButton::clicked, this, [this] {
    ToState();
    dirbkup::SetFolderClick(state, false);
    TargetDirectory->setEditText(FromCodePage(state.target));
  });
  connect(CmdStart, &QPushButton::clicked, this, &TDirectoryBackup::CmdStartClick);
  connect(CmdEdit, &QPushButton::clicked, this, &TDirectoryBackup::CmdEditClick);
  connect(CmdExec, &QPushButton::clicked, this, &TDirectoryBackup::CmdExecClick);
  connect(CmdCancel, &QPushButton::clicked, this, &TDirectoryBackup::CmdCancelClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(dirbkup::kHelpTopic, ""); });
}

void TDirectoryBackup::ToState() {
  state.source = ToCodePage(SourceDirectory->currentText());
  state.target = ToCodePage(TargetDirectory->currentText());
  state.quick = QuickCheck->isChecked();
}

void TDirectoryBackup::FromState() {
  setWindowTitle(FromCodePage(state.caption));
  QWidget* labelled[] = {SourceDirectoryLab, TargetDirectoryLab, SetTarget, SetSource,
                         QuickCheck,         CmdStart,           CmdEdit,   CmdExec};
  for (std::size_t i = 0; i < state.labels.size() && i < std::size(labelled); ++i) {
    const QString text = FromCodePage(state.labels[i]);
    if (auto* l = qobject_cast<QLabel*>(labelled[i]))
      l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(labelled[i]))
      b->setText(text);
  }
  SetComboItems(SourceDirectory, state.sourceHistory, state.source);
  SetComboItems(TargetDirectory, state.targetHistory, state.target);
  QuickCheck->setChecked(state.quick);
  Status->setText(FromCodePage(state.status));
  CmdStart->setEnabled(state.startEnabled && !running_);
  CmdEdit->setEnabled(state.editEnabled && !running_);
  CmdExec->setEnabled(state.execEnabled && !running_);
  CmdCancel->setEnabled(state.cancelEnabled && !running_);
}

void TDirectoryBackup::CmdStartClick() {
  if (running_) return;
  ToState();
  running_ = true;
  FromState();
  TFormEvents events(Status, nullptr);
  dirbkup::CmdStartClick(state, events);
  running_ = false;
  FromState();
}

void TDirectoryBackup::CmdEditClick() {
  if (running_) return;
  ToState();
  hide();
  dirbkup::CmdEditClick(state);
  accept();
}

void TDirectoryBackup::CmdExecClick() {
  if (running_ || !CmdExec->isEnabled()) return;
  ToState();
  running_ = true;
  FromState();
  TFormEvents events(Status, nullptr);
  dirbkup::CmdExecClick(state, events);
  running_ = false;
  accept();
}

void TDirectoryBackup::CmdCancelClick() {
  if (running_) return;
  ToState();
  dirbkup::CmdCancelClick(state);
  reject();
}

void TDirectoryBackup::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    dirbkup::FormShow(state);
    FromState();
    SetFormDefaults(*this);
  }
  QDialog::showEvent(event);
}

void TDirectoryBackup::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdStart, CmdCancel, CmdHelp, event->modifiers(), key)) return;
  if (key == Qt::Key_Escape) return;  // Cancel is disabled while a run is on
  QDialog::keyPressEvent(event);
}

// ---- Add Supplementary CD Material --------------------------------------------------------

TAddCD::TAddCD(QWidget* parent) : QDialog(parent) {
  setObjectName("AddCD");
  setFixedSize(580, 380);
  SelectionLab = Label(this, "SelectionLab", QRect(12, 10, 270, 18));
  Selection = Placed<QListWidget>(this, "Selection", QRect(12, 30, 270, 234));
  DescriptionLab = Label(this, "DescriptionLab", QRect(294, 10, 274, 18));
  Description = Placed<plat::RichBox>(this, "Description", QRect(294, 30, 274, 234));
  Description->setReadOnly(true);
  CmdCopyAll = Placed<QCheckBox>(this, "CmdCopyAll", QRect(12, 272, 270, 22));
  FreeSpace = Label(this, "FreeSpace", QRect(294, 274, 274, 18));
  Status = StatusLine(this, QRect(12, 302, 556, 24));
  CmdCopy = FormButton(this, "CmdCopy", "", QRect(12, 340, 90, 28));
  CmdBrowse = FormButton(this, "CmdBrowse", "Browse", QRect(110, 340, 90, 28));
  CmdExit = FormButton(this, "CmdExit", "Exit", QRect(386, 340, 88, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(480, 340, 88, 28));
  SelectionLab->setBuddy(Selection);
  DescriptionLab->setBuddy(Description);

  connect(Selection, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (running_) return;
    addcd::ItemClick(state, Selection->row(item));
    FromState();
  });
  connect(CmdCopyAll, &QCheckBox::clicked, this, [this](bool ticked) {
    addcd::CopyAllClick(state, ticked);
    FromState();
  });
  connect(CmdCopy, &QPushButton::clicked, this, &TAddCD::CmdCopyClick);
  connect(CmdBrowse, &QPushButton::clicked, this, &TAddCD::CmdBrowseClick);
  connect(CmdExit, &QPushButton::clicked, this, &TAddCD::CmdExitClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(addcd::kHelpTopic, ""); });
}

void TAddCD::FromState() {
  setWindowTitle(FromCodePage(state.caption));
  SelectionLab->setText(FromCodePage(state.selectionLabel));
  CmdCopyAll->setText(FromCodePage(state.copyAllCaption));
  CmdCopy->setText(FromCodePage(state.copyCaption));
  DescriptionLab->setText(FromCodePage(state.descriptionLabel));
  FreeSpace->setText(FromCodePage(state.freeSpace));
  Status->setText(FromCodePage(state.status));
  std::vector<std::string> rows;
  for (const addcd::TAddCDItem& item : state.items) rows.push_back(item.text);
  SetRows(Selection, rows, state.selected);
  CmdCopyAll->setChecked(state.copyAll);
  CmdCopy->setEnabled(state.copyEnabled && !running_);
  CmdBrowse->setEnabled(state.browseEnabled && !running_);
  CmdExit->setEnabled(!running_);
}

void TAddCD::CloseIfDone() {
  if (state.closed) accept();
}

void TAddCD::CmdCopyClick() {
  if (running_ || !CmdCopy->isEnabled()) return;
  running_ = true;
  FromState();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  addcd::CmdCopyClick(state);
  QApplication::restoreOverrideCursor();
  running_ = false;
  if (state.closed) hide();
  FromState();
  CloseIfDone();
}

void TAddCD::CmdBrowseClick() {
  if (running_) return;
  addcd::CmdBrowseClick(state);
  if (!Description->loadRtf(state.description)) Description->clear();
  FromState();
}

void TAddCD::CmdExitClick() {
  if (running_) return;
  setEnabled(false);
  hide();
  addcd::CmdExitClick(state);
  accept();
}

void TAddCD::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    addcd::FormShow(state);
    QApplication::restoreOverrideCursor();
    if (!state.description.empty() && !Description->loadRtf(state.description)) {
      Description->clear();
      SignalContinue("AddCD:DisplayOwnerDescription - Damaged description: " + addcd::gSupplementaryFolder +
                     addcd::kOwnerFile);
    }
    FromState();
    SetFormDefaults(*this);
  }
  QDialog::showEvent(event);
}

void TAddCD::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdCopy, CmdExit, CmdHelp, event->modifiers(), key)) return;
  if (key == Qt::Key_Escape) return;  // Exit does the leaving
  QDialog::keyPressEvent(event);
}

// ---- CD Options ---------------------------------------------------------------------------

TCDOption::TCDOption(cdopt::TCDOptionForm& form, QWidget* parent) : QDialog(parent), state(form) {
  setObjectName("CDOption");
  setFixedSize(360, 344);
  Label = Placed<TStaticText>(this, "Label", QRect(12, 10, 336, 36));
  Label->setWordWrap(true);
  for (int i = 0; i < cdopt::kSets; ++i)
    Boxes[i] = Placed<QCheckBox>(this, cdopt::kCDOptionKeys[static_cast<std::size_t>(i)],
                                 QRect(24, 52 + 24 * i, 312, 22));
  CmdOK = FormButton(this, "CmdOK", "OK", QRect(136, 304, 88, 28));
  CmdOK->setDefault(true);
  connect(CmdOK, &QPushButton::clicked, this, &TCDOption::CmdOKClick);
}

void TCDOption::CmdOKClick() {
  if (state.done) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (int i = 0; i < cdopt::kSets; ++i) state.ticked[static_cast<std::size_t>(i)] = Boxes[i]->isChecked();
  cdopt::CmdOKClick(state);
  QApplication::restoreOverrideCursor();
  accept();
}

void TCDOption::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    if (!state.shown) cdopt::FormShow(state);
    setWindowTitle(FromCodePage(state.caption));
    Label->setText(FromCodePage(state.label));
    for (int i = 0; i < cdopt::kSets; ++i) {
      const auto n = static_cast<std::size_t>(i);
      Boxes[i]->setText(FromCodePage(state.captions[n]));
      Boxes[i]->setChecked(state.ticked[n]);
      Boxes[i]->setEnabled(state.enabled[n]);
    }
    SetFormDefaults(*this);
    if (state.autoOK) Later(this, [this] { CmdOKClick(); });
  }
  QDialog::showEvent(event);
}

void TCDOption::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    CmdOKClick();  // the sets are always chosen: closing takes the ticks as they stand
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- Copy CD Files to Disk ----------------------------------------------------------------

TCopyCD::TCopyCD(QWidget* parent) : QDialog(parent) {
  setObjectName("CopyCD");
  setFixedSize(600, 376);
  SelectionLab = Label(this, "SelectionLab", QRect(12, 10, 400, 18));
  Selection = Placed<QListWidget>(this, "Selection", QRect(12, 30, 400, 250));
  CmdCopy = FormButton(this, "CmdCopy", "", QRect(424, 30, 164, 28));
  CmdCopyCD = FormButton(this, "CmdCopyCD", "", QRect(424, 64, 164, 28));
  CmdSelect = FormButton(this, "CmdSelect", "", QRect(424, 98, 164, 28));
  CmdExit = FormButton(this, "CmdExit", "Exit", QRect(424, 218, 164, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(424, 252, 164, 28));
  CmdCopyAll = Placed<QCheckBox>(this, "CmdCopyAll", QRect(12, 288, 400, 22));
  FreeSpace = Label(this, "FreeSpace", QRect(12, 314, 400, 18));
  Status = StatusLine(this, QRect(12, 338, 576, 26));
  SelectionLab->setBuddy(Selection);
  // The selection, not the current row: focus alone makes the first row current.
  connect(Selection, &QListWidget::itemSelectionChanged, this, [this] {
    if (running_) return;
    const QList<QListWidgetItem*> chosen = Selection->selectedItems();
    const int row = chosen.isEmpty() ? -1 : Selection->row(chosen.front());
    state.selected = row;
    state.copyEnabled = row >= 0 || state.copyAllTicked;
    FromState();
  });
  connect(CmdCopyAll, &QCheckBox::clicked, this, [this](bool ticked) {
    state.copyAllTicked = ticked;
    state.copyEnabled = ticked || state.selected >= 0;
    FromState();
  });
  connect(CmdCopy, &QPushButton::clicked, this, &TCopyCD::CmdCopyClick);
  connect(CmdCopyCD, &QPushButton::clicked, this, &TCopyCD::CmdCopyCDClick);
  connect(CmdSelect, &QPushButton::clicked, this, &TCopyCD::CmdSelectClick);
  connect(CmdExit, &QPushButton::clicked, this, &TCopyCD::CmdExitClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(copy2hd::kHelpTopic, ""); });
}

void TCopyCD::FormInit(bool copyAll) { copy2hd::FormInit(state, copyAll); }

void TCopyCD::FromState() {
  setWindowTitle(FromCodePage(state.caption));
  SelectionLab->setText(FromCodePage(state.selectionLabel));
  CmdCopyAll->setText(FromCodePage(state.copyAllCaption));
  CmdCopy->setText(FromCodePage(state.copyCaption));
  CmdCopyCD->setText(FromCodePage(state.copyCDCaption));
  CmdSelect->setText(FromCodePage(state.selectCaption));
  FreeSpace->setText(FromCodePage(state.freeSpace));
  Status->setText(FromCodePage(state.status));
  SetRows(Selection, state.items, state.selected);
  CmdCopyAll->setChecked(state.copyAllTicked);
  CmdCopy->setEnabled(state.copyEnabled && !running_);
  for (QWidget* w : {static_cast<QWidget*>(CmdCopyCD), static_cast<QWidget*>(CmdSelect),
                     static_cast<QWidget*>(Selection), static_cast<QWidget*>(CmdCopyAll)})
    w->setEnabled(!running_);
}

void TCopyCD::Show() {
  copy2hd::FormShow(state);
  FromState();
  if (state.closed) {
    Later(this, [this] { reject(); });
    return;
  }
  if (state.postEnter) {
    state.postEnter = false;
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  }
}

void TCopyCD::CmdCopyClick() {
  if (running_ || !CmdCopy->isEnabled()) return;
  state.copyAllTicked = CmdCopyAll->isChecked();
  running_ = true;
  FromState();
  TFormEvents events(Status, &state.stop);
  state.events = &events;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  copy2hd::CmdCopyClick(state);
  QApplication::restoreOverrideCursor();
  state.events = nullptr;
  running_ = false;
  FromState();
  if (state.closed) accept();
}

void TCopyCD::CmdCopyCDClick() {
  if (running_) return;
  state.copyEverything = true;
  Show();
}

void TCopyCD::CmdSelectClick() {
  if (running_) return;
  hide();
  copy2hd::CmdSelectClick(state);
  accept();
}

void TCopyCD::CmdExitClick() {
  copy2hd::CmdExitClick(state);  // a running copy stops after the current file
  if (!running_) accept();
}

void TCopyCD::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    SetFormDefaults(*this);
    Show();
  }
  QDialog::showEvent(event);
}

void TCopyCD::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdCopy, CmdExit, CmdHelp, event->modifiers(), key)) return;
  if (key == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// ---- Delete Files from Disk ---------------------------------------------------------------

TDeleteHDFiles::TDeleteHDFiles(QWidget* parent) : QDialog(parent) {
  setObjectName("DeleteHDFiles");
  setFixedSize(540, 330);
  DeleteItemsLab = Label(this, "DeleteItemsLab", QRect(12, 10, 420, 18));
  DeleteItems = Placed<QListWidget>(this, "DeleteItems", QRect(12, 30, 420, 288));
  CmdDelete = FormButton(this, "CmdDelete", "", QRect(444, 30, 84, 28));
  CmdExit = FormButton(this, "CmdExit", "Exit", QRect(444, 256, 84, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(444, 290, 84, 28));
  DeleteItemsLab->setBuddy(DeleteItems);
  connect(DeleteItems, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    deletehd::ItemClick(state, DeleteItems->row(item));
    FromState();
  });
  connect(CmdDelete, &QPushButton::clicked, this, &TDeleteHDFiles::CmdDeleteClick);
  connect(CmdExit, &QPushButton::clicked, this, &TDeleteHDFiles::CmdExitClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(deletehd::kHelpTopic, ""); });
}

void TDeleteHDFiles::FromState() {
  setWindowTitle(FromCodePage(state.caption));
  DeleteItemsLab->setText(FromCodePage(state.deleteItemsLabel));
  CmdDelete->setText(FromCodePage(state.deleteCaption));
  SetRows(DeleteItems, state.items, state.selected);
  CmdDelete->setEnabled(state.deleteEnabled);
}

void TDeleteHDFiles::CmdDeleteClick() {
  if (!CmdDelete->isEnabled()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  deletehd::CmdDeleteClick(state);
  QApplication::restoreOverrideCursor();
  FromState();
  if (state.closed) accept();
}

void TDeleteHDFiles::CmdExitClick() {
  hide();
  deletehd::CmdExitClick(state);
  accept();
}

void TDeleteHDFiles::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    deletehd::FormShow(state);
    FromState();
    SetFormDefaults(*this);
    if (state.closed) Later(this, [this] { reject(); });
  }
  QDialog::showEvent(event);
}

void TDeleteHDFiles::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  // Enter deletes nothing: a removal is always a click.
  if (VBFormKeyDown(nullptr, CmdExit, CmdHelp, event->modifiers(), key)) return;
  if (key == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// ---- Verify CD-ROM ------------------------------------------------------------------------

TVerifyCD::TVerifyCD(QWidget* parent) : QDialog(parent) {
  setObjectName("VerifyCD");
  setFixedSize(540, 370);
  ErrorListLab = Label(this, "ErrorListLab", QRect(12, 10, 516, 18));
  ErrorList = Placed<QPlainTextEdit>(this, "ErrorList", QRect(12, 30, 516, 246));
  ErrorList->setReadOnly(true);
  ErrorList->setLineWrapMode(QPlainTextEdit::NoWrap);
  Status = StatusLine(this, QRect(12, 284, 516, 26));
  CmdOK = FormButton(this, "CmdOK", "OK", QRect(12, 326, 88, 28));
  CmdLockCD = FormButton(this, "CmdLockCD", "Build Check Files", QRect(106, 326, 140, 28));
  CmdExit = FormButton(this, "CmdExit", "Exit", QRect(346, 326, 88, 28));
  CmdHelp = FormButton(this, "CmdHelp", "Help", QRect(440, 326, 88, 28));
  ErrorListLab->setBuddy(ErrorList);
  connect(CmdOK, &QPushButton::clicked, this, &TVerifyCD::CmdOKClick);
  connect(CmdLockCD, &QPushButton::clicked, this, &TVerifyCD::CmdLockCDClick);
  connect(CmdExit, &QPushButton::clicked, this, &TVerifyCD::CmdExitClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(testcd::kHelpTopic, ""); });
}

void TVerifyCD::FromState() {
  setWindowTitle(FromCodePage(state.caption));
  ErrorListLab->setText(FromCodePage(state.errorListLabel));
  Status->setText(FromCodePage(state.status));
  QString text;
  for (const std::string& e : state.errors) text += FromCodePage(e) + "\n";
  if (ErrorList->toPlainText() != text) ErrorList->setPlainText(text);
  CmdOK->setEnabled(state.okEnabled && !running_);
  CmdLockCD->setVisible(state.lockCDVisible);
  CmdLockCD->setEnabled(state.lockCDVisible && !running_);
}

void TVerifyCD::CmdOKClick() {
  if (running_ || !CmdOK->isEnabled()) return;
  running_ = true;
  FromState();
  TFormEvents events(Status, &state.stop);
  testcd::CmdOKClick(state, events);
  running_ = false;
  FromState();
}

void TVerifyCD::CmdLockCDClick() {
  if (running_) return;
  running_ = true;
  FromState();
  TFormEvents events(Status, &state.stop);
  testcd::CmdLockCDClick(state, events);
  running_ = false;
  FromState();
}

void TVerifyCD::CmdExitClick() {
  testcd::CmdExitClick(state);
  if (!running_) accept();
}

void TVerifyCD::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    testcd::FormShow(state);
    QFont font(FromCodePage(gOpt.FontName.empty() ? std::string("DejaVu Sans") : gOpt.FontName));
    if (gOpt.StandardFontSize > 0) font.setPointSize(gOpt.StandardFontSize);
    SetFormDefaults(*this);
    ErrorList->setFont(font);
    FromState();
  }
  QDialog::showEvent(event);
}

void TVerifyCD::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  if (key == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// ---- The runners --------------------------------------------------------------------------

void InstallMaintenanceForms(std::function<QWidget*()> mainWindow) {
  TMaintenanceForms& forms = maintenanceForms();
  forms.AddCD = [mainWindow] {
    QPointer<QWidget> form = new TAddCD(mainWindow ? mainWindow() : nullptr);
    ShowForm(form);
  };
  forms.CopyCD = [mainWindow](bool copyAll) {
    auto* dialog = new TCopyCD(mainWindow ? mainWindow() : nullptr);
    dialog->FormInit(copyAll);
    QPointer<QWidget> form = dialog;
    ShowForm(form);
  };
  forms.CDOption = [mainWindow](cdopt::TCDOptionForm& state) {
    QPointer<QWidget> form = new TCDOption(state, mainWindow ? mainWindow() : nullptr);
    ShowForm(form);
  };
  forms.Tutorial = [mainWindow] {
    QPointer<QWidget> form = new TVrnTutorial(mainWindow ? mainWindow() : nullptr);
    ShowForm(form);
  };
}
