// The HTML importer over a generated page of 5 MB (paragraphs with bold, italics, entities,
// references to link, lists, a footnote division and line breaks in the source), once with
// its accented letters as Windows-1252 bytes and once as UTF-8 sequences; MB/s of source
// through ConvertHtml2VrnRoutine against the fuzz targets' fixture version; and one paragraph
// of up to 100,000 references.
#include <string>

#include <benchmark/benchmark.h>

#include "editor/importer/html2vrn.h"
#include "hypertext_fuzz.h"

namespace {

constexpr std::size_t kPageBytes = 5u << 20;
std::size_t PageBytes() { return getenv("BENCHKB") ? std::stoul(getenv("BENCHKB")) * 1024 : kPageBytes; }

TStringList Page(bool utf8) {
  const std::string e = utf8 ? "\xC3\xA9" : "\xE9", ss = utf8 ? "\xC3\x9F" : "\xDF";
  TStringList lines{"<!DOCTYPE html>", "<html><head><title>Generated</title>",
                    "<style>p { margin: 0 }</style></head><body>"};
  std::size_t bytes = 0;
  for (int n = 1; bytes < PageBytes(); ++n) {
    const std::string para[] = {
        "<p>In the beginning God created the heaven and the earth, as <b>Gen 1:" + std::to_string(n % 31 + 1) +
            "</b> says; the caf" + e + " stra" + ss + "e &amp; the <i>italic</i> word,",
        "&ldquo;quoted&rdquo; and &frac12; of it &mdash; see John 3:16 and Rom. 8.28 for more of the",
        "same text, long enough to wrap over <u>several</u> lines of seventy-five columns.</p>",
        "<ol><li>First</li><li>Second item with &#8217; and &nbsp;</li></ol>",
    };
    for (const std::string& l : para) {
      lines.push_back(l);
      bytes += l.size() + 2;
    }
  }
  lines.push_back("<div class=\"footnote\"><p class=\"footnote\"><span class=\"footnotenumber\">1</span> A note.</p></div>");
  lines.push_back("</body></html>");
  return lines;
}

void Convert(benchmark::State& state, bool utf8) {
  htfuzz::MakeWorld(false);
  gUserDataPath = catfuzz::Folder();
  const TStringList page = Page(utf8);
  std::size_t bytes = 0;
  for (const std::string& l : page) bytes += l.size() + 2;
  std::size_t out = 0;
  for (auto _ : state) {
    TStringList lines = page, problems;
    ConvertHtml2VrnRoutine(lines, problems, gMainVersion);
    out = lines.size();
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines_out"] = static_cast<double>(out);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// One paragraph of n references ("Gen 1:1; " each, as a list of passages is written): the
// linking of a paragraph stays linear in its length.
void ReferenceParagraph(benchmark::State& state) {
  htfuzz::MakeWorld(false);
  gUserDataPath = catfuzz::Folder();
  std::string paragraph = "<p>";
  for (std::int64_t i = 0; i < state.range(0); ++i) paragraph += "Gen 1:1; ";
  paragraph += "</p>";
  const TStringList page{"<html><body>", paragraph, "</body></html>"};
  for (auto _ : state) {
    TStringList lines = page, problems;
    ConvertHtml2VrnRoutine(lines, problems, gMainVersion);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paragraph.size()));
}
BENCHMARK(ReferenceParagraph)->RangeMultiplier(4)->Range(2000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void Windows1252Page(benchmark::State& state) { Convert(state, false); }
void Utf8Page(benchmark::State& state) { Convert(state, true); }
BENCHMARK(Windows1252Page)->Unit(benchmark::kMillisecond);
BENCHMARK(Utf8Page)->Unit(benchmark::kMillisecond);

}  // namespace
