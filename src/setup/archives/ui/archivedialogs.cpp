#include "setup/archives/ui/archivedialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/messages/help.h"
#include "foundation/files/iolib.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

void SetItems(QComboBox* box, const std::vector<std::string>& items, const std::string& current) {
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& s : items) box->addItem(FromCodePage(s));
  box->setEditText(FromCodePage(current));
}

}  // namespace

// ---- Events -------------------------------------------------------------------------------

bool TDialogArchiveEvents::Pump() {
  Doevents();
  return stop;
}

std::int64_t TDialogArchiveEvents::FreeKb(const std::string& folder) {
  return archiveforms::formServices().FreeKb(folder);
}

void TDialogArchiveEvents::Status(const std::string& text) {
  if (status_) status_->setText(FromCodePage(arc::CopyingStatus(text)));
}

// ---- Backup -------------------------------------------------------------------------------

TBackup::TBackup(QWidget* parent) : QDialog(parent) {
  setObjectName("Backup");
  auto* grid = new QGridLayout(this);
  NotesTitle = Named(new TStaticText(this), "NotesTitle");
  NoteNames = Named(new QListWidget(this), "NoteNames");
  NoteNames->setMinimumSize(320, 180);
  BK_DirectoryLab = Named(new TStaticText(this), "BK_DirectoryLab");
  BK_Directory = Named(new QComboBox(this), "BK_Directory");
  BK_Directory->setEditable(true);
  CmdBrowse = Button(this, "CmdBrowse", "...");
  RangeTitle = Named(new TStaticText(this), "RangeTitle");
  RangeText = Named(new QLineEdit(this), "RangeText");
  CmdSetRange = Button(this, "CmdSetRange", "");
  CompressTitle = Named(new QGroupBox(this), "CompressTitle");
  auto* radios = new QVBoxLayout(CompressTitle);
  CompressOK = Named(new QRadioButton(CompressTitle), "CompressOK");
  Compressoff = Named(new QRadioButton(CompressTitle), "Compressoff");
  InternetFormat = Named(new QRadioButton(CompressTitle), "InternetFormat");
  radios->addWidget(CompressOK);
  radios->addWidget(Compressoff);
  radios->addWidget(InternetFormat);
  ShowTextModules = Named(new QCheckBox(this), "ShowTextModules");
  Status = Named(new TStaticText(this), "Status");
  CmdOK = Button(this, "CmdOK", "OK");
  CmdExit = Button(this, "CmdExit", "Exit");
  CmdHelp = Button(this, "CmdHelp", "Help");
  NotesTitle->setBuddy(NoteNames);
  BK_DirectoryLab->setBuddy(BK_Directory);
  RangeTitle->setBuddy(RangeText);

  grid->addWidget(NotesTitle, 0, 0, 1, 3);
  grid->addWidget(NoteNames, 1, 0, 1, 3);
  grid->addWidget(BK_DirectoryLab, 2, 0, 1, 3);
  grid->addWidget(BK_Directory, 3, 0, 1, 2);
  grid->addWidget(CmdBrowse, 3, 2);
  grid->addWidget(RangeTitle, 4, 0);
  grid->addWidget(RangeText, 4, 1);
  grid->addWidget(CmdSetRange, 4, 2);
  grid->addWidget(CompressTitle, 5, 0, 1, 2);
  grid->addWidget(ShowTextModules, 5, 2);
  grid->addWidget(Status, 6, 0, 1, 3);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(CmdOK);
  row->addWidget(CmdExit);
  row->addWidget(CmdHelp);
  grid->addLayout(row, 7, 0, 1, 3);

  connect(NoteNames, &QListWidget::currentRowChanged, this, [this](int row) {
    if (running_) return;
    archiveforms::BackupNoteNamesClick(state, row);
    FromState();
  });
  connect(BK_Directory, &QComboBox::editTextChanged, this, [this](const QString& text) {
    archiveforms::BackupDirectoryChange(state, ToCodePage(text));
    CmdOK->setEnabled(state.okEnabled && state.controlsEnabled);
  });
  connect(CmdBrowse, &QPushButton::clicked, this, [this] {
    std::string folder = ToCodePage(BK_Directory->currentText());
    BrowseDirectories(folder);
    BK_Directory->setEditText(FromCodePage(folder));
  });
  connect(ShowTextModules, &QCheckBox::toggled, this, [this](bool on) {
    state.showTextModules = on;
    archiveforms::BackupSelectModules(state);
    FromState();
  });
  connect(CmdSetRange, &QPushButton::clicked, this, [this] {
    state.range = ToCodePage(RangeText->text());
    archiveforms::BackupCmdSetRangeClick(state);
    RangeText->setText(FromCodePage(state.range));
  });
  connect(CmdOK, &QPushButton::clicked, this, &TBackup::CmdOKClick);
  connect(CmdExit, &QPushButton::clicked, this, &TBackup::CmdExitClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(archiveforms::kBackupHelpTopic, ""); });
  events_ = std::make_unique<TDialogArchiveEvents>(Status);
}

