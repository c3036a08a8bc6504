// labels: unit builder
// The passes one after the other on a generated module (tokeniser, sorts, merger, hot tokens,
// index packer, text maker, text-index packer), then every verse read back through the
// engine's own readers: the words, their letter case and punctuation as the source has them.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/bible/buildmodule.h"
#include "compiler/bible/hottokens.h"
#include "compiler/bible/maketext.h"
#include "compiler/bible/merge.h"
#include "compiler/bible/optindex.h"
#include "compiler/driver/systemtools.h"
#include "compiler/bible/tokenize.h"
#include "engine/data/cachetable.h"
#include "engine/data/datafiles.h"
#include "engine/text/engstrings.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/text/versetext.h"
#include "support/compiledataset.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

// A module of its own versification: book Aa of two chapters of 30 verses, Bb of one of 40.
void MakeHeader(TDBControl& h) {
  TVersionStd& v = h.VersionStd;
  v.VersionID = 8;
  v.ModuleCode = 1;
  v.EncodingOffset = 5;
  v.FoldAllCaps = 1;
  v.StrongsBase = 2147483647;
  v.NumberOfBooks = 2;
  v.NumberOfChapters = 3;
  v.NumberOfVerses = 100;
  v.FirstNTVerse = 1;
  v.CompileToolsVersion = 800;
  h.VersionInit();
  h.SetBookAbr(0, "Aa");
  h.SetBookAbr(1, "Bb");
  h.SetBooks(0, "One");
  h.SetBooks(1, "Two");
  const TInt firstVerse[] = {1, 61, 101}, firstChapter[] = {1, 3, 4};
  for (int b = 0; b <= 2; ++b) {
    h.SetBookIndex(b, firstVerse[b]);
    h.SetBookChapterIndex(b, firstChapter[b]);
  }
  h.SetVersesPerChapter(1, 30);
  h.SetVersesPerChapter(2, 30);
  h.SetVersesPerChapter(3, 40);
  h.VersionExt.ModuleShortTitle = "Gen";
  h.VersionExt.ModuleTitle = "Generated";
}

// 400 words, half of the draws among the first ones; every tenth a name (always capitalised). A verse holds 8 to
// 14 of them, its first capitalised, now and then one in capitals, a comma or a closing full stop.
struct Source {
  std::vector<std::string> aa, bb;           // the lines of each book
  std::vector<std::vector<std::string>> verses;  // expected pieces per verse (words and marks)
};

