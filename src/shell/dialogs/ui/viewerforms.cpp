#include "shell/dialogs/ui/viewerforms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

#include "engine/search/callsearch.h"
#include "foundation/common.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/ui/keycombo.h"
#include "shell/startup/viewers.h"
#include "shell/documents/wordcount.h"

namespace {

template <typename T>
T* Place(T* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(x, y, width, height);
  return w;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* b = Place(new QPushButton(QString::fromLatin1(text), parent), name, x, y, 100, 25);
  b->setAutoDefault(false);
  return b;
}

void SetBoxFont(QPlainTextEdit* box, const std::string& name, int size, int maxSize = 0) {
  QFont font = box->font();
  if (!name.empty()) font.setFamily(FromCodePage(name));
  if (size > 0) font.setPointSize(maxSize > 0 ? std::min(size, maxSize) : size);
  box->setFont(font);
}

std::string Joined(const TStringList& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

// CR LF, LF or CR line ends as the box's own.
QString BoxText(const std::string& text) {
  QString t = FromCodePage(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

}  // namespace

// ---- opening screen ------------------------------------------------------------------------

TOpenscr::TOpenscr(QWidget* parent) : QDialog(parent) {
  setObjectName("Openscr");
  resize(560, 420);
  TxtBox = Place(new QPlainTextEdit(this), "TxtBox", 10, 10, 540, 360);
  TxtBox->setReadOnly(true);
  TxtBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  CmdTutorial = Button(this, "CmdTutorial", "Print Tutorial", 10, 385);
  CmdAccept = Button(this, "CmdAccept", "Accept", 340, 385);
  CmdReject = Button(this, "CmdReject", "Reject", 450, 385);
  CmdAccept->setDefault(true);
  connect(CmdAccept, &QPushButton::clicked, this, [this] { CmdAcceptClick(); });
  connect(CmdReject, &QPushButton::clicked, this, [this] { CmdRejectClick(); });
  connect(CmdTutorial, &QPushButton::clicked, this, [] { TB_Help(kTutorialHelpTopic, ""); });
}

void TOpenscr::FormShow() {
  SetBoxFont(TxtBox, gOpt.FontName, gOpt.FontSize, 12);
  TStringList lines;
  GetMessageList(kLicenceMessages, lines, "");
  std::string caption;
  if (!lines.empty()) {
    caption = lines.front();
    lines.erase(lines.begin());
  }
  WrapLines(lines);
  setWindowTitle(FromCodePage(caption));
  TxtBox->setPlainText(BoxText(Joined(lines)));
  TxtBox->moveCursor(QTextCursor::Start);
  std::string line;
  GetMessage(kOpeningMessages, line);
  QPushButton* buttons[] = {CmdTutorial, CmdAccept, CmdReject};
  for (QPushButton* b : buttons) {
    GetMessage(0, line);
    if (!line.empty()) b->setText(FromCodePage(line));
  }
  QApplication::restoreOverrideCursor();
  CmdAccept->setFocus();
  SetFormDefaults(*this);
  QFont font = TxtBox->font();
  if (!gOpt.StandardFontName.empty()) font.setFamily(FromCodePage(gOpt.StandardFontName));
  TxtBox->setFont(font);
}

void TOpenscr::CmdAcceptClick() {
  OpeningScreenAccept();
  accept();
}

void TOpenscr::CmdRejectClick() {
  OpeningScreenReject();
  reject();
}

void TOpenscr::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  // Enter accepts, Esc rejects, F1 prints the tutorial.
  if (VBFormKeyDown(CmdAccept, CmdReject, CmdTutorial, event->modifiers(), key)) return;
  if (event->key() == Qt::Key_Escape) return;  // never a plain close that decides nothing
  QDialog::keyPressEvent(event);
}

// ---- text viewer ---------------------------------------------------------------------------

TShowText::TShowText(QWidget* parent) : QDialog(parent) {
  setObjectName("ShowText");
  resize(640, 420);
  TxtBox = new QPlainTextEdit(this);
  TxtBox->setObjectName("TxtBox");
  TxtBox->setReadOnly(true);
  TxtBox->setLineWrapMode(QPlainTextEdit::NoWrap);
  TxtBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtBox->viewport()->installEventFilter(this);
  TxtBox->installEventFilter(this);
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(5000);
  connect(Timer, &QTimer::timeout, this, [this] { accept(); });
  // Over a main window still starting, the viewer stays on top.
  if (MdiForm && !MdiForm->f.StartupComplete) setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void TShowText::FormInit(const TTextViewerRequest& request) {
  setWindowTitle(FromCodePage(request.Caption));
  TxtBox->setPlainText(BoxText(request.Text));
  SetBoxFont(TxtBox, request.FontName, request.FontSize);
}

void TShowText::FormShow() {
  int width = 0;
  if (MdiForm)
    width = MdiForm->ClientWidth() * 9 / 10;
  else if (QScreen* screen = QApplication::primaryScreen())
    width = screen->geometry().width() * 9 / 10;
  if (width > 0) resize(width, height());
  TxtBox->setGeometry(0, 0, this->width(), height());
  std::string hint;
  GetMessage(kShowTextHint, hint);
  setToolTip(PlainToolTip(hint));
  Timer->stop();  // the viewer never closes by itself
  TxtBox->moveCursor(QTextCursor::Start);
  SetFormDefaults(*this);
  TEngineFont font;
  if (gMainVersion >= 0) SetFontForControl(5, gMainVersion, font);
  QFont f = TxtBox->font();
  f.setFamily(FromCodePage(font.Name.empty() ? gOpt.StandardFontName : font.Name));
  TxtBox->setFont(f);
}

void TShowText::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TShowText::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TxtBox->viewport() && event->type() == QEvent::MouseButtonPress) {
    accept();
    return true;
  }
  if (watched == TxtBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ShowTextViewer(const TTextViewerRequest& request) {
  QWidget* parent = QApplication::activeWindow();
  QPointer<QWidget> form = new TShowText(parent);
  auto* viewer = static_cast<TShowText*>(form.data());
  viewer->FormInit(request);
  viewer->FormShow();
  ShowForm(form);
}

// ---- About box -----------------------------------------------------------------------------

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  resize(360, 170);
  ProductName = Place(new TStaticText(this), "ProductName", 20, 20, 320, 30);
  ProductName->setTextFormat(Qt::PlainText);
  ProductName->setAlignment(Qt::AlignCenter);
  QFont big = ProductName->font();
  big.setPointSize(std::max(big.pointSize(), 9) + 4);
  big.setBold(true);
  ProductName->setFont(big);
  Version = Place(new TStaticText(this), "Version", 20, 65, 320, 20);
  Version->setTextFormat(Qt::PlainText);
  Version->setAlignment(Qt::AlignCenter);
  CmdOK = Place(new QPushButton(QStringLiteral("OK"), this), "CmdOK", 140, 120, 80, 25);
  CmdOK->setDefault(true);
  connect(CmdOK, &QPushButton::clicked, this, [this] { accept(); });
}

void TAboutBox::FormShow() {
  const TAboutTexts t = AboutTexts();
  setWindowTitle(FromCodePage(t.Caption));
  ProductName->setText(FromCodePage(t.ProductName));
  Version->setText(FromCodePage(t.Version));
  SetFormDefaults(*this);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdOK, nullptr, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

void ShowAboutBox(QWidget* parent) {
  QPointer<QWidget> form = new TAboutBox(parent);
  auto* box = static_cast<TAboutBox*>(form.data());
  const QSize designed = box->size();
  box->FormShow();
  box->resize(designed);
  CentreForm(*box);
  ShowForm(form);
}

// ---- word count ----------------------------------------------------------------------------

TWordCount::TWordCount(QWidget* parent) : QDialog(parent) {
  setObjectName("WordCount");
  resize(330, 150);
  WordLab = Place(new TStaticText(this), "WordLab", 15, 15, 80, 20);
  Word = Place(new QComboBox(this), "Word", 100, 12, 210, 24);
  Word->setEditable(true);
  Word->setInsertPolicy(QComboBox::NoInsert);
  WordLab->setBuddy(Word);
  CountsLab = Place(new TStaticText(this), "CountsLab", 15, 48, 80, 20);
  Counts = Place(new TStaticText(this), "Counts", 100, 48, 210, 20);
  Counts->setTextFormat(Qt::PlainText);
  CaseSensitiveSearch = Place(new QCheckBox(this), "CaseSensitiveSearch", 100, 75, 210, 20);
  CmdOK = Place(new QPushButton(QStringLiteral("OK"), this), "CmdOK", 60, 110, 75, 25);
  CmdExit = Place(new QPushButton(QStringLiteral("Exit"), this), "CmdExit", 145, 110, 75, 25);
  CmdHelp = Place(new QPushButton(QStringLiteral("Help"), this), "CmdHelp", 230, 110, 75, 25);
  CmdOK->setDefault(true);
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kWordCountHelpTopic, ""); });
}

