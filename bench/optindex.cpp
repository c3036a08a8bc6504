// The index packer on a Bible-sized module: 31,102 verses of TextNdx.Dat, 14,000 words of
// XrefNdx.Dat and Tokens.Dat, and a Strong's index of 8,851 entries, all in the merger's and
// the text maker's forms. Each iteration writes the unpacked files (untimed) and packs them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "compiler/bible/optindex.h"
#include "compiler/driver/systemtools.h"
#include "engine/versions/dbcontrol.h"

namespace {

void Put24(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 3; ++i) b += static_cast<char>(v >> (8 * i) & 0xFF);
}
void Put32(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i) & 0xFF);
}

struct Inputs {
  std::string tokens, xrefNdx, xrefNdxs, textNdx;
};

const Inputs& BibleInputs() {
  static const Inputs inputs = [] {
    Inputs in;
    std::mt19937 gen(7);
    std::set<std::string> words;
    while (words.size() < 14000) {
      std::string w(3 + gen() % 10, 'a');
      for (char& c : w) c = static_cast<char>('a' + gen() % 26);
      w[0] = static_cast<char>(w[0] - 'a' + 'A');
      words.insert(w);
    }
    std::uint32_t xref = 0;
    for (const std::string& w : words) {
      Put24(in.xrefNdx, xref);
      in.xrefNdx += static_cast<char>(gen() % 4 ? -static_cast<int>(w.size()) : static_cast<int>(w.size()));
      Put24(in.xrefNdx, static_cast<std::uint32_t>(in.tokens.size()));
      in.tokens += w;
      xref += 2 + gen() % 60;
    }
    Put24(in.xrefNdx, xref);
    in.xrefNdx += '\0';
    Put24(in.xrefNdx, static_cast<std::uint32_t>(in.tokens.size()));
    for (int n = 1; n <= 8851; ++n) {
      Put24(in.xrefNdxs, xref);
      xref += gen() % 40;
    }
    std::uint32_t text = 0;
    for (int v = 0; v <= 31102; ++v) {
      Put32(in.textNdx, text);
      text += 20 + gen() % 200;
    }
    return in;
  }();
  return inputs;
}

// A destination and a working folder, with the System Tools state of a run pointing at them.
struct Run {
  std::string root, work, dest;
  TSystemTools tools;
  Run() {
    root = (std::filesystem::temp_directory_path() / ("vrn-bench-optindex-" + std::to_string(::getpid()))).string() + "/";
    work = root + "work/";
    dest = root + "dest/";
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(dest);
    tools.WorkingDir = work;
    tools.DestinationDir = dest;
    gSystemTools = &tools;
  }
  ~Run() {
    gSystemTools = nullptr;
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dest + name, std::ios::binary | std::ios::trunc) << bytes;
  }
};

void BM_OptXrefIndex(benchmark::State& state) {
  const Inputs& in = BibleInputs();
  Run f;
  TDBControl header;
  f.Write("Xref.Dat", std::string(1 << 20, '\x81'));
  for (auto _ : state) {
    state.PauseTiming();
    f.Write("Tokens.Dat", in.tokens);
    f.Write("XrefNdx.Dat", in.xrefNdx);
    f.Write("XrefNdxs.Dat", in.xrefNdxs);
    f.tools.SystemLog.clear();
    state.ResumeTiming();
    if (!OptXrefIndex(header)) state.SkipWithError("OptXrefIndex failed");
  }
  state.counters["packed_bytes"] = static_cast<double>(std::filesystem::file_size(f.dest + "XrefNdx.Dat") +
                                                       std::filesystem::file_size(f.dest + "Tokens.Dat") +
                                                       std::filesystem::file_size(f.dest + "XrefNdxs.Dat"));
  state.counters["input_bytes"] = static_cast<double>(in.tokens.size() + in.xrefNdx.size() + in.xrefNdxs.size());
}
BENCHMARK(BM_OptXrefIndex)->Unit(benchmark::kMillisecond);

void BM_OptTextIndex(benchmark::State& state) {
  const Inputs& in = BibleInputs();
  Run f;
  for (auto _ : state) {
    state.PauseTiming();
    f.Write("TextNdx.Dat", in.textNdx);
    f.tools.SystemLog.clear();
    state.ResumeTiming();
    if (!OptTextIndex()) state.SkipWithError("OptTextIndex failed");
  }
  state.counters["packed_bytes"] = static_cast<double>(std::filesystem::file_size(f.dest + "TextNdx.Dat"));
  state.counters["input_bytes"] = static_cast<double>(in.textNdx.size());
}
BENCHMARK(BM_OptTextIndex)->Unit(benchmark::kMillisecond);

}  // namespace