void TBackup::FormShow() {
  archiveforms::BackupFormShow(state);
  FromState();
  SetFormDefaults(*this);
}

void TBackup::FromState() {
  setWindowTitle(FromCodePage(state.caption));
  QWidget* labelled[] = {NotesTitle, BK_DirectoryLab, RangeTitle, CompressTitle, Compressoff,
                         CompressOK, CmdSetRange, InternetFormat, ShowTextModules};
  for (std::size_t i = 0; i < state.labels.size() && i < std::size(labelled); ++i) {
    const QString text = FromCodePage(state.labels[i]);
    if (auto* l = qobject_cast<QLabel*>(labelled[i])) l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(labelled[i])) g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(labelled[i])) b->setText(text);
  }
  {
    const QSignalBlocker block(NoteNames);
    if (NoteNames->count() != static_cast<int>(state.noteNames.size()) ||
        (NoteNames->count() > 0 && NoteNames->item(0)->text() != FromCodePage(state.noteNames[0]))) {
      NoteNames->clear();
      for (const std::string& n : state.noteNames) NoteNames->addItem(FromCodePage(n));
    }
    NoteNames->setCurrentRow(state.selected);
  }
  if (BK_Directory->count() == 0) SetItems(BK_Directory, state.history, state.directory);
  (state.compression == 2 ? InternetFormat : state.compression == 1 ? Compressoff : CompressOK)->setChecked(true);
  const bool on = state.controlsEnabled;
  for (QWidget* w : {static_cast<QWidget*>(BK_Directory), static_cast<QWidget*>(CmdBrowse),
                     static_cast<QWidget*>(NoteNames)})
    w->setEnabled(on);
  RangeTitle->setEnabled(on && state.rangeEnabled);
  RangeText->setEnabled(on && state.rangeEnabled);
  CmdSetRange->setEnabled(on && state.setRangeEnabled);
  CmdOK->setEnabled(on && state.okEnabled);
}

void TBackup::CmdOKClick() {
  if (running_ || !CmdOK->isEnabled()) return;
  state.compression = InternetFormat->isChecked() ? 2 : Compressoff->isChecked() ? 1 : 0;
  state.range = ToCodePage(RangeText->text());
  state.directory = ToCodePage(BK_Directory->currentText());
  running_ = true;
  events_->stop = false;
  state.controlsEnabled = false;
  FromState();
  archiveforms::BackupCmdOKClick(state, *events_);
  running_ = false;
  RangeText->clear();
  Status->clear();
  FromState();
}

void TBackup::CmdExitClick() {
  events_->stop = true;  // a running backup stops after the current file
  state.compression = InternetFormat->isChecked() ? 2 : Compressoff->isChecked() ? 1 : 0;
  state.directory = ToCodePage(BK_Directory->currentText());
  archiveforms::BackupExit(state);
  if (!running_) accept();
}

void TBackup::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

void TBackup::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

// ---- Restore ------------------------------------------------------------------------------