void TWordCount::FormInit(TNoteType noteType, TNotePtr notePtr, const TVerseListArray& verses,
                          std::uint8_t displayOptions) {
  noteType_ = noteType;
  notePtr_ = notePtr;
  verses_ = verses;
  options_ = displayOptions;
  KeyLoadComboBox(Word, kWordCountHistory);
}

void TWordCount::FormShow() {
  std::string line;
  GetMessage(kWordCountMessages, line);
  setWindowTitle(FromCodePage(line));
  GetMessage(0, line);
  WordLab->setText(FromCodePage(line));
  GetMessage(0, line);
  CountsLab->setText(FromCodePage(line));
  GetMessage(0, line);
  CaseSensitiveSearch->setText(FromCodePage(line));
  SetFormDefaults(*this);
}

void TWordCount::CmdOKClick() {
  const int total =
      WordCount(noteType_, notePtr_, verses_, options_, ToCodePage(Word->currentText()), CaseSensitiveSearch->isChecked());
  if (total >= 0) Counts->setText(QString::number(total));
}

void TWordCount::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) return;
  QDialog::keyPressEvent(event);
}

void InstallViewerForms() {
  MediaHooks().ShowText = ShowTextViewer;
  OpeningScreenHook() = [] {
    QPointer<QWidget> form = new TOpenscr(QApplication::activeWindow());
    static_cast<TOpenscr*>(form.data())->FormShow();
    ShowForm(form);
  };
}
