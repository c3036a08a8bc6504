// Verse text of the whole KJV: VerseTxt style 5 over verses 1-31,102 of the plain module and
// of the Strong's module with the numbers shown, and Getext alone over both; and opening the
// plain module's data set (its checks included) from closed. The modules are
// converted from the test data with tsv2vrn and compiled with vrn-tools (both from this build
// tree) into a temporary folder when the benchmark starts.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/text/callayer.h"
#include "engine/text/versetext.h"
#include "kjv_bench.h"

namespace {

using kjvbench::kVerses;
using kjvbench::Modules;

void VerseTxtWholeBible(benchmark::State& state, TNotePtr notePtr, std::uint8_t options) {
  if (!Modules().ok()) {
    state.SkipWithError("the KJV modules were not built");
    return;
  }
  std::string text;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    for (TInt verse = 1; verse <= kVerses; ++verse) {
      if (VerseTxt(5, notePtr, verse, options, text, 5, false, TAltVersion{}, true) != 0) {
        state.SkipWithError("a verse failed");
        return;
      }
      bytes += static_cast<std::int64_t>(text.size());
    }
  }
  state.SetItemsProcessed(state.iterations() * kVerses);
  state.SetBytesProcessed(bytes);
}

void GetextWholeBible(benchmark::State& state, TNotePtr notePtr, std::uint8_t options) {
  if (!Modules().ok() || !SetMdsPtr(5, notePtr, options, -1)) {
    state.SkipWithError("the KJV modules were not built");
    return;
  }
  for (auto _ : state)
    for (TInt verse = 1; verse <= kVerses; ++verse) {
      Getext(verse);
      benchmark::DoNotOptimize(gTextArea.VerseData[0]);
    }
  state.SetItemsProcessed(state.iterations() * kVerses);
}

// Close and open again: the data set's files, header, indexes, tables and whole-file checks.
void BM_OpenKjvDataSet(benchmark::State& state) {
  if (!Modules().ok()) {
    state.SkipWithError("the KJV modules were not built");
    return;
  }
  for (auto _ : state) {
    VrnCls(0);
    if (!SetMdsPtr(5, 0, 0, -1)) {
      state.SkipWithError("the KJV did not open");
      return;
    }
  }
}

// The open's whole checks alone, on the open KJV: the verse index against Text.Dat and the
// word list (lengths, front coding, verse lists back to back).
void BM_CheckKjvIndexAndWordList(benchmark::State& state) {
  if (!Modules().ok() || !SetMdsPtr(5, 0, 0, -1)) {
    state.SkipWithError("the KJV did not open");
    return;
  }
  for (auto _ : state) {
    int slot = -1;
    benchmark::DoNotOptimize(TextIndexDamage(*gCurrentMds));
    benchmark::DoNotOptimize(CheckWordList(*gCurrentMds, slot));
  }
}

void BM_VerseTxtKjvPlain(benchmark::State& state) { VerseTxtWholeBible(state, 0, 0); }
void BM_VerseTxtKjvStrongs(benchmark::State& state) { VerseTxtWholeBible(state, 1, 1); }
void BM_GetextKjvPlain(benchmark::State& state) { GetextWholeBible(state, 0, 0); }
void BM_GetextKjvStrongs(benchmark::State& state) { GetextWholeBible(state, 1, 1); }
BENCHMARK(BM_OpenKjvDataSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckKjvIndexAndWordList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerseTxtKjvPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerseTxtKjvStrongs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetextKjvPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetextKjvStrongs)->Unit(benchmark::kMillisecond);

}  // namespace
