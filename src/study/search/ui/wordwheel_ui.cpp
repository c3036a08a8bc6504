#include "study/search/ui/wordwheel_ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "study/search/searchengine.h"
#include "study/search/searchhooks.h"
#include "study/search/srch.h"

namespace {

constexpr int kWheelHelpTopic = 148;

}  // namespace

TWordWheel::TWordWheel(QWidget* parent) : QDialog(parent) {
  setObjectName("WordWheel");
  resize(300, 300);
  WWPrompt = new TStaticText(this);
  WWPrompt->setObjectName("WWPrompt");
  WWPrompt->setGeometry(12, 10, 276, 18);
  WWText = new QLineEdit(this);
  WWText->setObjectName("WWText");
  WWText->setGeometry(12, 32, 276, 24);
  WWPrompt->setBuddy(WWText);
  WWList = new QListWidget(this);
  WWList->setObjectName("WWList");
  WWList->setGeometry(12, 62, 276, 190);
  CmdOK = PlacedButton(this, "CmdOK", "OK", {20, 264, 80, 25});
  CmdOK->setDefault(true);
  CmdHelp = PlacedButton(this, "CmdHelp", "Help", {110, 264, 80, 25});
  CmdExit = PlacedButton(this, "CmdExit", "Exit", {200, 264, 80, 25});
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] {
    if (answer_) *answer_ = false;
    reject();
  });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kWheelHelpTopic, ""); });
  connect(WWList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { WWText->setText(item->text()); });
  connect(WWList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    WWText->setText(item->text());
    CmdOK->click();
  });
  WWText->installEventFilter(this);
}

void TWordWheel::FormInit(TNoteType noteType, TNotePtr notePtr, bool& answer) {
  noteType_ = noteType;
  notePtr_ = notePtr;
  answer_ = &answer;
  answer = false;
  FormShow();
}

void TWordWheel::FormShow() {
  Srch::TSearchEngine& e = Srch::searchEngine();
  std::string word = e.Parserr();
  if (word.empty()) return;
  std::string caption, prompt;
  GetMessage(269, caption);
  GetMessage(0, prompt);
  CheckExcessMessageLines();
  setWindowTitle(PlainText(caption + " <" + e.WinMapStr(noteType_, notePtr_, word, 0) + ">"));
  WWPrompt->setText(PlainText(prompt));
  WWText->clear();
  WWList->clear();
  // The first call only places the index at the word's first letter (the word becomes that
  // letter); the candidates are what the calls after it return.
  if ((word.empty() || word[0] != '*') && e.WordSX(noteType_, notePtr_, word, true) == 0)
    while (e.WordSX(noteType_, notePtr_, word, false) == 0)
      WWList->addItem(PlainText(e.WinMapStr(noteType_, notePtr_, word, 0)));
  if (WWList->count() == 0) {
    WWText->setText(PlainText(e.WinMapStr(noteType_, notePtr_, word, 0)));
    WWList->setEnabled(false);
  }
  QApplication::restoreOverrideCursor();
  SetFormDefaults(*this);
}

bool TWordWheel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == WWText && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const std::string typed = ToCodePage(k->text());
    if (typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= 32 &&
        Srch::searchEngine().CodePage(noteType_, notePtr_) == 0) {
      const char mapped = Srch::searchEngine().WinMapChar(noteType_, notePtr_, typed[0], 2);
      WWText->insert(FromCodePage(std::string(1, mapped)));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TWordWheel::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void TWordWheel::CmdOKClick() {
  Srch::TSearchEngine& e = Srch::searchEngine();
  const std::string replacement = e.WinMapStr(noteType_, notePtr_, ToCodePage(WWText->text()), 2);
  const std::string missing = e.Parserr();
  Srch::TSearchShell& shell = Srch::searchShell();
  std::string& searchText = shell.Settings().SearchText;
  std::string changed;
  if (!replacement.empty() && !missing.empty() && Srch::ReplaceMissingWord(searchText, missing, replacement, changed)) {
    searchText = changed;
    shell.KeyPop(Srch::kSearchHistory);
    shell.KeyPush(searchText, Srch::kSearchHistory);
    if (answer_) *answer_ = true;
  }
  accept();
}

bool RunWordWheel(TNoteType noteType, TNotePtr notePtr) {
  bool answer = false;
  QPointer<QWidget> form = new TWordWheel(nullptr);
  static_cast<TWordWheel*>(form.data())->FormInit(noteType, notePtr, answer);
  ShowForm(form);
  return answer;
}
