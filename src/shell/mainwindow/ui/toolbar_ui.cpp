#include "shell/mainwindow/ui/toolbar_ui.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtGui/QTextDocument>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <vector>

#include "foundation/ui/formdefaults.h"
#include "foundation/ui/formrules.h"
#include "foundation/vrntypes.h"
#include "platform/qt/windowservices_qt.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"

namespace {

constexpr const char* kTag = "tag";
// A button's whole caption and its hint, kept while the text shown may be elided.
constexpr const char* kCaption = "vrnCaption";
constexpr const char* kHint = "vrnHint";
// The font size the layout or the form defaults gave the button; its caption may be shown
// smaller. Set while FitCaption itself changes the font.
constexpr const char* kFontSize = "vrnFontSize";
constexpr const char* kFitting = "vrnFitting";
// What the caption was last fitted to, and the result: a call with the same state changes nothing.
constexpr const char* kFitted = "vrnFitted";
// A text button's font does not go below this size to fit its caption.
constexpr int kSmallestFontSize = 6;

// The caption whole in the button at its font size, or at the largest smaller size at which
// it fits (its text within nine tenths of the button's width, as the form defaults fit a
// text button), down to 6 points; elided only where even that is too wide, the whole caption
// then in the tool tip (after the hint, when there is one).
void FitCaption(QToolButton* b) {
  if (!b) return;
  const QString caption = b->property(kCaption).toString();
  const QString hint = b->property(kHint).toString();
  const auto escaped = [](QString t) { return t.replace('&', QStringLiteral("&&")); };
  const auto toolTip = [&hint, &caption](const QString& shown) {
    // Shown as plain text in either case (the tool tip would guess rich text otherwise).
    QStringList lines;
    if (!hint.isEmpty()) lines << hint.toHtmlEscaped();
    if (shown != caption) lines << caption.toHtmlEscaped();
    return lines.isEmpty() ? QString() : "<qt>" + lines.join(QStringLiteral("<br>")) + "</qt>";
  };
  // The fitting's inputs and its result as the button holds them: the layout and the start set
  // captions, hints, bounds and fonts one after another, and most calls find the fit as it was.
  const auto state = [b, &caption] {
    return QStringList{caption, QString::number(b->width()), b->property(kFontSize).toString(), QString::number(b->font().pointSizeF()),
                       QString::number(qHash(b->font())),
                       b->text(), QString::number(b->icon().cacheKey()), QString::number(b->iconSize().width()),
                       QString::number(b->toolButtonStyle()),
                       QString::number(reinterpret_cast<quintptr>(b->style()))}
        .join(QChar(0x1f));
  };
  if (b->property(kFitted).toString() == state()) {
    const QString shown = b->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    b->setToolTip(toolTip(shown));
    return;
  }
  b->setProperty(kFitting, true);
  QFont font = b->font();
  if (const int designed = b->property(kFontSize).toInt(); designed > 0 && font.pointSize() != designed) {
    font.setPointSize(designed);
    b->setFont(font);
  }
  b->setText(escaped(caption));
  const auto fits = [b, &caption] {
    return b->sizeHint().width() <= b->width() &&
           10 * QFontMetrics(b->font()).horizontalAdvance(caption) <= 9 * b->width();
  };
  if (b->width() > 0 && !caption.isEmpty())
    while (!fits() && font.pointSize() > kSmallestFontSize) {
      font.setPointSize(font.pointSize() - 1);
      b->setFont(font);
    }
  QString shown = caption;
  // A button not yet laid out (no width) shows its caption whole until it has one.
  const int over = b->width() > 0 && !caption.isEmpty() ? b->sizeHint().width() - b->width() : 0;
  if (over > 0) {
    const QFontMetrics metrics(b->font());
    const int room = std::max(0, metrics.horizontalAdvance(caption) - over);
    shown = metrics.elidedText(caption, Qt::ElideRight, room);
    b->setText(escaped(shown));
  }
  b->setProperty(kFitting, false);
  b->setToolTip(toolTip(shown));
  b->setProperty(kFitted, state());
}

int MouseButtonNumber(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

std::uint16_t ShortCutOfKeyEvent(const QKeyEvent& event) {
  const int key = event.key() == Qt::Key_Enter ? Qt::Key_Return : event.key();
  std::uint16_t vk = 0;
  for (int code = 1; code < 256 && vk == 0; ++code)
    if (plat::QtKeyOfVirtualKey(code) == key) vk = static_cast<std::uint16_t>(code);
  if (vk == 0) return 0;
  const Qt::KeyboardModifiers m = event.modifiers();
  if (m & Qt::ShiftModifier) vk |= kShortCutShift;
  if (m & Qt::ControlModifier) vk |= kShortCutCtrl;
  if (m & Qt::AltModifier) vk |= kShortCutAlt;
  return vk;
}

QKeySequence KeySequenceOfShortCut(std::uint16_t shortCut) {
  const int key = plat::QtKeyOfVirtualKey(shortCut & 0xFF);
  if (shortCut == 0 || key == 0) return {};
  int mods = 0;
  if (shortCut & kShortCutShift) mods |= Qt::SHIFT;
  if (shortCut & kShortCutCtrl) mods |= Qt::CTRL;
  if (shortCut & kShortCutAlt) mods |= Qt::ALT;
  return QKeySequence(key | mods);
}

bool ToolBarFormKeyDown(QKeyEvent* event) {
  const std::uint16_t key = event ? ShortCutOfKeyEvent(*event) : 0;
  return key != 0 && ToolBarKeyDown(key);
}

TToolBarUi::TToolBarUi(QFrame* bar, QWidget* window, QMenu* shortCutMenu)
    : QObject(bar), bar_(bar), window_(window), shortCuts_(shortCutMenu) {
  if (!shortCuts_) {
    shortCuts_ = new QMenu(window);
    shortCuts_->setObjectName("FormButtonShortCuts");
  }
  shortCuts_->menuAction()->setVisible(false);
  if (bar) bar->installEventFilter(this);
}

// An event filter goes with its object; the bar may already be half destroyed here.
TToolBarUi::~TToolBarUi() = default;

QToolButton* TToolBarUi::ButtonOf(TControlHandle control) { return static_cast<QToolButton*>(control); }

TControlHandle TToolBarUi::CreateButton(int index) {
  if (!bar_) return nullptr;
  auto* b = new QToolButton(bar_);
  b->hide();
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setAutoRaise(false);
  b->setMouseTracking(true);
  QFont font = b->font();
  if (!gOpt.StandardFontName.empty()) font.setFamily(PlainText(gOpt.StandardFontName));
  if (gOpt.StandardFontSize > 0) font.setPointSize(gOpt.StandardFontSize);
  b->setProperty(kFontSize, font.pointSize());
  b->setFont(font);
  // The text in the colour the preferences give the document windows' first kind.
  QPalette palette = b->palette();
  const std::uint32_t c = gOpt.TextColour[0];
  palette.setColor(QPalette::ButtonText, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  b->setPalette(palette);
  SetButtonIndex(b, index);
  b->installEventFilter(this);
  // The button's index is read when it fires: deleting an earlier button renumbers it.
  connect(b, &QToolButton::clicked, this, [b] { FXClick(b->property(kTag).toInt()); });
  return b;
}

void TToolBarUi::FreeButton(TControlHandle control) {
  if (QToolButton* b = ButtonOf(control)) {
    b->removeEventFilter(this);
    b->hide();
    b->deleteLater();
  }
}

void TToolBarUi::SetButtonIndex(TControlHandle control, int index) {
  if (QToolButton* b = ButtonOf(control)) {
    b->setObjectName(QString::number(index));
    b->setProperty(kTag, index);
  }
}

void TToolBarUi::SetButtonBounds(TControlHandle control, int left, int top, int width, int height) {
  if (QToolButton* b = ButtonOf(control)) {
    b->setGeometry(left, top, width, height);
    FitCaption(b);
  }
}

void TToolBarUi::SetButtonLeft(TControlHandle control, int left) {
  if (QToolButton* b = ButtonOf(control)) b->move(left, b->y());
}

int TToolBarUi::ButtonLeft(TControlHandle control) const {
  const QToolButton* b = ButtonOf(control);
  return b ? b->x() : 0;
}

int TToolBarUi::ButtonWidth(TControlHandle control) const {
  const QToolButton* b = ButtonOf(control);
  return b ? b->width() : 0;
}

void TToolBarUi::SetButtonFontSize(TControlHandle control, int pointSize) {
  QToolButton* b = ButtonOf(control);
  if (!b || pointSize <= 0) return;
  b->setProperty(kFontSize, pointSize);
  FitCaption(b);
}

void TToolBarUi::SetButtonVisible(TControlHandle control, bool on) {
  if (QToolButton* b = ButtonOf(control)) b->setVisible(on);
}

bool TToolBarUi::ButtonVisible(TControlHandle control) const {
  const QToolButton* b = ButtonOf(control);
  return b && !b->isHidden();
}

int TToolBarUi::BarWidth() const { return bar_ ? bar_->width() : 0; }

void TToolBarUi::SetBarHeight(int height) {
  if (bar_) bar_->setFixedHeight(height);
}

QAction* TToolBarUi::ItemAt(int position) const {
  if (!shortCuts_) return nullptr;
  const QList<QAction*> items = shortCuts_->actions();
  return position >= 0 && position < items.size() ? items[position] : nullptr;
}

int TToolBarUi::ShortCutItemCount() const { return shortCuts_ ? static_cast<int>(shortCuts_->actions().size()) : 0; }

int TToolBarUi::ShortCutItemTag(int position) const {
  const QAction* a = ItemAt(position);
  return a ? a->property(kTag).toInt() : -1;
}

void TToolBarUi::SetShortCutItemTag(int position, int tag) {
  if (QAction* a = ItemAt(position)) {
    a->setProperty(kTag, tag);
    a->setText(QString::number(tag));
    a->setObjectName(QStringLiteral("FormButtonShortCut") + QString::number(tag));
  }
}

void TToolBarUi::SetShortCutItemKey(int position, std::uint16_t shortCut) {
  if (QAction* a = ItemAt(position)) {
    a->setShortcut(KeySequenceOfShortCut(shortCut));
    a->setProperty("shortCut", static_cast<int>(shortCut));
  }
}

std::uint16_t TToolBarUi::ShortCutItemKey(int position) const {
  const QAction* a = ItemAt(position);
  return a ? static_cast<std::uint16_t>(a->property("shortCut").toInt()) : 0;
}

void TToolBarUi::AddShortCutItem(int tag, std::uint16_t shortCut) {
  if (!shortCuts_) return;
  // The item sits in a menu that is never shown; added to the window too, its key works
  // wherever the focus is in the window.
  QAction* a = shortCuts_->addAction(QString::number(tag));
  a->setShortcutContext(Qt::WindowShortcut);
  if (window_) window_->addAction(a);
  const int position = static_cast<int>(shortCuts_->actions().size()) - 1;
  SetShortCutItemTag(position, tag);
  SetShortCutItemKey(position, shortCut);
  connect(a, &QAction::triggered, this, [a] { FormButtonShortCutsClick(a->property(kTag).toInt()); });
}

void TToolBarUi::DeleteShortCutItem(int position) {
  QAction* a = ItemAt(position);
  if (!a) return;
  if (window_) window_->removeAction(a);
  shortCuts_->removeAction(a);
  delete a;
}

QToolButton* TToolBarUi::ButtonAt(std::size_t index) const {
  if (!MdiForm || index >= MdiForm->f.Buttons.size()) return nullptr;
  return ButtonOf(MdiForm->f.Buttons[index].Control);
}

void TToolBarUi::SetButtonCaption(std::size_t index, const std::string& caption) {
  if (QToolButton* b = ButtonAt(index)) {
    b->setProperty(kCaption, PlainText(caption));
    FitCaption(b);
  }
}

void TToolBarUi::SetButtonHint(std::size_t index, const std::string& hint) {
  if (QToolButton* b = ButtonAt(index)) {
    b->setProperty(kHint, PlainText(hint));
    FitCaption(b);
  }
}

void TToolBarUi::SetToolBarHint(const std::string& hint) {
  if (bar_) bar_->setToolTip(PlainToolTip(hint));
}

void TToolBarUi::DrawGlyph(std::size_t index, HANDLE picture, int glyphWidth, int glyphHeight, int buttonSize) {
  QToolButton* b = ButtonAt(index);
  if (!b) return;
  const QImage image = plat::ImageOfHandle(picture);
  if (image.isNull() || glyphWidth <= 0 || glyphHeight <= 0) {
    ClearGlyph(index);
    return;
  }
  b->setIcon(QIcon(QPixmap::fromImage(image.scaled(glyphWidth, glyphHeight, Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation))));
  b->setIconSize(QSize(glyphWidth, glyphHeight));
  b->resize(buttonSize, buttonSize);
  FitCaption(b);
}

void TToolBarUi::ClearGlyph(std::size_t index) {
  if (QToolButton* b = ButtonAt(index)) {
    b->setIcon(QIcon());
    FitCaption(b);
  }
}

bool TToolBarUi::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::FontChange || type == QEvent::Resize) {
    // A font given from outside (the form defaults) is the button's new size; a new width
    // or font fits the caption again.
    auto* b = qobject_cast<QToolButton*>(watched);
    if (b && b->parentWidget() == bar_ && !b->property(kFitting).toBool()) {
      if (type == QEvent::FontChange) b->setProperty(kFontSize, b->font().pointSize());
      FitCaption(b);
    }
    return false;
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
  const int button = MouseButtonNumber(static_cast<QMouseEvent*>(event)->button());
  if (watched == bar_) {
    // A double click's second press is no new press on the bar.
    if (type == QEvent::MouseButtonPress) ToolBarAreaMouseDown(button);
    return false;
  }
  if (auto* b = qobject_cast<QToolButton*>(watched); b && b->parentWidget() == bar_) {
    FXMouseDown(b->property(kTag).toInt(), button, type == QEvent::MouseButtonDblClick);
    // The right button configures; it never presses the button as well.
    return button == 2;
  }
  return false;
}

TMainButtonHost::TMainButtonHost(TToolBarUi& view, QWidget* window, QLabel* webSite)
    : view_(view), window_(window), webSite_(webSite) {}

std::vector<TButtons>* TMainButtonHost::Buttons() { return MdiForm ? &MdiForm->f.Buttons : nullptr; }

void TMainButtonHost::SetSiteLabel(const std::string& text) {
  if (webSite_) webSite_->setText(PlainText(text));
}

void TMainButtonHost::SetCaption(const std::string& text) {
  if (window_) window_->setWindowTitle(PlainText(text));
}

int TMainButtonHost::CaptionIndex(int value) const {
  if (!MdiForm || value < 0 || value >= static_cast<int>(MdiForm->f.ButtonFunctionIndex.size())) return -1;
  return MdiForm->f.ButtonFunctionIndex[static_cast<std::size_t>(value)];
}

std::string TMainButtonHost::CaptionText(int index) const {
  if (!MdiForm || index < 0 || index >= static_cast<int>(MdiForm->f.ButtonFunctionNames.size())) return {};
  return MdiForm->f.ButtonFunctionNames[static_cast<std::size_t>(index)];
}

std::uint16_t TMainButtonHost::MenuShortCut(int value) const {
  const TMenuModel* menu = MdiForm ? MdiForm->Menu() : nullptr;
  return menu && menu->HasItem(value) ? TextToShortCut(menu->ShortCut(value)) : 0;
}

void TMainButtonHost::SetMenuShortCut(int value, std::uint16_t shortCut) {
  TMenuModel* menu = MdiForm ? MdiForm->Menu() : nullptr;
  if (menu && menu->HasItem(value)) menu->SetShortCut(value, ShortCutToText(shortCut));
}

int TMainButtonHost::ToolBarMode() const { return MdiForm ? MdiForm->f.IconToolBar : 0; }
int TMainButtonHost::IconSize() const { return MdiForm ? MdiForm->f.IconSize : 22; }
