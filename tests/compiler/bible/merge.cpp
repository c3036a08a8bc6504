// labels: unit builder
// The merger on hand-made sorted work files: the bytes of Tokens.Dat, Xref.Dat, XrefNdx.Dat,
// XrefNdxs.Dat and Hotokens.Txt, read back through the engine's readers; lists left out of the
// index, the size class, too small modules, sequence errors and the files it replaces.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "compiler/bible/buildmodule.h"
#include "compiler/bible/merge.h"
#include "compiler/bible/optindex.h"
#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "support/bytehelpers.h"
#include "support/compilerrecorders.h"
#include "support/filesizelimit.h"

namespace {

namespace fs = std::filesystem;

// One sort record as the tokeniser writes it.
struct Rec {
  int kind;
  std::string token;
  int verse;
  int flag = 0;
};

std::string Bytes(std::initializer_list<int> values) {
  std::string b;
  for (int v : values) b += static_cast<char>(v);
  return b;
}

std::string Hex(const std::string& b) {
  std::string s;
  char x[4];
  for (unsigned char c : b) {
    std::snprintf(x, sizeof x, "%02X ", c);
    s += x;
  }
  return s;
}

class MergeTest : public vrntest::CompilerFixture {
 protected:
  TDBControl header;
  std::string dest;

  void SetUp() override {
    CompilerFixture::SetUp();
    tools.WorkingDir = box.Dir("work");
    tools.DestinationDir = dest = box.Dir("dest");
    header.VersionStd.NumberOfVerses = 31102;
    header.VersionStd.StrongsNumbers = 1;
    header.VersionStd.StrongsBase = 23900;
  }
  void TearDown() override {
    ResetDataSets();
    ResetMerge();
    CompilerFixture::TearDown();
  }

