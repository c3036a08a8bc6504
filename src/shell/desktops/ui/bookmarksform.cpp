#include "shell/desktops/ui/bookmarksform.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/mainstate.h"

namespace {

constexpr int kMessageBookMarks = 153;
constexpr int kMessageBookMarkName = 38;
constexpr int kHelpBookMarks = 11;
constexpr TNoteType kImageType = 3, kNotesType = 4, kBibleType = 5;

QPushButton* Button(QWidget* parent, const char* name, const char* text, int top) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  b->setGeometry(300, top, 88, 25);
  return b;
}

TStringList* MainBookMarks() { return MdiForm ? &MdiForm->f.BookMarks : nullptr; }

int BookNameStyle() { return MdiForm ? MdiForm->f.ShortBookNames : 3; }

std::string Reference(TNotePtr version, TInt verse) {
  std::string text;
  VrsToRef(kBibleType, version, verse, text, BookNameStyle());
  return text;
}

// The name box's first text: the module's title with the entry number or the reference.
std::string PlaceName(TNoteType noteType, TNotePtr notePtr, TInt number) {
  if (noteType == kImageType || noteType > kBibleType || !gBibleCtl) return "";
  const std::string title = gBibleCtl->Title(noteType, notePtr);
  if (noteType <= 2) return title + " " + std::to_string(number);
  return title + " <" + Reference(noteType == kNotesType ? gMainVersion : notePtr, number) + ">";
}

constexpr int kListTop = 26, kNameTop = 242, kNameHeight = 22;

}  // namespace

