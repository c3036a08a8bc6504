// The floating look-up window's hover work on the whole KJV, offscreen, in the real main window:
// one ParseHyperText (the offset under the point, its neighbours' lines, the extractors in
// turn, the link under the caret) with the window armed on a word of John 3 in a passage
// window, as every mouse move over a reading window that moved more than five pixels runs it.
// The modules are those of the other whole-KJV benches, the texts the staged message file.
#include <benchmark/benchmark.h>

#include <string>

#include "kjv_window.h"
#include "platform/qt/richbox.h"
#include "shell/documents/ui/floatingwindow.h"
#include "shell/documents/ui/mdichild.h"

namespace {

// The floating window armed on "world" in a passage window at John 3:1: the first move arms,
// the second looks.
class Hover {
 public:
  Hover() : window_("John 3:1") {
    TMdiChild* child = window_.child();
    if (child == nullptr) return;
    const std::string text = child->MWPBox->text();
    const std::size_t at = text.find("world");
    if (at == std::string::npos) return;
    const QPoint point = child->MWPBox->posFromChar(static_cast<int>(at) + 2) + QPoint(2, 3);
    floating_ = CurrentFloatingWindow();
    if (floating_ == nullptr) return;
    child->MWPBoxMouseMove(point + QPoint(60, 40));
    child->MWPBoxMouseMove(point);
    floating_->CancelTimer();
  }
  TFloatingWindow* floating() { return floating_; }

 private:
  kjvbench::PassageWindow window_;
  TFloatingWindow* floating_ = nullptr;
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
