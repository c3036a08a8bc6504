#include "editor/spelling/ui/spellcheck_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QScrollBar>

#include "editor/editorshell.h"
#include "editor/spelling/spelldict.h"
#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"

namespace {

constexpr int kHelpSpellCheck = 111, kMsgNoSpellingDictionary = 71;

}  // namespace

TSpellCheck::TSpellCheck(QWidget* parent) : QDialog(parent) {
  setObjectName("TSpellCheck");
  resize(700, 474);
  TextDataLab = Placed<TStaticText>(this, "TextDataLab", QRect(8, 4, 400, 18));
  TextData = Placed<plat::RichBox>(this, "TextData", QRect(8, 24, 684, 200));
  TextData->setPlainMode(true);
  TextData->setScrollBars(true, false);
  TextDataLab->setBuddy(TextData);
  PossiblesLab = Placed<TStaticText>(this, "PossiblesLab", QRect(8, 230, 400, 18));
  Possibles = Placed<QListWidget>(this, "Possibles", QRect(8, 250, 684, 136));
  Possibles->setFlow(QListView::TopToBottom);
  Possibles->setWrapping(true);
  Possibles->setResizeMode(QListView::Adjust);
  Possibles->setGridSize(QSize(Possibles->width() / 3 - 2, Possibles->height() / 8 - 1));
  Possibles->setUniformItemSizes(true);
  Possibles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Possibles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  PossiblesScrollBar = Placed<QScrollBar>(this, "PossiblesScrollBar", QRect(676, 250, 16, 136));
  PossiblesScrollBar->setOrientation(Qt::Vertical);
  PossiblesScrollBar->setPageStep(24);
  PossiblesScrollBar->setSingleStep(24);
  PossiblesScrollBar->hide();
  LookupLab = Placed<TStaticText>(this, "LookupLab", QRect(8, 394, 110, 22));
  LookUp = Placed<QLineEdit>(this, "LookUp", QRect(120, 394, 200, 22));
  LookupLab->setBuddy(LookUp);
  CmdIgnoreNumbersFilenamesInternetAddresses =
      Placed<QCheckBox>(this, "CmdIgnoreNumbersFilenamesInternetAddresses", QRect(330, 394, 362, 22));
  CmdIgnoreNumbersFilenamesInternetAddresses->setChecked(true);
  const int y = 424;
  CmdSkipOnce = Placed<QPushButton>(this, "CmdSkipOnce", QRect(8, y, 92, 25));
  CmdSkip = Placed<QPushButton>(this, "CmdSkip", QRect(106, y, 92, 25));
  CmdAdd = Placed<QPushButton>(this, "CmdAdd", QRect(204, y, 92, 25));
  CmdEdit = Placed<QPushButton>(this, "CmdEdit", QRect(302, y, 92, 25));
  CmdStart = Placed<QPushButton>(this, "CmdStart", QRect(400, y, 92, 25));
  CmdExit = Placed<QPushButton>(this, "CmdExit", QRect(498, y, 92, 25));
  CmdHelp = Placed<QPushButton>(this, "CmdHelp", QRect(596, y, 92, 25));
  CmdExit->setText("E&xit");
  CmdHelp->setText("&Help");
  PositionCounter = Placed<TPanel>(this, "PositionCounter", QRect(8, 454, 684, 14));
  ProgressBar = Placed<QProgressBar>(PositionCounter, "ProgressBar", QRect(1, 1, 682, 12));
  ProgressBar->setTextVisible(false);
  for (QPushButton* b : {CmdSkipOnce, CmdSkip, CmdAdd, CmdEdit, CmdStart, CmdExit, CmdHelp}) b->setAutoDefault(false);

  connect(CmdSkipOnce, &QPushButton::clicked, this, [this] { run_->SkipOnce(); });
  connect(CmdSkip, &QPushButton::clicked, this, [this] { run_->Skip(); });
  connect(CmdAdd, &QPushButton::clicked, this, [this] { run_->Add(); });
  connect(CmdEdit, &QPushButton::clicked, this, [this] { run_->Edit(); });
  connect(CmdStart, &QPushButton::clicked, this, [this] { run_->Start(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] {
    EditorShell::shell().SetSpellIgnoreNumbersFilenamesInternetAddresses(
        CmdIgnoreNumbersFilenamesInternetAddresses->isChecked());
    run_->Exit();
  });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kHelpSpellCheck, ""); });
  connect(CmdIgnoreNumbersFilenamesInternetAddresses, &QCheckBox::toggled, this,
          [this](bool on) { if (run_) run_->SetIgnoreNumbersFilenamesInternetAddresses(on); });
  connect(Possibles, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    run_->PossibleClick(Possibles->row(item));
  });
  connect(PossiblesScrollBar, &QScrollBar::valueChanged, this, [this](int v) { run_->ScrollTo(v); });
  connect(TextData, &plat::RichBox::mousePressed, this, [this](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {
    run_->TextMouseDown();
  });
  LookUp->installEventFilter(this);

  // Captions: message 251 and its lines.
  std::string line;
  GetMessage(251, line);
  setWindowTitle(PlainText(line));
  const auto next = [&line] {
    GetMessage(0, line);
    return line;
  };
  TextDataLab->setText(PlainText(next()));
  CmdSkipOnce->setText(PlainText(next()));
  CmdSkip->setText(PlainText(skipCaption_ = next()));
  CmdAdd->setText(PlainText(addCaption_ = next()));
  CmdEdit->setText(PlainText(next()));
  CmdIgnoreNumbersFilenamesInternetAddresses->setText(PlainText(next()));
  CmdStart->setText(PlainText(next()));
  PossiblesLab->setText(PlainText(possiblesCaption_ = next()));
  LookupLab->setText(PlainText(next()));
  skipRepeated_ = "&" + next();
  addRepeated_ = "&" + next();
  CheckExcessMessageLines();
}

