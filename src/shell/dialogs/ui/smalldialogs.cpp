#include "shell/dialogs/ui/smalldialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "engine/text/engstrings.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "platform/hooks_shell.h"
#include "platform/qt/modalrunner.h"
#include "shell/mainwindow/keyrtns.h"

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(left, top, 80, 25);
  return b;
}

TStaticText* Text(QWidget* parent, const char* name, QRect where) {
  auto* t = new TStaticText(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setGeometry(where);
  return t;
}

bool IsKey(QEvent* event, int& key) {
  if (event->type() != QEvent::KeyPress) return false;
  key = static_cast<QKeyEvent*>(event)->key();
  return true;
}

std::string Line(int section, int n) {
  std::string line;
  GetMessage(section, line);
  for (int i = 1; i < n; ++i) GetMessage(0, line);
  return line;
}

}  // namespace

// ---- TDialogBox -------------------------------------------------------------------------

TDialogBox::TDialogBox(QWidget* parent) : QDialog(parent) {
  setObjectName("DialogBox");
  // On top from the start: a flag changed once the box is shown hides it.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowTitle("Enter Data*");
  resize(400, 125);
  DLPrompt = Text(this, "DLPrompt", {12, 12, 370, 20});
  DLText = new QComboBox(this);
  DLText->setObjectName("DLText");
  DLText->setEditable(true);
  DLText->setInsertPolicy(QComboBox::NoInsert);
  DLText->setGeometry(12, 36, 370, 24);
  DLPrompt->setBuddy(DLText);
  CmdOK = Button(this, "CmdOK", "OK", 130, 80);
  CmdExit = Button(this, "CmdExit", "Exit", 215, 80);
  CmdHelp = Button(this, "CmdHelp", "Help", 300, 80);
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { TB_Help(helpTopic_, ""); });
  DLText->installEventFilter(this);
  if (DLText->lineEdit()) DLText->lineEdit()->installEventFilter(this);
}

void TDialogBox::FormInit(const std::string& initialText, int messageNumber) {
  message_ = messageNumber;
  historyType_ = 3;
  std::string text = initialText;
  if (messageNumber == 248) {
    helpTopic_ = 92;
    historyType_ = 0;
    if (text.empty() && !KeyEntries(0).empty()) text = DllMisc::Token(KeyEntries(0).front(), 1);
  } else if (messageNumber == 249) {
    helpTopic_ = 93;
  }
  setWindowTitle(PlainText(Line(messageNumber, 1)));
  std::string prompt;
  GetMessage(0, prompt);
  DLPrompt->setText(PlainText(prompt));
  DLText->clear();
  KeyInit();
  for (std::string entry = KeyPop(historyType_); !entry.empty(); entry = KeyPop(historyType_))
    DLText->addItem(PlainText(entry));
  KeyInit();
  DLText->setEditText(PlainText(text));
  SetFormDefaults(*this);
}

void TDialogBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DLText->setFocus();
  // What the user types replaces the text offered.
  if (DLText->lineEdit()) DLText->lineEdit()->selectAll();
}

bool TDialogBox::eventFilter(QObject* watched, QEvent* event) {
  int key = 0;
  if (IsKey(event, key)) {
    DLText->setToolTip(QString());
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      DLText->setEditText(PlainText(KeyPopWrap(historyType_)));
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_F1) {
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDialogBox::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void TDialogBox::CmdOKClick() {
  const std::string text = ToCodePage(DLText->currentText());
  if (text.empty()) {
    reject();
    return;
  }
  plat::MainWindowShell& main = *plat::hooksShell().mainShell;
  if (message_ == 248) main.SetFindText(text);
  if (message_ == 249) main.SetReplaceText(text);
  KeyPush(text, historyType_);
  accept();
}

// ---- TGetTextData -----------------------------------------------------------------------

namespace {
QPointer<TGetTextData> gGetText;
}

TGetTextData::TGetTextData(QWidget* parent) : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("GetTextData");
  InputText = new QComboBox(this);
  InputText->setObjectName("InputText");
  InputText->setEditable(true);
  InputText->setInsertPolicy(QComboBox::NoInsert);
  CmdBrowse = Button(this, "CmdBrowse", "Browse", 0, 0);
  connect(CmdBrowse, &QPushButton::clicked, this, [this] { Finish(QString()); });
  connect(InputText, qOverload<int>(&QComboBox::activated), this,
          [this](int row) { InputText->setEditText(InputText->itemText(row)); });
  InputText->installEventFilter(this);
  if (InputText->lineEdit()) InputText->lineEdit()->installEventFilter(this);
}

void TGetTextData::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  InputText->setFocus();
}

