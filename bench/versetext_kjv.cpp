// Verse text of the whole KJV: VerseTxt style 5 over verses 1-31,102 of the plain module and
// of the Strong's module with the numbers shown, and Getext alone over both. The modules are
// converted from the test data with tsv2vrn and compiled with vrn-tools (both from this build
// tree) into a temporary folder when the benchmark starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/text/callayer.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/text/versetext.h"
#include "foundation/vrntypes.h"
#include "support/kjvmodules.h"

namespace {

namespace fs = std::filesystem;

constexpr TInt kVerses = 31102;

// Both modules in a catalogue of their own: the plain one note pointer 0 (the main version),
// the Strong's one 1.
class Kjv {
 public:
  Kjv() {
    root_ = fs::temp_directory_path() / ("vrn-bench-kjv-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "home");
    setenv("HOME", (root_ / "home").c_str(), 1);
    const vrntest::KjvPair built = vrntest::BuildBothKjv(vrntest::KjvPlacesOfThisBuild(), root_.string() + "/");
    if (!built.plain.failure.empty() || !built.strongs.failure.empty()) return;
    const std::string plain = built.plain.folder, strongs = built.strongs.folder;
    gBibleCtl = new TBibleCtl;
    Initial();
    MDSDestroy(-1);
    for (const auto& [name, folder] : {std::pair{std::string("KJV"), plain}, std::pair{std::string("KJVS"), strongs}}) {
      gBibleCtl->AddModuleWithModuleCode(name, 0);
      gBibleCtl->SetModuleCode(0);
      gBibleCtl->SetModuleDBCode(1);
      gBibleCtl->SetModulePath(folder);
      gBibleCtl->SetModuleTitle(name);
      gBibleCtl->EndAccess();
    }
    InstallCatalogueQueries();
    InstallDataSetSelector();
    gMainVersion = 0;
    ok_ = SetMdsPtr(5, 0, 0, -1) && SetMdsPtr(5, 1, 1, -1);
  }
  ~Kjv() {
    VrnEnd();
    ResetBibleCtl();
    FreeFontControlList();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  bool ok() const { return ok_; }

 private:
  fs::path root_;
  bool ok_ = false;
};

Kjv& Modules() {
  static Kjv kjv;
  return kjv;
}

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

void BM_VerseTxtKjvPlain(benchmark::State& state) { VerseTxtWholeBible(state, 0, 0); }
void BM_VerseTxtKjvStrongs(benchmark::State& state) { VerseTxtWholeBible(state, 1, 1); }
void BM_GetextKjvPlain(benchmark::State& state) { GetextWholeBible(state, 0, 0); }
void BM_GetextKjvStrongs(benchmark::State& state) { GetextWholeBible(state, 1, 1); }
BENCHMARK(BM_VerseTxtKjvPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerseTxtKjvStrongs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetextKjvPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetextKjvStrongs)->Unit(benchmark::kMillisecond);

}  // namespace
