// labels: unit builder
#include "compiler/bible/maketext.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/driver/systemtools.h"
#include "engine/data/cachetable.h"
#include "engine/data/datafiles.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "support/compiledataset.h"
#include "support/filesizelimit.h"
#include "support/modulebytes.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/twobookmodule.h"

namespace {

namespace mb = vrntest::modbytes;
using Bytes = std::vector<int>;

struct Word {
  std::string text;   // as the merger stores it (words capitalised)
  bool always = true;  // every occurrence began with a capital (pieces: always)
};

// The module's token list in the merger's order (byte order: the pieces, which begin with a
// blank, first), token numbers from 257.
const std::vector<Word> kWords = {
    {"  )"},          {"  ,"},        {"  ."},          {"  :"},         {"  }"},        {"  }."},        {" +-"},     {" +:"},
    {std::string(" +") + '\x1E'},      {" -#"},          {" -("},         {" -{"},     {"#3"},    {"1"},
    {"16"},           {"3"},          {"A", false},     {"Beginning", false},          {"Created", false},
    {"God"},          {"I"},          {"In", false},    {"Lord", false}, {"Note", false}, {"Said", false},
    {"The", false},
};
// Hot codes 5.. in the reader's order.
const std::vector<std::string> kHot = {"  ,", "  .", "In", "The"};

int Tok(const std::string& text) {
  for (std::size_t i = 0; i < kWords.size(); ++i)
    if (kWords[i].text == text) return 257 + static_cast<int>(i);
  ADD_FAILURE() << "no token " << text;
  return 0;
}
int Hot(const std::string& text) {
  return 5 + static_cast<int>(std::find(kHot.begin(), kHot.end(), text) - kHot.begin());
}

// Items of a small-class token n.
Bytes T(int n) { return {0x80 | (n & 0x7F), n >> 7}; }
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::string Str(const Bytes& b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// Tokens.Dat and XrefNdx.Dat: the merger's 7-byte records (with the separator), or the packed,
// front-coded form in which a word not always capitalised keeps a small first letter.
mb::ModuleFiles WordFiles(const std::vector<Word>& words, bool packed) {
  mb::ModuleFiles files;
  files["Xref.Dat"] = "";
  if (!packed) {
    std::string tokens, index;
    for (const Word& w : words) {
      mb::u24(index, 0);
      const int length = static_cast<int>(w.text.size());
      mb::u8(index, static_cast<unsigned>(w.always ? length : -length) & 0xFF);
      mb::u24(index, static_cast<std::uint32_t>(tokens.size()));
      tokens += w.text;
    }
    mb::u24(index, 0);
    mb::u8(index, 0);
    mb::u24(index, static_cast<std::uint32_t>(tokens.size()));
    files["Tokens.Dat"] = tokens;
    files["XrefNdx.Dat"] = index;
    return files;
  }
  std::vector<std::string> stored;
  for (const Word& w : words) {
    std::string s = w.text;
    if (!w.always && !s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
    stored.push_back(s);
  }
  const mb::WordParts parts = mb::CodeWords(stored, true);
  files["Tokens.Dat"] = parts.tokens;
  files["XrefNdx.Dat"] =
      mb::WordIndex(2, 51, parts, std::vector<std::uint32_t>(words.size() + 1, 0), static_cast<std::int32_t>(words.size()));
  return files;
}

// The two-book module (Aa: chapters of 4 and 2 verses, Bb: 3 verses), compiled into the
// data set of note type 12, pointer -1 with the Windows Latin tables ("#" of class 8).
class MakeTextTest : public ::testing::TestWithParam<bool> {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  TSystemTools tools;

  MakeTextTest() {
    vrntest::OpenCompileDataSet(sandbox, tools);
    TDBControl& h = Header();
    h = vrntest::TwoBookModule();
    h.VersionStd.EncodingOffset = 5;
    h.VersionStd.StrongsBase = 23900;
    for (std::size_t i = 0; i < kHot.size(); ++i) {
      h.SetHotTokens(static_cast<TInt>(5 + i), kHot[i]);
      h.SetHotTokensCase(static_cast<TInt>(5 + i), kHot[i][0] == ' ');
    }
    Words(kWords);
    sandbox.Write("dest/TextOpt.Dat", EmptyCacheTable());
  }
  ~MakeTextTest() override {
    if (HasFailure())
      for (const std::string& l : tools.SystemLog) std::cerr << "log: " << l << "\n";
    MDSDestroy(-1);
    FreeFontControlList();
    TextMaker::ResetTextMaker();
    gSystemTools = nullptr;
  }

  TDBControl& Header() { return *gCurrentMds->DBControl; }
  void Words(const std::vector<Word>& words) {
    ASSERT_TRUE(mb::WriteFolder(tools.DestinationDir, WordFiles(words, GetParam())));
  }
  void Books(const std::string& aa, const std::string& bb) {
    sandbox.Write("source/Aa", aa);
    sandbox.Write("source/Bb", bb);
  }
  std::string Dest(const std::string& name) const { return vrntest::Sandbox::Read(tools.DestinationDir + name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(tools.DestinationDir + name); }
  bool Logged(const std::string& text) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), text) != tools.SystemLog.end();
  }
  // Verse n's items, by the text index as written here.
  std::string Verse(int n) {
    const std::string index = Dest("TextNdx.Dat"), text = Dest("Text.Dat");
    std::uint32_t from, to;
    std::memcpy(&from, index.data() + 4 * (n - 1), 4);
    std::memcpy(&to, index.data() + 4 * n, 4);
    return text.substr(from, to - from);
  }
};

const std::string kAa =
    "1:1 In the beginning God created.\r\n"
    "1:2 LORD lord Lord GOD I A\r\n"
    "1:3 God said {a note}.\r\n"
    "1:4 God\r\n2:1 God\r\n2:2 God\r\n";
const std::string kBb = "1:1 The God,\r\n\r\n1:2 Said:\r\n1:3 God\r\n";
// Verses of one word, after the first of a book.
const std::string kRestAa = "1:2 God\r\n1:3 God\r\n1:4 God\r\n2:1 God\r\n2:2 God\r\n";
const std::string kOneWordBb = "1:1 God\r\n1:2 God\r\n1:3 God\r\n";

TEST_P(MakeTextTest, WritesEveryVerseAsItemsWithCaseBytesAndFootnoteMarkers) {
  Books(kAa, kBb);
  ASSERT_TRUE(MakeText());
  const std::string index = Dest("TextNdx.Dat"), text = Dest("Text.Dat");
  ASSERT_EQ(index.size(), 4u * 10);  // one entry more than there are verses
  std::uint32_t last;
  std::memcpy(&last, index.data() + 36, 4);
  EXPECT_EQ(last, text.size());

  struct Case {
    int verse;
    Bytes items;
  } cases[] = {
      // Hot "In" with case byte 1, "the" bare, words by number, "." a hot piece.
      {1, Bytes{1, Hot("In"), Hot("The")} + T(Tok("Beginning")) + T(Tok("God")) + T(Tok("Created")) + Bytes{Hot("  .")}},
      // Met both ways: none, 1 or 2; always capitalised: none, 2 in capitals, none for one letter.
      {2, Bytes{2} + T(Tok("Lord")) + T(Tok("Lord")) + Bytes{1} + T(Tok("Lord")) + Bytes{2} + T(Tok("God")) +
              T(Tok("I")) + Bytes{2} + T(Tok("A"))},
      // The footnote between two 0 markers, its braces written as pieces.
      {3, T(Tok("God")) + T(Tok("Said")) + Bytes{0} + T(Tok(" -{")) + T(Tok("A")) + T(Tok("Note")) + T(Tok("  }.")) +
              Bytes{0}},
      {7, Bytes{1, Hot("The")} + T(Tok("God")) + Bytes{Hot("  ,")}},
      {8, Bytes{1} + T(Tok("Said")) + T(Tok("  :"))},
  };
  for (const Case& c : cases) EXPECT_EQ(Verse(c.verse), Str(c.items)) << "verse " << c.verse;
  EXPECT_TRUE(Logged("Creating Text Module"));
  // Items: one-value items and two-byte tokens count once each.
  EXPECT_TRUE(Logged("Text Module Created - Hot Records Count - 14"));
  EXPECT_TRUE(Logged("Text Module Created - Records Count - 36"));
  // The word index is closed again.
  EXPECT_FALSE(gCurrentMds->SlotOpen[kSlotXrefNdx]);
}

TEST_P(MakeTextTest, WritesItemsInTheCodingOfEachSizeClass) {
  struct Case {
    const char* name;
    std::uint8_t large, medium;
    Bytes items;
  };
  const int god = Tok("God"), said = Tok("Said");
  const Case cases[] = {
      {"small", 0, 0, Bytes{1, Hot("The")} + T(god) + T(said) + Bytes{Hot("  ,")}},
      {"large", 1, 0,
       Bytes{1, Hot("The"), 0x80 | (god & 0x7F), god >> 7, 0, 0x80 | (said & 0x7F), said >> 7, 0, Hot("  ,")}},
      {"medium", 0, 1, Bytes{1, 0, Hot("The"), 0, god & 0xFF, god >> 8, said & 0xFF, said >> 8, Hot("  ,"), 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Header().VersionStd.LargeDataBase = c.large;
    Header().VersionStd.HugeDataBase = c.medium;
    Books("1:1 The God said,\r\n" + kRestAa, kOneWordBb);
    ASSERT_TRUE(MakeText());
    EXPECT_EQ(Verse(1), Str(c.items));
  }
}

TEST_P(MakeTextTest, StrongsNumbersAboveTheBaseAndReferenceDigitsAsWords) {
  Header().VersionStd.StrongsNumbers = 1;
  const std::string join = std::string(" +") + '\x1E';
  // 430 is a number; the "#"-marked 3 (one word with its mark) and the internal verse number
  // (1-1) are words; 0 is dropped.
  Books("1:1 God 430 #3 (1-1) 0 0430\r\n" + kRestAa, kOneWordBb);
  ASSERT_TRUE(MakeText());
  EXPECT_EQ(Verse(1), Str(T(Tok("God")) + T(23900 + 430) + T(Tok("#3")) + T(Tok(" -(")) + T(Tok("1")) +
                          T(Tok(join)) + T(Tok(" +-")) + T(Tok(join)) + T(Tok("1")) + T(Tok("  )")) + T(23900 + 430)));
}

TEST_P(MakeTextTest, FaultsFailThePassAndLeaveNoText) {
  struct Case {
    const char* name;
    std::uint8_t strongs, large, medium;
    std::int32_t base;
    std::string aa;
    std::vector<std::string> logged;
  };
  const std::string& rest = kRestAa;
  const Case cases[] = {
      {"token not found", 0, 0, 0, 23900, "1:1 God zebra\r\n" + rest, {"Token Not Found - \"zebra\" VerseCount=1"}},
      {"strong's number outside 1..8853", 1, 0, 0, 23900, "1:1 God 9000\r\n" + rest, {"Invalid Strongs Number <9000> "}},
      {"small class", 1, 0, 0, 32700, "1:1 God 430\r\n" + rest,
       {"BMMKTX-WriteWord-1, Word >= 32K and Huge database not specified: 33130",
        "BMMkTx:WriteToken1, Word >= 32K and Large database not specified: 33130"}},
      {"medium class", 1, 0, 1, 65500, "1:1 God 430\r\n" + rest,
       {"BMMkTx-WriteToken-3, Word >= 64K in a medium database: 65930"}},
      {"text before the first verse", 0, 0, 0, 23900, "God\r\n" + rest, {"Inavlid Verse Id - <$$$$$>"}},
      {"runaway footnote", 0, 0, 0, 23900, "1:1 God {a\r\n" + rest, {"Runaway FootNote before " + tools.SourceDir + "Aa 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tools.SystemLog.clear();
    ::unlink((tools.DestinationDir + "Text.Dat").c_str());
    ::unlink((tools.DestinationDir + "TextNdx.Dat").c_str());
    TVersionStd& v = Header().VersionStd;
    v.StrongsNumbers = c.strongs;
    v.LargeDataBase = c.large;
    v.HugeDataBase = c.medium;
    v.StrongsBase = c.base;
    Books(c.aa, kOneWordBb);
    EXPECT_FALSE(MakeText());
    for (const std::string& line : c.logged) {
      const bool inFiles = Logged(line) || std::any_of(tools.SystemLog.begin(), tools.SystemLog.end(), [&](const std::string& l) {
                             return l.find(line) != std::string::npos;
                           });
      EXPECT_TRUE(inFiles || tools.RunStatus.find(line) != std::string::npos) << line;
    }
    EXPECT_FALSE(Exists("Text.Dat"));
    EXPECT_FALSE(Exists("TextNdx.Dat"));
  }
}

TEST_P(MakeTextTest, BooksListResolvesEachFileAsTheBookOfItsLine) {
  sandbox.Write("src2/first", "1:1 God\r\n" + kRestAa);
  sandbox.Write("src2/second", "1:1 God\r\n1:2 zebra\r\n1:3 God\r\n");
  sandbox.Write("work/books.inp", sandbox.root() + "src2/first\r\n" + sandbox.root() + "src2/second\r\n");
  EXPECT_FALSE(MakeText());
  EXPECT_TRUE(Logged("Token Not Found - \"zebra\" VerseCount=8"));
}

TEST_P(MakeTextTest, CompletesTheCacheTableInTokenOrder) {
  const std::vector<mb::CacheEntry> entries = {{0, 0, "Said"}, {0, 1, "God"}, {0, 0, "Beginning"}, {0, 1, "  ."}};
  sandbox.Write("dest/TextOpt.Dat", mb::CacheTable(entries));
  Books(kAa, kBb);
  ASSERT_TRUE(MakeText());
  const std::string expected =
      mb::CacheTable({{Tok("  ."), 1, "  ."}, {Tok("Beginning"), 0, "Beginning"}, {Tok("God"), 1, "God"}, {Tok("Said"), 0, "Said"}});
  EXPECT_EQ(Dest("TextOpt.Dat"), expected);
  EXPECT_EQ(std::memcmp(gCurrentMds->CacheTable.data(), expected.data(), kCacheTableSize), 0);

  // An entry the word list lacks fails the pass.
  sandbox.Write("dest/TextOpt.Dat", mb::CacheTable({{0, 0, "God"}, {0, 0, "Zebra"}}));
  EXPECT_FALSE(MakeText());
  EXPECT_TRUE(Logged("Cache Token Not Found - \"Zebra\""));
}

TEST_P(MakeTextTest, ReplacesLinksPlantedAtTheTargets) {
  const std::string outside = sandbox.Write("outside", "keep");
  for (const char* name : {"Text.Dat", "TextNdx.Dat"})
    ASSERT_EQ(::symlink(outside.c_str(), (tools.DestinationDir + name).c_str()), 0);
  Books(kAa, kBb);
  ASSERT_TRUE(MakeText());
  EXPECT_EQ(vrntest::Sandbox::Read(outside), "keep");
  for (const char* name : {"Text.Dat", "TextNdx.Dat"}) {
    struct stat st {};
    ASSERT_EQ(::lstat((tools.DestinationDir + name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
  }
}

TEST_P(MakeTextTest, AFailedWriteKeepsTheOldText) {
  sandbox.Write("dest/Text.Dat", "old");
  std::string verse = "1:1";
  for (int i = 0; i < 9000; ++i) verse += " God";
  Books(verse + "\r\n" + kRestAa, kOneWordBb);
  {
    vrntest::FileSizeLimit limit(16000);  // TextOpt.Dat fits, the text does not
    EXPECT_FALSE(MakeText());
  }
  EXPECT_TRUE(Logged("Disk Full writing Text.Dat"));
  EXPECT_EQ(Dest("Text.Dat"), "old");
  EXPECT_FALSE(Exists("TextNdx.Dat"));
}

TEST_P(MakeTextTest, TextModulesIndexEveryNoteHeader) {
  TVersionStd& v = Header().VersionStd;
  v.ModuleCode = 6;  // Notes
  v.NoteText = 1;
  v.NumberOfVerses = 3;
  sandbox.Write("work/NTS", "00001\r\nGod said\r\n\r\n00002\r\n00003\r\nThe note {a}\r\n");
  sandbox.Write("work/books.inp", tools.WorkingDir + "NTS\r\n");
  ASSERT_TRUE(MakeText());
  // Without footnotes in a text module the braces are no markers.
  EXPECT_EQ(Verse(1), Str(T(Tok("God")) + T(Tok("Said"))));
  EXPECT_EQ(Verse(2), "");
  EXPECT_EQ(Verse(3), Str(Bytes{1, Hot("The")} + T(Tok("Note")) + T(Tok(" -{")) + T(Tok("A")) + T(Tok("  }"))));
  EXPECT_EQ(tools.CurrentVerse, 3);
}

INSTANTIATE_TEST_SUITE_P(WordIndexForms, MakeTextTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Packed" : "MergerRecords"; });

// ---- MakeInit and the word map ----------------------------------------------------------------

class WordMapTest : public MakeTextTest {};

TEST_P(WordMapTest, AnswersAsABinarySearchOverTheWordRecords) {
  // 1,000 words in byte order, some never capitalised, words sharing long prefixes.
  std::vector<Word> words;
  for (int i = 0; i < 1000; ++i) {
    std::string w = std::string(1, static_cast<char>('A' + i / 40)) + "bcdefghij"[i % 9] + std::to_string(1000 + i);
    words.push_back({w, i % 3 != 0});
  }
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.text < b.text; });
  Words(words);
  ASSERT_TRUE(MakeInit());
  auto search = [](const std::string& word, TInt& token, bool& always) {
    TInt low = 0, high = gCurrentMds->WordCount - 1;
    while (low <= high) {
      const TInt mid = (low + high) / 2;
      ReadFil(mid);
      const int c = gCurrentMds->CurrentWord.compare(word);
      if (c == 0) {
        token = mid + 257;
        always = gWordIndexEntry.WordLength > 0;
        return true;
      }
      if (c < 0)
        low = mid + 1;
      else
        high = mid - 1;
    }
    return false;
  };
  ASSERT_EQ(gCurrentMds->WordCount, 1000);
  for (const Word& w : words) {
    TInt token = 0;
    bool always = false;
    ASSERT_TRUE(search(w.text, token, always)) << w.text;
    TextMaker::TWordEntry entry;
    ASSERT_TRUE(TextMaker::FindWord(w.text, entry)) << w.text;
    EXPECT_EQ(entry.Token, token) << w.text;
    EXPECT_EQ(entry.AlwaysCapitalised, always) << w.text;
    EXPECT_EQ(entry.AlwaysCapitalised, w.always) << w.text;
    for (const std::string& between : {w.text + "0", w.text.substr(0, w.text.size() - 1)}) {
      TextMaker::TWordEntry none;
      EXPECT_EQ(TextMaker::FindWord(between, none), search(between, token, always)) << between;
    }
  }
}

TEST_P(WordMapTest, RefusesMissingFilesAndAnOversizedTokenWork) {
  ::unlink((tools.DestinationDir + "Tokens.Dat").c_str());
  EXPECT_FALSE(MakeInit());
  EXPECT_TRUE(Logged("Unable to open " + tools.DestinationDir + "Tokens.Dat"));
  if (!GetParam()) return;
  Words(kWords);
  std::string index = Dest("XrefNdx.Dat");
  const std::int32_t work = 600;  // 1,200 bytes per block
  std::memcpy(index.data() + 5, &work, 4);
  sandbox.Write("dest/XrefNdx.Dat", index);
  EXPECT_FALSE(MakeInit());
  EXPECT_TRUE(Logged("BMMkTx:MakeInit - XREFNDX TokenWork > 512 bytes"));
}

INSTANTIATE_TEST_SUITE_P(WordIndexForms, WordMapTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Packed" : "MergerRecords"; });

}  // namespace
