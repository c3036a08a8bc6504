// The public calls a window makes, over the whole KJV built by our tools (kjv_bench.h): the
// searches of SearchWd and SearchPh (a query each, warm data set), one verse of VerseTxt
// (Genesis 1:1 and Revelation 22:21 alternating), and the first call on a data set that was
// just closed (cold: the open, then the verse or the search).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/search/callsearch.h"
#include "engine/search/search.h"
#include "engine/text/versetext.h"
#include "kjv_bench.h"

namespace {

using kjvbench::Kjv;
using kjvbench::kVerses;
using kjvbench::Modules;

struct Query {
  const char* name;
  TNotePtr notePtr;
  bool phrase;
  const char* text;
};

// The rows of the comparison table first, then the edge rows.
constexpr Query kQueries[] = {
    {"faith & love", 0, false, "faith & love"},
    {"phrase love one another", 0, true, "love one another"},
    {"faith*", 0, false, "faith*"},
    {"Strong's 26", 1, false, "26"},
    {"in the beginning", 0, false, "in the beginning"},
    {"phrase in the beginning", 0, true, "in the beginning"},
    {"the", 0, false, "the"},
    {"phrase the", 0, true, "the"},
    {"truth ~ the", 0, false, "truth ~ the"},
    {"th*", 0, false, "th*"},
    {"*eth", 0, false, "*eth"},
    {"Strong's 0430", 1, false, "0430"},
    {"grace", 0, false, "grace"},
    {"phrase th*", 0, true, "th*"},
    {"phrase and the", 0, true, "and the"},
};

int RunQuery(const Query& q, TVerseListArray& list) {
  return q.phrase ? SearchPh(5, q.notePtr, 0, q.text, list) : SearchWd(5, q.notePtr, 0, q.text, list);
}

void Search(benchmark::State& state, const Query& q, bool cold) {
  if (!Modules().ok()) {
    state.SkipWithError("the KJV modules were not built");
    return;
  }
  gSearch.RangeStart = 1;
  gSearch.RangeEnd = kVerses;
  TVerseListArray list;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      Kjv::Close(q.notePtr);
      state.ResumeTiming();
    }
    if (RunQuery(q, list) != 0) {
      state.SkipWithError("the search failed");
      return;
    }
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["verses"] = list.empty() ? 0 : list[0];
}

// The same query on the plain and the Strong's KJV in turn (each search a module switch).
void Alternating(benchmark::State& state) {
  if (!Modules().ok()) {
    state.SkipWithError("the KJV modules were not built");
    return;
  }
  gSearch.RangeStart = 1;
  gSearch.RangeEnd = kVerses;
  TVerseListArray list;
  TNotePtr notePtr = 0;
  for (auto _ : state) {
    if (SearchWd(5, notePtr, 0, "faith & love", list) != 0) {
      state.SkipWithError("the search failed");
      return;
    }
    benchmark::DoNotOptimize(list.data());
    notePtr = 1 - notePtr;
  }
}

void OneVerse(benchmark::State& state) {
  if (!Modules().ok()) {
    state.SkipWithError("the KJV modules were not built");
    return;
  }
  std::string text;
  TInt verse = 1;
  for (auto _ : state) {
    if (VerseTxt(5, 0, verse, 0, text, 5, false, TAltVersion{}, true) != 0) {
      state.SkipWithError("a verse failed");
      return;
    }
    benchmark::DoNotOptimize(text.data());
    verse = verse == 1 ? kVerses : 1;
  }
}

// The first verse of a data set that was closed: the open of the module and its verse.
void ColdVerse(benchmark::State& state) {
  if (!Modules().ok()) {
    state.SkipWithError("the KJV modules were not built");
    return;
  }
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    Kjv::Close(0);
    state.ResumeTiming();
    if (VerseTxt(5, 0, 1, 0, text, 5, false, TAltVersion{}, true) != 0) {
      state.SkipWithError("a verse failed");
      return;
    }
    benchmark::DoNotOptimize(text.data());
  }
}

// The whole Bible from a closed data set.
void ColdWholeBible(benchmark::State& state) {
  if (!Modules().ok()) {
    state.SkipWithError("the KJV modules were not built");
    return;
  }
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    Kjv::Close(0);
    state.ResumeTiming();
    for (TInt verse = 1; verse <= kVerses; ++verse)
      if (VerseTxt(5, 0, verse, 0, text, 5, false, TAltVersion{}, true) != 0) {
        state.SkipWithError("a verse failed");
        return;
      }
  }
  state.SetItemsProcessed(state.iterations() * kVerses);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const Query& q : kQueries) {
    benchmark::RegisterBenchmark((std::string("BM_Search/") + q.name).c_str(),
                                 [&q](benchmark::State& s) { Search(s, q, false); })
        ->Unit(benchmark::kMicrosecond);
  }
  // The rows of the comparison table on a closed data set (the hot-token rows read back from
  // their kept file, as a new session does).
  for (int k = 0; k < 5; ++k)
    benchmark::RegisterBenchmark((std::string("BM_SearchCold/") + kQueries[k].name).c_str(),
                                 [k](benchmark::State& s) { Search(s, kQueries[k], true); })
        ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_SearchAlternating/faith & love, KJV and KJVS", Alternating)->Unit(benchmark::kMicrosecond);
  // The first th* of a data set makes its hot-token rows and its token verses.
  benchmark::RegisterBenchmark("BM_SearchCold/th*", [](benchmark::State& s) { Search(s, kQueries[9], true); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_VerseTxtOneVerse/Gen 1:1 and Rev 22:21", OneVerse)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_VerseTxtCold/Gen 1:1", ColdVerse)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_VerseTxtColdWholeBible", ColdWholeBible)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