void TGetTextData::Finish(const QString& text) {
  if (control_) control_->setEditText(text);
  accept();
}

bool TGetTextData::eventFilter(QObject* watched, QEvent* event) {
  int key = 0;
  if (IsKey(event, key)) {
    const int n = InputText->count();
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Finish(InputText->currentText());
        return true;
      case Qt::Key_Escape:
        Finish(QString(QChar(27)));
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down: {
        if (n == 0) return true;
        int i = InputText->findText(InputText->currentText(), Qt::MatchExactly);
        if (key == Qt::Key_Up) i = i <= 0 ? n - 1 : i - 1;
        else i = i < 0 || i >= n - 1 ? 0 : i + 1;
        InputText->setCurrentIndex(i);
        InputText->setEditText(InputText->itemText(i));
        return true;
      }
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void InitialGetText() {
  if (!gGetText) gGetText = new TGetTextData(nullptr);
  gGetText->hide();
  gGetText->setEnabled(false);
}

void FinalGetText() { delete gGetText.data(); }

TGetTextData* GetTextDataForm() { return gGetText.data(); }

void GetTextDataFormInit(QComboBox& control, bool browse) {
  if (!gGetText) InitialGetText();
  TGetTextData& f = *gGetText;
  f.control_ = &control;
  const QPoint at = control.mapToGlobal(QPoint(0, 0));
  int width = control.width();
  if (browse) width += f.CmdBrowse->width() / 5 + f.CmdBrowse->width();
  f.setGeometry(at.x(), at.y(), width, control.height());
  f.CmdBrowse->setVisible(browse);
  f.CmdBrowse->setGeometry(control.width() + f.CmdBrowse->width() / 5, 0, f.CmdBrowse->width(), control.height());
  f.InputText->setGeometry(0, 0, control.width(), control.height());
  f.InputText->clear();
  for (int i = 0; i < control.count(); ++i) f.InputText->addItem(control.itemText(i));
  f.InputText->setEditText(control.currentText());
  f.InputText->setFont(control.font());
  SetFormDefaults(f);
  f.setGeometry(at.x(), at.y(), width, control.height());
  f.setEnabled(true);
  plat::modalRunner()->Run(f);
  f.setEnabled(false);
  f.hide();
}

// ---- TMultiSelect -----------------------------------------------------------------------

TMultiSelect::TMultiSelect(QWidget* parent) : QDialog(parent) {
  setObjectName("MultiSelect");
  resize(480, 300);
  SelectFrom = new QListWidget(this);
  SelectFrom->setObjectName("SelectFrom");
  SelectFrom->setGeometry(12, 36, 220, 210);
  Selected = new QListWidget(this);
  Selected->setObjectName("Selected");
  Selected->setGeometry(248, 36, 220, 210);
  SelectFromLab = Text(this, "SelectFromLab", {12, 12, 220, 20});
  SelectFromLab->setBuddy(SelectFrom);
  SelectedLab = Text(this, "SelectedLab", {248, 12, 220, 20});
  SelectedLab->setBuddy(Selected);
  CmdOK = Button(this, "CmdOK", "OK", 218, 260);
  CmdExit = Button(this, "CmdExit", "Exit", 303, 260);
  CmdHelp = Button(this, "CmdHelp", "Help", 388, 260);
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { TB_Help(helpTopic_, ""); });
  connect(SelectFrom, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* i) { MoveToSelected(SelectFrom->row(i)); });
  connect(Selected, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* i) { MoveToSelectFrom(Selected->row(i)); });
  SelectFrom->installEventFilter(this);
  Selected->installEventFilter(this);
}

