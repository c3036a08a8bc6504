// The Show Passage and Search dialogs' OK roads on the whole KJV, offscreen, in the real main
// window with the forms the program installs: from Return in the dialog (the reference or the
// search text typed) to the window's text box painted. Targets alternate (John 3 / Romans 8,
// "faith & love" / "hope & charity") so nothing is served from the answer of the last round.
// Each road runs into a fresh window (the new-window box ticked, the window closed after) and
// into the open one (reused). Besides the wall time each reports cpu_ms, the main thread's CPU
// time of the road, which a loaded machine disturbs less, and ok_cpu_ms, its part until the
// dialog's OK returned (the window made and filled; the rest is closing and painting).
// BM_PeakMemory runs 7 passage and 7 search rounds and reports the process's peak resident size
// (VmHWM) and its resident size after.
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <time.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "kjv_window.h"
#include "platform/hooks_shell.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/status.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/startup/ui/installforms.h"
#include "study/search/ui/search_ui.h"
#include "study/passages/ui/showpass_ui.h"

namespace {

using Clock = std::chrono::steady_clock;

// The main thread's CPU seconds: steadier than the wall clock on a loaded machine.
double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

using kjvbench::Pump;

// Notes each paint of a document window's text box.
class PaintWatch : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->parent() && qobject_cast<plat::RichBox*>(watched->parent()))
      ++paints;
    return false;
  }
};

// The dialog's part of a round: what it types, and the moment Return reached it.
class Runner : public plat::ModalRunner {
 public:
  std::function<void(QDialog&)> type;
  QString expected;
  std::string unexpected;
  Clock::time_point returned;
  double returnedCpu = 0, answeredCpu = 0;
  int Run(QDialog& dialog) override {
    dialog.show();
    Pump(3);
    if (dialog.objectName() != expected) {
      // A box on the road is a failure of the round: noted, and answered as a user would.
      unexpected = dialog.objectName().toStdString() + " | " + dialog.windowTitle().toStdString();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(&dialog, &press);
      if (dialog.isVisible()) dialog.reject();
      return dialog.result();
    }
    if (type) type(dialog);
    Pump(3);
    returned = Clock::now();
    returnedCpu = ThreadCpu();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    answeredCpu = ThreadCpu();
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  }
};