  // The eleven sort files from the records: file n holds tokens of n bytes, file 11 the longer
  // ones blank-filled to 31; each sorted over the whole record, as the sort pass leaves them.
  void WriteSortFiles(const std::vector<Rec>& records, bool sorted = true) {
    std::array<std::vector<std::string>, 12> files;
    for (const Rec& r : records) {
      const std::size_t n = std::min<std::size_t>(r.token.size(), 11);
      std::string token = r.token;
      if (n == 11) token.resize(31, ' ');
      char verse[8];
      std::snprintf(verse, sizeof verse, "%05d", r.verse % 100000);
      files[n].push_back(std::string(1, static_cast<char>(r.kind)) + token + verse + static_cast<char>(r.flag));
    }
    for (int n = 1; n <= 11; ++n) {
      if (sorted) std::sort(files[n].begin(), files[n].end());
      std::string bytes;
      for (const std::string& r : files[n]) bytes += r;
      box.Write("work/SortWork." + std::to_string(n), bytes);
    }
  }
  // Words "Zz000"... in verse 1, always capitalised: they sort after the words of a fixture.
  static void AddFillers(std::vector<Rec>& records, int count) {
    char w[16];
    for (int i = 0; i < count; ++i) {
      std::snprintf(w, sizeof w, "Zz%03d", i);
      records.push_back({2, w, 1, 1});
    }
  }
  bool Logged(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }
  bool StatusHas(const std::string& part) const {
    return std::any_of(hooks.rec.status.begin(), hooks.rec.status.end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
  }
  std::string File(const std::string& path) const { return fs::exists(path) ? Read(path) : std::string("<none>"); }

  // The merged files as the engine's data set of the compile, with the 7-byte word records.
  void OpenForReading(TInt words) {
    ResetDataSets();
    gCurrentMds = MDSCreate(-1);
    gCurrentMds->DBControl->VersionStd = header.VersionStd;
    ASSERT_TRUE(DLLOpen(kSlotTokens, dest + "Tokens.Dat"));
    ASSERT_TRUE(DLLOpen(kSlotXref, dest + "Xref.Dat"));
    ASSERT_TRUE(DLLOpen(kSlotXrefNdx, dest + "XrefNdx.Dat"));
    gCurrentMds->RecordSize[kSlotXrefNdx] = 7;
    gCurrentMds->WordCount = words;
    if (fs::exists(dest + "XrefNdxs.Dat")) {
      ASSERT_TRUE(DLLOpen(kSlotXrefNdxs, dest + "XrefNdxs.Dat"));
      gCurrentMds->RecordSize[kSlotXrefNdxs] = 3;
    }
  }
  std::vector<TInt> List(TInt offset, TInt length) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (length > 0) ReadXref(offset, length, bytes.data());
    std::vector<TInt> out(kMaxListVerses);
    TInt count = 0;
    EXPECT_EQ(ListXref(bytes.data(), bytes.size(), header.VersionStd.NumberOfVerses, out.data(), kMaxListVerses, count), 0);
    out.resize(static_cast<std::size_t>(count));
    return out;
  }
  std::vector<TInt> WordList(TInt w) {
    ReadFil(w);
    return List(gWordIndexEntry.XrefOffset, gWordIndexEntry.XrefLength);
  }
  std::vector<TInt> StrongsList(TInt n) {
    TInt offset = 0, length = 0;
    EXPECT_TRUE(StrongsNdx(n, offset, length));
    return List(offset, length);
  }
};

// ---- The four index files and Hotokens.Txt, byte for byte ------------------------------------

constexpr int kFillers = 250;

std::vector<Rec> FixtureRecords() {
  return {
      {1, " +,", 1},          {1, " +,", 2},          {1, " -(", 3},
      {2, "Abcdefghijkl", 200, 1},                    // file 11, always a capital
      {2, "And", 1, 1},       {2, "And", 2, 0},       // met both ways
      {2, "Beginning", 1, 0},                         // nine characters: still a hot candidate
      {2, "God", 1, 1},       {2, "God", 1, 1},       {2, "God", 2, 1},
      {2, "Light", 5, 0},     {2, "Light", 5, 0},     {2, "Light", 5, 0},     {2, "Light", 130, 0},
      {3, "0001", 1},         {3, "0001", 3},         {3, "0003", 2},
  };
}

TEST_F(MergeTest, WritesTheFourIndexFilesAndHotTokensByteForByte) {
  std::vector<Rec> records = FixtureRecords();
  AddFillers(records, kFillers);
  WriteSortFiles(records);
  ASSERT_TRUE(Merge(header));

  // Tokens.Dat: the texts in token order.
  std::string tokens = " +, -(AbcdefghijklAndBeginningGodLight";
  char w[16];
  for (int i = 0; i < kFillers; ++i) {
    std::snprintf(w, sizeof w, "Zz%03d", i);
    tokens += w;
  }
  EXPECT_EQ(File(dest + "Tokens.Dat"), tokens);

  // Xref.Dat: the word lists, then the Strong's lists. "Light" three times in verse 5 and once
  // in verse 130 is 0x85 0x00 0x7D.
  std::string xref = Bytes({0xC8, 0x01, 0x81, 0x00, 0x01, 0x81, 0x00, 0x81, 0x00, 0x01, 0x85, 0x00, 0x7D});
  for (int i = 0; i < kFillers; ++i) xref += Bytes({0x81, 0x00});
  const std::uint32_t strongs = static_cast<std::uint32_t>(xref.size());
  xref += Bytes({0x81, 0x00, 0x02, 0x82, 0x00});
  EXPECT_EQ(Hex(File(dest + "Xref.Dat")), Hex(xref));

  // XrefNdx.Dat: list offset, signed length, text offset; the separator last.
  std::string ndx;
  auto record = [&](std::uint32_t list, int length, std::uint32_t text) {
    vrntest::AddU24(ndx, list);
    ndx += static_cast<char>(length);
    vrntest::AddU24(ndx, text);
  };
  record(0, 3, 0);
  record(0, 3, 3);
  record(0, 12, 6);
  record(2, -3, 18);
  record(5, -9, 21);
  record(7, 3, 30);
  record(10, -5, 33);
  for (int i = 0; i < kFillers; ++i) record(13 + 2 * i, 5, 38 + 5 * i);
  record(strongs, 0, 38 + 5 * kFillers);
  EXPECT_EQ(Hex(File(dest + "XrefNdx.Dat")), Hex(ndx));

  // XrefNdxs.Dat: numbers 1 to 8850, an absent number holding the start of the next list, then
  // the closing entry.
  std::string ndxs;
  vrntest::AddU24(ndxs, strongs);
  vrntest::AddU24(ndxs, strongs + 3);
  vrntest::AddU24(ndxs, strongs + 3);
  for (int n = 4; n <= 8850 + 1; ++n) vrntest::AddU24(ndxs, strongs + 5);
  EXPECT_EQ(File(dest + "XrefNdxs.Dat"), ndxs);

  // Hotokens.Txt: 1048576 less the occurrences, the text to 15 characters, "*" for a word
  // always capitalised; nothing for the 12-letter word.
  auto hotRecord = [](const std::string& count, std::string text, char mark) {
    text.resize(9, ' ');
    return count + text + mark;
  };
  std::string hot = hotRecord("0FFFFE", " +,", ' ') + hotRecord("0FFFFF", " -(", ' ') + hotRecord("0FFFFE", "And", ' ') +
                    hotRecord("0FFFFF", "Beginning", ' ') + hotRecord("0FFFFD", "God", '*') +
                    hotRecord("0FFFFC", "Light", ' ');
  for (int i = 0; i < kFillers; ++i) {
    std::snprintf(w, sizeof w, "Zz%03d", i);
    hot += hotRecord("0FFFFF", w, '*');
  }
  EXPECT_EQ(File(tools.WorkingDir + "Hotokens.Txt"), hot);

  EXPECT_TRUE(Logged("Merge Starting"));
  EXPECT_TRUE(Logged("Merge Ended - In - 267, Out - 257, Strongs - 2"));
  // Small class: nothing changes.
  EXPECT_EQ(TInt{header.VersionStd.StrongsBase}, 23900);
  EXPECT_EQ(header.VersionStd.LargeDataBase, 0);
  EXPECT_EQ(header.VersionStd.HugeDataBase, 0);
  // The sort files are gone.
  for (int n = 1; n <= 11; ++n) EXPECT_FALSE(fs::exists(GetSortFileName(n))) << n;
}

TEST_F(MergeTest, TheEngineReadsTheWordsListsAndStrongsNumbersBack) {
  std::vector<Rec> records = FixtureRecords();
  AddFillers(records, kFillers);
  records.push_back({3, "8853", 31102});  // the top number: its list ends at the closing entry
  WriteSortFiles(records);
  ASSERT_TRUE(Merge(header));
  OpenForReading(7 + kFillers);

  struct Word {
    const char* text;
    bool lower;
    std::vector<TInt> verses;
  } words[] = {{" +,", false, {}},          {" -(", false, {}},       {"Abcdefghijkl", false, {200}},
               {"And", true, {1, 2}},       {"Beginning", true, {1}}, {"God", false, {1, 2}},
               {"Light", true, {5, 130}},   {"Zz000", false, {1}}};
  for (TInt w = 0; w < 8; ++w) {
    const std::vector<TInt> list = WordList(w);
    EXPECT_EQ(gCurrentMds->CurrentWord, words[w].text) << w;
    const TInt length = static_cast<TInt>(std::string(words[w].text).size());
    EXPECT_EQ(gWordIndexEntry.WordLength, words[w].lower ? -length : length) << w;
    EXPECT_EQ(list, words[w].verses) << w;
  }
  ReadFil(6 + kFillers);
  EXPECT_EQ(gCurrentMds->CurrentWord, "Zz249");

  EXPECT_EQ(StrongsList(1), (std::vector<TInt>{1, 3}));
  EXPECT_EQ(StrongsList(3), (std::vector<TInt>{2}));
  EXPECT_EQ(StrongsList(8853), (std::vector<TInt>{31102}));
  for (TInt n : {2, 4, 8850, 8851, 8852}) EXPECT_TRUE(StrongsList(n).empty()) << n;
  // Entries 1..8853, then the closing one.
  EXPECT_EQ(fs::file_size(dest + "XrefNdxs.Dat"), 3u * 8854);
}

TEST_F(MergeTest, ThePackedIndexesReadBackTheSameWordsAndLists) {
  // The merger's files as the index packer leaves them, read through the module's geometry.
  std::vector<Rec> records = FixtureRecords();
  AddFillers(records, kFillers);
  records.push_back({3, "8853", 31102});
  WriteSortFiles(records);
  ASSERT_TRUE(Merge(header));
  ASSERT_TRUE(OptXrefIndex(header)) << ::testing::PrintToString(tools.SystemLog);
  ResetDataSets();
  gCurrentMds = MDSCreate(-1);
  TMds& m = *gCurrentMds;
  m.DBControl->VersionStd = header.VersionStd;
  for (int slot : {kSlotTokens, kSlotXref, kSlotXrefNdx, kSlotXrefNdxs})
    ASSERT_TRUE(DLLOpen(slot, dest + gSlotFileNames[static_cast<std::size_t>(slot)])) << slot;
  ASSERT_TRUE(WordIndexGeometry(m, ReadIndexHeader(kSlotXrefNdx)));
  ASSERT_TRUE(StrongsIndexGeometry(m, ReadIndexHeader(kSlotXrefNdxs)));
  ASSERT_EQ(m.WordCount, 7 + kFillers);
  const std::vector<std::pair<std::string, std::vector<TInt>>> words = {
      {" +,", {}}, {" -(", {}}, {"Abcdefghijkl", {200}}, {"And", {1, 2}}, {"Beginning", {1}},
      {"God", {1, 2}}, {"Light", {5, 130}}, {"Zz000", {1}}};
  for (TInt w = 0; w < static_cast<TInt>(words.size()); ++w) {
    EXPECT_EQ(WordList(w), words[static_cast<std::size_t>(w)].second) << w;
    EXPECT_EQ(m.CurrentWord, words[static_cast<std::size_t>(w)].first) << w;
    EXPECT_EQ(gWordIndexEntry.WordLength < 0, w == 3 || w == 4 || w == 6) << w;  // met in lower case
  }
  EXPECT_EQ(WordList(6 + kFillers), std::vector<TInt>{1});
  EXPECT_EQ(m.CurrentWord, "Zz249");
  EXPECT_EQ(StrongsList(1), (std::vector<TInt>{1, 3}));
  EXPECT_EQ(StrongsList(3), std::vector<TInt>{2});
  EXPECT_EQ(StrongsList(8853), std::vector<TInt>{31102});
  for (TInt n : {2, 8850, 8852}) EXPECT_TRUE(StrongsList(n).empty()) << n;
}

// ---- Lists left out of the index -------------------------------------------------------------

TEST_F(MergeTest, ListsTooLongForTheIndexAreListedButNotIndexed) {
  struct Case {
    TInt totalVerses, verses;
    bool indexed;
  } cases[] = {
      {31102, 12000, false},  // a word in 12,000 of 31,102 verses
      {31102, 10367, true},   // not more than a third
      {31102, 10368, false},
      {2000, 1000, true},     // at least 1000 verses may always be indexed
      {2000, 1001, false},
      {99999, 31102, true},   // a third of 99,999 would allow more than the reader takes
      {99999, 31103, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.totalVerses) + "/" + std::to_string(c.verses));
    ResetDataSets();  // the files of the last round are shared-locked while open
    header.VersionStd.NumberOfVerses = c.totalVerses;
    header.VersionStd.StrongsNumbers = 0;
    tools.SystemLog.clear();
    std::vector<Rec> records;
    for (TInt v = 1; v <= c.verses; ++v) records.push_back({2, "Often", v, 1});
    AddFillers(records, 260);
    WriteSortFiles(records);
    ASSERT_TRUE(Merge(header)) << ::testing::PrintToString(tools.SystemLog);
    OpenForReading(261);
    const std::vector<TInt> list = WordList(0);
    EXPECT_EQ(gCurrentMds->CurrentWord, "Often");  // listed in Tokens.Dat and XrefNdx.Dat either way
    EXPECT_EQ(list.size(), c.indexed ? static_cast<std::size_t>(c.verses) : 0u);
    EXPECT_EQ(Logged("Merge - Token not indexed -\"Often\" Count = " + std::to_string(c.verses)), !c.indexed);
    EXPECT_EQ(WordList(1), std::vector<TInt>{1});  // the next word's list is untouched
  }
  EXPECT_TRUE(StatusHas("Processing Record No. 10000 \"Often\""));
}

