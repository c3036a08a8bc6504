// GetLine over a 10 MB text file that the benchmark writes itself: the line reader of the
// file control blocks with its 4096-byte buffer, for CR LF and for LF line ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/files/iolib.h"

namespace {

constexpr std::size_t kFileSize = 10 * 1024 * 1024;

// A verse-like line of 40 to 120 characters, some with trailing blanks.
std::string SampleLine(unsigned n) {
  std::string line = "Gen " + std::to_string(n % 50 + 1) + ":" + std::to_string(n % 31 + 1) + " ";
  const std::size_t length = 40 + (n * 7919u) % 81;
  while (line.size() < length) line += "and the word ";
  line.resize(length);
  if (n % 5 == 0) line += "   ";
  return line;
}

std::string WriteSample(const char* lineEnd) {
  std::string folder = (std::filesystem::temp_directory_path() / "vrnbench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::abort();
  const std::string name = folder + "/sample.txt";
  std::ofstream out(name, std::ios::binary);
  std::size_t written = 0;
  for (unsigned n = 0; written < kFileSize; ++n) {
    std::string line = SampleLine(n) + lineEnd;
    out << line;
    written += line.size();
  }
  return name;
}

void RemoveSample(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(name).parent_path(), ec);
}

void ReadAllLines(benchmark::State& state, const char* lineEnd) {
  const std::string name = WriteSample(lineEnd);
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(name));
  std::int64_t lines = 0;
  for (auto _ : state) {
    TFileRec* block = nullptr;
    if (!VBOpen(name, 0, block)) {
      state.SkipWithError("VBOpen failed");
      break;
    }
    std::string line;
    lines = 0;
    while (GetLine(line, block)) {
      benchmark::DoNotOptimize(line.data());
      ++lines;
    }
    VBClose(block);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["lines"] = static_cast<double>(lines);
  RemoveSample(name);
}

void BM_GetLineCrLf(benchmark::State& state) { ReadAllLines(state, "\r\n"); }
void BM_GetLineLf(benchmark::State& state) { ReadAllLines(state, "\n"); }

BENCHMARK(BM_GetLineCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetLineLf)->Unit(benchmark::kMillisecond);

}  // namespace
