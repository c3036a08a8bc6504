#include "shell/dialogs/ui/messagedialog.h"

#include <QApplication>

#include <algorithm>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QGuiApplication>
#include <QStyle>

#include "foundation/messages/help.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/formrules.h"
#include "foundation/ui/uitext.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"

int gMessageBoxResult = plat::kAnswerNo;

namespace {

constexpr int kButtonTop = 64, kButtonWidth = 75, kButtonHeight = 25;
constexpr int kYesLeft = 162, kNoLeft = 247, kHelpLeft = 332;

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
  return b;
}

void OpenHelp(const std::string& topic) {
  for (int i = 0; i < kHelpTopicCount; ++i)
    if (topic == HelpTopicNames[i]) TB_Help(i, "");
}

class QtMessageDialog final : public plat::MessageDialog {
 public:
  int Show(const std::string& text, const std::string& caption, const std::string& helpTopic, int hookType) override {
    // The hook numbers 0 error and 1 warning; the dialog the other way round.
    const int type = hookType == 0 ? 1 : hookType == 1 ? 0 : hookType;
    QPointer<QWidget> form = new TMessageDialog(QApplication::activeWindow());
    static_cast<TMessageDialog*>(form.data())->FormInit(text, caption, type, helpTopic);
    ShowForm(form);
    return gMessageBoxResult;
  }
};
QtMessageDialog gDialog;

// The line count above is an estimate, and the form defaults may give the text another
// font: the text gets at least the height its lines take in the font it is shown in. A text
// too tall for the screen at the box's width gets a wider box, up to the screen's width.
void FitText(TMessageDialog& box) {
  const QFontMetrics metrics(box.FormText->font());
  const auto needed = [&](int width) {
    return metrics.boundingRect(QRect(0, 0, width, 1000000), Qt::TextWordWrap, box.FormText->text()).size();
  };
  const QScreen* screen = box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The window manager's frame and title take about this much around the form.
  constexpr int kFrame = 48;
  const int around = box.height() - box.FormText->height();
  int width = box.FormText->width();
  QSize size = needed(width);
  const int widest = std::max(width, area.width() - kFrame - (box.width() - width));
  while ((size.height() + around + kFrame > area.height() || size.width() > width) && width < widest) {
    width = std::min(widest, std::max(width * 3 / 2, size.width()));
    size = needed(width);
  }
  const int wider = width - box.FormText->width();
  // Never lower than its lines need; the estimate's spare lines go where they would take the
  // box below the screen.
  int taller = std::max(size.height() - box.FormText->height(), 0);
  if (box.FormText->height() + taller + around + kFrame > area.height())
    taller = std::max(size.height(), area.height() - kFrame - around) - box.FormText->height();
  taller = std::max(taller, size.height() - box.FormText->height());
  if (wider == 0 && taller == 0) return;
  box.FormText->resize(width, box.FormText->height() + taller);
  box.resize(box.width() + wider, box.height() + taller);
  for (QPushButton* b : {box.CmdYes, box.CmdNo, box.CmdHelp}) b->move(b->x() + wider, b->y() + taller);
}

}  // namespace

TMessageDialog::TMessageDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("MessageDialog");
  // It sizes itself to its text.
  SetOwnResizeHandler(*this);
  resize(420, 100);
  Icon = new TImage(this);
  Icon->setObjectName("Icon");
  Icon->setGeometry(12, 12, 32, 32);
  FormText = new TStaticText(this);
  FormText->setObjectName("FormText");
  FormText->setGeometry(60, 12, 350, 40);
  FormText->setWordWrap(true);
  FormText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  CmdYes = Button(this, "CmdYes", "&Yes", kYesLeft);
  CmdNo = Button(this, "CmdNo", "&No", kNoLeft);
  CmdHelp = Button(this, "CmdHelp", "&Help", kHelpLeft);
  connect(CmdYes, &QPushButton::clicked, this, [this] { Answer(plat::kAnswerYes); });
  connect(CmdNo, &QPushButton::clicked, this, [this] { Answer(plat::kAnswerNo); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { OpenHelp(helpTopic_); });
}

