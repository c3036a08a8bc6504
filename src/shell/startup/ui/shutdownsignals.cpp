#include "shell/startup/ui/shutdownsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <chrono>
#include <cstdio>
#include <thread>

#include "editor/recovery.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/ui/mdiform.h"

namespace {

int gPipe[2] = {-1, -1};
bool gSignalled = false;

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
}

// Every form shown after the signal is answered Cancel without being shown.
class TCancelRunner final : public plat::ModalRunner {
 public:
  int Run(QDialog&) override { return QDialog::Rejected; }
};
TCancelRunner gCancel;

void EndBySignal() {
  if (gSignalled) return;
  gSignalled = true;
  // Forms answered Cancel from here on keep what was typed into them (Recovered/).
  qApp->setProperty("vrnEndingBySignal", true);
  // A loop of our own that does not look at the quit (a wait with a time limit) ends with
  // the process.
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(10));
    std::fprintf(stderr, "Vrn: still running ten seconds after the signal to end: ended\n");
    std::fflush(stderr);
    ::_exit(1);
  }).detach();
  plat::modalRunner() = &gCancel;
  // A reading aloud runs a loop of its own that ends at its interrupt flag, not at the quit.
  SetAudioInterruptFlg();
  for (int i = 0; i < 32; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    if (QApplication::activeModalWidget() == modal) modal->hide();
  }
  // Every running loop ends; the editor and the main window close after the main one.
  QCoreApplication::exit(0);
}

}  // namespace

void InstallShutdownSignals(TMdiForm& window) {
  if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [] {
    char buffer[16];
    while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
    }
    EndBySignal();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

void FinishSignalledShutdown(TMdiForm& window) {
  if (!gSignalled) return;
  // From a loop of its own, as a close from the window system runs.
  QPointer<TMdiForm> target(&window);
  QTimer::singleShot(0, &window, [target] {
    EditorKeepUnsavedTextAndClose();
    if (target) target->close();
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
}
