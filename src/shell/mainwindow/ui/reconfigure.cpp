#include "shell/mainwindow/ui/reconfigure.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "shell/mainwindow/commands.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/startup/modulefolders.h"
#include "shell/mainwindow/ui/keycombo.h"

namespace {

constexpr int kMessageReconfigure = 221;
constexpr int kMessageInvalidFolder = 78;
constexpr int kHelpReconfigure = 87;
constexpr int kFolderHistory = 23;  // "RFG"

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left, int top, int width = 84) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  b->setGeometry(left, top, width, 25);
  return b;
}

TStaticText* Label(QWidget* parent, const char* name, int left, int top, int width, int height = 16) {
  auto* l = new TStaticText(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(left, top, width, height);
  return l;
}

}  // namespace

TReconfigure::TReconfigure(QWidget* parent) : QDialog(parent) {
  setObjectName("Reconfigure");
  setWindowTitle("Reconfigure");
  setFixedSize(440, 324);
  Advanced = new QGroupBox(this);
  Advanced->setObjectName("Advanced");
  Advanced->setGeometry(8, 8, 424, 210);
  DirectoryListLab = Label(Advanced, "DirectoryListLab", 8, 18, 316);
  DirectoryList = new QListWidget(Advanced);
  DirectoryList->setObjectName("DirectoryList");
  DirectoryList->setGeometry(8, 36, 316, 110);
  DirectoryLab = Label(Advanced, "DirectoryLab", 8, 152, 316);
  Directory = new QComboBox(Advanced);
  Directory->setObjectName("Directory");
  Directory->setEditable(true);
  Directory->setInsertPolicy(QComboBox::NoInsert);
  Directory->setGeometry(8, 170, 316, 24);
  DirectoryListLab->setBuddy(DirectoryList);
  DirectoryLab->setBuddy(Directory);
  CmdAdd = Button(Advanced, "CmdAdd", "&Add", 332, 36);
  CmdDelete = Button(Advanced, "CmdDelete", "&Delete", 332, 68);
  CmdBrowse = Button(Advanced, "CmdBrowse", "Browse", 332, 170);
  ResetMessage = Label(this, "ResetMessage", 8, 226, 424, 56);
  ResetMessage->setWordWrap(true);
  ResetMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  CmdAdvanced = Button(this, "CmdAdvanced", "Ad&vanced", 8, 290, 96);
  CmdOK = Button(this, "CmdOK", "OK", 172, 290);
  CmdExit = Button(this, "CmdExit", "Exit", 260, 290);
  CmdHelp = Button(this, "CmdHelp", "Help", 348, 290);

  connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAddClick(); });
  connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDeleteClick(); });
  connect(CmdBrowse, &QPushButton::clicked, this, [this] { CmdBrowseClick(); });
  connect(CmdAdvanced, &QPushButton::clicked, this, [this] { CmdAdvancedClick(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
  connect(DirectoryList, &QListWidget::itemClicked, this, [this] { DirectoryListClick(); });
  // The combo box would take Enter for its own list; here Enter adds the typed folder.
  Directory->installEventFilter(this);
  if (Directory->lineEdit()) Directory->lineEdit()->installEventFilter(this);
}

void TReconfigure::FormShow() {
  std::string line;
  GetMessage(kMessageReconfigure, line);
  setWindowTitle(PlainText(line));
  TStaticText* labels[] = {DirectoryListLab, DirectoryLab};
  for (TStaticText* label : labels) {
    GetMessage(0, line);
    label->setText(PlainText(line));
  }
  QPushButton* buttons[] = {CmdAdd, CmdDelete, CmdAdvanced};
  for (QPushButton* button : buttons) {
    GetMessage(0, line);
    button->setText(PlainText(line));
  }
  GetMessage(0, line);
  ResetMessage->setText(PlainText(line));
  Advanced->setTitle(QString());
  TStringList folders;
  LoadAdditionalVRNDirectories(folders);
  DirectoryList->clear();
  for (const std::string& folder : folders) DirectoryList->addItem(FromCodePage(folder));
  CmdDelete->setEnabled(false);
  SetFormDefaults(*this);
  KeyLoadComboBox(Directory, kFolderHistory);
  SetAdvanced(DirectoryList->count() > 0);
}

void TReconfigure::SetAdvanced(bool enabled) {
  Advanced->setEnabled(enabled);
  for (QWidget* w : {static_cast<QWidget*>(DirectoryListLab), static_cast<QWidget*>(DirectoryLab),
                     static_cast<QWidget*>(DirectoryList), static_cast<QWidget*>(Directory),
                     static_cast<QWidget*>(CmdAdd), static_cast<QWidget*>(CmdBrowse)})
    w->setEnabled(enabled);
  // Delete stays off until an entry is chosen.
  CmdDelete->setEnabled(enabled && DirectoryList->currentRow() >= 0);
  // The keyboard goes to the folder box the user is about to fill, not with Advanced into
  // nothing.
  if (enabled && (!focusWidget() || focusWidget() == CmdAdvanced || !focusWidget()->isEnabled()))
    Directory->setFocus(Qt::OtherFocusReason);
  CmdAdvanced->setEnabled(!enabled);
}

void TReconfigure::CmdAdvancedClick() { SetAdvanced(true); }

void TReconfigure::CmdAddClick() {
  const std::string typed = TrimBlanks(ToCodePage(Directory->currentText()));
  if (!typed.empty()) {
    const std::string folder = MakePath(typed);
    if (Directory_Exists(folder)) {
      DirectoryList->addItem(FromCodePage(folder));
      KeyPush(folder, kFolderHistory);
      Directory->setEditText(QString());
    } else {
      std::string shown;
      ErrMsgRtn(kMessageInvalidFolder, " <" + folder + ">", shown);
    }
  }
  CmdDelete->setEnabled(false);
}

void TReconfigure::CmdBrowseClick() {
  std::string folder = TrimBlanks(ToCodePage(Directory->currentText()));
  BrowseDirectories(folder);
  if (!folder.empty()) Directory->setEditText(FromCodePage(folder));
}

void TReconfigure::DirectoryListClick() {
  QListWidgetItem* item = DirectoryList->currentItem();
  if (!item) return;
  Directory->setEditText(item->text());
  CmdDelete->setEnabled(true);
}

void TReconfigure::CmdDeleteClick() {
  const int row = DirectoryList->currentRow();
  if (row >= 0) delete DirectoryList->takeItem(row);
  DirectoryList->setCurrentRow(-1);
  CmdDelete->setEnabled(false);
}

void TReconfigure::CmdOKClick() {
  TStringList folders;
  for (int i = 0; i < DirectoryList->count(); ++i) folders.push_back(ToCodePage(DirectoryList->item(i)->text()));
  if (!SaveAdditionalVRNDirectories(folders)) {
    SignalContinue("Reconfigure:CmdOKClick - Unable to save the module folders in " + UserConfigurationFileName());
    return;
  }
  accept();
  ToolsResetProgram(nullptr);
}

void TReconfigure::CmdExitClick() { reject(); }

void TReconfigure::CmdHelpClick() { TB_Help(kHelpReconfigure, ""); }

void TReconfigure::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !TrimBlanks(ToCodePage(Directory->currentText())).empty() &&
      CmdAdd->isEnabled()) {
    key = 0;
    CmdAddClick();
    return;
  }
  VBFormKeyDown(CmdOK, CmdExit, CmdHelp, shift, key);
}

void TReconfigure::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

void TReconfigure::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  FormKeyDown(key, event->modifiers());
  if (key != 0) QDialog::keyPressEvent(event);
}

bool TReconfigure::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape ||
        k->key() == Qt::Key_F1) {
      int key = k->key();
      FormKeyDown(key, k->modifiers());
      if (key == 0) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShowReconfigure(QWidget* owner) {
  QPointer<QWidget> form = new TReconfigure(owner);
  ShowForm(form);
}
