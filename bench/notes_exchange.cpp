// Notes exchange: reading the headers of a 31,102-note export file and writing its body lines
// (the SOH rule), and looking 31,102 keys up in a remap list of 5,000 lines.
#include <benchmark/benchmark.h>

#include <string>

#include "study/notes/in_notes.h"

namespace {

void BM_ExportHeadersAndBodyLines(benchmark::State& state) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 31102; ++n) {
    lines.push_back("$$$ Ge " + std::to_string(n % 50 + 1) + ":" + std::to_string(n % 31 + 1) + " <2020/01/02 03:04>");
    lines.push_back("a body line of the note " + std::to_string(n));
    lines.push_back("$$$ a body line that reads as a header");
  }
  for (auto _ : state) {
    std::size_t keys = 0, written = 0;
    for (const std::string& line : lines) {
      const std::string trimmed = TrimBlanks(line);
      if (InNotes::IsExportHeader(trimmed) && line.size() > 30)
        keys += InNotes::ParseExportHeader(trimmed).key.size();
      else
        written += InNotes::ExportBodyLine(line).size();
    }
    benchmark::DoNotOptimize(keys + written);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_ExportHeadersAndBodyLines)->Unit(benchmark::kMillisecond);

void BM_RemapVerses(benchmark::State& state) {
  TStringList remap;
  for (int n = 0; n < 5000; ++n)
    remap.push_back("Ps " + std::to_string(n / 20 + 1) + "." + std::to_string(n % 20 + 1) + ", Ps " +
                    std::to_string(n / 20 + 2) + "." + std::to_string(n % 20 + 1));
  InNotes::NormaliseRemapLines(remap);
  for (auto _ : state) {
    std::size_t found = 0;
    for (int n = 0; n < 31102; ++n)
      found += InNotes::RemapVerses("Ps " + std::to_string(n % 300 + 1) + ":" + std::to_string(n % 25 + 1), remap).size();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * 31102);
}
BENCHMARK(BM_RemapVerses)->Unit(benchmark::kMillisecond);

}  // namespace