class Program {
 public:
  Program() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    if (!kjvbench::Modules().ok()) return;
    if (LoadMessages(std::string(VRN_STAGE_DIR) + "/Messages.ENG") != 0) return;
    // The versions the preferences offer, as a user's catalogue has them.
    for (TInt h = 0; h < gBibleCtl->Count; ++h) gBibleCtl->States[h].ModuleSelected = true;
    InstallShellForms([]() -> QWidget* { return MdiForm ? static_cast<TMdiForm*>(MdiForm) : nullptr; });
    ResetHTStrings();
    InstallHTStrings();
    InitialPopRtns();
    InitialKeyRtns();
    plat::modalRunner() = &runner;
    kjvbench::DisplayDefaults();
    form_ = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form_.get();
    MenuInit();
    form_->f.ProcessMessagesFlag = true;
    form_->f.WindowMode = 7;
    form_->resize(1000, 700);
    form_->show();
    Pump(50);
    plat::hooksShell().mainShell = form_.get();
    SetRng(gMainVersion, form_->f.DefaultRange);  // the whole Bible, as the start-up leaves it
    app_->installEventFilter(&watch_);
    ok_ = true;
  }
  ~Program() {
    if (form_) {
      MdiCloseAll();
      Pump(5);
      form_.reset();
    }
    MdiForm = nullptr;
    plat::ResetModalRunner();
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool ok() const { return ok_; }
  TMdiForm& form() { return *form_; }
  Runner runner;
  double lastCpu = 0;  // the main thread's CPU seconds of the last round
  double lastAnswerCpu = 0;  // of them, those until the dialog's OK returned

  // Runs the dialog with `type`, then pumps until the text box's paints stop; answers the time
  // from Return to the end of the last round that painted it (negative when nothing painted).
  double Round(const std::function<void()>& open, const char* dialog, std::function<void(QDialog&)> type) {
    runner.type = std::move(type);
    runner.expected = dialog;
    runner.unexpected.clear();
    const int before = watch_.paints;
    open();
    Clock::time_point painted{};
    double paintedCpu = 0;
    bool any = false;
    for (int quiet = 0, i = 0; quiet < 3 && i < 500; ++i) {
      const int seen = watch_.paints;
      QCoreApplication::processEvents();
      if (watch_.paints != seen) {
        painted = Clock::now();
        paintedCpu = ThreadCpu();
        any = true;
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    if (!any && watch_.paints != before) {
      painted = Clock::now();
      paintedCpu = ThreadCpu();
      any = true;
    }
    if (!runner.unexpected.empty()) return -1;
    lastCpu = paintedCpu - runner.returnedCpu;
    lastAnswerCpu = runner.answeredCpu - runner.returnedCpu;
    return any ? std::chrono::duration<double>(painted - runner.returned).count() : -1;
  }

 private:
  int argc_ = 1;
  char arg0_[6] = "bench";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<TMdiForm> form_;
  PaintWatch watch_;
  bool ok_ = false;
};

Program& Shown() {
  static Program program;
  return program;
}

bool Ready(benchmark::State& state) {
  if (!Shown().ok()) state.SkipWithError("the main window did not open on the KJV");
  return Shown().ok();
}

int Windows() {
  int n = 0, cursor = 0;
  for (TMdiChild* c = nullptr; GetChild(cursor, c);) ++n;
  return n;
}

void CloseAll() {
  MdiCloseAll();
  Pump(5);
}

double Passage(const char* reference, bool newWindow) {
  return Shown().Round([] { ShowPassDialog(nullptr, ShowPass::kViewPassage, nullptr); }, "ShowPass",
                       [=](QDialog& d) {
                         auto& f = static_cast<TShowPass&>(d);
                         f.DLText->setEditText(reference);
                         f.DLWindow->setChecked(newWindow);
                       });
}

double Search(const char* text, bool newWindow) {
  return Shown().Round([] { ShowSearchDialog(true); }, "Search",
                       [=](QDialog& d) {
                         auto& s = static_cast<Srch::TSearch&>(d);
                         s.SchWindow->setChecked(newWindow);
                         s.DLText->setEditText(text);
                         s.WordSearch->click();
                       });
}

const char* const kPassages[] = {"John 3", "Romans 8"};
const char* const kSearches[] = {"faith & love", "hope & charity"};

// One road, timed by hand: `round` answers the seconds of one (negative: nothing painted).
void Road(benchmark::State& state, bool newWindow, double (*round)(const char*, bool),
          const char* const (&targets)[2], int kind) {
  if (!Ready(state)) return;
  CloseAll();
  if (!newWindow) round(targets[1], true);  // the window each round reuses
  std::int64_t i = 0;
  double cpu = 0, answer = 0;
  for (auto _ : state) {
    const double seconds = round(targets[i++ % 2], newWindow);
    if (seconds < 0) {
      const std::string why = Shown().runner.unexpected.empty() ? "the text box was not painted"
                                                                : "a dialog on the road: " + Shown().runner.unexpected;
      state.SkipWithError(why.c_str());
      break;
    }
    state.SetIterationTime(seconds);
    cpu += Shown().lastCpu;
    answer += Shown().lastAnswerCpu;
    if (newWindow) {
      state.PauseTiming();
      CloseAll();
      state.ResumeTiming();
    }
  }
  if (i > 0) {
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(i);
    state.counters["ok_cpu_ms"] = 1000 * answer / static_cast<double>(i);
  }
  TMdiChild* c = LastOpenedChild();
  if (c && c->f.FormId == kind) state.counters["verses"] = static_cast<double>(GetVerseList(c->f, 0));
  state.counters["windows"] = Windows();
  CloseAll();
}

void BM_ShowPassageNewWindow(benchmark::State& state) { Road(state, true, Passage, kPassages, ctVSN); }
void BM_ShowPassageReused(benchmark::State& state) { Road(state, false, Passage, kPassages, ctVSN); }
void BM_SearchNewWindow(benchmark::State& state) { Road(state, true, Search, kSearches, ctSCH); }
void BM_SearchReused(benchmark::State& state) { Road(state, false, Search, kSearches, ctSCH); }

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string key = std::string(field) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

// 7 passage and 7 search rounds, each of the last three kinds into its open window; run once.
void BM_PeakMemory(benchmark::State& state) {
  if (!Ready(state)) return;
  CloseAll();
  const long start = StatusKb("VmRSS");
  for (auto _ : state) {
    for (int i = 0; i < 7; ++i) {
      Passage(kPassages[i % 2], false);
      Search(kSearches[i % 2], false);
    }
  }
  state.counters["VmHWM_MB"] = StatusKb("VmHWM") / 1024.0;
  state.counters["VmRSS_MB"] = StatusKb("VmRSS") / 1024.0;
  state.counters["start_RSS_MB"] = start / 1024.0;
  state.counters["windows"] = Windows();
  CloseAll();
}

BENCHMARK(BM_ShowPassageNewWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPassageReused)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNewWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchReused)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
