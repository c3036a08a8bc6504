#include "compiler/driver/ui/systemtoolsdialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "compiler/driver/batch.h"
#include "compiler/notes/userlinks.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"

namespace {

template <typename T>
T* Place(T* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(name);
  w->setGeometry(x, y, width, height);
  return w;
}

// The log box and status line of one dialog, for as long as it lives.
class BoxLog : public compiler::LogBox {
 public:
  explicit BoxLog(QPlainTextEdit* box) : box_(box) {}
  void Show(const std::vector<std::string>& lines) override {
    if (!box_) return;
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i) text += '\n';
      text += FromCodePage(lines[i]);
    }
    box_->setPlainText(text);
    box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->maximum());
  }

 private:
  QPointer<QPlainTextEdit> box_;
};

// The driver's Yes/No questions as the program's message box.
class BoxQuestions : public compiler::Questions {
 public:
  int Ask(const std::string& text, const std::string& title) override {
    return MessageDialogRtn(text, title, "", kMsgQuestion);
  }
};

// Pending window messages run while a tool works, so Cancel and repaints get through.
class EventPump : public compiler::MessagePump {
 public:
  void Pump() override { QApplication::processEvents(); }
};

class LabelStatus : public compiler::StatusLine {
 public:
  explicit LabelStatus(QLabel* label) : label_(label) {}
  void Set(const std::string& text) override {
    if (label_) label_->setText(FromCodePage(text));
  }

 private:
  QPointer<QLabel> label_;
};

}  // namespace

TSystemToolsDialog::TSystemToolsDialog(int tool, std::int32_t referenceVersion, bool autoRun, bool useHistory,
                                       QWidget* parent)
    : QDialog(parent), own_(std::make_unique<TSystemTools>()), state_(own_.get()) {
  Prepare(*state_, tool, referenceVersion, autoRun, useHistory);
  Build();
}

TSystemToolsDialog::TSystemToolsDialog(TSystemTools& state, QWidget* parent) : QDialog(parent), state_(&state) {
  Build();
}

TSystemToolsDialog::~TSystemToolsDialog() {
  if (gSystemTools == state_) Exit();
  compiler::ToolHooks& h = compiler::toolHooks();
  if (savedLog_) h.logBox = std::move(savedLog_);
  if (savedStatus_) h.statusLine = std::move(savedStatus_);
  if (savedQuestions_) h.questions = std::move(savedQuestions_);
  if (savedPump_) h.messagePump = std::move(savedPump_);
}

void TSystemToolsDialog::Build() {
  setObjectName("SystemTools");
  resize(560, 420);
  auto label = [this](const char* name, const char* text, int y) {
    auto* l = Place(new TStaticText(this), name, 8, y + 4, 130, 16);
    l->setText(text);
    return l;
  };
  auto combo = [this](const char* name, int y) {
    auto* c = Place(new QComboBox(this), name, 140, y, 320, 24);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
  };
  SourcePathLab = label("SourcePathLab", "&Source Path:", 8);
  SourcePath = combo("SourcePath", 8);
  DestinationPathLab = label("DestinationPathLab", "&Destination Path:", 38);
  DestinationPath = combo("DestinationPath", 38);
  WorkingPathLab = label("WorkingPathLab", "&Working Path:", 68);
  WorkingPath = Place(new QLineEdit(this), "WorkingPath", 140, 68, 320, 24);
  ControlParmsLab = label("ControlParmsLab", "&Control Parms:", 98);
  ControlParms = combo("ControlParms", 98);
  ControlPathLab = label("ControlPathLab", "Control &Files Path:", 128);
  ControlPath = combo("ControlPath", 128);
  SourcePathLab->setBuddy(SourcePath);
  DestinationPathLab->setBuddy(DestinationPath);
  WorkingPathLab->setBuddy(WorkingPath);
  ControlParmsLab->setBuddy(ControlParms);
  ControlPathLab->setBuddy(ControlPath);
  RunStatus = Place(new TStaticText(this), "RunStatus", 8, 160, 544, 18);
  SystemLog = Place(new QPlainTextEdit(this), "SystemLog", 8, 182, 544, 230);
  SystemLog->setReadOnly(true);
  auto button = [this](const char* name, const char* text, int y) {
    auto* b = Place(new QPushButton(text, this), name, 472, y, 80, 26);
    b->setAutoDefault(false);
    return b;
  };
  CmdOK = button("CmdOK", "OK", 8);
  CmdOK->setDefault(true);
  CmdCancel = button("CmdCancel", "Cancel", 40);
  CmdExit = button("CmdExit", "Exit", 72);
  CmdHelp = button("CmdHelp", "Help", 104);
  CmdHelp->setEnabled(false);
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancelClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  compiler::ToolHooks& h = compiler::toolHooks();
  savedLog_ = std::move(h.logBox);
  h.logBox = std::make_unique<BoxLog>(SystemLog);
  savedStatus_ = std::move(h.statusLine);
  h.statusLine = std::make_unique<LabelStatus>(RunStatus);
  savedQuestions_ = std::move(h.questions);
  h.questions = std::make_unique<BoxQuestions>();
  savedPump_ = std::move(h.messagePump);
  h.messagePump = std::make_unique<EventPump>();
  setWindowTitle(FromCodePage(state_->Caption));
  ToBoxes();
  if (state_->AutoRun) AutoRunInit();
}

