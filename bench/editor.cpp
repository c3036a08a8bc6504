// The editor's line window while the caret steps down through a document of 200,000 lines one
// line at a time, and back up: the reload test of every step and the window cut at the edges
// (the box's load itself is the window's business and not measured here).
#include <string>

#include <benchmark/benchmark.h>

#include "editor/window/workspace.h"

namespace {

constexpr int kLines = 200000;

TWorkSpace Document() {
  TWorkSpace ws;
  WorkSpaceInit(ws);
  ws.Lines->reserve(kLines);
  for (int i = 0; i < kLines; ++i) ws.Lines->push_back("Line " + std::to_string(i) + " of the document, with some text");
  return ws;
}

void CaretSteps(benchmark::State& state) {
  TWorkSpace ws = Document();
  const TLineWindow lw = DisplayLimits(30, 0);
  const bool down = state.range(0) != 0;
  long long reloads = 0;
  for (auto _ : state) {
    ws.CaretRow = down ? 0 : kLines - 1;
    ws.TopLine = ws.CaretRow;
    int boxLines = CutWindow(ws, lw);
    for (int step = 1; step < kLines; ++step) {
      ws.CaretRow += down ? 1 : -1;
      KeepCaretVisible(ws, lw);
      if (WorkSpaceReloadWithDirection(ws, lw, ws.CaretRow, down, false, boxLines)) {
        boxLines = CutWindow(ws, lw);
        ++reloads;
      }
    }
    benchmark::DoNotOptimize(ws.WindowText.data());
  }
  state.counters["reloads"] = static_cast<double>(reloads) / static_cast<double>(state.iterations());
}
BENCHMARK(CaretSteps)->Arg(1)->Arg(0)->ArgNames({"down"})->Unit(benchmark::kMillisecond);

}  // namespace
