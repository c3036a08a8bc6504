// The catalogue on 2,000 entries: look-up by abbreviation (bisection, and the cached repeat)
// and by note type and note pointer, and loading and saving its files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/catalogue/biblectl.h"
#include "foundation/vrntypes.h"

namespace {

constexpr int kEntries = 2000;

// Codes spread over the note types the way a large library is: versions, notes, topics.
constexpr std::uint8_t kCodes[] = {0, 6, 7, 5, 8, 2, 3, 10, 21, 19};

// Kept for the whole run (and removed at exit by Cleanup, which may run after other statics).
const std::string& Folder() {
  static const std::string* folder = [] {
    std::string f = (std::filesystem::temp_directory_path() / "vrnbench-cat-XXXXXX").string();
    if (!::mkdtemp(f.data())) std::abort();
    return new std::string(f + "/");
  }();
  return *folder;
}

std::string NameOf(int i) {
  static const char* const kStems[] = {"Kjv", "Notes", "Tsk", "Topic", "Dict", "Grk", "Maps", "Img", "Theme", "Lib"};
  return std::string(kStems[i % 10]) + std::to_string(i);
}

TBibleCtl& Catalogue() {
  static TBibleCtl* ctl = [] {
    gUserDataPath = Folder();
    gProgramPath = Folder() + "program/";
    auto* c = new TBibleCtl;
    for (int i = 0; i < kEntries; ++i) {
      const std::uint8_t code = kCodes[i % 10];
      c->AddModuleWithModuleCode(NameOf(i), code);
      c->SetModuleCode(code);
      c->SetModulePath(gProgramPath + NameOf(i) + "Dir");
      c->SetModuleTitle("The module called " + NameOf(i));
      c->SetModuleAuthor("Its author");
      c->SetModuleDate("2006/06/21");
      c->SetModuleCategories("012 100");
    }
    c->EndAccess();
    return c;
  }();
  return *ctl;
}

void BM_FindModule(benchmark::State& state) {
  TBibleCtl& ctl = Catalogue();
  std::vector<std::string> names;
  for (int i = 0; i < kEntries; ++i) names.push_back(NameOf((i * 7919) % kEntries));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ctl.FindModule(names[i]));
    if (++i == names.size()) i = 0;
  }
}
BENCHMARK(BM_FindModule);

void BM_FindModuleRepeated(benchmark::State& state) {
  TBibleCtl& ctl = Catalogue();
  const std::string name = NameOf(1234);
  for (auto _ : state) benchmark::DoNotOptimize(ctl.FindModule(name));
}
BENCHMARK(BM_FindModuleRepeated);

void BM_FindModuleType(benchmark::State& state) {
  TBibleCtl& ctl = Catalogue();
  std::vector<std::pair<TNoteType, TNotePtr>> pairs;
  for (int t = 0; t < kNoteTypeSlots; ++t)
    for (TNotePtr p = 0; p < ctl.TypeCount[t]; ++p) pairs.emplace_back(static_cast<TNoteType>(t), p);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ctl.FindModuleType(pairs[i].first, pairs[i].second));
    if (++i == pairs.size()) i = 0;
  }
}
BENCHMARK(BM_FindModuleType);

void BM_FileSave(benchmark::State& state) {
  TBibleCtl& ctl = Catalogue();
  for (auto _ : state) {
    ctl.Dirty = true;
    if (!ctl.FileSave(Folder())) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_FileSave)->Unit(benchmark::kMillisecond);

void BM_FileLoad(benchmark::State& state) {
  TBibleCtl& ctl = Catalogue();
  ctl.Dirty = true;
  ctl.FileSave(Folder());
  TBibleCtl loaded;
  for (auto _ : state) {
    loaded.FileLoad(Folder());
    benchmark::DoNotOptimize(loaded.Count);
  }
  if (loaded.Count != kEntries) state.SkipWithError("entries lost");
}
BENCHMARK(BM_FileLoad)->Unit(benchmark::kMillisecond);

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
  }
} gCleanup;

}  // namespace