void TMessageDialog::FormInit(const std::string& text, const std::string& caption, int type,
                              const std::string& helpTopic) {
  helpTopic_ = helpTopic;
  // A box closed by the window manager answers No, never the previous box's answer.
  gMessageBoxResult = plat::kAnswerNo;
  FormText->setText(PlainText(text));
  const int w = QFontMetrics(FormText->font()).horizontalAdvance(FormText->text());
  const MessageTextBox box = MessageTextSize(w, FormText->width(), CmdHelp->width());
  FormText->resize(FormText->width(), box.height);
  resize(width(), height() + box.grow);
  for (QPushButton* b : {CmdYes, CmdNo, CmdHelp}) b->move(b->x(), b->y() + box.grow);
  setWindowTitle(PlainText(caption));
  SetFormDefaults(*this);
  FitWholeText();
  setWindowFlag(Qt::WindowStaysOnTopHint);
  if (type == 3) {
    if (helpTopic.empty()) {
      CmdHelp->hide();
      CmdHelp->setEnabled(false);
      CmdYes->move(kNoLeft, CmdYes->y());
      CmdNo->move(kHelpLeft, CmdNo->y());
    }
  } else {
    for (QPushButton* b : {CmdHelp, CmdNo}) {
      b->hide();
      b->setEnabled(false);
    }
    CmdYes->move(kHelpLeft, CmdYes->y());
    if (plat::hooks().mainWindow->Exists()) {
      const std::string ok = plat::hooksExt().mainFields->Caption(plat::kCaptionOk);
      if (!ok.empty()) CmdYes->setText(PlainText(ok));
    } else {
      CmdYes->setText("OK");
    }
  }
  const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                          QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
  const int t = type >= 0 && type <= 3 ? type : 2;
  Icon->setPixmap(style()->standardIcon(icons[t]).pixmap(32, 32));
  // Each shown button its own letter, as Alt and the letter answer the box.
  THotKeys keys;
  for (QPushButton* b : {CmdYes, CmdNo, CmdHelp}) {
    if (b->isHidden()) continue;
    QString plain = b->text();
    plain.remove('&');
    std::string keyed;
    AddHotKey(keys, ToCodePage(plain), 0, keyed);
    b->setText(FromCodePage(keyed));
  }
  FitText(*this);
}

// In the font the form defaults gave: a word wider than the text's width (a long path)
// cannot be wrapped, so the box widens to it as far as the screen allows; lines of their own
// (a report's "The details are in ...") take room the one-line estimate does not count, so the
// text is as tall as its laid-out lines. No line is cut off.
void TMessageDialog::FitWholeText() {
  const QFontMetrics metrics(FormText->font());
  int longest = 0;
  for (const QString& line : FormText->text().split(QLatin1Char('\n')))
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      longest = std::max(longest, metrics.horizontalAdvance(word));
  if (longest + 4 > FormText->width()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int frame = width() - FormText->width();
    const int room = screen ? screen->availableGeometry().width() - frame - 40 : longest + 4;
    const int grow = std::min(longest + 4, std::max(room, FormText->width())) - FormText->width();
    if (grow > 0) {
      FormText->resize(FormText->width() + grow, FormText->height());
      resize(width() + grow, height());
      for (QPushButton* b : {CmdYes, CmdNo, CmdHelp}) b->move(b->x() + grow, b->y());
    }
  }
  const int needed = FormText->heightForWidth(FormText->width());
  if (needed > FormText->height()) {
    const int grow = needed - FormText->height();
    FormText->resize(FormText->width(), needed);
    resize(width(), height() + grow);
    for (QPushButton* b : {CmdYes, CmdNo, CmdHelp}) b->move(b->x(), b->y() + grow);
  }
}

void TMessageDialog::Answer(int result) {
  gMessageBoxResult = result;
  done(result == plat::kAnswerYes ? QDialog::Accepted : QDialog::Rejected);
}

void TMessageDialog::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  const bool question = !CmdNo->isHidden();
  QPushButton* cancel = question ? CmdNo : CmdYes;
  if (VBFormKeyDown(CmdYes, cancel, question ? CmdHelp : nullptr, event->modifiers(), key)) {
    event->accept();
    return;
  }
  if (key == Qt::Key_Escape) return;  // no button of its own: the box stays open
  QDialog::keyPressEvent(event);
}

void TMessageDialog::showEvent(QShowEvent* event) {
  plat::hooks().mainWindow->ResetCursor();
  QDialog::showEvent(event);
}

void TMessageDialog::closeEvent(QCloseEvent* event) {
  gMessageBoxResult = plat::kAnswerNo;
  QDialog::closeEvent(event);
}

void TMessageDialog::reject() {
  // Esc and the window manager's close arrive here; Esc was handled as a key already.
  gMessageBoxResult = plat::kAnswerNo;
  QDialog::reject();
}

void InstallMessageDialog() { plat::hooks().messageDialog = &gDialog; }
