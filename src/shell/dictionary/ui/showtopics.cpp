#include "shell/dictionary/ui/showtopics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/dictionary.h"
#include "engine/links/modresources.h"
#include "engine/notes/notetext.h"
#include "engine/text/callayer.h"
#include "foundation/common.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "shell/documents/ui/mdichild.h"

namespace {

constexpr TNoteType kGreek = 0, kHebrew = 1, kTopic = 2, kBible = 5, kUnassigned = 12;
constexpr int kMsgInvalidEntry = 92, kMsgSaveFailed = 121, kMsgInvalidDefinition = 76, kMsgInvalidTopic = 91;
constexpr int kVrnStyleWindowMode = 5;

const TTopicsMode kModes[] = {
    {kTopicsEdit, 35, 1, true, true, true, false},
    {kTopicsSaveAs, 37, 1, true, true, true, false},
    {kTopicsDefinition, 136, 2, false, true, false, true},
    {kTopicsTopic, 144, 1, true, false, false, true},
};

// One list row: the module it stands for.
constexpr int kTypeRole = Qt::UserRole, kPtrRole = Qt::UserRole + 1;

QPushButton* Button(QWidget* parent, const char* name, const char* text, int top) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  b->setGeometry(272, top, 88, 25);
  return b;
}

TStaticText* Label(QWidget* parent, const char* name, int top) {
  auto* l = new TStaticText(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(8, top, 256, 16);
  return l;
}

bool SameWithoutCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string AbbreviationOf(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl || !gBibleCtl->FindModuleType(noteType, notePtr)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return "";
  }
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  return abbreviation;
}

}  // namespace

const TTopicsMode* TopicsMode(int mode) {
  for (const TTopicsMode& row : kModes)
    if (row.mode == mode) return &row;
  return nullptr;
}

TShowTopics::TShowTopics(QWidget* parent) : QDialog(parent) {
  setObjectName("ShowTopics");
  setWindowTitle("Topics");
  setFixedSize(368, 300);
  TopicsLab = Label(this, "TopicsLab", 8);
  Topics = new QListWidget(this);
  Topics->setObjectName("Topics");
  Topics->setGeometry(8, 26, 256, 170);
  TopicItemLab = Label(this, "TopicItemLab", 204);
  TopicItem = new QComboBox(this);
  TopicItem->setObjectName("TopicItem");
  TopicItem->setEditable(true);
  TopicItem->setInsertPolicy(QComboBox::NoInsert);
  TopicItem->setGeometry(8, 222, 256, 22);
  NewWindow = new QCheckBox(this);
  NewWindow->setObjectName("NewWindow");
  NewWindow->setGeometry(8, 254, 256, 20);
  TopicsLab->setBuddy(Topics);
  TopicItemLab->setBuddy(TopicItem);
  CmdOK = Button(this, "CmdOK", "OK", 26);
  CmdExit = Button(this, "CmdExit", "Exit", 58);
  CmdHelp = Button(this, "CmdHelp", "Help", 90);
  CmdReadMe = Button(this, "CmdReadMe", "Read Me", 122);
  CmdOK->setDefault(true);

  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
  connect(CmdReadMe, &QPushButton::clicked, this, [this] { CmdReadMeClick(); });
  connect(Topics, &QListWidget::itemClicked, this, [this] { TopicsClick(); });
  connect(Topics, &QListWidget::currentRowChanged, this, [this] { TopicsClick(); });
  connect(Topics, &QListWidget::itemDoubleClicked, this, [this] { TopicsDblClick(); });
  // The combo's own line edit would take Up, Down, Enter and Esc for itself.
  TopicItem->installEventFilter(this);
  if (TopicItem->lineEdit()) TopicItem->lineEdit()->installEventFilter(this);
}

void TShowTopics::FormInit(const void* caller, int messageNumber, const TStringList* textList) {
  Mode = messageNumber;
  mode_ = TopicsMode(messageNumber);
  Caller = caller;
  TextList = textList ? *textList : TStringList();
}

void TShowTopics::AddModules(TNoteType noteType, bool textOnly, bool excludeIndexes) {
  if (!gBibleCtl) return;
  for (TNotePtr p = 0; gBibleCtl->FindModuleType(noteType, p); ++p) {
    const std::uint8_t code = gBibleCtl->GetModuleCode();
    const std::uint8_t dbCode = gBibleCtl->GetModuleDBCode();
    const std::string abbreviation = gBibleCtl->GetModuleAbr();
    gBibleCtl->EndAccess();
    if (IsInstallationModule(abbreviation)) continue;
    if (textOnly && dbCode != 0) continue;
    if (excludeIndexes && (code == 8 || code == 19)) continue;
    if (!SelectItem(noteType, p)) continue;
    auto* item = new QListWidgetItem(FromCodePage(gBibleCtl->Title(noteType, p)));
    item->setData(kTypeRole, noteType);
    item->setData(kPtrRole, p);
    Topics->addItem(item);
  }
  gBibleCtl->EndAccess();
}