void TMultiSelect::FormInit(TCheckListBox& box, int messageNumber, int flag) {
  box_ = &box;
  flag_ = flag;
  static const int kKnown[] = {215, 216, 217, 218, 227, 229, 231, 233, 235, 237, 240, 242, 244};
  helpTopic_ = 130;
  if (messageNumber == 239) {
    helpTopic_ = 131;
  } else if (std::find(std::begin(kKnown), std::end(kKnown), messageNumber) == std::end(kKnown)) {
    SignalContinue("MultiSelect:FormInit - Missing form: " + MessageSectionName(messageNumber));
  }
  setWindowTitle(PlainText(Line(messageNumber, 1)));
  std::string line;
  GetMessage(0, line);
  SelectFromLab->setText(PlainText(line));
  GetMessage(0, line);
  SelectedLab->setText(PlainText(line));
  SetFormDefaults(*this);
}

void TMultiSelect::Fill() {
  SelectFrom->clear();
  Selected->clear();
  if (!box_) return;
  for (int i = 0; i < box_->count(); ++i) {
    const QString text = box_->item(i)->text();
    if (box_->Checked(i) && (flag_ != 0 || Selected->count() == 0)) Selected->addItem(text);
    else SelectFrom->addItem(text);
  }
  if (SelectFrom->count()) SelectFrom->setCurrentRow(0);
  if (Selected->count()) Selected->setCurrentRow(0);
}

void TMultiSelect::showEvent(QShowEvent* event) {
  if (!filled_) {
    Fill();
    filled_ = true;
  }
  QDialog::showEvent(event);
}

namespace {
void KeepPosition(QListWidget& list, int row) {
  if (list.count() == 0) return;
  list.setCurrentRow(std::min(row, list.count() - 1));
}
}  // namespace

void TMultiSelect::MoveToSelected(int row) {
  if (row < 0 || row >= SelectFrom->count()) return;
  Selected->insertItem(0, SelectFrom->takeItem(row));
  if (flag_ == 0)
    while (Selected->count() > 1) SelectFrom->addItem(Selected->takeItem(1));
  Selected->setCurrentRow(0);
  KeepPosition(*SelectFrom, row);
}

void TMultiSelect::MoveToSelectFrom(int row) {
  if (row < 0 || row >= Selected->count()) return;
  SelectFrom->insertItem(0, Selected->takeItem(row));
  SelectFrom->setCurrentRow(0);
  KeepPosition(*Selected, row);
}

bool TMultiSelect::eventFilter(QObject* watched, QEvent* event) {
  int key = 0;
  auto* list = qobject_cast<QListWidget*>(watched);
  if (list && IsKey(event, key)) {
    const int row = list->currentRow();
    switch (key) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        if (row > 0) list->setCurrentRow(row - 1);
        return true;
      case Qt::Key_Right:
      case Qt::Key_Down:
        if (row + 1 < list->count()) list->setCurrentRow(row + 1);
        return true;
      case Qt::Key_Space:
        if (list == SelectFrom) MoveToSelected(row);
        else MoveToSelectFrom(row);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_F1:
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TMultiSelect::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void TMultiSelect::CmdOKClick() {
  if (box_) {
    for (int i = 0; i < box_->count(); ++i) box_->SetChecked(i, false);
    for (int s = 0; s < Selected->count(); ++s)
      for (int i = 0; i < box_->count(); ++i)
        if (box_->item(i)->text() == Selected->item(s)->text()) {
          box_->SetChecked(i, true);
          break;
        }
  }
  accept();
}

namespace {
bool RunMultiSelect(TCheckListBox& box, int messageNumber, int single) {
  QPointer<QWidget> form = new TMultiSelect(box.window());
  static_cast<TMultiSelect*>(form.data())->FormInit(box, messageNumber, single);
  ShowForm(form);
  return true;
}
}  // namespace

void InstallMultiSelect() { checkListDialog() = &RunMultiSelect; }
