#include "platform/qt/windowservices_qt.h"

#include <cerrno>
#include <map>
#include <memory>

#include <unistd.h>

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "platform/msgtarget.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/x11windows.h"
#include "platform/windowservices.h"

namespace plat {
namespace {

// Message numbers and codes of the messages delivered to widgets.
constexpr unsigned kFontChange = 0x001D, kKeyDown = 0x0100, kKeyUp = 0x0101, kVScroll = 0x0115,
                   kLButtonDown = 0x0201, kLButtonUp = 0x0202, kLButtonDblClk = 0x0203;
constexpr int kVkShift = 16, kVkControl = 17, kVkMenu = 18;

bool HaveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Held by synthetic key events between their down and up events.
Qt::KeyboardModifiers gHeldModifiers;

Qt::KeyboardModifier ModifierOfVirtualKey(int vk) {
  switch (vk) {
    case kVkShift:
      return Qt::ShiftModifier;
    case kVkControl:
      return Qt::ControlModifier;
    case kVkMenu:
      return Qt::AltModifier;
    default:
      return Qt::NoModifier;
  }
}

QString KeyText(int vk, Qt::KeyboardModifiers mods) {
  if (mods & (Qt::ControlModifier | Qt::AltModifier)) return {};
  if (vk >= 'A' && vk <= 'Z') return QString(QChar(mods & Qt::ShiftModifier ? vk : vk - 'A' + 'a'));
  if ((vk >= '0' && vk <= '9') || vk == ' ') return QString(QChar(vk));
  if (vk == 13) return QStringLiteral("\r");
  if (vk == 9) return QStringLiteral("\t");
  return {};
}

QKeyEvent* MakeKeyEvent(int vk, bool up, Qt::KeyboardModifiers mods) {
  int key = QtKeyOfVirtualKey(vk);
  if (key == 0) key = Qt::Key_unknown;
  return new QKeyEvent(up ? QEvent::KeyRelease : QEvent::KeyPress, key, mods, KeyText(vk, mods));
}

QAbstractSlider* VerticalSliderOf(QWidget* w) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->verticalScrollBar();
  return qobject_cast<QAbstractSlider*>(w);
}

// A window message for a widget that no message target holds.
std::intptr_t DeliverToWidget(QWidget* w, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case kKeyDown:
    case kKeyUp: {
      std::unique_ptr<QKeyEvent> e(MakeKeyEvent(static_cast<int>(wParam), message == kKeyUp, gHeldModifiers));
      QCoreApplication::sendEvent(w, e.get());
      return 0;
    }
    case kLButtonDown:
    case kLButtonUp:
    case kLButtonDblClk: {
      const QPointF local(static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF));
      const QEvent::Type type = message == kLButtonUp       ? QEvent::MouseButtonRelease
                                : message == kLButtonDown ? QEvent::MouseButtonPress
                                                          : QEvent::MouseButtonDblClick;
      const Qt::MouseButtons held = message == kLButtonUp ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent e(type, local, w->mapToGlobal(local), Qt::LeftButton, held, gHeldModifiers);
      QCoreApplication::sendEvent(w, &e);
      return 0;
    }
    case kVScroll: {
      // A scroll bar named in lParam moves itself; otherwise the window's vertical scroll bar.
      QAbstractSlider* slider = nullptr;
      if (QWidget* from = WidgetOfHandle(lParam)) slider = qobject_cast<QAbstractSlider*>(from);
      if (slider == nullptr) slider = VerticalSliderOf(w);
      if (slider == nullptr) return 0;
      switch (wParam & 0xFFFF) {
        case 0:
          slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
          break;
        case 1:
          slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
          break;
        case 2:
          slider->triggerAction(QAbstractSlider::SliderPageStepSub);
          break;
        case 3:
          slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
          break;
        case 4:
        case 5:
          slider->setValue(static_cast<int>((wParam >> 16) & 0xFFFF));
          break;
        case 6:
          slider->triggerAction(QAbstractSlider::SliderToMinimum);
          break;
        case 7:
          slider->triggerAction(QAbstractSlider::SliderToMaximum);
          break;
        default:
          break;  // end of scroll
      }
      return 0;
    }
    case kFontChange: {
      QEvent e(QEvent::ApplicationFontChange);
      QCoreApplication::sendEvent(w, &e);
      return 0;
    }
    default:
      return 0;  // a message no widget of ours knows
  }
}

