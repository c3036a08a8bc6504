// labels: integration builder
// The whole KJV, plain and with Strong's numbers: converted by tsv2vrn, built by vrn-tools, then
// read back through the engine's readers only and checked against a reading of the converted
// source made here: the header, the versification, the verse index, the word list and its case
// signs, every word's and every Strong's number's verse list, and the token cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/data/cachetable.h"
#include "engine/data/datafiles.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/versions/versification.h"
#include "engine/catalogue/vocabulary.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/kjvmodules.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using vrntest::FileTreeImage;
using vrntest::Sandbox;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Windows-1252 letters and digits.
bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsUpper(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
std::string Lower(std::string s) {
  for (char& ch : s)
    if (IsUpper(static_cast<unsigned char>(ch))) ch = static_cast<char>(ch + 0x20);
  return s;
}

// What the source says, verse by verse (numbered from 1 in book order).
struct Reading {
  std::map<std::string, std::set<TInt>> wordVerses;  // by the word in small letters
  std::map<std::string, bool> alwaysCapital;
  std::map<TInt, std::set<TInt>> strongsVerses;
  TInt verses = 0;
};

// Blank-split pieces with their punctuation cut off; a piece of digits is a Strong's number in
// the Strong's text; the rest split at inner hyphens and apostrophes (any inner mark).
void ReadVerse(const std::string& text, TInt verse, bool strongs, Reading& r) {
  std::istringstream in(text);
  for (std::string piece; in >> piece;) {
    std::size_t from = 0, to = piece.size();
    auto kept = [](unsigned char c) { return IsLetter(c) || IsDigit(c); };
    while (from < to && !kept(static_cast<unsigned char>(piece[from]))) ++from;
    while (to > from && !kept(static_cast<unsigned char>(piece[to - 1]))) --to;
    if (from == to) continue;
    const std::string core = piece.substr(from, to - from);
    const auto digit = [](char c) { return IsDigit(static_cast<unsigned char>(c)); };
    if (strongs && std::all_of(core.begin(), core.end(), digit)) {
      const TInt n = std::stoi(core);
      if (n != 0) r.strongsVerses[n].insert(verse);
      continue;
    }
    std::size_t at = 0;
    while (at < core.size()) {
      std::size_t end = at;
      while (end < core.size() && kept(static_cast<unsigned char>(core[end]))) ++end;
      if (end > at) {
        const std::string word = core.substr(at, end - at);
        const std::string key = Lower(word);
        r.wordVerses[key].insert(verse);
        auto [it, fresh] = r.alwaysCapital.emplace(key, true);
        it->second = it->second && IsUpper(static_cast<unsigned char>(word[0]));
      }
      at = end + 1;
    }
  }
}

Reading ReadSource(const std::string& source, bool strongs) {
  Reading r;
  for (int b = 0; b < kBibleBookCount; ++b) {
    const std::string path = source + std::string(gBibleBooks[b].BookAbr);
    EXPECT_TRUE(fs::exists(path)) << path;
    for (const std::string& line : Lines(Sandbox::Read(path))) {
      if (line.empty()) continue;
      const std::size_t blank = line.find(' ');
      ReadVerse(blank == std::string::npos ? "" : line.substr(blank + 1), ++r.verses, strongs, r);
    }
  }
  return r;
}

// Chapters and verses counted in the TSV: per book the verse count of each chapter.
std::vector<std::vector<TInt>> CountTsv(const std::string& tsv) {
  std::vector<std::vector<TInt>> books(kBibleBookCount);
  for (const std::string& line : Lines(Sandbox::Read(tsv))) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
    if (f.size() != 5) continue;
    const int book = std::stoi(f[0]) - 1, chapter = std::stoi(f[2]);
    std::vector<TInt>& chapters = books[static_cast<std::size_t>(book)];
    if (static_cast<int>(chapters.size()) < chapter) chapters.resize(static_cast<std::size_t>(chapter), 0);
    ++chapters[static_cast<std::size_t>(chapter - 1)];
  }
  return books;
}

std::set<TInt> VerseList(TInt offset, TInt length, TInt verses) {
  if (length == 0) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  ReadXref(offset, length, bytes.data());
  std::vector<TInt> list(kMaxListVerses);
  TInt count = 0;
  EXPECT_EQ(ListXref(bytes.data(), bytes.size(), verses, list.data(), kMaxListVerses, count), 0);
  return {list.begin(), list.begin() + count};
}