TRestr::TRestr(QWidget* parent) : QDialog(parent) {
  setObjectName("Restr");
  auto* grid = new QGridLayout(this);
  RS_DirectoryLab = Named(new TStaticText(this), "RS_DirectoryLab");
  RS_Directory = Named(new QComboBox(this), "RS_Directory");
  RS_Directory->setEditable(true);
  CmdBrowse = Button(this, "CmdBrowse", "...");
  FileLab = Named(new TStaticText(this), "FileLab");
  TitleBox = Named(new QListWidget(this), "TitleBox");
  TitleBox->setMinimumSize(320, 180);
  auto* panel = Named(new TPanel(this), "Panel1");
  auto* panelRow = new QHBoxLayout(panel);
  Status = Named(new TStaticText(panel), "Status");
  panelRow->addWidget(Status);
  CmdOK = Button(this, "CmdOK", "OK");
  CmdExit = Button(this, "CmdExit", "Exit");
  CmdHelp = Button(this, "CmdHelp", "Help");
  RS_DirectoryLab->setBuddy(RS_Directory);
  FileLab->setBuddy(TitleBox);
  grid->addWidget(RS_DirectoryLab, 0, 0, 1, 2);
  grid->addWidget(RS_Directory, 1, 0);
  grid->addWidget(CmdBrowse, 1, 1);
  grid->addWidget(FileLab, 2, 0, 1, 2);
  grid->addWidget(TitleBox, 3, 0, 1, 2);
  grid->addWidget(panel, 4, 0, 1, 2);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(CmdOK);
  row->addWidget(CmdExit);
  row->addWidget(CmdHelp);
  grid->addLayout(row, 5, 0, 1, 2);

  connect(RS_Directory, &QComboBox::editTextChanged, this, &TRestr::DirectoryChange);
  connect(CmdBrowse, &QPushButton::clicked, this, [this] {
    std::string folder = ToCodePage(RS_Directory->currentText());
    BrowseDirectories(folder);
    RS_Directory->setEditText(FromCodePage(folder));
  });
  connect(TitleBox, &QListWidget::currentRowChanged, this, [this](int row) {
    archiveforms::RestoreTitleClick(state, row);
    CmdOK->setEnabled(state.okEnabled && state.controlsEnabled);
  });
  connect(CmdOK, &QPushButton::clicked, this, &TRestr::CmdOKClick);
  connect(CmdExit, &QPushButton::clicked, this, &TRestr::CmdExitClick);
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(archiveforms::kRestoreHelpTopic, ""); });
  events_ = std::make_unique<TDialogArchiveEvents>(Status);
  events_->caption = "Restore";
}

void TRestr::FormShow() {
  archiveforms::RestoreFormShow(state);
  SetFormDefaults(*this);
  FromState();
  DirectoryChange(FromCodePage(state.directory));
}

void TRestr::DirectoryChange(const QString& folder) {
  archiveforms::RestoreDirectoryChange(state, ToCodePage(folder), *events_);
  FromState();
}

void TRestr::FromState() {
  setWindowTitle(FromCodePage(state.caption));
  RS_DirectoryLab->setText(FromCodePage(state.directoryLabel));
  FileLab->setText(FromCodePage(state.fileLabel));
  Status->setText(FromCodePage(state.status));
  if (RS_Directory->count() == 0 && RS_Directory->currentText().isEmpty())
    SetItems(RS_Directory, state.history, state.directory);
  {
    const QSignalBlocker block(TitleBox);
    TitleBox->clear();
    for (const std::string& t : state.titles) TitleBox->addItem(FromCodePage(t));
    TitleBox->setCurrentRow(state.selected);
  }
  const bool on = state.controlsEnabled;
  RS_Directory->setEnabled(on);
  CmdBrowse->setEnabled(on);
  CmdOK->setEnabled(on && state.okEnabled);
}

void TRestr::CmdOKClick() {
  if (running_ || !state.controlsEnabled) return;
  events_->stop = false;
  RS_Directory->setEnabled(false);
  CmdBrowse->setEnabled(false);
  CmdOK->setEnabled(false);
  running_ = true;
  archiveforms::RestoreCmdOKClick(state, *events_);
  running_ = false;
  const int selected = state.selected;
  FromState();
  TitleBox->setCurrentRow(selected);
}

void TRestr::CmdExitClick() {
  events_->stop = true;  // a running restore stops after the current file and changes nothing
  if (running_) return;
  archiveforms::RestoreExit(state);
  accept();
}

void TRestr::reject() {
  if (running_) {
    events_->stop = true;
    return;
  }
  QDialog::reject();
}

void TRestr::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

void TRestr::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}