std::intptr_t Deliver(std::intptr_t handle, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  if (FindMessageTarget(handle) != nullptr) return SendToTarget(handle, message, wParam, lParam);
  if (QWidget* w = WidgetOfHandle(handle)) return DeliverToWidget(w, message, wParam, lParam);
  errno = EBADF;
  return 0;
}

class QtWindows final : public WindowServices {
 public:
  bool IsWindow(std::intptr_t window) override {
    return x11::IsForeign(window) ? x11::IsWindow(window) : WidgetOfHandle(window) != nullptr;
  }

  bool BringToTop(std::intptr_t window) override {
    if (x11::IsForeign(window)) return x11::BringToTop(window);
    QWidget* w = WidgetOfHandle(window);
    if (w == nullptr) {
      errno = EBADF;
      return false;
    }
    QWidget* top = w->window();
    top->raise();
    top->activateWindow();
    errno = 0;
    return true;
  }

  std::intptr_t Send(std::intptr_t window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) override {
    errno = 0;
    const std::intptr_t result = Deliver(window, message, wParam, lParam);
    if (errno != EBADF) errno = 0;  // Qt's inside leaves errno as it likes
    return result;
  }

  bool Post(std::intptr_t window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) override {
    if (!HaveApplication() || (FindMessageTarget(window) == nullptr && WidgetOfHandle(window) == nullptr)) {
      errno = EBADF;
      return false;
    }
    // Found again on delivery: a window closed meanwhile gets nothing.
    QTimer::singleShot(0, qApp, [=] { Deliver(window, message, wParam, lParam); });
    errno = 0;
    return true;
  }

  bool KeyEvent(int virtualKey, bool keyUp) override {
    if (!HaveApplication()) return false;
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = QApplication::activeWindow();
    const Qt::KeyboardModifier mod = ModifierOfVirtualKey(virtualKey);
    if (mod != Qt::NoModifier) {
      if (keyUp)
        gHeldModifiers &= ~Qt::KeyboardModifiers(mod);
      else
        gHeldModifiers |= mod;
    }
    if (target == nullptr) return false;
    QCoreApplication::postEvent(target, MakeKeyEvent(virtualKey, keyUp, gHeldModifiers));
    errno = 0;
    return true;
  }

  // One of ours: the keys go to its focus widget when the focus lies in its window; another
  // program's window through X11 where it is reachable.
  bool KeysInto(std::intptr_t window, const std::vector<KeyStroke>& keys) override {
    if (x11::IsForeign(window)) {
      if (x11::Available()) return x11::KeysInto(window, keys);
      errno = ENOTSUP;
      return false;
    }
    QWidget* w = WidgetOfHandle(window);
    if (w == nullptr) {
      errno = EBADF;
      return false;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || (focus != w && !w->isAncestorOf(focus))) {
      errno = EAGAIN;
      return false;
    }
    Qt::KeyboardModifiers held;
    for (const KeyStroke& k : keys) {
      if (const Qt::KeyboardModifier mod = ModifierOfVirtualKey(k.virtualKey); mod != Qt::NoModifier) {
        if (k.keyUp)
          held &= ~Qt::KeyboardModifiers(mod);
        else
          held |= mod;
      }
      QCoreApplication::postEvent(focus, MakeKeyEvent(k.virtualKey, k.keyUp, held));
    }
    errno = 0;
    return true;
  }