TEST_F(MergeTest, AStrongsNumberInTooManyVersesIsNotIndexed) {
  std::vector<Rec> records;
  AddFillers(records, 260);
  for (TInt v = 1; v <= 12000; ++v) records.push_back({3, "0430", v});
  records.push_back({3, "0431", 7});
  WriteSortFiles(records);
  ASSERT_TRUE(Merge(header));
  EXPECT_TRUE(Logged("Merge - Token not indexed -\"0430\" Count = 12000"));
  OpenForReading(260);
  EXPECT_TRUE(StrongsList(430).empty());
  EXPECT_EQ(StrongsList(431), std::vector<TInt>{7});
}

// ---- Verse lists -----------------------------------------------------------------------------

TEST(MergeLists, CompressListFullFormsAndDifferences) {
  vrntest::CompilerRecorders hooks;
  struct Case {
    TVerseListArray verses;
    TInt total;
    std::string bytes;
  } cases[] = {
      {{2, 5, 130}, 31102, Bytes({0x85, 0x00, 0x7D})},
      {{2, 5, 130}, 40000, Bytes({0x85, 0x00, 0x00, 0x7D})},  // 32768 verses or more: a u16
      {{2, 1, 128}, 31102, Bytes({0x81, 0x00, 0x7F})},        // 127 apart: one byte
      {{2, 1, 129}, 31102, Bytes({0x81, 0x00, 0x81, 0x01})},  // 128 apart: full form
      {{1, 33000}, 40000, Bytes({0xE8, 0x01, 0x01})},
      {{1, 31102}, 31102, Bytes({0xFE, 0xF2})},
      {{0}, 31102, ""},
  };
  for (const Case& c : cases) {
    std::string bytes = "x";
    EXPECT_EQ(CompressList(c.verses, c.total, bytes), static_cast<TInt>(c.bytes.size())) << Hex(c.bytes);
    EXPECT_EQ(Hex(bytes), Hex("x" + c.bytes));
  }
  EXPECT_TRUE(hooks.rec.status.empty());
  // A verse past the module's end would make the reader refuse the whole list: it is shown and
  // left out.
  std::string bytes;
  EXPECT_EQ(CompressList({3, 300, 40000, 301}, 31102, bytes), 3);
  EXPECT_EQ(Hex(bytes), Hex(Bytes({0xAC, 0x02, 0x01})));
  ASSERT_EQ(hooks.rec.status.size(), 1u);
  EXPECT_NE(hooks.rec.status[0].find("Merge - CompressList, Word >= Version.TotalVerses. Verse=40000 "
                                     "Version.TotalVerses=31102"),
            std::string::npos);
}

