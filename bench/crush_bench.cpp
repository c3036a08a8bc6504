// Crush and expand throughput and ratio on Bible text and on random bytes; CRC speed.
// Text: the file named by VRN_BENCH_TEXT (for example a copy of the whole KJV), else the
// Genesis sample of the tests repeated to about 4 MB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/codecs/crc.h"
#include "engine/codecs/crush.h"
#include "engine/codecs/crushfile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

const Bytes& BibleText() {
  static const Bytes text = [] {
    if (const char* path = std::getenv("VRN_BENCH_TEXT")) return ReadAll(path);
    const auto repo = std::filesystem::path(__FILE__).parent_path().parent_path();
    const std::string out = std::filesystem::temp_directory_path() / ("vrn-bench-genesis-" + std::to_string(::getpid()));
    ExpandCrushedFile((repo / "tests/data/engine/kjv-genesis.vrn").string(), out);
    const Bytes one = ReadAll(out);
    std::filesystem::remove(out);
    Bytes many;
    while (many.size() < 4'000'000 && !one.empty()) many.insert(many.end(), one.begin(), one.end());
    return many;
  }();
  return text;
}

const Bytes& RandomData() {
  static const Bytes data = [] {
    std::mt19937 gen(1);
    Bytes b(4'000'000);
    for (auto& x : b) x = static_cast<std::uint8_t>(gen());
    return b;
  }();
  return data;
}

Bytes CrushAll(const Bytes& in) {
  auto work = std::make_unique<TCrushWork>();
  initCrush(*work);
  Bytes out(in.size() * 2 + 64);
  int n = static_cast<int>(in.size()), room = static_cast<int>(out.size());
  crush(in.data(), n, out.data(), room, *work, true);
  out.resize(room);
  return out;
}

size_t ExpandAll(const Bytes& stream, Bytes& out) {
  auto work = std::make_unique<TExpandWork>();
  initExpandCrush(*work);
  int n = static_cast<int>(stream.size()), room = static_cast<int>(out.size());
  expandCrush(stream.data(), n, out.data(), room, *work, true);
  return room;
}

void Crush(benchmark::State& state, const Bytes& in) {
  size_t packed = 0;
  for (auto _ : state) {
    packed = CrushAll(in).size();
    benchmark::DoNotOptimize(packed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
  state.counters["ratio_pct"] = 100.0 * packed / in.size();
  state.counters["input_MB"] = in.size() / 1e6;
}

void Expand(benchmark::State& state, const Bytes& in) {
  const Bytes stream = CrushAll(in);
  Bytes out(in.size());
  for (auto _ : state) benchmark::DoNotOptimize(ExpandAll(stream, out));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));  // output bytes
  if (out != in) state.SkipWithError("round trip differs");
}

void BM_CrushBibleText(benchmark::State& s) { Crush(s, BibleText()); }
void BM_ExpandBibleText(benchmark::State& s) { Expand(s, BibleText()); }
void BM_CrushRandom(benchmark::State& s) { Crush(s, RandomData()); }
void BM_ExpandRandom(benchmark::State& s) { Expand(s, RandomData()); }

// Whole crushed files: 30,720-byte records, the verification pass and the disk writes.
void BM_CrushFileBibleText(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("vrn-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const Bytes& text = BibleText();
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(dir / "in", std::ios::binary).write(reinterpret_cast<const char*>(text.data()), text.size());
    state.ResumeTiming();
    if (!CrushFile((dir / "in").string(), (dir / "out.vrn").string())) state.SkipWithError("CrushFile failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  std::filesystem::remove_all(dir);
}

void BM_CrcTable(benchmark::State& state) {
  const Bytes& data = RandomData();
  for (auto _ : state) benchmark::DoNotOptimize(crc(data.data(), 1 << 20, 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) << 20);
}

void BM_CrcBitSerial(benchmark::State& state) {
  const Bytes& data = RandomData();
  for (auto _ : state) benchmark::DoNotOptimize(CrcRtn(data.data(), 1 << 20, 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) << 20);
}

}  // namespace

BENCHMARK(BM_CrushBibleText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandBibleText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrushRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrushFileBibleText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrcTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrcBitSerial)->Unit(benchmark::kMicrosecond);