  bool CursorPos(int& x, int& y) override {
    if (!HaveApplication() || QGuiApplication::primaryScreen() == nullptr) {
      errno = ENODEV;
      return false;
    }
    const QPoint p = QCursor::pos();
    x = p.x();
    y = p.y();
    errno = 0;
    return true;
  }

  int ScrollBarWidth() override {
    if (!HaveApplication()) return 16;
    const int w = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    errno = w > 0 ? 0 : ENODEV;
    return w;
  }
};

// ---- Caret ---------------------------------------------------------------------------------

// A text box draws the caret itself at its cursor with the caret's width; any other widget gets
// a small filled child at its input cursor. Shown only after Show, as the system caret is.
class QtCaret final : public CaretServices {
 public:
  bool Create(std::intptr_t window, std::intptr_t bitmap, int width, int height) override {
    QWidget* w = WidgetOfHandle(window);
    if (w == nullptr) {
      errno = EBADF;
      return false;
    }
    Destroy();
    created_ = true;
    owner_ = w;
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : w->fontMetrics().height();
    grey_ = bitmap == 1;
    usesCursorWidth_ = w->metaObject()->indexOfProperty("cursorWidth") >= 0;
    if (usesCursorWidth_) oldCursorWidth_ = w->property("cursorWidth").toInt();
    errno = 0;
    return true;
  }

  bool Show(std::intptr_t window) override {
    QWidget* w = owner_.data();
    if (w == nullptr || (window != 0 && WidgetOfHandle(window) != w)) return false;
    if (usesCursorWidth_) {
      w->setProperty("cursorWidth", width_);
    } else {
      if (overlay_ == nullptr) {
        overlay_ = new QWidget(w);
        overlay_->setObjectName(QStringLiteral("Caret"));
        overlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
        overlay_->setAutoFillBackground(true);
        QPalette pal = overlay_->palette();
        pal.setColor(QPalette::Window, grey_ ? Qt::gray : Qt::black);
        overlay_->setPalette(pal);
      }
      const QRect cursor = w->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      const QPoint at = cursor.isValid() ? cursor.topLeft() : QPoint(0, 0);
      overlay_->setGeometry(at.x(), at.y(), width_, height_);
      overlay_->show();
      overlay_->raise();
    }
    errno = 0;
    return true;
  }

  // A caret whose window has gone still counts once, so that the next Destroy ends it.
  bool Destroy() override {
    if (!created_) return false;
    if (QWidget* w = owner_.data(); w != nullptr && usesCursorWidth_) w->setProperty("cursorWidth", oldCursorWidth_);
    delete overlay_.data();
    overlay_.clear();
    owner_.clear();
    created_ = false;
    return true;
  }

 private:
  QPointer<QWidget> owner_;
  QPointer<QWidget> overlay_;
  int width_ = 1, height_ = 1, oldCursorWidth_ = 1;
  bool created_ = false, grey_ = false, usesCursorWidth_ = false;
};

// ---- Device contexts -----------------------------------------------------------------------

// System device-capability indexes.
constexpr int kTechnology = 2, kHorzSize = 4, kVertSize = 6, kHorzRes = 8, kVertRes = 10, kBitsPixel = 12,
              kPlanes = 14, kNumColors = 24, kRasterCaps = 38, kLogPixelsX = 88, kLogPixelsY = 90,
              kSizePalette = 104, kNumReserved = 106, kColorRes = 108, kVRefresh = 116, kDesktopVertRes = 117,
              kDesktopHorzRes = 118;

QFontDatabase::WritingSystem WritingSystemOfCharSet(int charSet) {
  switch (charSet) {
    case 2:
      return QFontDatabase::Symbol;
    case 128:
      return QFontDatabase::Japanese;
    case 129:
    case 130:
      return QFontDatabase::Korean;
    case 134:
      return QFontDatabase::SimplifiedChinese;
    case 136:
      return QFontDatabase::TraditionalChinese;
    case 161:
      return QFontDatabase::Greek;
    case 163:
      return QFontDatabase::Vietnamese;
    case 177:
      return QFontDatabase::Hebrew;
    case 178:
      return QFontDatabase::Arabic;
    case 204:
      return QFontDatabase::Cyrillic;
    case 222:
      return QFontDatabase::Thai;
    default:
      return QFontDatabase::Latin;  // ANSI, default, Turkish, Baltic, Eastern European, OEM
  }
}