void TShowTopics::SelectRow(int row) {
  Topics->setCurrentRow(row);
  if (QListWidgetItem* item = Topics->item(row)) {
    NoteType = static_cast<TNoteType>(item->data(kTypeRole).toInt());
    NotePtr = item->data(kPtrRole).toInt();
    Topics->scrollToItem(item);
  }
}

void TShowTopics::FormShow() {
  if (!mode_) mode_ = TopicsMode(Mode);
  if (!mode_) {
    reject();
    return;
  }
  // 1. The active window's selected text and, for lexicons and topics, its module and entry.
  SetMdsPtr(kBible, gMainVersion, gDisplayOptions, 0);
  std::string selected;
  bool windowEntry = false;
  TNoteType windowType = kUnassigned;
  TNotePtr windowPtr = -1;
  TMdiChild* active = ChildWindows().GetActiveChild();
  if (active) {
    if (active->MWPBox && active->MWPBox->isEnabled()) {
      QTextCursor cursor = active->MWPBox->textCursor();
      QString text = cursor.selectedText();
      text.replace(QChar(0x2029), QLatin1Char(' '));
      selected = ToCodePage(text);
      cursor.clearSelection();
      active->MWPBox->setTextCursor(cursor);
    }
    windowType = ChildWindows().ChildNoteType(active);
    if (windowType <= kTopic) {
      windowPtr = active->f.NotePtr;
      NoteType = windowType;
      NotePtr = windowPtr;
      EntryNumber = ChildWindows().CurrentVerse(active);
      windowEntry = true;
    }
  }
  // 2. The mode's help, history, new-window box and modules.
  HelpTopic = mode_->helpTopic;
  HistoryType = mode_->historyType;
  if (Mode == kTopicsDefinition && NoteType == kUnassigned) NoteType = kGreek;
  if (NotePtr == -1 && gBibleCtl) {
    const TNoteType defaultType = Mode == kTopicsDefinition ? kGreek : kTopic;
    NotePtr = gBibleCtl->GetModuleDefault(defaultType);
    if (NoteType == kUnassigned) NoteType = defaultType;
  }
  if (NoteType == kUnassigned) NoteType = Mode == kTopicsDefinition ? kGreek : kTopic;
  if (Mode == kTopicsTopic) TopicItem->setEditText("INDEX");
  {
    const QSignalBlocker quiet(Topics);
    Topics->clear();
    Topics->setSortingEnabled(false);
    const bool textOnly = mode_->listOnlyTextModules && !CallerChild;
    if (mode_->listTopics) AddModules(kTopic, textOnly, Mode == kTopicsTopic);
    if (mode_->listLexicons) {
      AddModules(kGreek, textOnly, false);
      AddModules(kHebrew, textOnly, false);
    }
    Topics->sortItems();
    // The dialog's module is selected (the first entry of its type and pointer).
    for (int row = 0; row < Topics->count(); ++row) {
      const QListWidgetItem* item = Topics->item(row);
      if (item->data(kTypeRole).toInt() == NoteType && item->data(kPtrRole).toInt() == NotePtr) {
        Topics->setCurrentRow(row);
        break;
      }
    }
  }
  // 3. Texts from the mode's section.
  std::string line;
  GetMessage(Mode, line);
  setWindowTitle(PlainText(line));
  GetMessage(0, line);
  TopicsLab->setText(PlainText(line));
  GetMessage(0, line);
  TopicItemLab->setText(PlainText(line));
  GetMessage(0, line);
  NewWindow->setText(PlainText(line));
  GetMessage(0, line);
  if (mode_->readMe) {
    CmdReadMe->setText(PlainText(line));
    CmdReadMe->show();
    CmdReadMe->setEnabled(true);
  } else {
    CmdReadMe->hide();
    CmdReadMe->setEnabled(false);
  }
  if (Mode == kTopicsEdit) {
    NewWindow->hide();
    NewWindow->setEnabled(false);
  }
  // 4. No new-window choice in the one-window mode; the save-as box is its own.
  if (MdiForm && MdiForm->f.WindowMode == kVrnStyleWindowMode) {
    NewWindow->setEnabled(false);
    NewWindow->hide();
    NewWindow->setChecked(false);
  } else {
    NewWindow->setChecked(MdiForm && MdiForm->f.NewWindowFlg);
  }
  if (Mode == kTopicsSaveAs) {
    NewWindow->setEnabled(true);
    NewWindow->show();
    NewWindow->setChecked(false);
  }
  // 5. The history, newest first.
  const QString typed = TopicItem->currentText();
  TopicItem->clear();
  KeyInit();
  for (std::string entry = KeyPop(HistoryType); !entry.empty(); entry = KeyPop(HistoryType))
    TopicItem->addItem(FromCodePage(entry));
  KeyInit();
  TopicItem->setEditText(typed);
  SetFormDefaults(*this);
  // 6. The entry text: the selection, else the window's entry in its own module.
  if (!selected.empty()) {
    TopicItem->setEditText(FromCodePage(selected));
  } else if (windowEntry) {
    TopicItem->setEditText(QString::number(EntryNumber));
    const std::string own = AbbreviationOf(windowType, windowPtr);
    for (int row = 0; row < Topics->count() && !own.empty(); ++row) {
      std::string abbreviation;
      if (PopNoteName(ToCodePage(Topics->item(row)->text()), abbreviation) &&
          CompareModuleAbr(abbreviation, own) == 0) {
        Topics->setCurrentRow(row);
        break;
      }
    }
  }
  // 7. A selected entry, the focus and Read Me.
  if (Topics->count() == 0) {
    CmdOK->setEnabled(false);
    CmdReadMe->setEnabled(false);
    CmdExit->setFocus();
    return;
  }
  SelectRow(Topics->currentRow() < 0 ? 0 : Topics->currentRow());
  Topics->setFocus();
  const bool topicWindow = windowEntry && windowType == kTopic;
  if (Topics->count() == 1 && NoteType == kTopic && (Mode == kTopicsTopic || topicWindow)) CmdOK->setFocus();
  if (TopicItem->lineEdit()) TopicItem->lineEdit()->selectAll();
  if (mode_->readMe) CmdReadMe->setEnabled(true);
}

