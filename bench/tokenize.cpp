// The tokeniser over a generated Bible-sized text (66 books of the standard versification,
// 31,102 verses of about 26 words with punctuation and capitals), then the sort of the
// eleven work files: the first two passes of a version build on one thread.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "compiler/bible/buildmodule.h"
#include "compiler/driver/systemtools.h"
#include "compiler/bible/tokenize.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "engine/versions/versification.h"

namespace {

const char* const kWords[] = {"and",   "the",  "of",     "that",   "shall", "he",    "unto",   "I",
                              "his",   "a",    "for",    "they",   "be",    "is",    "him",    "LORD",
                              "not",   "them", "with",   "all",    "thou",  "thy",   "was",    "God",
                              "which", "my",   "me",     "said",   "but",   "ye",    "their",  "have",
                              "will",  "thee", "from",   "as",     "are",   "when",  "this",   "out",
                              "were",  "upon", "man",    "by",     "you",   "Israel", "king",  "son",
                              "up",    "there", "hath",  "then",   "people", "came", "had",    "house",
                              "into",  "her",  "come",   "one",    "we",    "children", "s",   "before",
                              "your",  "also", "day",    "land",   "men",   "shalt", "against", "shall",
                              "Jerusalem", "Egypt", "righteousness", "everlasting", "abomination",
                              "congregation", "tabernacle", "commandments", "Nebuchadnezzar"};
constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

std::string Verse(unsigned n) {
  std::string line;
  const unsigned words = 18 + (n * 7919u) % 17;
  for (unsigned w = 0; w < words; ++w) {
    const unsigned pick = (n * 31u + w * 977u + (n >> 3) * w) % kWordCount;
    std::string word = kWords[pick];
    if (w == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    line += word;
    if ((n + w) % 9 == 4) line += ",";
    if ((n + w) % 23 == 11) line += ":";
    line += ' ';
  }
  line.back() = '.';
  return line;
}

struct Fixture {
  std::string root;
  TSystemTools tools;
  TDBControl header;

  Fixture() {
    root = (std::filesystem::temp_directory_path() / "vrnbench-XXXXXX").string();
    if (!::mkdtemp(root.data())) std::abort();
    root += "/";
    std::filesystem::create_directories(root + "source");
    std::filesystem::create_directories(root + "work");
    tools.SourceDir = root + "source/";
    tools.WorkingDir = root + "work/";
    gSystemTools = &tools;
    LoadTrTables(12, -1, 0, root, 1);
    GetTranslateTable(12, -1, 0)->ClassTable[static_cast<unsigned char>('#')] = 8;
    header.VersionStd.ModuleCode = 0;
    header.VersionStd.NumberOfBooks = kBibleBookCount;
    header.VersionStd.NumberOfChapters = kBibleChapterCount;
    header.VersionStd.NumberOfVerses = kBibleVerseCount;
    header.VersionStd.FirstNTVerse = kFirstNTVerse;
    unsigned n = 0, chapter = 0;
    for (int b = 0; b < kBibleBookCount; ++b) {
      std::ofstream out(tools.SourceDir + std::string(gBibleBooks[b].BookAbr), std::ios::binary);
      for (TInt c = 1; c <= gBibleBooks[b].Chapters; ++c, ++chapter)
        for (unsigned v = 1; v <= gBibleVersesPerChapter[chapter]; ++v)
          out << c << ':' << v << ' ' << Verse(n++) << "\r\n";
    }
  }
  ~Fixture() {
    gSystemTools = nullptr;
    std::filesystem::remove_all(root);
  }
};

void BM_TokenizeBible(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.tools.WordRecordCount = f.tools.TotalRecordCount = 0;
    f.tools.ErrorCount = 0;
    if (!Tokenize(f.header)) state.SkipWithError("Tokenize failed");
  }
  state.counters["records"] = f.tools.TotalRecordCount;
  state.counters["errors"] = f.tools.ErrorCount;
}
BENCHMARK(BM_TokenizeBible)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TokenizeAndSortBible(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.tools.WordRecordCount = f.tools.TotalRecordCount = 0;
    if (!Tokenize(f.header)) state.SkipWithError("Tokenize failed");
    for (int n = 1; n <= 11; ++n)
      if (!FileSort(GetSortFileName(n), SortRecordSize(n))) state.SkipWithError("FileSort failed");
  }
  state.counters["records"] = f.tools.TotalRecordCount;
}
BENCHMARK(BM_TokenizeAndSortBible)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