// The character set the font gives for the one asked for: that one when the font writes it,
// else ANSI for a Latin font, else symbol.
int RealisedCharSet(const QString& family, int asked) {
  const int want = asked == 1 ? 0 : asked;
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
  if (systems.contains(WritingSystemOfCharSet(want))) return want;
  if (systems.contains(QFontDatabase::Latin)) return 0;
  if (systems.contains(QFontDatabase::Symbol)) return 2;
  return want;
}

// The family nibble of pitch-and-family, from the matched family's name.
int FamilyOf(const QString& family, bool fixed) {
  if (fixed) return 0x30;  // modern
  const QString f = family.toLower();
  for (const char* s : {"sans", "arial", "helvetica", "verdana", "tahoma", "swiss"})
    if (f.contains(QLatin1String(s))) return 0x20;
  for (const char* s : {"serif", "times", "roman", "georgia", "garamond", "book"})
    if (f.contains(QLatin1String(s))) return 0x10;
  for (const char* s : {"script", "cursive", "brush", "hand"})
    if (f.contains(QLatin1String(s))) return 0x40;
  for (const char* s : {"symbol", "wingding", "dingbat", "decor"})
    if (f.contains(QLatin1String(s))) return 0x50;
  return 0;
}

class QtDeviceContexts final : public DeviceContexts {
 public:
  std::intptr_t GetDC(std::intptr_t window) override {
    QWidget* w = nullptr;
    if (window != 0 && (w = WidgetOfHandle(window)) == nullptr) {
      errno = EBADF;
      return 0;
    }
    if (window == 0 && !HaveApplication()) {
      errno = ENODEV;
      return 0;
    }
    Context c;
    c.window = window;
    c.widget = w;
    c.font = w ? w->font() : QApplication::font();
    const std::intptr_t dc = next_++;
    contexts_.emplace(dc, std::move(c));
    errno = 0;
    return dc;
  }

  bool ReleaseDC(std::intptr_t window, std::intptr_t dc) override {
    auto it = contexts_.find(dc);
    if (it == contexts_.end() || it->second.window != window) {
      errno = EINVAL;
      return false;
    }
    contexts_.erase(it);
    errno = 0;
    return true;
  }

  bool IsDC(std::intptr_t dc) override { return Find(dc) != nullptr; }

  int DeviceCaps(std::intptr_t dc, int index) override {
    Context* c = Find(dc);
    if (c == nullptr) {
      errno = EBADF;
      return 0;
    }
    QScreen* screen = c->widget && c->widget->screen() ? c->widget->screen() : QGuiApplication::primaryScreen();
    const int width = hooks().screen->Width(), height = hooks().screen->Height();
    int value = 0;
    switch (index) {
      case kTechnology:
        value = 1;
        break;
      case kHorzSize:
        value = screen && screen->physicalSize().width() > 0 ? qRound(screen->physicalSize().width())
                                                             : width * 254 / 960;
        break;
      case kVertSize:
        value = screen && screen->physicalSize().height() > 0 ? qRound(screen->physicalSize().height())
                                                              : height * 254 / 960;
        break;
      case kHorzRes:
      case kDesktopHorzRes:
        value = width;
        break;
      case kVertRes:
      case kDesktopVertRes:
        value = height;
        break;
      case kBitsPixel:
        value = screen ? screen->depth() : 32;
        break;
      case kPlanes:
        value = 1;
        break;
      case kNumColors:
        value = (screen ? screen->depth() : 32) > 8 ? -1 : 1 << (screen ? screen->depth() : 8);
        break;
      case kRasterCaps:
        value = 0x7E99;  // the usual display caps; no palette (0x100) on a true-colour screen
        break;
      case kLogPixelsX:
        value = screen ? qRound(screen->logicalDotsPerInchX()) : 96;
        break;
      case kLogPixelsY:
        value = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
        break;
      case kSizePalette:
      case kNumReserved:
      case kColorRes:
        value = 0;  // no palette device
        break;
      case kVRefresh:
        value = screen ? qRound(screen->refreshRate()) : 60;
        break;
      default:
        value = 0;
    }
    errno = 0;
    return value;
  }