void TShowTopics::TopicItemKeyDown(int& key) {
  if (key != Qt::Key_Up && key != Qt::Key_Down) return;
  TopicItem->setEditText(FromCodePage(KeyPopWrap(HistoryType)));
  key = 0;
}

void TShowTopics::TopicsClick() {
  if (mode_ && mode_->readMe) CmdReadMe->setEnabled(Topics->currentRow() >= 0);
}

void TShowTopics::TopicsDblClick() {
  if (CmdOK->isEnabled()) CmdOKClick();
}

void TShowTopics::CmdExitClick() { reject(); }

void TShowTopics::CmdHelpClick() { TB_Help(HelpTopic, ""); }

void TShowTopics::CmdReadMeClick() {
  TStringList items;
  for (int row = 0; row < Topics->count(); ++row) items.push_back(ToCodePage(Topics->item(row)->text()));
  ShowModuleReadme(items, Topics->currentRow());
}

void TShowTopics::CmdOKClick() {
  if (!mode_) return;
  // 1. The chosen entry's module.
  const QListWidgetItem* item = Topics->currentItem();
  if (!item) return;
  std::string abbreviation;
  if (!PopNoteName(ToCodePage(item->text()), abbreviation) || !gBibleCtl->FindActiveModule(abbreviation)) return;
  NoteType = gBibleCtl->GetModuleNoteType();
  NotePtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  // 2. The new-window choice is the main window's (save-as uses the box for itself).
  if (Mode != kTopicsSaveAs && MdiForm) MdiForm->SetNewWindowFlg(NewWindow->isChecked());
  // 3. Nothing typed closes.
  const std::string typed = ToCodePage(TopicItem->currentText());
  const std::string text = TrimBlanks(typed);
  if (text.empty()) {
    accept();
    return;
  }
  // 4. The mode's command; a failure keeps the dialog open with the text as typed.
  ErrorFlag = false;
  EntryText = text;
  switch (Mode) {
    case kTopicsEdit: RunEdit(NoteType, NotePtr, text, false); break;
    case kTopicsSaveAs: RunEdit(NoteType, NotePtr, text, true); break;
    case kTopicsDefinition: RunShow(NoteType, NotePtr, text, false); break;
    case kTopicsTopic: RunShow(kTopic, NotePtr, text, true); break;
    default: break;
  }
  if (ErrorFlag) {
    TopicItem->setEditText(FromCodePage(typed));
    TopicItem->setFocus();
    return;
  }
  KeyPush(text, HistoryType);
  accept();
}

