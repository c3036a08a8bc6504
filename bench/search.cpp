// Search speed per query: DoSearch over a module the size of the standard Bible (31,102
// verses of 8 to 20 tokens drawn from 3,000 words with a few very frequent ones; "the" and
// "of" without verse lists, as the compiler leaves the most frequent words), word and phrase
// search. Queries with a word that stands for every verse verify the whole range.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <set>
#include <unistd.h>

#include "engine/data/datafiles.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/search/search.h"
#include "support/modulebytes.h"

namespace {

using namespace vrntest::modbytes;

struct Module {
  std::string folder;
  Module() {
    FixtureModule f;
    TVersionStd& v = f.header.VersionStd;
    v.NumberOfVerses = 31102;
    v.FirstNTVerse = 23146;
    v.StrongsNumbers = 0;
    f.strongs = false;
    f.listSize = 67;
    f.hotTokens = {"  ,", "and", "in", "of", "that", "the"};
    std::vector<std::string> named = {"another", "beginning", "god", "grace", "live", "love", "loved", "lovely",
                                      "one", "said", "saith", "seth", "truth", "verily", "word"};
    std::set<std::string> words(named.begin(), named.end());
    for (const auto& h : f.hotTokens)
      if (h[0] != ' ') words.insert(h);
    for (int i = 0; words.size() < 3000; ++i) {
      std::string s;
      for (int n = i + 1; n > 0 || s.size() < 4; n /= 26) s += static_cast<char>('a' + n % 26);
      words.insert(s + (i % 9 == 0 ? "eth" : ""));
    }
    f.words.assign(words.begin(), words.end());
    std::map<std::string, int> record;
    for (std::size_t i = 0; i < f.words.size(); ++i) record[f.words[i]] = 257 + static_cast<int>(i);
    f.wordVerses.assign(f.words.size(), {});
    f.verses.clear();
    f.cache.clear();
    std::mt19937 random(11);
    std::vector<std::string> frequent = {"the", "and", "of", "in", "that", "the", "god", "said", "love", "one"};
    for (int verse = 1; verse <= 31102; ++verse) {
      std::vector<int> tokens;
      const int n = 8 + static_cast<int>(random() % 13);
      for (int i = 0; i < n; ++i) {
        const unsigned r = random() % 100;
        const std::string w = r < 40 ? frequent[r % frequent.size()]
                              : r < 45 ? named[r % named.size()]
                                       : f.words[random() % f.words.size()];
        const auto hot = std::find(f.hotTokens.begin(), f.hotTokens.end(), w);
        tokens.push_back(hot != f.hotTokens.end() ? 5 + static_cast<int>(hot - f.hotTokens.begin()) : record[w]);
        auto& list = f.wordVerses[static_cast<std::size_t>(record[w] - 257)];
        if (w != "the" && w != "of" && (list.empty() || list.back() != verse)) list.push_back(verse);
        if (random() % 9 == 0) tokens.push_back(5);
      }
      f.verses.push_back(tokens);
    }
    folder = (std::filesystem::temp_directory_path() / ("vrn-search-bench-" + std::to_string(getpid()))).string() + "/";
    std::filesystem::create_directories(folder);
    WriteFolder(folder, f.Files());
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    gCurrentMds = MDSCreate(-1);
    if (DoInit(5, 0, folder) != 0) throw std::runtime_error("bench module did not open");
    gCurrentMds->SegmentMask = 1;
    gSearch.RangeStart = 1;
    gSearch.RangeEnd = 31102;
  }
  ~Module() { std::filesystem::remove_all(folder); }
};

Module& TheModule() {
  static Module m;
  return m;
}

void Query(benchmark::State& state, const char* query, std::uint8_t phrase) {
  TheModule();
  TVerseListArray list;
  int result = 0;
  for (auto _ : state) {
    result = DoSearch(query, list, phrase);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["result"] = result;
  state.counters["verses"] = result == 0 ? list[0] : 0;
}

const char* const kQueries[] = {"grace", "grace & truth", "grace | truth", "grace ~ truth", "grace @2 truth",
                                "in beginning", "the beginning", "in the beginning", "love one another",
                                "in ... beginning", "in * beginning", "lov*", "*eth", "*ord*", "l?ve", "?ove",
                                "the", "truth ~ the", "th*", "s*", "zzzz"};

const bool kRegistered = [] {
  for (const char* q : kQueries) {
    benchmark::RegisterBenchmark((std::string("word/") + q).c_str(), Query, q, std::uint8_t{0})->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("phrase/") + q).c_str(), Query, q, std::uint8_t{1})->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
