// The public calls a window makes, over the whole KJV built by our tools (kjv_bench.h): the
// searches of SearchWd and SearchPh (a query each, warm data set), one verse of VerseTxt
// (Genesis 1:1 and Revelation 22:21 alternating), the first call on a data set that was
// just closed (cold: the open, then the verse or the search), and the first call of a fresh
// process (each iteration starts this bench again, which makes its first search, timed by
// the process itself: BM_SearchFresh with the data set opened before, as by a window that
// shows the module, BM_SearchFreshOpen with its open).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

std::int64_t Nanoseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// In the fresh process: the first search (VRN_BENCH_FRESH_OPEN=1: with the open of its data
// set), timed; the wall and CPU nanoseconds, the verses found and the page faults taken go to
// the file VRN_BENCH_FRESH_OUT names.
void FreshChild(benchmark::State& state, const Query& q) {
  const char* out = std::getenv("VRN_BENCH_FRESH_OUT");
  for (auto _ : state) {
    if (!Modules().ok() || out == nullptr) {
      state.SkipWithError("the KJV modules of the first process are not there");
      return;
    }
    gSearch.RangeStart = 1;
    gSearch.RangeEnd = kVerses;
    const char* open = std::getenv("VRN_BENCH_FRESH_OPEN");
    if (open != nullptr && *open == '1') Kjv::Close(q.notePtr);
    TVerseListArray list;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const std::int64_t wall = Nanoseconds(CLOCK_MONOTONIC), cpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const int r = RunQuery(q, list);
    const std::int64_t cpuTaken = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu, wallTaken = Nanoseconds(CLOCK_MONOTONIC) - wall;
    getrusage(RUSAGE_SELF, &after);
    if (r != 0) {
      state.SkipWithError("the search failed");
      return;
    }
    std::ofstream(out) << wallTaken << ' ' << cpuTaken << ' ' << (list.empty() ? 0 : list[0]) << ' '
                       << after.ru_minflt + after.ru_majflt - before.ru_minflt - before.ru_majflt << '\n';
  }
}

// Each iteration a fresh process of this bench (FreshChild); manual time: the child's wall
// time of the search, its CPU time and page faults as the counters cpu_us and faults.
void Fresh(benchmark::State& state, std::size_t k, bool open) {
  if (!Modules().ok()) {
    state.SkipWithError("the KJV modules were not built");
    return;
  }
  const std::string out = std::string(P_tmpdir) + "/vrn-bench-fresh-" + std::to_string(::getpid());
  {
    TVerseListArray list;  // the hot-token rows kept on disk, as after an earlier session
    gSearch.RangeStart = 1;
    gSearch.RangeEnd = kVerses;
    if (RunQuery(kQueries[k], list) != 0) {
      state.SkipWithError("the search failed");
      return;
    }
  }
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
    state.SkipWithError("this bench's own path is not known");
    return;
  }
  double cpu = 0, verses = 0, faults = 0;
  for (auto _ : state) {
    std::remove(out.c_str());
    const pid_t child = ::fork();
    if (child == 0) {
      Modules().FreshEnvironment();
      setenv("VRN_BENCH_FRESH_QUERY", std::to_string(k).c_str(), 1);
      setenv("VRN_BENCH_FRESH_OUT", out.c_str(), 1);
      setenv("VRN_BENCH_FRESH_OPEN", open ? "1" : "0", 1);
      if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) {
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
      }
      ::execl(self, self, "--benchmark_filter=^BM_FreshChild", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the fresh process failed");
      return;
    }
    std::int64_t wall = 0, cpuTaken = 0, found = -1, faulted = 0;
    std::ifstream(out) >> wall >> cpuTaken >> found >> faulted;
    if (found < 0) {
      state.SkipWithError("the fresh process did not search");
      return;
    }
    state.SetIterationTime(static_cast<double>(wall) / 1e9);
    cpu += static_cast<double>(cpuTaken) / 1e3;
    verses = static_cast<double>(found);
    faults += static_cast<double>(faulted);
  }
  std::remove(out.c_str());
  state.counters["cpu_us"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  state.counters["verses"] = verses;
}

[[maybe_unused]] const bool kRegistered = [] {
  if (const char* fresh = std::getenv("VRN_BENCH_FRESH_QUERY"); fresh != nullptr) {
    const std::size_t k = std::strtoul(fresh, nullptr, 10);
    if (k < std::size(kQueries))
      benchmark::RegisterBenchmark("BM_FreshChild", [k](benchmark::State& s) { FreshChild(s, kQueries[k]); })->Iterations(1);
    return true;
  }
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
  // The rows of the comparison table and "and the", each the first call of a fresh process.
  for (bool open : {false, true})
    for (std::size_t k : {0, 1, 2, 3, 4, 14})
      benchmark::RegisterBenchmark((std::string(open ? "BM_SearchFreshOpen/" : "BM_SearchFresh/") + kQueries[k].name).c_str(),
                                   [k, open](benchmark::State& s) { Fresh(s, k, open); })
          ->UseManualTime()
          ->Iterations(10)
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