  bool SelectFont(std::intptr_t dc, const std::string& name, int size, int style, int charSet) override {
    Context* c = Find(dc);
    if (c == nullptr) {
      errno = EBADF;
      return false;
    }
    QFont f(QString::fromStdString(CodePageToUtf8(name).value_or(name)));
    if (size > 0) f.setPointSize(size);
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
    c->font = f;
    c->charSet = charSet;
    errno = 0;
    return true;
  }

  bool TextMetrics(std::intptr_t dc, TextMetric& m) override {
    Context* c = Find(dc);
    if (c == nullptr) {
      errno = EBADF;
      return false;
    }
    const QFontMetrics fm = c->widget ? QFontMetrics(c->font, c->widget.data()) : QFontMetrics(c->font);
    const QFontInfo info(c->font);
    const QString family = info.family();
    m.tmAscent = fm.ascent();
    m.tmDescent = fm.descent();
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max(0, m.tmHeight - info.pixelSize());
    m.tmExternalLeading = std::max(0, fm.leading());
    m.tmAveCharWidth = fm.averageCharWidth();
    m.tmMaxCharWidth = fm.maxWidth();
    m.tmWeight = info.weight();
    m.tmOverhang = 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    m.tmDigitizedAspectX = screen ? qRound(screen->logicalDotsPerInchX()) : 96;
    m.tmDigitizedAspectY = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    m.tmFirstChar = 32;
    m.tmLastChar = 255;
    m.tmDefaultChar = '?';
    m.tmBreakChar = ' ';
    m.tmItalic = info.italic() ? 1 : 0;
    m.tmUnderlined = c->font.underline() ? 1 : 0;
    m.tmStruckOut = c->font.strikeOut() ? 1 : 0;
    const bool fixed = info.fixedPitch();
    int pitch = fixed ? 0 : 1;
    if (QFontDatabase::isSmoothlyScalable(family)) pitch |= 0x06;  // vector, outline
    int familyBits = FamilyOf(family, fixed);
    if (familyBits == 0) familyBits = FamilyOf(c->font.family(), false);
    m.tmPitchAndFamily = static_cast<std::uint8_t>(familyBits | pitch);
    m.tmCharSet = static_cast<std::uint8_t>(RealisedCharSet(family, c->charSet));
    errno = 0;
    return true;
  }

  QPaintDevice* PaintDevice(std::intptr_t dc) {
    Context* c = Find(dc);
    if (c == nullptr) return nullptr;
    if (c->surface.isNull()) {
      QSize size = c->widget ? c->widget->size() : QSize(hooks().screen->Width(), hooks().screen->Height());
      c->surface = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
      c->surface.fill(Qt::transparent);
    }
    return &c->surface;
  }

 private:
  struct Context {
    std::intptr_t window = 0;
    QPointer<QWidget> widget;
    QFont font;
    int charSet = 1;
    QImage surface;
  };

  // A window's context dies with its window.
  Context* Find(std::intptr_t dc) {
    auto it = contexts_.find(dc);
    if (it == contexts_.end()) return nullptr;
    if (it->second.window != 0 && it->second.widget.isNull()) {
      contexts_.erase(it);
      return nullptr;
    }
    return &it->second;
  }

  std::map<std::intptr_t, Context> contexts_;
  std::intptr_t next_ = 0x71000001;
};

