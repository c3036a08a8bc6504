#include "shell/startup/ui/eventguard.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QThread>
#include <QtGui/QCursor>

#include <functional>

#include "engine/data/mds.h"
#include "foundation/messages/reporter.h"

TVrnApplication::TVrnApplication(int& argc, char** argv) : QApplication(argc, argv) {
  if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
    QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [] {
      if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
          QThread::currentThread()->loopLevel() <= 1)
        ForgetFailedOpens();
    });
}

bool TVrnApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // The handler's wait cursor ended with it.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    ReportHandlerException(std::current_exception());
    // The event counts as handled: it is not handed on to a parent to fail there again.
    return true;
  }
}

bool RunReportingExceptions(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    ReportHandlerException(std::current_exception());
    return false;
  }
}
