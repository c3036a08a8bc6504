#include "platform/qt/testmodal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {
int gShotNumber = 0;
}  // namespace

std::string TestVariable(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void SettleEvents(int ms) {
  QElapsedTimer t;
  t.start();
  do QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  while (t.elapsed() < ms);
  // Then on while a pass still finds work (for two seconds at most): on a loaded machine a
  // chain of posted events, such as a window's close, its deferred delete and the message
  // that posts, outlasts the time, and what the step did would show only after its report.
  QEventLoop passes;
  while (t.elapsed() < ms + 2000 && passes.processEvents(QEventLoop::AllEvents)) {
  }
}

int EnterModalRunner::Run(QDialog& dialog) {
  const auto log = [&] {
    std::fprintf(stderr, "VRN_TEST_MODAL: %s | %s\n", dialog.objectName().toUtf8().constData(),
                 dialog.windowTitle().toUtf8().constData());
    std::fflush(stderr);
  };
  if (dialog.property("vrnSelfClosing").toBool()) {
    log();
    return dialog.exec();
  }
  dialog.setResult(0);
  dialog.show();
  dialog.raise();
  SettleEvents(150);
  log();
  SaveTestShot(dialog, dialog.objectName().isEmpty() ? std::string("dialog") : dialog.objectName().toStdString());
  QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
  const Qt::Key key = escapes_ > 0 ? Qt::Key_Escape : Qt::Key_Return;
  if (escapes_ > 0) --escapes_;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
  SettleEvents(20);
  if (dialog.isVisible()) dialog.done(QDialog::Rejected);
  return dialog.result();
}

EnterModalRunner* InstallEnterModalRunner() {
  if (TestVariable("VRN_TEST_MODAL") != "enter") return nullptr;
  static EnterModalRunner runner;
  modalRunner() = &runner;
  return &runner;
}

void SaveTestShot(QWidget& widget, const std::string& name) {
  const std::string folder = TestVariable("VRN_TEST_SHOTS");
  if (folder.empty()) return;
  QDir().mkpath(QString::fromStdString(folder));
  char number[8];
  std::snprintf(number, sizeof number, "%02d-", ++gShotNumber);
  widget.grab().save(QString::fromStdString(folder + "/" + number + name + ".png"), "PNG");
}

}  // namespace plat