// ---- Size class ------------------------------------------------------------------------------

TEST(MergeSizeClass, ClassesAndTheStrongsBaseCheck) {
  vrntest::CompilerRecorders hooks;
  TSystemTools tools;
  gSystemTools = &tools;
  struct Case {
    bool strongs;
    TInt words, strongsCount, baseBefore;
    bool ok;
    int large, huge;
    TInt base;
    const char* line;
  } cases[] = {
      {true, 23511, 3000, 23900, true, 0, 0, 23900, nullptr},
      {true, 23512, 3000, 23900, true, 0, 1, 56536, "Merge - Preparing Medium/Strongs Database"},
      {true, 56279, 3000, 23900, true, 0, 1, 56536, "Merge - Preparing Medium/Strongs Database"},
      {true, 56280, 3000, 23900, true, 1, 0, (56280 + 3000 + 1023) & ~255, "Merge - Preparing Large/Strongs Database"},
      {false, 32510, 0, 2147483647, true, 0, 0, 2147483647, nullptr},
      {false, 32511, 0, 2147483647, true, 1, 0, 2147483647, "Merge - Preparing Large Database"},
      // A base from the definition must lie above every word and leave room for 8853 numbers.
      {true, 800, 10, 1000, false, 0, 0, 1000, "Merge - Strongs Base overlaps token numbers"},
      {true, 743, 10, 1000, true, 0, 0, 1000, nullptr},  // the highest word is 999
      {true, 300, 10, 556, false, 0, 0, 556, "Merge - Strongs Base overlaps token numbers"},
      {true, 300, 10, 557, true, 0, 0, 557, nullptr},
      {true, 300, 10, 23914, true, 0, 0, 23914, nullptr},  // 23914 + 8853 = 32767
      {true, 300, 10, 23915, false, 0, 0, 23915, "Merge - Strongs Base overlaps token numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.words) + (c.strongs ? " with Strong's" : "") + " base " + std::to_string(c.baseBefore));
    tools.SystemLog.clear();
    TDBControl header;
    header.VersionStd.StrongsNumbers = c.strongs ? 1 : 0;
    header.VersionStd.StrongsBase = c.baseBefore;
    EXPECT_EQ(SetSizeClass(header, c.words + c.strongsCount, c.strongsCount), c.ok);
    EXPECT_EQ(header.VersionStd.LargeDataBase, c.large);
    EXPECT_EQ(header.VersionStd.HugeDataBase, c.huge);
    EXPECT_EQ(TInt{header.VersionStd.StrongsBase}, c.base);
    EXPECT_EQ(tools.SystemLog, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
  // Three-byte tokens set by the definition never go with the u16 coding.
  TDBControl header;
  header.VersionStd.LargeDataBase = 1;
  header.VersionStd.HugeDataBase = 1;
  EXPECT_TRUE(SetSizeClass(header, 300, 0));
  EXPECT_EQ(header.VersionStd.HugeDataBase, 0);
  ResetSystemTools();
}

TEST_F(MergeTest, AMediumStrongsModuleGetsTheSixteenBitFlagAndReadsBack) {
  std::vector<Rec> records;
  char w[12];
  for (int i = 0; i < 23512; ++i) {
    std::snprintf(w, sizeof w, "Wd%05d", i);
    records.push_back({2, w, 1 + i % 31102, 1});
  }
  records.push_back({3, "0001", 9});
  WriteSortFiles(records);
  ASSERT_TRUE(Merge(header));
  EXPECT_TRUE(Logged("Merge - Preparing Medium/Strongs Database"));
  EXPECT_EQ(header.VersionStd.HugeDataBase, 1);
  EXPECT_EQ(header.VersionStd.LargeDataBase, 0);
  EXPECT_EQ(TInt{header.VersionStd.StrongsBase}, 56536);
  OpenForReading(23512);
  ReadFil(23511);
  EXPECT_EQ(gCurrentMds->CurrentWord, "Wd23511");
  EXPECT_EQ(WordList(23511), std::vector<TInt>{23512});
  EXPECT_EQ(StrongsList(1), std::vector<TInt>{9});
}

TEST_F(MergeTest, AStrongsBaseBelowTheWordsFailsAndPutsNothingInPlace) {
  header.VersionStd.StrongsBase = 300;
  std::vector<Rec> records;
  AddFillers(records, 300);
  records.push_back({3, "0001", 1});
  WriteSortFiles(records);
  EXPECT_FALSE(Merge(header));
  EXPECT_TRUE(Logged("Merge - Strongs Base overlaps token numbers"));
  for (const char* f : {"Tokens.Dat", "Xref.Dat", "XrefNdx.Dat", "XrefNdxs.Dat"}) EXPECT_FALSE(fs::exists(dest + f)) << f;
  EXPECT_FALSE(fs::exists(tools.WorkingDir + "Hotokens.Txt"));
}

// ---- Failures --------------------------------------------------------------------------------

TEST_F(MergeTest, ModulesOfAtMost253TokensAreTooSmall) {
  struct Case {
    int tokens;
    bool ok;
  } cases[] = {{200, false}, {253, false}, {254, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    tools.SystemLog.clear();
    std::vector<Rec> records;
    AddFillers(records, c.tokens - 1);
    records.push_back({3, "0007", 4});  // Strong's numbers count as tokens
    WriteSortFiles(records);
    EXPECT_EQ(Merge(header), c.ok);
    EXPECT_EQ(Logged("Merge - Module too small to compile correctly"), !c.ok);
    EXPECT_EQ(fs::exists(dest + "Tokens.Dat"), c.ok);
    EXPECT_EQ(fs::exists(tools.WorkingDir + "Hotokens.Txt"), c.ok);
    for (int n = 1; n <= 11; ++n) EXPECT_FALSE(fs::exists(GetSortFileName(n))) << n;
    fs::remove(dest + "Tokens.Dat");
  }
}

TEST_F(MergeTest, AnUnsortedFileEndsTheMergeWithTheSequenceError) {
  WriteSortFiles({{2, "Zebra", 1, 1}, {2, "Apple", 1, 1}}, false);
  EXPECT_FALSE(Merge(header));
  EXPECT_TRUE(Logged("Merge - Sort Sequence Error Previous Token: \"2Zebra\" at Record No. 2 Sortkey: \"2Apple\""));
  EXPECT_FALSE(fs::exists(dest + "Tokens.Dat"));
  for (int n = 1; n <= 11; ++n) EXPECT_FALSE(fs::exists(GetSortFileName(n))) << n;
  // After a token holding the byte 0x1C a smaller key is no sequence error.
  tools.SystemLog.clear();
  WriteSortFiles({{2, "Zb\x1C" "c", 1, 1}, {2, "Abcd", 1, 1}}, false);
  EXPECT_FALSE(Merge(header));
  EXPECT_TRUE(Logged("Merge - Module too small to compile correctly"));
  EXPECT_TRUE(std::none_of(tools.SystemLog.begin(), tools.SystemLog.end(),
                          [](const std::string& l) { return l.find("Sequence Error") != std::string::npos; }));
}

TEST_F(MergeTest, AStrongsRecordOutsideOneTo8853EndsTheMerge) {
  std::vector<Rec> records;
  AddFillers(records, 300);
  records.push_back({3, "9000", 1});
  WriteSortFiles(records);
  EXPECT_FALSE(Merge(header));
  EXPECT_TRUE(Logged("Invalid Strongs Number <9000> "));
  EXPECT_FALSE(Logged("Out of Disk Space"));
  EXPECT_FALSE(fs::exists(dest + "XrefNdxs.Dat"));
}

TEST_F(MergeTest, AMissingSortFileOrAnUncreatableFileFails) {
  std::vector<Rec> records;
  AddFillers(records, 300);
  WriteSortFiles(records);
  fs::remove(GetSortFileName(4));
  EXPECT_FALSE(Merge(header));
  EXPECT_TRUE(Logged("Unable to Open " + GetSortFileName(4)));
  EXPECT_FALSE(fs::exists(dest + "Tokens.Dat"));

  WriteSortFiles(records);
  tools.DestinationDir = box.root() + "missing/";
  EXPECT_FALSE(Merge(header));
  EXPECT_TRUE(Logged("Unable to Open " + tools.DestinationDir + "Tokens.Dat"));
  EXPECT_FALSE(fs::exists(tools.WorkingDir + "Hotokens.Txt"));
}

// ---- Files -----------------------------------------------------------------------------------

TEST_F(MergeTest, AFailedWriteKeepsEveryOldFile) {
  header.VersionStd.StrongsNumbers = 0;
  header.VersionStd.NumberOfVerses = 99999;
  for (const char* f : {"Tokens.Dat", "Xref.Dat", "XrefNdx.Dat"}) box.Write(std::string("dest/") + f, "old");
  std::vector<Rec> records;
  for (TInt v = 1; v <= 25000; ++v) records.push_back({2, "Often", v, 1});  // a 25,002-byte list
  AddFillers(records, 300);
  WriteSortFiles(records);
  {
    vrntest::FileSizeLimit limit(20000);
    EXPECT_FALSE(Merge(header));
  }
  EXPECT_TRUE(Logged("Out of Disk Space"));
  for (const char* f : {"Tokens.Dat", "Xref.Dat", "XrefNdx.Dat"}) EXPECT_EQ(Read(dest + f), "old") << f;
  EXPECT_FALSE(fs::exists(tools.WorkingDir + "Hotokens.Txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dest), fs::directory_iterator()), 3);  // no temporary file left
}

TEST_F(MergeTest, LinksAtTheTargetNamesAreReplacedNotWrittenThrough) {
  const std::string victim = box.Write("victim", "keep");
  ASSERT_EQ(::symlink(victim.c_str(), (dest + "Tokens.Dat").c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), (tools.WorkingDir + "Hotokens.Txt").c_str()), 0);
  std::vector<Rec> records;
  AddFillers(records, 300);
  WriteSortFiles(records);
  ASSERT_TRUE(Merge(header));
  EXPECT_EQ(Read(victim), "keep");
  for (const std::string& f : {dest + "Tokens.Dat", tools.WorkingDir + "Hotokens.Txt"}) {
    EXPECT_FALSE(fs::is_symlink(f)) << f;
    EXPECT_TRUE(fs::is_regular_file(f)) << f;
  }
  struct stat st {};
  ASSERT_EQ(::stat((tools.WorkingDir + "Hotokens.Txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);  // a private work file
}

TEST_F(MergeTest, WithoutStrongsNumbersThereIsNoStrongsIndexAndTheSeparatorEndsTheWords) {
  header.VersionStd.StrongsNumbers = 0;
  header.VersionStd.StrongsBase = 2147483647;
  box.Write("dest/XrefNdxs.Dat", "old");
  std::vector<Rec> records;
  AddFillers(records, 300);
  records.push_back({2, "Zz999999999", 2, 0});  // ten characters and more: no hot-token record
  WriteSortFiles(records);
  ASSERT_TRUE(Merge(header));
  EXPECT_EQ(Read(dest + "XrefNdxs.Dat"), "old");  // not written
  const std::string ndx = Read(dest + "XrefNdx.Dat");
  ASSERT_EQ(ndx.size(), 7u * 302);
  const std::string separator = ndx.substr(7 * 301);
  EXPECT_EQ(vrntest::GetLE(separator, 0, 3), fs::file_size(dest + "Xref.Dat"));
  EXPECT_EQ(separator[3], 0);
  EXPECT_EQ(vrntest::GetLE(separator, 4, 3), fs::file_size(dest + "Tokens.Dat"));
  EXPECT_EQ(fs::file_size(tools.WorkingDir + "Hotokens.Txt"), 16u * 300);
}

TEST_F(MergeTest, RecordsComeInKeyOrderAcrossTheFiles) {
  // A shorter token that begins a longer one comes first; punctuation before words before
  // Strong's numbers; file 11 gives its tokens without the blanks.
  WriteSortFiles({{3, "0002", 1},
                  {2, "Abcdefghijklmn", 4, 1},
                  {2, "Ab", 2, 1},
                  {2, "Abc", 3, 1},
                  {1, " +.", 1}});
  ResetMerge();
  ASSERT_TRUE(OpenSortFiles(1));
  for (int n = 1; n <= 11; ++n) LoadNextRecord(n, n);
  std::vector<std::string> order;
  for (TMergeRecord r = GetNextRecord(); r.Kind != kMergeEndKind; r = GetNextRecord())
    order.push_back(std::to_string(r.Kind) + r.Token + "/" + std::to_string(r.Verse) + "/" + std::to_string(r.Flag));
  EXPECT_EQ(order, (std::vector<std::string>{"1 +./1/0", "2Ab/2/1", "2Abc/3/1", "2Abcdefghijklmn/4/1", "30002/1/0"}));
  CloseSortFiles();
}

}  // namespace
