// The start-up log at a start: SetStartupLogPath on a folder whose Startup.Log holds 1 MB,
// 16 MB and 64 MB of old lines (each run starts from the same file again), then one line
// appended.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/messages/startuplog.h"

namespace {

namespace fs = std::filesystem;

void BM_StartupLogOpen(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("vrnbench-log-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path log = folder / "Startup.Log";
  const fs::path model = folder / "model.log";
  {
    std::ofstream out(model, std::ios::binary);
    const std::string line = "ENV: a line of the kind a session writes, long enough to be typical\r\n";
    for (std::int64_t bytes = 0; bytes < state.range(0) << 20; bytes += static_cast<std::int64_t>(line.size()))
      out << line;
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(model, log, fs::copy_options::overwrite_existing);
    ::sync();  // the copy's own writing is not counted to the start's
    gStartupLogList.clear();
    state.ResumeTiming();
    SetStartupLogPath(folder.string() + "/", false);
    StartupLog("started");
  }
  gStartupLogPath.clear();
  gStartupLogList.clear();
  std::error_code ec;
  fs::remove_all(folder, ec);
}

BENCHMARK(BM_StartupLogOpen)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
