// Verse decoding speed: Getext alone and Getext with BldVerse over every verse of a module the
// size of the standard Bible (31,102 verses of about 30 tokens: half hot tokens, a third
// cached words, the rest word records), written to a temporary folder and opened with DoInit
// as a module is.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/data/cachetable.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/text/versetext.h"

namespace {

constexpr TInt kVerses = 31102;
constexpr int kWords = 12000;

void Put(std::string& b, std::uint32_t v, int width) {
  for (int i = 0; i < width; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Word w: a letter run of 3..9 letters, capitalised for every seventh word.
std::string WordText(int w) {
  std::string s;
  for (int n = w + 1; n > 0 || s.size() < 3; n /= 26) s += static_cast<char>('a' + n % 26);
  if (s.size() > 9) s.resize(9);
  if (w % 7 == 0) s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// The module files: Version.Dat/Ext, Text.Dat with a 4-byte TextNdx.Dat, plain word records,
// empty verse lists and a token cache of the 896 most frequent words.
void WriteModule(const std::string& folder) {
  TDBControl h;
  TVersionStd& v = h.VersionStd;
  v.VersionID = 8;
  v.CompileToolsVersion = 800;
  v.FirstNTVerse = 23146;
  v.EncodingOffset = 5;
  v.FoldAllCaps = 0;
  v.StrongsBase = 23900;
  v.NumberOfBooks = 66;
  v.NumberOfChapters = 1189;
  v.NumberOfVerses = kVerses;
  v.WindowsCharSet = 1;
  h.VersionExt.ModuleShortTitle = "Bench";
  h.VersionExt.ModuleTitle = "Bench Version";
  const char* hot[] = {"  ,", "  .", "  :", "  ;", " +\x1f", "And", "I", "a", "and", "be", "for", "he", "his",
                       "in", "is", "it", "not", "of", "shall", "that", "the", "them", "they", "to", "unto", "was", "with"};
  const int hotCount = static_cast<int>(std::size(hot));
  for (int i = 0; i < hotCount; ++i) h.SetHotTokens(5 + i, hot[i]);

  std::mt19937 random(31102);
  std::string text, index;
  for (TInt verse = 1; verse <= kVerses; ++verse) {
    Put(index, static_cast<std::uint32_t>(text.size()), 4);
    const int tokens = 20 + static_cast<int>(random() % 20);
    for (int t = 0; t < tokens; ++t) {
      const unsigned r = random() % 100;
      int token;
      if (r < 50)
        token = 5 + static_cast<int>(random() % hotCount);
      else if (r < 83)
        token = 257 + static_cast<int>(random() % 896);
      else
        token = 257 + 896 + static_cast<int>(random() % (kWords - 896));
      if (r % 13 == 0) text += '\x01';
      if (token < 128) {
        text += static_cast<char>(token);
      } else {
        text += static_cast<char>(0x80 | (token & 0x7F));
        text += static_cast<char>(token >> 7);
      }
    }
  }
  Put(index, static_cast<std::uint32_t>(text.size()), 4);

  std::string tokensDat, xrefNdx(70, '\0');
  xrefNdx[0] = 1;
  xrefNdx[1] = 35;
  xrefNdx[2] = 35;
  std::memcpy(xrefNdx.data() + 9, &kWords, 4);
  for (int first = 0; first < kWords; first += 32) {
    std::string part;
    Put(part, static_cast<std::uint32_t>(tokensDat.size()), 3);
    for (int w = first; w < first + 32; ++w) {
      const std::string word = w < kWords ? WordText(w) : std::string();
      part += static_cast<char>(word.size());
      tokensDat += word;
    }
    xrefNdx += part + std::string(35, '\0');
  }

  std::string cache = EmptyCacheTable();
  const std::int32_t last = 1023;
  std::memcpy(cache.data(), &last, 4);
  for (int e = 0; e < 896; ++e) {
    const std::int32_t key = 257 + e;
    const std::string word = WordText(e);
    std::memcpy(cache.data() + kCacheKeysOffset + 4 * e, &key, 4);
    cache[kCacheFlagsOffset + e] = static_cast<char>(e % 7 == 0 ? 255 : 0);
    cache[kCacheWordsOffset + 10 * e] = static_cast<char>(word.size());
    cache.replace(kCacheWordsOffset + 10 * e + 1, word.size(), word);
  }

  std::string ext;
  for (const std::string& line : h.VersionExtLines()) ext += line + "\r\n";
  const std::pair<const char*, std::string> files[] = {
      {"Version.Dat", VersionStdImage(v)}, {"Version.Ext", ext},  {"Text.Dat", text},      {"TextNdx.Dat", index},
      {"Tokens.Dat", tokensDat},          {"XrefNdx.Dat", xrefNdx}, {"Xref.Dat", std::string()}, {"TextOpt.Dat", cache}};
  for (const auto& [name, bytes] : files) std::ofstream(folder + name, std::ios::binary) << bytes;
}

// The module, opened once for all benchmarks.
class BenchModule {
 public:
  BenchModule() {
    folder_ = (std::filesystem::temp_directory_path() / ("vrn-bench-getext-" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(folder_);
    WriteModule(folder_);
    Initial();
    MDSDestroy(-1);  // the work slot's set: the bench opens its own
    gCurrentMds = MDSCreate(-1);
    ok_ = DoInit(5, 0, folder_) == 0;
    gCurrentMds->SegmentMask = 1;
  }
  ~BenchModule() {
    ReleaseEngineState();
    FreeFontControlList();
    std::filesystem::remove_all(folder_);
  }
  bool ok() const { return ok_; }

 private:
  std::string folder_;
  bool ok_ = false;
};

BenchModule& Module() {
  static BenchModule module;
  return module;
}

void BM_GetextWholeBible(benchmark::State& state) {
  if (!Module().ok()) {
    state.SkipWithError("module did not open");
    return;
  }
  std::int64_t tokens = 0;
  for (auto _ : state) {
    for (TInt verse = 1; verse <= kVerses; ++verse) {
      Getext(verse);
      tokens += gTextArea.VerseData[0];
    }
  }
  state.SetItemsProcessed(state.iterations() * kVerses);
  state.counters["tokens/verse"] = static_cast<double>(tokens) / static_cast<double>(state.iterations() * kVerses);
}
BENCHMARK(BM_GetextWholeBible)->Unit(benchmark::kMillisecond);

void BM_GetextAndBldVerseWholeBible(benchmark::State& state) {
  if (!Module().ok()) {
    state.SkipWithError("module did not open");
    return;
  }
  std::string text;
  for (auto _ : state) {
    for (TInt verse = 1; verse <= kVerses; ++verse) {
      Getext(verse);
      text = "||";
      BldVerse(true, 5, 0, verse, gTextArea.VerseData[0], text, "", false, {}, 0);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kVerses);
}
BENCHMARK(BM_GetextAndBldVerseWholeBible)->Unit(benchmark::kMillisecond);

}  // namespace
