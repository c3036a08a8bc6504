#include "foundation/ui/messagebox_qt.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>

#include "foundation/messages/msgs.h"
#include "foundation/ui/uitext.h"
#include "platform/hooks.h"
#include "platform/qt/modalrunner.h"

bool ShowQtBox(const std::string& text, const std::string& caption, int type, TQtBoxButtons buttons,
               bool defaultPositive, const std::string& details) {
  QMessageBox box;
  box.setObjectName("MessageBox");
  box.setTextFormat(Qt::PlainText);
  box.setText(FromCodePage(text));
  box.setWindowTitle(FromCodePage(caption));
  box.setIcon(type == kMsgError ? QMessageBox::Critical
              : type == kMsgWarning ? QMessageBox::Warning
              : type == kMsgQuestion ? QMessageBox::Question
                                     : QMessageBox::Information);
  if (!details.empty()) box.setDetailedText(FromCodePage(details));
  // A text taller than half the screen (a long list of kept files) keeps its first paragraph
  // in the box and the rest in the box's scrolling text area, shown at once: the box and its
  // buttons stay on the screen.
  bool scrolls = false;
  if (details.empty()) {
    const QString whole = FromCodePage(text);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : 600;
    const int lines = static_cast<int>(whole.count(QLatin1Char('\n'))) + 1;
    if (lines * QFontMetrics(box.font()).lineSpacing() > available / 2) {
      qsizetype cut = whole.indexOf(QStringLiteral("\n\n"));
      if (cut < 0) cut = whole.indexOf(QLatin1Char('\n'));
      box.setText(whole.left(cut));
      box.setDetailedText(whole.mid(cut).trimmed());
      scrolls = true;
    }
  }
  QMessageBox::StandardButton positive = QMessageBox::Ok, negative = QMessageBox::NoButton;
  switch (buttons) {
    case TQtBoxButtons::Ok: break;
    case TQtBoxButtons::YesNo: positive = QMessageBox::Yes, negative = QMessageBox::No; break;
    case TQtBoxButtons::OkCancel: negative = QMessageBox::Cancel; break;
    case TQtBoxButtons::RetryCancel: positive = QMessageBox::Retry, negative = QMessageBox::Cancel; break;
  }
  box.setStandardButtons(negative == QMessageBox::NoButton ? positive : positive | negative);
  auto* chosenDefault = qobject_cast<QPushButton*>(box.button(defaultPositive || negative == QMessageBox::NoButton ? positive : negative));
  box.setDefaultButton(chosenDefault);
  if (negative != QMessageBox::NoButton) box.setEscapeButton(negative);
  if (scrolls)
    for (QAbstractButton* b : box.buttons())
      if (box.buttonRole(b) == QMessageBox::ActionRole) b->click();  // "Show Details..."
  chosenDefault->setFocus();
  plat::modalRunner()->Run(box);
  return box.clickedButton() == box.button(positive);
}

void InstallQtMessageBox() {
  class Dialog final : public plat::MessageDialog {
   public:
    // The hook's types: 0 error, 1 warning, 2 information, 3 question.
    int Show(const std::string& text, const std::string& caption, const std::string&, int hookType) override {
      const int type = hookType == 0 ? kMsgError : hookType == 1 ? kMsgWarning : hookType;
      const bool question = type == kMsgQuestion;
      return ShowQtBox(text, caption, type, question ? TQtBoxButtons::YesNo : TQtBoxButtons::Ok) || !question
                 ? plat::kAnswerYes
                 : plat::kAnswerNo;
    }
  };
  static Dialog dialog;
  plat::hooks().messageDialog = &dialog;
}