// ---- Images --------------------------------------------------------------------------------

class QtImages final : public ImageServices {
 public:
  std::intptr_t Load(const std::string& path, bool icon, int width, int height) override {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
      errno = ENOENT;
      return 0;
    }
    QImage image;
    if (icon) {
      // An icon file holds several pictures: the one nearest the width asked for, the first
      // one without a size.
      QImageReader reader(file, "ico");
      const int count = width > 0 ? std::max(reader.imageCount(), 1) : 1;
      int best = 0;
      for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        const QImage candidate = reader.read();
        if (candidate.isNull()) continue;
        const int distance = std::abs(candidate.width() - width);
        if (image.isNull() || distance < best) {
          image = candidate;
          best = distance;
        }
      }
    } else {
      QImageReader reader(file, "bmp");
      image = reader.read();
    }
    if (image.isNull()) {
      errno = EINVAL;
      return 0;
    }
    if (width > 0 && height > 0 && image.size() != QSize(width, height))
      image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::intptr_t handle = next_++;
    images_.emplace(handle, image);
    errno = 0;
    return handle;
  }

  bool Size(std::intptr_t image, int& width, int& height) override {
    auto it = images_.find(image);
    if (it == images_.end()) return false;
    width = it->second.width();
    height = it->second.height();
    return true;
  }

  bool Delete(std::intptr_t image) override { return images_.erase(image) > 0; }

  QImage Image(std::intptr_t image) const {
    auto it = images_.find(image);
    return it == images_.end() ? QImage() : it->second;
  }

 private:
  std::map<std::intptr_t, QImage> images_;
  std::intptr_t next_ = 0x72000001;
};

// ---- Top-level windows ---------------------------------------------------------------------

class QtWindowList final : public WindowList {
 public:
  std::vector<WindowInfo> Windows() override {
    std::vector<WindowInfo> out;
    if (!HaveApplication()) return out;
    std::vector<unsigned long> own;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->internalWinId() != 0) own.push_back(static_cast<unsigned long>(w->internalWinId()));
      if (!w->isVisible()) continue;
      out.push_back({w->metaObject()->className(), Utf8ToCodePageForDisplay(w->windowTitle().toStdString()),
                     HandleOfWidget(w)});
    }
    if (x11::Available())
      for (WindowInfo& other : x11::OtherWindows(own)) out.push_back(std::move(other));
    return out;
  }
  bool OtherPrograms() const override { return x11::Available(); }
  void SetRedraw(std::intptr_t window, bool on) override {
    if (QWidget* w = WidgetOfHandle(window)) w->setUpdatesEnabled(on);
  }
};

// The process of a listed window: ours for our widgets, the X client's own pid for another
// program's window on X11 (0 where the display does not say).
class QtWindowProcesses final : public WindowProcesses {
 public:
  long ProcessId(std::intptr_t window) override {
    if (x11::IsForeign(window)) return x11::Available() ? x11::ProcessOf(window) : 0;
    return WidgetOfHandle(window) != nullptr ? static_cast<long>(::getpid()) : 0;
  }
};

// A status control handed down as a handle: a label, a line edit or a status bar of ours,
// repainted at once so the text shows while a long copy holds the event loop.
class QtStatusSink final : public StatusSink {
 public:
  void SetText(std::intptr_t control, const std::string& text) override {
    QWidget* widget = WidgetOfHandle(control);
    if (widget == nullptr) return;
    const QString shown = QString::fromStdString(CodePageToUtf8(text).value_or(text));
    if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(shown);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
      edit->setText(shown);
    else if (auto* bar = qobject_cast<QStatusBar*>(widget))
      bar->showMessage(shown);
    else
      return;
    widget->repaint();
  }
};

