#include "study/verselists/ui/vrslst_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "engine/notes/notetext.h"
#include "foundation/messages/help.h"
#include "foundation/messages/startuplog.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"
#include "study/links/shellhooks.h"
#include "study/links/ui/formparts.h"
#include "study/verselists/ui/vlform_ui.h"
#include "study/verselists/versesource.h"
#include "study/verselists/vlform.h"

namespace {

using StudyForms::Make;
using StudyForms::SetText;

constexpr int kTexts = 259, kHelpTopic = 43;

}  // namespace

void TVerseLst::reject() {
  const TVerseListArray& working = model_.Working();
  // A signal ending the program answers the open forms Cancel: what was typed is kept.
  const bool signalled = qApp != nullptr && qApp->property("vrnEndingBySignal").toBool();
  if (signalled && Study::ListCount(working) > 0 && working != atShow_) {
    if (const std::string folder = RecoveredFolder(); !folder.empty()) {
      const std::string path = folder + "VerseList-" + RecoveryStamp(std::time(nullptr)) + ".Lst";
      if (VLForm::VLPut(path, false, "", working)) {
        StartupLog("VerseLst: the verse list being edited was kept in " + path);
        NoteKeptWork(path);
      }
    }
  }
  QDialog::reject();
}

TVerseLst::TVerseLst(QWidget* parent) : QDialog(parent) {
  setObjectName("VerseLst");
  resize(600, 450);
  NewEntry = Make<TStaticText>(this, "NewEntry", {12, 10, 300, 20});
  TxtBox = Make<QComboBox>(this, "TxtBox", {12, 32, 320, 26});
  TxtBox->setEditable(true);
  TxtBox->setInsertPolicy(QComboBox::NoInsert);
  NewEntry->setBuddy(TxtBox);
  VLab = Make<TStaticText>(this, "VLab", {12, 66, 300, 20});
  VrsLst = Make<QListWidget>(this, "VrsLst", {12, 88, 320, 210});
  VLab->setBuddy(VrsLst);
  VrsTxt = Make<plat::RichBox>(this, "VrsTxt", {12, 306, 576, 96});
  VrsTxt->setReadOnly(true);
  VrsTxt->setPlainMode(true);
  int top = 32;
  auto button = [this, &top](const char* name) {
    QPushButton* b = Make<QPushButton>(this, name, {344, top, 116, 26});
    top += 30;
    return b;
  };
  CmdAdd = button("CmdAdd");
  CmdInsert = button("CmdInsert");
  CmdDelete = button("CmdDelete");
  CmdChange = button("CmdChange");
  CmdSort = button("CmdSort");
  CmdClear = button("CmdClear");
  CmdContext = button("CmdContext");
  top = 32;
  auto right = [this, &top](const char* name) {
    QPushButton* b = Make<QPushButton>(this, name, {472, top, 116, 26});
    top += 30;
    return b;
  };
  CmdAddList = right("CmdAddList");
  CmdLoad = right("CmdLoad");
  CmdSave = right("CmdSave");
  CmdSaveClipboard = right("CmdSaveClipboard");
  CmdOK = Make<QPushButton>(this, "CmdOK", {170, 412, 80, 28});
  CmdCancel = Make<QPushButton>(this, "CmdCancel", {260, 412, 80, 28});
  CmdHelp = Make<QPushButton>(this, "CmdHelp", {350, 412, 80, 28});
  CmdOK->setText("OK");
  CmdCancel->setText("Cancel");
  CmdHelp->setText("Help");
  CmdOK->setDefault(true);

  using M = VrsLst::TVerseListEditor;
  const std::pair<QPushButton*, void (M::*)()> commands[] = {
      {CmdAdd, &M::Add},     {CmdInsert, &M::Insert}, {CmdDelete, &M::Delete},   {CmdChange, &M::Change},
      {CmdSort, &M::Sort},   {CmdAddList, &M::AddList}, {CmdClear, &M::Clear}, {CmdContext, &M::Context},
      {CmdSaveClipboard, &M::SaveClipboard}};
  for (const auto& [b, command] : commands) connect(b, &QPushButton::clicked, this, [this, c = command] { Command(c); });
  connect(CmdLoad, &QPushButton::clicked, this, [this] { CmdLoadClick(); });
  connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSaveClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kHelpTopic, ""); });
  connect(TxtBox, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (syncing_) return;
    model_.EntryChange(ToCodePage(text));
    Sync();
  });
  connect(VrsLst, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    model_.Click(VrsLst->row(item));
    Sync();
  });
  connect(VrsLst, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    model_.DoubleClick(VrsLst->row(item));
    Sync();
  });
  connect(VrsLst, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!syncing_) model_.Select(row);
  });
}

TVerseLst::~TVerseLst() = default;

void TVerseLst::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  TxtBox->setFocus();
}

// The file name is a native (UTF-8) path.
void TVerseLst::SetCaption() { setWindowTitle(PlainText(captionPrefix_) + QString::fromStdString(listFileName_)); }