TBookMarks::TBookMarks(QWidget* parent) : QDialog(parent) {
  setObjectName("BookMarks");
  setWindowTitle("Bookmarks");
  setFixedSize(396, 274);
  BookMarkDescriptionsLab = new TStaticText(this);
  BookMarkDescriptionsLab->setObjectName("BookMarkDescriptionsLab");
  BookMarkDescriptionsLab->setGeometry(8, 8, 280, 16);
  BookMarkDescriptions = new QListWidget(this);
  BookMarkDescriptions->setObjectName("BookMarkDescriptions");
  BookMarkDescriptions->setGeometry(8, kListTop, 280, 190);
  BookMarkNameLab = new TStaticText(this);
  BookMarkNameLab->setObjectName("BookMarkNameLab");
  BookMarkNameLab->setGeometry(8, 224, 280, 16);
  BookMarkName = new QLineEdit(this);
  BookMarkName->setObjectName("BookMarkName");
  BookMarkName->setGeometry(8, kNameTop, 280, kNameHeight);
  BookMarkDescriptionsLab->setBuddy(BookMarkDescriptions);
  BookMarkNameLab->setBuddy(BookMarkName);
  CmdAdd = Button(this, "CmdAdd", "&Add", kListTop);
  CmdDelete = Button(this, "CmdDelete", "&Delete", kListTop + 32);
  CmdGoTo = Button(this, "CmdGoTo", "&Go To", kListTop + 64);
  CmdExit = Button(this, "CmdExit", "Exit", kListTop + 96);
  CmdHelp = Button(this, "CmdHelp", "Help", kListTop + 128);

  connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAddClick(); });
  connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDeleteClick(); });
  connect(CmdGoTo, &QPushButton::clicked, this, [this] { CmdGoToClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
  connect(BookMarkDescriptions, &QListWidget::itemClicked, this, [this] { BookMarkDescriptionsClick(); });
  connect(BookMarkDescriptions, &QListWidget::itemDoubleClicked, this, [this] { BookMarkDescriptionsDblClick(); });
  // The list and the buttons would take a digit for themselves (the list searches its
  // labels); the dialog's digit keys come first there. The name box keeps its digits.
  for (QWidget* w : {static_cast<QWidget*>(BookMarkDescriptions), static_cast<QWidget*>(CmdAdd),
                     static_cast<QWidget*>(CmdDelete), static_cast<QWidget*>(CmdGoTo), static_cast<QWidget*>(CmdExit),
                     static_cast<QWidget*>(CmdHelp)})
    w->installEventFilter(this);
}

void TBookMarks::CreateFormInit(const std::string& text, TInt selStart, TInt number, TNotePtr notePtr,
                                TNoteType noteType) {
  if (noteType == kNoBookMarkPlace) {
    PresentPlace.clear();
    CmdAdd->setEnabled(false);
    BookMarkNameLab->hide();
    BookMarkName->hide();
    BookMarkDescriptions->setGeometry(8, kListTop, 280, kNameTop + kNameHeight - kListTop);
    return;
  }
  PresentPlace = BookMarkCreate("*", text, noteType, "SelStart=" + std::to_string(selStart), number, notePtr);
  BookMarkName->setText(FromCodePage(PlaceName(noteType, notePtr, number)));
}

void TBookMarks::FillList(int selected) {
  const QSignalBlocker quiet(BookMarkDescriptions);
  BookMarkDescriptions->clear();
  for (const std::string& label : BookMarkLabels(Entries)) BookMarkDescriptions->addItem(FromCodePage(label));
  BookMarkDescriptions->setCurrentRow(selected);
  if (selected < 0) BookMarkDescriptions->clearSelection();
}

void TBookMarks::FormShow() {
  if (const TStringList* main = MainBookMarks()) Entries = BookMarkList(*main);
  std::string line;
  GetMessage(kMessageBookMarks, line);
  setWindowTitle(PlainText(line));
  TStaticText* labels[] = {BookMarkDescriptionsLab, BookMarkNameLab};
  for (TStaticText* label : labels) {
    GetMessage(0, line);
    label->setText(PlainText(line));
  }
  QPushButton* buttons[] = {CmdAdd, CmdDelete, CmdGoTo};
  for (QPushButton* button : buttons) {
    GetMessage(0, line);
    button->setText(PlainText(line));
  }
  SetFormDefaults(*this);
  const bool one = Entries.size() == 1;
  FillList(one ? 0 : -1);
  CmdDelete->setEnabled(one);
  CmdGoTo->setEnabled(one);
  if (BookMarkName->isVisibleTo(this) && !BookMarkName->text().isEmpty() && CmdAdd->isEnabled()) CmdAdd->setFocus();
}

void TBookMarks::CmdAddClick() {
  if (PresentPlace.empty()) return;
  const std::string name = BookMarkTypedName(ToCodePage(BookMarkName->text()));
  BookMarkName->setText(FromCodePage(name));
  if (name.empty()) {
    std::string shown;
    ErrMsgRtn(kMessageBookMarkName, "", shown);
    return;
  }
  FillList(BookMarkAddEntry(Entries, PresentPlace, name));
  BookMarkDescriptionsClick();
}

void TBookMarks::CmdDeleteClick() {
  const int row = BookMarkDescriptions->currentRow();
  if (row < 0 || row >= static_cast<int>(Entries.size())) return;
  Entries.erase(Entries.begin() + row);
  // Labels are numbered by position, so the rows after it move up a number.
  FillList(-1);
  CmdGoTo->setEnabled(false);
  CmdDelete->setEnabled(false);
}

void TBookMarks::CmdGoToClick() {
  const int row = BookMarkDescriptions->currentRow();
  if (row < 0 || row >= static_cast<int>(Entries.size())) return;
  if (BookMarkExec(Entries[static_cast<std::size_t>(row)].bookmark, PresentPlace)) CmdExitClick();
}

void TBookMarks::CmdExitClick() {
  if (TStringList* main = MainBookMarks()) *main = BookMarkStrings(Entries);
  accept();
}

void TBookMarks::CmdHelpClick() { TB_Help(kHelpBookMarks, ""); }

void TBookMarks::BookMarkDescriptionsClick() {
  const bool any = BookMarkDescriptions->currentRow() >= 0;
  CmdGoTo->setEnabled(any);
  CmdDelete->setEnabled(any);
}

void TBookMarks::BookMarkDescriptionsDblClick() {
  BookMarkDescriptionsClick();
  CmdGoToClick();
}

void TBookMarks::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && (shift & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
    const int row = key - Qt::Key_0;
    key = 0;
    if (row >= BookMarkDescriptions->count()) return;
    BookMarkDescriptions->setCurrentRow(row);
    BookMarkDescriptionsClick();
    CmdGoToClick();
    return;
  }
  VBFormKeyDown(CmdExit, CmdExit, CmdHelp, shift, key);
}

void TBookMarks::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

void TBookMarks::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  FormKeyDown(key, event->modifiers());
  if (key != 0) QDialog::keyPressEvent(event);
}

bool TBookMarks::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9) {
      int key = k->key();
      FormKeyDown(key, k->modifiers());
      if (key == 0) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShowBookMarks(QWidget* owner, const std::string& text, TInt selStart, TInt number, TNotePtr notePtr,
                   TNoteType noteType) {
  auto* dialog = new TBookMarks(owner);
  dialog->CreateFormInit(text, selStart, number, notePtr, noteType);
  QPointer<QWidget> form = dialog;
  ShowForm(form);
}