// The folder picker: Qt's own directory dialog (not the desktop's, whose loop the modal runner
// cannot reach), run through the modal runner so that tests answer it as a user does.
class QtFolderPicker final : public FolderPicker {
 public:
  bool Pick(std::string& folder, const std::string& caption) override {
    if (!HaveApplication()) return false;
    QWidget* parent = QApplication::activeWindow();
    QFileDialog dialog(parent, QString::fromStdString(CodePageToUtf8(caption).value_or(caption)),
                       QString::fromStdString(folder));
    dialog.setObjectName(QStringLiteral("FolderPicker"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (modalRunner()->Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    // A path is the file system's bytes, as every other path of the program.
    std::string picked = dialog.selectedFiles().front().toStdString();
    if (!picked.empty() && picked.back() != '/') picked += '/';
    folder = picked;
    return true;
  }
};

QtWindows gWindows;
QtCaret gCaret;
QtDeviceContexts gDeviceContexts;
QtImages gImages;
QtWindowList gWindowList;
QtWindowProcesses gWindowProcesses;
QtStatusSink gStatusSink;
QtFolderPicker gFolderPicker;

}  // namespace

void InstallQtWindowServices() {
  windowServices() = {&gWindows, &gCaret, &gDeviceContexts, &gImages};
  hooks().windowList = &gWindowList;
  hooks().statusSink = &gStatusSink;
  hooks().folderPicker = &gFolderPicker;
  hooksExt().windowProcesses = &gWindowProcesses;
  InstallQtClipboard();
  // Other programs are reached only on a plain X11 display; under Wayland an X connection
  // would see the compatibility server's clients alone.
  if (QGuiApplication::platformName() == QLatin1String("xcb") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    x11::Open();
}

QWidget* WidgetOfHandle(std::intptr_t handle) {
  if (handle == 0 || !HaveApplication()) return nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (HandleOfWidget(w) == handle) return w;
  return nullptr;
}

std::intptr_t HandleOfWidget(const QWidget* widget) { return reinterpret_cast<std::intptr_t>(widget); }

QPaintDevice* PaintDeviceOfDC(std::intptr_t dc) { return gDeviceContexts.PaintDevice(dc); }

QImage ImageOfHandle(std::intptr_t image) { return gImages.Image(image); }

QString MimeTypeOfClipboardFormat(unsigned format) {
  const QString name = QString::fromStdString(CodePageToUtf8(ClipboardFormatName(format)).value_or(""));
  if (name.isEmpty()) return {};
  if (name.compare(QLatin1String("Rich Text Format"), Qt::CaseInsensitive) == 0) return QStringLiteral("text/rtf");
  if (name.compare(QLatin1String("HTML Format"), Qt::CaseInsensitive) == 0) return QStringLiteral("text/html");
  return QStringLiteral("application/x-vrn-clipboard-") + QString::fromLatin1(name.toUtf8().toPercentEncoding());
}

int QtKeyOfVirtualKey(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;  // Qt uses the same codes
  if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
  switch (vk) {
    case 8:
      return Qt::Key_Backspace;
    case 9:
      return Qt::Key_Tab;
    case 13:
      return Qt::Key_Return;
    case 16:
      return Qt::Key_Shift;
    case 17:
      return Qt::Key_Control;
    case 18:
      return Qt::Key_Alt;
    case 27:
      return Qt::Key_Escape;
    case 32:
      return Qt::Key_Space;
    case 33:
      return Qt::Key_PageUp;
    case 34:
      return Qt::Key_PageDown;
    case 35:
      return Qt::Key_End;
    case 36:
      return Qt::Key_Home;
    case 37:
      return Qt::Key_Left;
    case 38:
      return Qt::Key_Up;
    case 39:
      return Qt::Key_Right;
    case 40:
      return Qt::Key_Down;
    case 45:
      return Qt::Key_Insert;
    case 46:
      return Qt::Key_Delete;
    case 93:
      return Qt::Key_Menu;
    default:
      return 0;
  }
}

int VirtualKeyOfQtKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Menu: return 93;
    default: return 0;
  }
}

}  // namespace plat