TSpellCheck::~TSpellCheck() = default;

void TSpellCheck::FormInit(TStringList& lines, TNoteType noteType, TNotePtr notePtr) {
  run_ = std::make_unique<TSpellRun>(*this, lines, noteType, notePtr);
  run_->SetPossiblesCaption(possiblesCaption_);
  // No system dictionary chosen: the preferences' editor page, where one is picked.
  if (VBTrim(IniRegistryRead("SystemSpellingDictionaryFileName", 1)).empty()) EditorShell::shell().ShowPreferences(6);
  SetFormDefaults(*this);
  TextData->setBoxFont(gOpt.FontName, gOpt.FontSize > 0 ? gOpt.FontSize : 10, false, false, gOpt.FontCharSet);
  TextData->setLines(lines);
  ProgressBar->setMaximum(std::max<int>(1, static_cast<int>(lines.size())));
  TextData->setSelection(0, 0);
  QFont font = Possibles->font();
  AutoFontSize(*this, font, Possibles->width() / 3, QStringLiteral("A bcdefghijklmnopqrstuvwxyz"),
               Possibles->height() / 8);
  Possibles->setFont(font);
  CmdIgnoreNumbersFilenamesInternetAddresses->setChecked(
      EditorShell::shell().SpellIgnoreNumbersFilenamesInternetAddresses());
  run_->SetIgnoreNumbersFilenamesInternetAddresses(CmdIgnoreNumbersFilenamesInternetAddresses->isChecked());
  exitAtOnce_ = !run_->Prepare();
  noDictionary_ = Spell::gSystemWords.empty();
  // The dialog's keys work whatever has the focus: the suggestion list and the buttons would
  // take letters, digits and the page keys for themselves.
  for (QWidget* w : findChildren<QWidget*>())
    if (w != LookUp) w->installEventFilter(this);
}

void TSpellCheck::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  CmdSkipOnce->setFocus();
  if (exitAtOnce_)
    QMetaObject::invokeMethod(
        this,
        [this] {
          // A check that cannot look a word up says why rather than closing at once unseen.
          if (noDictionary_) {
            std::string shown;
            ErrMsgRtn(kMsgNoSpellingDictionary, "", shown);
          }
          run_->Exit();
        },
        Qt::QueuedConnection);
  else
    QMetaObject::invokeMethod(this, "CMExecuteSpellCheck", Qt::QueuedConnection);
}

void TSpellCheck::CMExecuteSpellCheck() {
  if (run_ && CmdStart->isEnabled()) CmdStart->click();
}

