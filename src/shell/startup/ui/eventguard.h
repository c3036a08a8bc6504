// The program's application object. An exception that leaves an event handler (a menu
// command, a key, a click, a timer, a dialog's button, an automation call) is caught where the
// event loop delivers the event, shown by the exception reporter with its log lines, and the
// program goes on with its next event.
#pragma once

#include <QtWidgets/QApplication>

#include <functional>

class TVrnApplication final : public QApplication {
 public:
  // Also ends each user request where the loop waits with no form open: the engine then
  // forgets the modules that failed to open during it (ForgetFailedOpens).
  TVrnApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The same catch for a routine that a test hook or a timer runs outside an event of its own.
// True when body ran to its end.
bool RunReportingExceptions(const std::function<void()>& body);