void TShowTopics::RunEdit(TNoteType noteType, TNotePtr notePtr, const std::string& text, bool saveAs) {
  std::string name;
  std::int32_t line = 0;
  SetLineNumber(text, line, name);
  TInt last = 0, first = 0;
  if (GetRange(noteType, notePtr, name, last, first) != 0) {
    std::string shown;
    ErrMsgRtn(kMsgInvalidEntry, text, shown);
    ErrorFlag = true;
    return;
  }
  EntryNumber = first;
  LineNumber = line;
  if (!saveAs) {
    ::TB_Edit(CallerChild, 0, noteType, notePtr, first, "", "", line, 0, 0);
    return;
  }
  if (!NoteTextWrite(noteType, notePtr, first, TVerseStringList(TextList), "", NewWindow->isChecked(), true)) {
    std::string shown;
    ErrMsgRtn(kMsgSaveFailed, text, shown);
    ErrorFlag = true;
  }
}

void TShowTopics::RunShow(TNoteType noteType, TNotePtr notePtr, std::string text, bool topic) {
  if (topic && SameWithoutCase(text, "INDEX") && gBibleCtl) {
    if (gBibleCtl->FindModuleType(noteType, notePtr)) text = std::to_string(gBibleCtl->GetModuleNoteIndex());
    gBibleCtl->EndAccess();
  }
  TInt last = 0, first = 0;
  if (GetRange(noteType, notePtr, text, last, first) != 0) {
    std::string shown;
    ErrMsgRtn(topic ? kMsgInvalidTopic : kMsgInvalidDefinition, text, shown);
    ErrorFlag = true;
    return;
  }
  EntryNumber = first;
  if (!RefreshBox(ctNTS, noteType, first, notePtr))
    ChildWindows().TB_Note("", noteType, notePtr, first, "", false);
}

bool TShowTopics::RefreshBox(int kind, TNoteType noteType, TInt entry, TNotePtr notePtr) {
  if (NewWindow->isChecked()) return false;
  // A dictionary entry the dictionary view can show goes there through the opener.
  std::string abbreviation;
  bool dictionary = false;
  if (gBibleCtl && gBibleCtl->FindModuleType(noteType, notePtr)) {
    abbreviation = gBibleCtl->GetModuleAbr();
    dictionary = gBibleCtl->GetModuleCode() == 8 || gBibleCtl->GetModuleCode() == 19;
  }
  if (gBibleCtl) gBibleCtl->EndAccess();
  if (dictionary && LoadDictionary(abbreviation, entry, false, false) != -1) return false;
  TChildWindows& windows = ChildWindows();
  auto fits = [&](TMdiChild* c) {
    return c && windows.ChildKind(c) == kind && windows.ChildNoteType(c) == noteType && !c->f.Closing;
  };
  TMdiChild* target = windows.GetActiveChild();
  if (!fits(target)) {
    target = nullptr;
    int cursor = 0;
    for (TMdiChild* c = nullptr; windows.GetChild(cursor, c);)
      if (fits(c)) {
        target = c;
        break;
      }
  }
  if (!target) return false;
  // The window takes the module and the entry, whichever note type it shows.
  target->f.NotePtr = notePtr;
  target->f.NoteNmbr = entry;
  windows.FormRefresh(target, entry);
  return true;
}

void TShowTopics::FormKeyDown(int& key, Qt::KeyboardModifiers shift) { VBFormKeyDown(CmdOK, CmdExit, CmdHelp, shift, key); }

void TShowTopics::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

void TShowTopics::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  FormKeyDown(key, event->modifiers());
  if (key != 0) QDialog::keyPressEvent(event);
}

bool TShowTopics::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    int key = k->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      TopicItemKeyDown(key);
      if (key == 0) return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_F1) {
      keyPressEvent(k);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShowTopics(QWidget* owner, const void* caller, int messageNumber, const TStringList* textList,
                TMdiChild* callerChild) {
  auto* dialog = new TShowTopics(owner);
  dialog->CallerChild = callerChild;
  dialog->FormInit(caller, messageNumber, textList);
  QPointer<QWidget> form = dialog;
  ShowForm(form);
}

void ShowTopicChooser(QWidget* owner, const void* sender, int messageNumber) {
  // Only compared with the live windows, never used before it is found among them.
  TMdiChild* child = ChildWindows().MdiCheck(static_cast<TMdiChild*>(const_cast<void*>(sender)));
  ShowTopics(owner, sender, messageNumber, nullptr, child);
}