bool TSpellCheck::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched != LookUp && run_) {
    // Typing into the text is editing it; everywhere else the key is the dialog's first.
    const bool editing = watched == TextData || watched == TextData->viewport();
    if (!(editing && run_->State() == TSpellRun::Editing) && DialogKey(*static_cast<QKeyEvent*>(event))) return true;
  }
  if (watched == LookUp && event->type() == QEvent::MouseButtonPress) run_->LookUpClick();
  if (watched == LookUp && event->type() == QEvent::FocusIn) run_->LookUpClick();
  if (watched == LookUp && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      run_->LookUpEnter(ToCodePage(LookUp->text()));
      return true;
    }
    if (key == Qt::Key_Escape) {
      run_->LookUpEscape();
      CmdSkipOnce->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TSpellCheck::keyPressEvent(QKeyEvent* event) {
  if (DialogKey(*event)) return;
  int key = event->key();
  if (!VBFormKeyDown(nullptr, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

bool TSpellCheck::DialogKey(QKeyEvent& keyEvent) {
  QKeyEvent* event = &keyEvent;
  int key = event->key();
  using K = TSpellRun::Key;
  K k = K::Other;
  char letter = 0;
  const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
  if (plain && key >= Qt::Key_1 && key <= Qt::Key_5) k = static_cast<K>(static_cast<int>(K::One) + key - Qt::Key_1);
  else if (key == Qt::Key_Return || key == Qt::Key_Enter) k = K::Enter;
  else if (key == Qt::Key_Escape) k = K::Escape;
  else if (key == Qt::Key_PageUp) k = K::PageUp;
  else if (key == Qt::Key_PageDown) k = K::PageDown;
  else if (key == Qt::Key_Home) k = K::Home;
  else if (plain && key >= Qt::Key_A && key <= Qt::Key_X) {
    k = K::Letter;
    letter = static_cast<char>('A' + key - Qt::Key_A);
  }
  const int state = run_ ? run_->State() : 0;
  if (run_ && (state == TSpellRun::Suggesting || k == K::Letter || k == K::Enter ||
               (k >= K::One && k <= K::Five)) && state != TSpellRun::Editing && state != TSpellRun::LookUp) {
    if (run_->KeyDown(k, letter)) {
      if (k == K::Five) LookUp->setFocus();
      return true;
    }
  }
  return false;
}

// ---- TSpellView ---------------------------------------------------------------------------

TStringList TSpellCheck::BoxLines() { return TextData->lines(); }
void TSpellCheck::SetBoxLines(const TStringList& lines) { TextData->setLines(lines); }
void TSpellCheck::Select(int start, int length) { TextData->setSelection(start, length); }
void TSpellCheck::ScrollTo(int offset) {
  TextData->setSelection(offset, 0);
  TextData->scrollCaret();
}

void TSpellCheck::ShowPossibles(const TStringList& entries, const std::string& caption) {
  Possibles->clear();
  for (const std::string& e : entries) Possibles->addItem(PlainText(e));
  if (!entries.empty()) Possibles->setCurrentRow(0);
  PossiblesLab->setText(PlainText(entries.empty() ? possiblesCaption_ : caption));
}

void TSpellCheck::SetScrollBar(bool visible, int maximum) {
  const QSignalBlocker block(PossiblesScrollBar);
  PossiblesScrollBar->setVisible(visible);
  PossiblesScrollBar->setRange(0, visible ? maximum : 0);
  PossiblesScrollBar->setValue(0);
  Possibles->resize(TextData->width() - (visible ? PossiblesScrollBar->width() + 2 : 0), Possibles->height());
}

void TSpellCheck::SetStartEnabled(bool enabled) { CmdStart->setEnabled(enabled); }

void TSpellCheck::SetRepeatedCaptions(bool repeated) {
  // A caption longer than its button ("Remove Second (3)") is set smaller until it is shown
  // whole; the button's own caption takes the form's font again.
  const auto caption = [this](QPushButton* button, const std::string& text) {
    button->setText(PlainText(text));
    QFont f = font();
    const QString shown = QString(button->text()).remove('&');
    const int room = button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin) - 4;
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(shown) > room) f.setPointSizeF(f.pointSizeF() - 0.5);
    button->setFont(f);
  };
  caption(CmdSkip, repeated ? skipRepeated_ : skipCaption_);
  caption(CmdAdd, repeated ? addRepeated_ : addCaption_);
}

void TSpellCheck::FocusSkipOnce() { CmdSkipOnce->setFocus(); }
void TSpellCheck::FocusPossibles() { Possibles->setFocus(); }
void TSpellCheck::FocusText() { TextData->setFocus(); }
void TSpellCheck::SetLookUpText(const std::string& text) { LookUp->setText(PlainText(text)); }
void TSpellCheck::Progress(int line) { ProgressBar->setValue(line); }
void TSpellCheck::ProcessMessages() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
void TSpellCheck::Close() { accept(); }

void TSpellCheck::ReportUserDictionaryNotSaved(const std::string& target) {
  std::string shown;
  ErrMsgRtn(121, target, shown);
}

bool TSpellCheck::LatinDefinition(const std::string& word) { return EditorShell::shell().LatinDefinition(word); }
