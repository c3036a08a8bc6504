// Backup archives of the whole KJV module folder (converted from the test data with tsv2vrn
// and compiled with vrn-tools of this build tree when the benchmark starts): packing it as a
// version backup writes it, compressed and stored, the staged restore of each archive, and the
// check of the whole module that a restore runs before it replaces anything.
// Bytes processed are the module folder's bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/text/modulecheck.h"
#include "foundation/vrntypes.h"
#include "setup/archives/archive.h"
#include "setup/archives/backup.h"
#include "setup/archives/restore.h"
#include "support/kjvmodules.h"

namespace {

namespace fs = std::filesystem;

class Quiet final : public arc::TArchiveEvents {
 public:
  std::int64_t FreeKb(const std::string&) override { return 1 << 30; }
};

struct Kjv {
  fs::path root;
  std::string folder;
  std::int64_t bytes = 0;
  bool ok = false;
  Kjv() {
    root = fs::temp_directory_path() / ("vrn-bench-archive-" + std::to_string(::getpid()));
    fs::create_directories(root / "home");
    setenv("HOME", (root / "home").c_str(), 1);
    const vrntest::KjvModule m = vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), root.string() + "/", "kjv.tsv",
                                                   "KJV", false);
    if (!m.failure.empty()) return;
    folder = m.folder;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) bytes += static_cast<std::int64_t>(e.file_size());
    ok = bytes > 0;
  }
  ~Kjv() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Kjv& Module() {
  static Kjv kjv;
  return kjv;
}

bool Pack(const Kjv& kjv, const std::string& target, bool compress) {
  Quiet ev;
  arc::TArchiveWriter w(ev);
  if (!w.Init(target, "KJV", "KJV - King James Version", arc::kFloppyVolume, compress)) return false;
  for (const backup::TPick& p : backup::SelectFolderFiles(kjv.folder, false))
    if (!w.AddFile(p.folder, p.name, 0, 5, false)) return false;
  return w.End();
}

void BM_Pack(benchmark::State& state) {
  Kjv& kjv = Module();
  if (!kjv.ok) {
    state.SkipWithError("the KJV module could not be built");
    return;
  }
  const bool compress = state.range(0) != 0;
  const std::string target = (kjv.root / (compress ? "packc" : "packs")).string() + "/";
  fs::create_directories(target);
  for (auto _ : state)
    if (!Pack(kjv, target, compress)) state.SkipWithError("pack failed");
  std::int64_t archive = 0;
  for (const std::string& v : arc::ExistingVolumes(target, "KJV")) archive += static_cast<std::int64_t>(fs::file_size(v));
  state.counters["archive_bytes"] = static_cast<double>(archive);
  state.counters["ratio_pct"] = 100.0 * static_cast<double>(archive) / static_cast<double>(kjv.bytes);
  state.SetBytesProcessed(state.iterations() * kjv.bytes);
}

void BM_Restore(benchmark::State& state) {
  Kjv& kjv = Module();
  if (!kjv.ok) {
    state.SkipWithError("the KJV module could not be built");
    return;
  }
  const bool compress = state.range(0) != 0;
  const std::string source = (kjv.root / (compress ? "srcc" : "srcs")).string() + "/";
  const std::string into = (kjv.root / (compress ? "intoc" : "intos")).string() + "/";
  fs::create_directories(source);
  fs::create_directories(into);
  if (!Pack(kjv, source, compress)) {
    state.SkipWithError("pack failed");
    return;
  }
  const std::string first = arc::ExistingVolumes(source, "KJV").front();
  gProgramPath = gUserDataPath = into;
  for (auto _ : state) {
    Quiet ev;
    restore::TRestoreJob job;
    job.archive = first;
    job.restoreFolder = into;
    job.registerModule = false;
    if (!restore::ArcLoad(job, ev).ok) state.SkipWithError("restore failed");
  }
  state.SetBytesProcessed(state.iterations() * kjv.bytes);
}

// The check a restore runs over the module before anything moves: every verse decoded, every
// word-list record and verse list read.
void BM_ModuleCheck(benchmark::State& state) {
  Kjv& kjv = Module();
  if (!kjv.ok) {
    state.SkipWithError("the KJV module could not be built");
    return;
  }
  for (auto _ : state)
    if (!CheckModuleFolder(kjv.folder).empty()) state.SkipWithError("the KJV does not pass its check");
  state.SetBytesProcessed(state.iterations() * kjv.bytes);
}

}  // namespace

BENCHMARK(BM_ModuleCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
