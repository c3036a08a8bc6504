#include "shell/startup/ui/testtiming.h"

#include <time.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QTextDocument>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/qt/testmodal.h"
#include "platform/qt/richbox.h"
#include "shell/desktops/desktop.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"

namespace vrntiming {
namespace {

long long ClockMicros(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The process's start on the boot clock: field 22 of /proc/self/stat, in clock ticks.
long long StartMicros() {
  static const long long start = [] {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks: the fields count from its closing bracket.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0LL;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    long long ticks = 0;
    fields >> ticks;
    const long hz = sysconf(_SC_CLK_TCK);
    return hz > 0 ? ticks * 1000000 / hz : 0LL;
  }();
  return start;
}

// The time the calling thread ran on a processor, from the scheduler's own count (in ns): on
// a loaded machine steadier than the wall clock.
long long ThreadCpuMicros() {
  std::ifstream in("/proc/thread-self/schedstat");
  long long ns = -1000;
  in >> ns;
  return ns / 1000;
}

bool gKeyArmed = false;

std::string KindOf(const QWidget& box) {
  for (const QWidget* w = &box; w; w = w->parentWidget())
    if (const auto* child = qobject_cast<const TMdiChild*>(w)) return FormIdToStr(child->f.FormId);
  return "box";
}

// Watches paint events: the main window's first, and each text box's with a new text.
class PaintWatch final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    if (!mapped_ && qobject_cast<TMdiForm*>(watched)) {
      mapped_ = true;
      Event("mapped");
      return false;
    }
    auto* viewport = qobject_cast<QWidget*>(watched);
    auto* box = viewport ? qobject_cast<plat::RichBox*>(viewport->parentWidget()) : nullptr;
    if (!box || box->viewport() != viewport) return false;
    const QTextDocument* doc = box->document();
    Seen& seen = seen_[box];
    if (!seen.box) {
      seen.box = box;
      connect(box, &QObject::destroyed, this, [this, box] { seen_.erase(box); });
    }
    const std::string kind = KindOf(*box);
    if (seen.document != doc || seen.revision != doc->revision()) {
      seen.document = doc;
      seen.revision = doc->revision();
      Event("painted:" + kind);
    }
    if (gKeyArmed) {
      gKeyArmed = false;
      Event("repainted:" + kind);
    }
    return false;
  }

 private:
  struct Seen {
    QPointer<plat::RichBox> box;
    const QTextDocument* document = nullptr;
    int revision = -1;
  };
  bool mapped_ = false;
  std::map<const QObject*, Seen> seen_;
};

}  // namespace

bool Enabled() {
  static const bool on = plat::TestVariable("VRN_TEST_TIMING") == "1";
  return on;
}

void Install() {
  if (!Enabled() || !qApp) return;
  StartMicros();
  static PaintWatch* watch = nullptr;
  if (watch) return;
  watch = new PaintWatch;
  qApp->installEventFilter(watch);
}

void Event(const std::string& event) {
  if (!Enabled()) return;
  const long long boot = ClockMicros(CLOCK_BOOTTIME), monotonic = ClockMicros(CLOCK_MONOTONIC);
  if (event.rfind("key:", 0) == 0) gKeyArmed = true;
  std::fprintf(stderr, "VRN_TEST_TIMING: %s %lld %lld %lld\n", event.c_str(), boot - StartMicros(), monotonic,
               ThreadCpuMicros());
  std::fflush(stderr);
}

void SettleShown(QWidget& form) {
  if (!Enabled()) return;
  QPointer<QWidget> guard(&form);
  QElapsedTimer waited;
  waited.start();
  while (guard && guard->isVisible() && waited.elapsed() < 2000) {
    const QWindow* window = guard->window()->windowHandle();
    if (window && window->isExposed()) break;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
  }
  // Its paint, and what typing into it left to paint.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Ready() {
  if (!Enabled()) return;
  // The updates the ready point left are posted: deliver them, so "ready" follows their paint.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  Event("ready");
}

}  // namespace vrntiming