Source Generate() {
  std::vector<std::string> vocabulary;
  for (int i = 0; i < 400; ++i) {
    std::string w = {static_cast<char>('a' + i % 20), static_cast<char>('a' + i / 20), static_cast<char>('a' + i * 7 % 26)};
    if (i % 3 == 0) w += "ing";
    if (i % 10 == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    vocabulary.push_back(w);
  }
  Source s;
  unsigned r = 12345;
  auto next = [&r](unsigned n) {
    r = r * 1103515245u + 12345u;
    return (r >> 8) % n;
  };
  for (int verse = 1; verse <= 100; ++verse) {
    const int chapter = verse <= 30 ? 1 : verse <= 60 ? 2 : 1;
    const int inChapter = verse <= 30 ? verse : verse <= 60 ? verse - 30 : verse - 60;
    std::string line = std::to_string(chapter) + ":" + std::to_string(inChapter);
    std::vector<std::string> pieces;
    const unsigned words = 8 + next(7);
    for (unsigned i = 0; i < words; ++i) {
      std::string w = vocabulary[next(2) ? next(400) : next(12) * next(12)];  // small indexes are frequent
      if (i == 0) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
      if (next(25) == 0)
        for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      line += " " + w;
      pieces.push_back(w);
      if (i + 1 < words && next(6) == 0) {
        line += ",";
        pieces.push_back(",");
      }
    }
    line += ".";
    pieces.push_back(".");
    (verse <= 60 ? s.aa : s.bb).push_back(line);
    s.verses.push_back(pieces);
  }
  return s;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

TEST(TextMakerChain, EveryVerseReadsBackThroughTheEngine) {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  TSystemTools tools;
  vrntest::OpenCompileDataSet(sandbox, tools);
  TDBControl& header = *gCurrentMds->DBControl;
  MakeHeader(header);
  const Source source = Generate();
  sandbox.Write("source/Aa", Lines(source.aa));
  sandbox.Write("source/Bb", Lines(source.bb));

  struct LogOnFailure {
    const TSystemTools& tools;
    ~LogOnFailure() {
      if (::testing::Test::HasFailure())
        for (const std::string& l : tools.SystemLog) std::cerr << "log: " << l << "\n";
    }
  } logOnFailure{tools};
  ASSERT_TRUE(Tokenize(header));
  for (int n = 1; n <= 11; ++n) ASSERT_TRUE(FileSort(GetSortFileName(n), SortRecordSize(n))) << n;
  ASSERT_TRUE(Merge(header));
  ASSERT_TRUE(FileSort(tools.WorkingDir + "Hotokens.Txt", 16));
  ASSERT_TRUE(HotTokens(tools.WorkingDir + "Hotokens.Txt"));
  ASSERT_TRUE(OptXrefIndex(header));
  ASSERT_TRUE(MakeText());
  ASSERT_TRUE(OptTextIndex());
  ASSERT_TRUE(header.VersionSave(tools.DestinationDir));
  // The hot codes rise under the reader's comparison, the cache is in use and rises by token.
  for (TInt code = 6; code <= 127; ++code)
    ASSERT_LT(HotTokenCompare(header.GetHotTokens(code - 1), header.GetHotTokens(code)), 0) << code;
  const std::string cache = vrntest::Sandbox::Read(tools.DestinationDir + "TextOpt.Dat");
  const int last = CacheTableLastEntry(cache);
  ASSERT_GT(last, 128);
  for (int e = 129; e <= last; ++e) {
    std::int32_t a, b;
    std::memcpy(&a, cache.data() + kCacheKeysOffset + 4 * (e - 129), 4);
    std::memcpy(&b, cache.data() + kCacheKeysOffset + 4 * (e - 128), 4);
    ASSERT_LT(a, b) << e;
  }
  MDSDestroy(-1);

  // Read back as a Bible version of its own.
  gCurrentMds = MDSCreate(-1);
  ASSERT_EQ(DoInit(5, 0, tools.DestinationDir), kDoInitOk);
  ASSERT_EQ(gCurrentMds->RecordSize[kSlotTextNdx], 35);  // packed after the text maker
  gCurrentMds->SegmentMask = 1;
  for (TInt verse = 1; verse <= 100; ++verse) {
    Getext(verse);
    std::vector<std::string> pieces;
    bool capital = false, upper = false;
    const TVerseData& tokens = gTextArea.VerseData;
    for (TInt i = 1; i <= tokens[0]; ++i) {
      const TInt t = tokens[static_cast<std::size_t>(i)];
      if (t == 1 || t == 2) {
        (t == 1 ? capital : upper) = true;
        continue;
      }
      FindTok(t, true);
      std::string word = gCurrentMds->CurrentWord;
      if (!word.empty() && word[0] == ' ') {
        pieces.push_back(word.substr(2));
        continue;
      }
      if (capital) word[0] = ToUpper(5, 0, word[0]);
      if (upper) word = Upper(5, 0, word);
      capital = upper = false;
      pieces.push_back(word);
    }
    ASSERT_EQ(pieces, source.verses[static_cast<std::size_t>(verse - 1)]) << "verse " << verse;
  }
  MDSDestroy(-1);
  FreeFontControlList();
  TextMaker::ResetTextMaker();
  gSystemTools = nullptr;
}

}  // namespace