void TSystemToolsDialog::ToBoxes() {
  TSystemTools& st = *state_;
  const std::pair<QComboBox*, const std::string*> boxes[] = {
      {SourcePath, &st.SourcePath}, {DestinationPath, &st.DestinationPath}, {ControlParms, &st.ControlParms},
      {ControlPath, &st.ControlPath}};
  for (std::size_t i = 0; i < std::size(boxes); ++i) {
    QComboBox* box = boxes[i].first;
    const QSignalBlocker quiet(box);
    if (box->count() == 0)
      for (const std::string& h : st.PathHistories[i]) box->addItem(FromCodePage(h));
    box->setEditText(FromCodePage(*boxes[i].second));
  }
  WorkingPath->setText(FromCodePage(st.WorkingPath));
  if (st.RequestedTool == 3) {
    SourcePath->setEnabled(false);
    for (QLabel* l : {DestinationPathLab, ControlParmsLab, ControlPathLab, WorkingPathLab}) l->setEnabled(false);
  }
}

void TSystemToolsDialog::FromBoxes() {
  TSystemTools& st = *state_;
  st.SourcePath = ToCodePage(SourcePath->currentText());
  st.DestinationPath = ToCodePage(DestinationPath->currentText());
  st.ControlParms = ToCodePage(ControlParms->currentText());
  st.ControlPath = ToCodePage(ControlPath->currentText());
  st.WorkingPath = ToCodePage(WorkingPath->text());
}

void TSystemToolsDialog::AutoRunInit() {
  for (QWidget* w : std::initializer_list<QWidget*>{SourcePathLab, DestinationPathLab, WorkingPathLab, ControlParmsLab,
                                                     ControlPathLab, SourcePath, DestinationPath, WorkingPath,
                                                     ControlParms, ControlPath, CmdOK, CmdCancel, CmdExit, CmdHelp}) {
    w->setEnabled(false);
    w->setVisible(false);
  }
  RunStatus->setGeometry(8, 8, 544, 18);
  SystemLog->setGeometry(8, 30, 544, 382);
  state_->UseHistory = false;
  if (isHidden()) setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
}

void TSystemToolsDialog::Refresh() {
  CmdExit->setEnabled(state_->ExitEnabled);
  if (!state_->AutoRun) CmdOK->setEnabled(state_->OKEnabled);
  compiler::toolHooks().logBox->Show(state_->SystemLog);
}

void TSystemToolsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TSystemToolsDialog::FormShow() {
  if (gSystemTools != state_) Show(*state_);
  userModuleLinks().CloseAllChildWindows();
  WorkingPath->setText(FromCodePage(state_->WorkingPath));
  SetFormDefaults(*this);
  // The log box in the option record's font, at most 12 points.
  QFont font = SystemLog->font();
  if (!gOpt.StandardFontName.empty()) font.setFamily(FromCodePage(gOpt.StandardFontName));
  const int size = gOpt.StandardFontSize > 0 ? gOpt.StandardFontSize : font.pointSize();
  if (size > 0) font.setPointSize(size > 12 ? 12 : size);
  SystemLog->setFont(font);
  Refresh();
  // Auto-run: OK as if Enter had been pressed, once the dialog is up.
  if (state_->AutoRun) QTimer::singleShot(0, this, [this] { CmdOKClick(); });
}

void TSystemToolsDialog::CmdOKClick() {
  if (state_->Running || state_->Closed) return;
  if (!state_->AutoRun) FromBoxes();
  if (gSystemTools != state_) Show(*state_);
  CmdOK->setEnabled(false);
  Run();
  if (state_->Closed) {
    accept();
    return;
  }
  ToBoxes();
  Refresh();
}

void TSystemToolsDialog::CmdCancelClick() {
  Cancel();
  if (state_->Closed) accept();
}

void TSystemToolsDialog::CmdExitClick() {
  if (state_->Running) return;
  SetFormDefaults(*this);
  if (gSystemTools == state_) Exit();
  accept();
}

void TSystemToolsDialog::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdCancel, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void TSystemToolsDialog::closeEvent(QCloseEvent* event) {
  // A close request during a run is a Cancel: the run stops at its next poll and ends itself.
  if (state_->Running) {
    event->ignore();
    CmdCancelClick();
    return;
  }
  if (gSystemTools == state_) Exit();
  QDialog::closeEvent(event);
}
