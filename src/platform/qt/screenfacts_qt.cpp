#include "platform/qt/screenfacts_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/hooks.h"
#include "platform/screenfacts.h"

namespace plat {
namespace {

QRect WorkArea() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1280, 984);
}

// The primary screen in device pixels.
QSize Device() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? (QSizeF(s->geometry().size()) * s->devicePixelRatio()).toSize() : QSize(1280, 1024);
}

class QtScreenFacts final : public ScreenFacts {
 public:
  std::function<QWidget*()> main;
  int WorkAreaWidth() const override { return WorkArea().width(); }
  int WorkAreaHeight() const override { return WorkArea().height(); }
  int ScreenWidth() const override { return Device().width(); }
  int ScreenHeight() const override { return Device().height(); }
  int LogicalScreenWidth() const override {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1280;
  }
  WindowFrame MainWindowFrame() const override {
    QWidget* w = main ? main() : nullptr;
    if (!w) {
      const QRect a = WorkArea();
      return {a.top(), a.left(), a.width() * 9 / 10, a.height() * 9 / 10};
    }
    const QRect f = w->frameGeometry();
    return {f.top(), f.left(), f.width(), f.height()};
  }
};

class QtScreen final : public Screen {
 public:
  int Width() const override {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1280;
  }
  int Height() const override {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 1024;
  }
};

QtScreenFacts gFacts;
QtScreen gScreen;
Screen* gSavedScreen = nullptr;

}  // namespace

void InstallQtScreen(std::function<QWidget*()> mainWindow) {
  gFacts.main = std::move(mainWindow);
  screenFacts() = &gFacts;
  if (hooks().screen != &gScreen) gSavedScreen = hooks().screen;
  hooks().screen = &gScreen;
}

void UninstallQtScreen() {
  ResetScreenFacts();
  if (hooks().screen == &gScreen && gSavedScreen) hooks().screen = gSavedScreen;
  gFacts.main = nullptr;
}

}  // namespace plat