void TVerseLst::FormShow() {
  atShow_ = gUserVerseList;
  StudyShell::TShell& shell = StudyShell::shell();
  // Step 1: the file last used.
  const TStringList files = shell.History(StudyShell::kVerseListFileHistory);
  listFileName_ = files.empty() ? std::string() : files.front();
  if (listFileName_.empty()) {
    listFileName_ = gUserDataPath + "Verse.Lst";
    shell.KeyPush(listFileName_, StudyShell::kVerseListFileHistory);
  }
  // Step 2: the texts and the verse box's font.
  std::string line;
  GetMessage(kTexts, line);
  captionPrefix_ = line + ": ";
  for (QWidget* w : std::initializer_list<QWidget*>{NewEntry, VLab, CmdAdd, CmdDelete, CmdChange, CmdSort, CmdClear,
                                                    CmdAddList, CmdLoad, CmdSave, CmdSaveClipboard, CmdContext,
                                                    CmdInsert}) {
    GetMessage(0, line);
    SetText(w, line);
  }
  CheckExcessMessageLines();
  SetCaption();
  // Steps 3 to 5.
  model_.Show();
  syncing_ = true;
  TxtBox->clear();
  for (const std::string& entry : shell.History(StudyShell::kPassageHistory)) TxtBox->addItem(FromCodePage(entry));
  TxtBox->setEditText(QString());
  syncing_ = false;
  SetFormDefaults(*this);
  const TInt page = Study::verseSource().CodePage(gMainVersion);
  std::string name;
  int size = 0, charSet = 0;
  bool bold = false;
  shell.GetFont(page, name, size, charSet, bold);
  VrsTxt->setBoxFont(name, size, bold, false, charSet);
  if (page != 4 && page != 5) {
    QFont font(QString::fromStdString(name));
    if (size > 0) font.setPointSize(size);
    TxtBox->setFont(font);
    VrsLst->setFont(font);
  }
  Sync();
}

void TVerseLst::Sync() {
  syncing_ = true;
  QStringList rows;
  for (const VrsLst::TRow& r : model_.Rows()) rows << FromCodePage(r.Text);
  bool same = VrsLst->count() == rows.size();
  for (int i = 0; same && i < rows.size(); ++i) same = VrsLst->item(i)->text() == rows[i];
  if (!same) {
    VrsLst->clear();
    VrsLst->addItems(rows);
  }
  VrsLst->setCurrentRow(model_.Selected());
  const QString entry = FromCodePage(model_.Entry());
  if (TxtBox->currentText() != entry) TxtBox->setEditText(entry);
  const VrsLst::TButtons& b = model_.Buttons();
  CmdAdd->setEnabled(b.Add);
  CmdInsert->setEnabled(b.Insert);
  CmdOK->setEnabled(b.OK);
  CmdDelete->setEnabled(b.Delete);
  CmdChange->setEnabled(b.Change);
  CmdSort->setEnabled(b.Sort);
  CmdAddList->setEnabled(b.AddList);
  CmdClear->setEnabled(b.Clear);
  CmdContext->setEnabled(b.Context);
  CmdSave->setEnabled(b.Save);
  if (model_.TextChanged()) {
    // ShowVrs: the text hidden while it is set, the caret verse scrolled into view.
    VrsTxt->hide();
    VrsTxt->setLines(model_.Text().Lines);
    VrsTxt->show();
    VrsTxt->setSelStart(model_.Text().CaretOffset);
    VrsTxt->scrollCaret();
    model_.TextTaken();
  }
  syncing_ = false;
  TxtBox->setFocus();
}

void TVerseLst::Command(void (VrsLst::TVerseListEditor::*command)()) {
  (model_.*command)();
  Sync();
}

// Load: the working list goes into the user list first, so that Append appends to what is
// shown; when nothing was imported the lists are as before.
void TVerseLst::CmdLoadClick() {
  const TVerseListArray user = gUserVerseList, current = gVerseList;
  model_.WriteBack();
  gVerseList = current;
  if (RunVerseListFileDialog(nullptr, false)) {
    model_.Reload();
    const TStringList files = StudyShell::shell().History(StudyShell::kVerseListFileHistory);
    if (!files.empty()) listFileName_ = files.front();
    SetCaption();
  } else {
    gUserVerseList = user;
    gVerseList = current;
  }
  Sync();
}

void TVerseLst::CmdSaveClick() {
  model_.WriteBack();
  // The caption names the list's file: a save that failed (its name is in the history all
  // the same) leaves it as it was.
  if (RunVerseListFileDialog(this, true)) {
    const TStringList files = StudyShell::shell().History(StudyShell::kVerseListFileHistory);
    if (!files.empty()) listFileName_ = files.front();
    SetCaption();
  }
  Sync();
}

void TVerseLst::CmdOKClick() {
  if (model_.OK())
    accept();
  else
    Sync();
}

void TVerseLst::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier &&
      model_.EnterAddsEntry()) {
    Sync();
    return;
  }
  if (!VBFormKeyDown(CmdOK, CmdCancel, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void ShowVerseLst() {
  QPointer<QWidget> form = new TVerseLst(nullptr);
  ShowForm(form);
}
