// The floating look-up window's hover work on the whole KJV, offscreen, in the real main window:
// one ParseHyperText (the offset under the point, its neighbours' lines, the extractors in
// turn, the link under the caret) with the window armed on a word of John 3 in a passage
// window, as every mouse move over a reading window that moved more than five pixels runs it.
// The modules are those of the other whole-KJV benches, the texts the staged message file.
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include <memory>
#include <string>

#include "engine/text/callayer.h"
#include "foundation/msgs.h"
#include "foundation/vrntypes.h"
#include "kjv_bench.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/floatingwindow.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"

namespace {

void Pump(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
}

class Hover {
 public:
  Hover() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    if (!kjvbench::Modules().ok()) return;
    if (LoadMessages(std::string(VRN_STAGE_DIR) + "/Messages.ENG") != 0) return;
    ResetHTStrings();
    InstallHTStrings();
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gMainVersion = 0;
    gDisplayOptions = 0;
    form_ = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form_.get();
    form_->resize(1000, 700);
    form_->show();
    Pump(20);
    const TInt john3 = RefToVrs(5, 0, "John 3:1");
    if (john3 <= 0) return;
    ChildWindows().TB_Text(john3, 0, {}, 0);
    Pump(20);
    child_ = LastOpenedChild();
    if (child_ == nullptr) return;
    const std::string text = child_->MWPBox->text();
    const std::size_t at = text.find("world");
    if (at == std::string::npos) return;
    point_ = child_->MWPBox->posFromChar(static_cast<int>(at) + 2) + QPoint(2, 3);
    floating_ = CurrentFloatingWindow();
    if (floating_ == nullptr) return;
    // Armed on the box: the first move arms, the second looks.
    child_->MWPBoxMouseMove(point_ + QPoint(60, 40));
    child_->MWPBoxMouseMove(point_);
    floating_->CancelTimer();
  }
  ~Hover() {
    if (form_) {
      MdiCloseAll();
      Pump();
      form_.reset();
    }
    MdiForm = nullptr;
  }
  TFloatingWindow* floating() { return floating_; }

 private:
  int argc_ = 1;
  char arg0_[15] = "bench_floating";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<TMdiForm> form_;
  TMdiChild* child_ = nullptr;
  TFloatingWindow* floating_ = nullptr;
  QPoint point_;
};

void BM_ParseHyperTextInAChapterWindow(benchmark::State& state) {
  static Hover hover;
  TFloatingWindow* f = hover.floating();
  if (f == nullptr || !f->Armed()) {
    state.SkipWithError("the passage window did not open on the KJV");
    return;
  }
  Tht link;
  std::string text, word;
  for (auto _ : state) benchmark::DoNotOptimize(f->ParseHyperText(link, text, word));
}
BENCHMARK(BM_ParseHyperTextInAChapterWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
