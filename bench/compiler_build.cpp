// BuildModule of the whole KJV, plain and with Strong's numbers: the TSVs of the test data are
// converted once by tsv2vrn, then every iteration builds the module from that source tree with
// the real passes (definition, verse check, tokeniser, sorts, merger, hot tokens, index packer,
// text maker) into the same destination. The per-book work runs on the build's default number
// of threads, and on two (what CI has); the time is wall time, the CPU time that of the whole
// process, workers included.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "compiler/bible/bookwork.h"
#include "compiler/bible/buildmodule.h"
#include "compiler/bible/passes.h"
#include "compiler/driver/systemtools.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "foundation/dlltypes.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

bool RunProgram(const std::string& program, const std::vector<std::string>& args) {
  int error = 0;
  const pid_t pid = plat::Spawn({program, args, ""}, error);
  return pid >= 0 && plat::Wait(pid) == 0;
}

struct Fixture {
  std::string root;
  std::unique_ptr<TSystemTools> tools;
  bool ready = false;

  explicit Fixture(bool strongs) {
    root = (fs::temp_directory_path() / "vrnbench-XXXXXX").string();
    if (!::mkdtemp(root.data())) std::abort();
    root += "/";
    for (const char* d : {"src", "ctl", "dst", "work"}) fs::create_directories(root + d);
    const std::string name = strongs ? "kjv-strongs.tsv" : "kjv.tsv";
    fs::copy_file(std::string(VRN_SOURCE_DIR) + "/tests/data/kjv/" + name + ".gz", root + name + ".gz");
    std::vector<std::string> args;
    if (strongs) args.push_back("--strongs");
    for (const std::string& a : {root + name, root + "src/", root + "ctl/", std::string("KJV")}) args.push_back(a);
    ready = RunProgram("gzip", {"-d", "-f", root + name + ".gz"}) &&
            RunProgram(std::string(VRN_TOOLS_DIR) + "/tsv2vrn", args);
    InitialDLLTypes();
  }
  ~Fixture() {
    ResetBuildPasses();
    gSystemTools = nullptr;
    fs::remove_all(root);
  }
  bool Build() {
    gSystemTools = nullptr;
    tools = std::make_unique<TSystemTools>();
    TSystemTools& t = *tools;
    t.SourceDir = root + "src/";
    t.ControlDir = root + "ctl/";
    t.DestinationDir = root + "dst/";
    t.WorkingDir = root + "work/";
    t.ControlParameters = "KJV";
    t.CurrentTool = 1;
    gSystemTools = &t;
    const bool ok = BuildModule();
    FreeFontControlList();
    return ok && t.ErrorCount == 0;
  }
};

void BuildKjv(benchmark::State& state, bool strongs, int threads) {
  Fixture f(strongs);
  if (!f.ready) {
    state.SkipWithError("conversion failed");
    return;
  }
  compiler::SetBuildThreads(threads);
  for (auto _ : state)
    if (!f.Build()) state.SkipWithError("BuildModule failed");
  state.counters["Text.Dat"] = static_cast<double>(fs::file_size(f.root + "dst/Text.Dat"));
  state.counters["threads"] = compiler::BuildThreads();
  compiler::SetBuildThreads(0);
}

void BM_BuildModuleKjv(benchmark::State& state) { BuildKjv(state, false, 0); }
void BM_BuildModuleKjvStrongs(benchmark::State& state) { BuildKjv(state, true, 0); }
void BM_BuildModuleKjvStrongs2Threads(benchmark::State& state) { BuildKjv(state, true, 2); }
BENCHMARK(BM_BuildModuleKjv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BuildModuleKjvStrongs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BuildModuleKjvStrongs2Threads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
