// The paragraph formatter over a document of 10,000 source lines (2,000 paragraphs of five
// lines with punctuation to tidy, toggles, links, footnote groups and enumeration labels),
// once through FormatParagraph directly and once through the Format command's reflow of every
// paragraph (collection, hyphen rejoin, delete and insert in the document).
#include <string>

#include <benchmark/benchmark.h>

#include "editor/text/paragraph.h"
#include "editor/text/textoperations.h"
#include "editor/window/workspace.h"

namespace {

constexpr int kLines = 10000, kParagraphLines = 5;

TStringList Document() {
  const char* texts[] = {
      "In the beginning , God created the heaven and the earth ( as \\@it is written\\@ ) and",
      "the earth was without form ; and void , and darkness was upon the face of the deep 3) and",
      "the Spirit of God moved upon the face of the waters \\\\#Gen 1:2\\\\ {a} . And God said , Let",
      "there be light : and there was light . And God saw the light , that it was good : and God divi-",
      "ded the light from the darkness b. And God called the light Day , and the darkness Night .",
  };
  TStringList lines;
  lines.reserve(kLines + kLines / kParagraphLines);
  for (int i = 0; i < kLines; ++i) {
    lines.push_back((i % kParagraphLines == 0 ? "   " : "") + std::string(texts[i % kParagraphLines]));
    if (i % kParagraphLines == kParagraphLines - 1) lines.emplace_back();
  }
  return lines;
}

void FormatParagraphs(benchmark::State& state) {
  const TStringList doc = Document();
  std::vector<std::string> paragraphs;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    std::string p;
    for (; i < doc.size() && !doc[i].empty(); ++i) p += (p.empty() ? "" : " ") + doc[i];
    paragraphs.push_back(p);
  }
  std::size_t out = 0;
  for (auto _ : state) {
    TStringList lines;
    std::string error;
    for (const std::string& p : paragraphs)
      FormatParagraph(p, "   ", lines, static_cast<int>(lines.size()), error, 75, 0, 0, 5, 0, 0);
    out = lines.size();
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines_in"] = kLines;
  state.counters["lines_out"] = static_cast<double>(out);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(FormatParagraphs)->Unit(benchmark::kMillisecond);

void ReflowDocument(benchmark::State& state) {
  TTextOperations ops;
  for (auto _ : state) {
    state.PauseTiming();
    TWorkSpace ws;
    WorkSpaceInit(ws);
    TStringList lines = Document();
    state.ResumeTiming();
    // Bottom up, so that the rows above a reflowed paragraph keep their numbers.
    for (int row = static_cast<int>(lines.size()) - 1; row >= 0; --row) {
      if (lines[static_cast<std::size_t>(row)].empty() || (row > 0 && !lines[static_cast<std::size_t>(row) - 1].empty()))
        continue;
      std::uint8_t mode = 2;
      ops.Edit_FormFmt(ws, lines, row, mode, 0, 0);
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(ReflowDocument)->Unit(benchmark::kMillisecond);

}  // namespace
