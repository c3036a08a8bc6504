// The importer's source-text load: a generated 5 MB page decoded into a version's code page,
// from UTF-8 (Latin letters, quotes and a Greek letter the code page lacks), from Windows-1252
// (passed byte for byte) and from UTF-8 into Windows-1251.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/importer/sourcetext.h"

namespace {

std::string Page(bool utf8) {
  const std::string paragraph = utf8 ? "<p>Caf\xC3\xA9 in der Stra\xC3\x9F" "e, \xE2\x80\x9Cquoted\xE2\x80\x9D, "
                                       "\xCE\xA9 and <b>bold</b> text of a plain paragraph.</p>\n"
                                     : "<p>Caf\xE9 in der Stra\xDF" "e, \x93quoted\x94, &#937; and <b>bold</b> text "
                                       "of a plain paragraph.</p>\n";
  std::string page = "<html>\n<body>\n";
  while (page.size() < (5u << 20)) page += paragraph;
  return page + "</body>\n</html>\n";
}

void Decode(benchmark::State& state, bool utf8, int codePage) {
  const std::string page = Page(utf8);
  for (auto _ : state) {
    importer::TSourceText text;
    std::string failure;
    importer::DecodeSourceText(page, codePage, "page.html", text, failure);
    benchmark::DoNotOptimize(text.Lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}

void BM_Utf8To1252(benchmark::State& state) { Decode(state, true, 1252); }
void BM_Cp1252To1252(benchmark::State& state) { Decode(state, false, 1252); }
void BM_Utf8To1251(benchmark::State& state) { Decode(state, true, 1251); }
BENCHMARK(BM_Utf8To1252)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp1252To1252)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8To1251)->Unit(benchmark::kMillisecond);

}  // namespace
