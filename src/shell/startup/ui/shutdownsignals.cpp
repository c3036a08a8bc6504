#include "shell/startup/ui/shutdownsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>

#include "shell/mainwindow/ui/mdiform.h"

namespace {

int gPipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
}

}  // namespace

void InstallShutdownSignals(TMdiForm& window) {
  if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, &window);
  QPointer<TMdiForm> target(&window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [target] {
    char buffer[16];
    while (::read(gPipe[0], buffer, sizeof buffer) > 0) {
    }
    if (target) target->PostMessage(plat::CMShutDown, 0, 0);
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}
