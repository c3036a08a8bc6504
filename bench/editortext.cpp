// The editor's Check command over a document of 10,000 lines: prose paragraphs of four lines
// with punctuation, bold and italics toggles, a Greek run, brackets and quotes, none of them
// faulty, so every paragraph is tested to the end. Items are lines.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/text/textoperations.h"
#include "editor/window/workspace.h"

namespace {

constexpr int kLines = 10000;

TStringList Document() {
  const char* const kText[] = {
      "In the beginning God created the heaven and the earth, and the earth was",
      "without form; and void (and darkness was upon the face of the deep). And the",
      "\\\\Spirit\\\\ of God moved upon the face of the waters, \\@and God said\\@: \"Let",
      "there be light\" \\~lo/gov\\~ and there was light, 3:16 and to-day and/or so.",
  };
  TStringList lines;
  while (static_cast<int>(lines.size()) < kLines) {
    for (const char* line : kText) lines.push_back(line);
    lines.push_back("");
  }
  lines.resize(kLines);
  return lines;
}

void EditFormCheck(benchmark::State& state) {
  const TStringList document = Document();
  TTextOperations ops;
  for (auto _ : state) {
    state.PauseTiming();
    TWorkSpace ws;
    WorkSpaceInit(ws);
    *ws.Lines = document;
    state.ResumeTiming();
    ops.Edit_FormCheck(ws);
    if (ws.SelLength != 0) state.SkipWithError("the check stopped on an error");
    benchmark::DoNotOptimize(ws.CaretOffset);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(EditFormCheck)->Unit(benchmark::kMillisecond);

}  // namespace