class KjvBuild : public ::testing::Test {
 protected:
  void Build(const std::string& tsvName, bool strongs) {
    const vrntest::KjvPlaces places = vrntest::KjvPlacesOfThisBuild();
    vrntest::KjvModule m;
    ASSERT_TRUE(vrntest::ConvertKjv(places, box.root(), tsvName, "KJV", strongs, m)) << m.failure;
    const auto srcBefore = FileTreeImage(m.source), ctlBefore = FileTreeImage(m.control);
    const bool built = vrntest::CompileKjv(places, m);
    log = Lines(Sandbox::Read(m.log));
    ASSERT_TRUE(built) << ::testing::PrintToString(log);
    ASSERT_NE(std::find(log.begin(), log.end(), "Process Completed"), log.end());
    EXPECT_EQ(FileTreeImage(m.source), srcBefore);
    EXPECT_EQ(FileTreeImage(m.control), ctlBefore);
    EXPECT_TRUE(fs::is_empty(m.work));  // the run's work folder is gone
    // The header's ErrorCount is 0 at the power-user level whatever happened: no warning or
    // error line may follow the run's heading in Tools.Err.
    std::vector<std::string> errors = Lines(Sandbox::Read(m.user + "Tools.Err"));
    while (!errors.empty() && errors.back().empty()) errors.pop_back();
    // Closing the tools at the power-user level adds the four lines of the memory report.
    for (std::size_t i = errors.size(); i-- > 0;)
      if (errors[i].find(" Memory Load: ") != std::string::npos) {  // after the log's time stamp
        errors.resize(i);
        break;
      }
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("**** KJV "), std::string::npos) << ::testing::PrintToString(errors);
    reading = ReadSource(m.source, strongs);
    chapters = CountTsv(m.tsv);
    Check(m.folder, strongs);
  }

  void Check(const std::string& dst, bool strongs) {
    gCurrentMds = MDSCreate(-1);
    ASSERT_EQ(DoInit(5, 0, dst), kDoInitOk);
    const TMds& m = *gCurrentMds;
    const TDBControl& h = *m.DBControl;
    const TVersionStd& v = h.VersionStd;
    // Version.Dat
    EXPECT_EQ(TInt{v.NumberOfVerses}, 31102);
    EXPECT_EQ(reading.verses, 31102);
    EXPECT_EQ(TInt{v.NumberOfBooks}, 66);
    EXPECT_EQ(TInt{v.NumberOfChapters}, 1189);
    EXPECT_EQ(TInt{v.FirstNTVerse}, 23146);
    EXPECT_EQ(v.ModuleCode, kModuleCodeBible);
    EXPECT_EQ(v.LargeDataBase, 0);
    EXPECT_EQ(v.HugeDataBase, 0);
    EXPECT_EQ(v.StrongsNumbers, strongs ? 1 : 0);
    EXPECT_EQ(TInt{v.StrongsBase}, strongs ? 23900 : 2147483647);
    EXPECT_EQ(TInt{v.ErrorCount}, 0);
    EXPECT_EQ(TInt{v.CompileToolsVersion}, 200040000);  // TextNdx.Dat left unpacked needs it
    for (TInt code = 6; code <= 127; ++code)
      EXPECT_LT(HotTokenCompare(h.GetHotTokens(code - 1), h.GetHotTokens(code)), 0) << code;
    // Version.Ext: chapters and verses as the TSV counts them.
    TInt chapter = 1, verse = 1;
    for (TInt b = 0; b < 66; ++b) {
      const std::vector<TInt>& counts = chapters[static_cast<std::size_t>(b)];
      ASSERT_EQ(h.GetBookChapterIndex(b), chapter) << b;
      ASSERT_EQ(h.GetBookIndex(b), verse) << b;
      for (TInt c : counts) {
        EXPECT_EQ(h.GetVersesPerChapter(chapter), c) << "book " << b << " chapter " << chapter;
        ++chapter;
        verse += c;
      }
    }
    EXPECT_EQ(h.GetBookChapterIndex(66), chapter);
    EXPECT_EQ(h.GetBookIndex(66), verse);
    // TextNdx.Dat: rising, no empty verse, the last ending at the end of Text.Dat.
    TInt end = 0;
    for (TInt n = 1; n <= 31102; ++n) {
      TInt length = 0, offset = 0;
      ReadNdx(n, kSlotTextNdx, length, offset);
      ASSERT_EQ(offset, end) << n;
      ASSERT_GT(length, 0) << n;
      end = offset + length;
    }
    EXPECT_EQ(end, TInt(m.SlotSize[kSlotText]));
    // The word list: strictly ascending, the distinct words, the sign, the verse lists.
    std::string previous;
    std::map<std::string, bool> seen;
    std::vector<std::string> notIndexed;
    for (TInt w = 0; w < m.WordCount; ++w) {
      ReadFil(w);
      const std::string word = gCurrentMds->CurrentWord;
      const TWordIndexEntry e = gWordIndexEntry;
      const std::string key = Lower(word);
      if (w > 0) EXPECT_LT(previous, key) << "word " << w;
      previous = key;
      if (!word.empty() && word[0] == ' ') continue;  // punctuation
      seen[key] = true;
      const auto expected = reading.wordVerses.find(key);
      if (expected == reading.wordVerses.end()) {
        ADD_FAILURE() << "a word the source does not hold: " << word;
        continue;
      }
      EXPECT_EQ(e.WordLength > 0, reading.alwaysCapital[key]) << word;
      const std::set<TInt> list = VerseList(e.XrefOffset, e.XrefLength, 31102);
      if (list.empty()) notIndexed.push_back(word);
      else EXPECT_EQ(list, expected->second) << word;
    }
    EXPECT_EQ(seen.size(), reading.wordVerses.size());
    for (const auto& [key, verses] : reading.wordVerses) EXPECT_TRUE(seen.count(key)) << "missing word " << key;
    EXPECT_FALSE(notIndexed.empty());
    for (const std::string& word : notIndexed) {
      const std::string line = "Merge - Token not indexed -\"" + word + "\"";
      EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; }))
          << word;
    }
    // Every Strong's number's verse list.
    TInt offset = 0, length = 0;
    if (strongs) {
      EXPECT_FALSE(reading.strongsVerses.empty());
      for (TInt n = 1; n <= 8853; ++n) {
        ASSERT_TRUE(StrongsNdx(n, offset, length)) << n;
        const auto expected = reading.strongsVerses.find(n);
        EXPECT_EQ(VerseList(offset, length, 31102), expected == reading.strongsVerses.end() ? std::set<TInt>{}
                                                                                            : expected->second)
            << "Strong's " << n;
      }
    } else {
      EXPECT_FALSE(StrongsNdx(1, offset, length));
    }
    // TextOpt.Dat: a positive count, rising keys, each entry the text of its token.
    const std::string cache(m.CacheTable.begin(), m.CacheTable.end());
    const int last = CacheTableLastEntry(cache);
    EXPECT_GE(last, kCacheFirstEntry);
    std::int32_t previousKey = 0;
    for (int e = kCacheFirstEntry; e <= last; ++e) {
      std::int32_t key = 0;
      std::memcpy(&key, cache.data() + kCacheKeysOffset + 4 * (e - kCacheFirstEntry), 4);
      EXPECT_GT(key, previousKey) << e;
      previousKey = key;
      const char* text = cache.data() + kCacheWordsOffset + 10 * (e - kCacheFirstEntry);
      ASSERT_GE(key, 257) << e;
      ASSERT_LT(key, 257 + m.WordCount) << e;
      ReadFil(key - 257);
      EXPECT_EQ(std::string(text + 1, static_cast<unsigned char>(text[0])), gCurrentMds->CurrentWord) << e;
    }
    MDSDestroy(-1);
    FreeFontControlList();
  }

  Sandbox box;
  vrntest::RecordingHooks hooks;
  std::vector<std::string> log;
  Reading reading;
  std::vector<std::vector<TInt>> chapters;
};

TEST_F(KjvBuild, PlainText) { Build("kjv.tsv", false); }

TEST_F(KjvBuild, StrongsText) { Build("kjv-strongs.tsv", true); }

}  // namespace
