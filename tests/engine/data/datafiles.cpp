// labels: unit dataset
// The version data-file readers on hand-built modules: blocks, the verse and Strong's
// indexes, word records plain and front-coded, verse lists, the token stream, the token cache
// table and hot tokens, and damaged files, each ending in its text or 302, never in zeros.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/data/datafiles.h"
#include "engine/enginelinks.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/messages/msgs.h"
#include "support/modulebytes.h"
#include "support/msgfixture.h"
#include "support/raised.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/versebytes.h"

using namespace vrntest::modbytes;
using vrntest::PutI32;
using vrntest::PutU8;
using vrntest::RaisedText;
using vrntest::VerseBytes;

namespace {

// ---- Blocks --------------------------------------------------------------------------------

TEST(DataFileBlocks, ItemsOfTheThreeWidths) {
  // 8-bit: base 1000, lengths 3, 4, 5.
  std::string b8 = Bytes({0xE8, 0x03, 0x00, 3, 4, 5});
  b8.resize(35, '\0');
  // 12-bit: bytes 3-5 hold 0x123ABC: item 0 is its low 12 bits, item 1 its high 12 bits.
  std::string b12 = Bytes({10, 0, 0, 0xBC, 0x3A, 0x12, 0x07, 0x00, 0x00});
  b12.resize(51, '\0');
  // 16-bit: 0x1234 then 40000.
  std::string b16 = Bytes({0, 0, 0x90, 0x34, 0x12, 0x40, 0x9C});  // base 0x900000: bit 23 set
  b16.resize(67, '\0');
  struct Case {
    const std::string* block;
    int size, item;
    std::int64_t offset, length;
  } cases[] = {
      {&b8, 35, 0, 1000, 3},       {&b8, 35, 1, 1003, 4},     {&b8, 35, 2, 1007, 5},
      {&b8, 35, 31, 1012, 0},      {&b12, 51, 0, 10, 0xABC},  {&b12, 51, 1, 10 + 0xABC, 0x123},
      {&b12, 51, 2, 10 + 0xABC + 0x123, 7},                   {&b16, 67, 0, 0x900000, 0x1234},
      {&b16, 67, 1, 0x900000 + 0x1234, 40000},
  };
  for (const Case& c : cases) {
    std::int64_t offset = -1, length = -1;
    ASSERT_TRUE(DecodeBlock(reinterpret_cast<const std::uint8_t*>(c.block->data()), c.size, c.item, offset, length));
    EXPECT_EQ(offset, c.offset) << c.size << " item " << c.item;
    EXPECT_EQ(length, c.length) << c.size << " item " << c.item;
  }
  std::int64_t o, l;
  EXPECT_FALSE(DecodeBlock(reinterpret_cast<const std::uint8_t*>(b16.data()), 36, 0, o, l));
  // The fixture writer packs the 12-bit pairs the same way.
  EXPECT_EQ(Block(51, 10, {0xABC, 0x123, 7}).substr(0, 9), b12.substr(0, 9));
}

TEST(DataFileTokens, ThreeSizeClasses) {
  struct Case {
    TTokenCoding coding;
    std::string bytes;
    bool ok;
    TInt token;
    std::size_t next;
  } cases[] = {
      {TTokenCoding::Small, Bytes({0x05}), true, 5, 1},
      {TTokenCoding::Small, Bytes({0x81, 0x02}), true, 1 + 256, 2},
      {TTokenCoding::Small, Bytes({0xFF, 0xFF}), true, 127 + 128 * 255, 2},
      {TTokenCoding::Small, Bytes({0x81}), false, 0, 0},
      {TTokenCoding::Large, Bytes({0x7F}), true, 127, 1},
      {TTokenCoding::Large, Bytes({0xAC, 0x02, 0x00}), true, 300, 3},
      {TTokenCoding::Large, Bytes({0x80, 0x00, 0x01}), true, 128 * 256, 3},
      {TTokenCoding::Large, Bytes({0x81, 0x00}), false, 0, 0},
      {TTokenCoding::Huge, Bytes({0x05, 0x00}), true, 5, 2},
      {TTokenCoding::Huge, Bytes({0x34, 0xF2}), true, 0xF234, 2},
      {TTokenCoding::Huge, Bytes({0x05}), false, 0, 0},
  };
  for (const Case& c : cases) {
    std::size_t at = 0;
    TInt token = -1;
    const bool ok = ReadToken(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), at, c.coding, token);
    EXPECT_EQ(ok, c.ok) << static_cast<int>(c.coding) << " " << c.bytes.size();
    if (ok) {
      EXPECT_EQ(token, c.token);
      EXPECT_EQ(at, c.next);
    }
  }
  TVersionStd v{};
  EXPECT_EQ(TokenCoding(v), TTokenCoding::Small);
  v.LargeDataBase = 1;
  EXPECT_EQ(TokenCoding(v), TTokenCoding::Large);
  v.LargeDataBase = 0;
  v.HugeDataBase = 1;
  EXPECT_EQ(TokenCoding(v), TTokenCoding::Huge);
}

TEST(DataFileLists, PackedAndPlainLists) {
  const std::string plain12 = [] {
    std::string b;
    for (int v : {2, 7, 9}) i32(b, v);
    return b;
  }();
  struct Case {
    const char* name;
    std::string bytes;
    TInt verses, capacity;
    int result;
    std::vector<TInt> list;
  } cases[] = {
      {"two-byte absolute then steps", Bytes({0x81, 0x00, 0x02, 0x05}), 100, 100, 0, {1, 3, 8}},
      {"three-byte absolute", Bytes({0x81, 0x00, 0x01, 0x01}), 40000, 100, 0, {129 + 128 * 255, 129 + 128 * 255 + 1}},
      {"second absolute", Bytes({0x85, 0x00, 0x81, 0x01}), 1000, 100, 0, {5, 129}},
      {"empty", "", 100, 100, 0, {}},
      {"plain: length div 4", plain12, 100, 100, 0, {2, 7, 9}},
      {"plain: a partial number is not read", plain12 + Bytes({5, 0}), 100, 100, 0, {2, 7, 9}},
      {"verse 0", Bytes({0x80, 0x00}), 100, 100, 5, {}},
      {"past the last verse", Bytes({0x81, 0x00, 0x7F}), 100, 100, 5, {}},
      {"a step of 0 repeats a verse", Bytes({0x81, 0x00, 0x00}), 100, 100, 5, {}},
      {"backwards", Bytes({0x85, 0x00, 0x83, 0x00}), 100, 100, 5, {}},
      {"plain verse past the end", plain12, 8, 100, 5, {}},
      {"more than the room", Bytes({0x81, 0x00, 1, 1, 1}), 100, 3, 6, {}},
  };
  for (const Case& c : cases) {
    std::vector<TInt> out(200, -7);
    TInt count = -1;
    const int r = ListXref(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), c.verses, out.data(),
                           c.capacity, count);
    EXPECT_EQ(r, c.result) << c.name;
    if (r == 0) {
      EXPECT_EQ(std::vector<TInt>(out.begin(), out.begin() + count), c.list) << c.name;
    }
  }
  // 31102 verses at most in one list.
  std::string longList = Bytes({0x81, 0x00});
  longList.append(31102, '\x01');
  std::vector<TInt> out(40000);
  TInt count = 0;
  EXPECT_EQ(ListXref(reinterpret_cast<const std::uint8_t*>(longList.data()), longList.size(), 32000, out.data(), 40000, count), 6);
  // An absolute number cut off by the end of the list is damage.
  const std::string cut = Bytes({0x81, 0x00, 0x02, 0x85});
  EXPECT_EQ(RaisedText([&] {
              ListXref(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size(), 100, out.data(), 100, count);
            }),
            "DllVrsn:ListXref - Damaged Module File Xref.Dat");
}

TEST(DataFileHotTokens, WriterOrderComparison) {
  // A blank stands past the end of a text, so " +" followed by character 31 sorts before " +".
  const std::string join = std::string(" +") + '\x1f';
  EXPECT_LT(HotTokenCompare(join, " +"), 0);
  EXPECT_LT(std::string(" +").compare(join), 0);  // the plain string order is the other way
  EXPECT_EQ(HotTokenCompare("in", "in"), 0);
  EXPECT_GT(HotTokenCompare("\xE9", "z"), 0);  // unsigned bytes
}

// ---- Modules on disk -----------------------------------------------------------------------

class DataFiles : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  FixtureModule module;
  std::string folder;
  int folders = 0;

  void SetUp() override {
    // Message 126 names the folder whose token cache cannot be read.
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[126] = {"Damaged Token Cache", "The token cache of %1 cannot be read."};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
  }
  void TearDown() override {
    ResetDataSets();
    FreeFontControlList();
    FinalMsgs();
    ResetMsgs();
  }

  // Writes the module (its files changed first) into a new folder and opens it into a new
  // data set; the DoInit code.
  int Open(const std::function<void(ModuleFiles&)>& change = nullptr) {
    ModuleFiles files = module.Files();
    if (change) change(files);
    folder = sandbox.Dir("m" + std::to_string(++folders));
    EXPECT_TRUE(WriteFolder(folder, files));
    ResetDataSets();
    gCurrentMds = MDSCreate(-1);
    return DoInit(5, 0, folder);
  }
  TMds& M() { return *gCurrentMds; }

  std::vector<TInt> List(TInt offset, TInt length) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    ReadXref(offset, length, bytes.data());
    std::vector<TInt> out(kMaxListVerses);
    TInt count = 0;
    EXPECT_EQ(ListXref(bytes.data(), bytes.size(), M().DBControl->VersionStd.NumberOfVerses, out.data(), kMaxListVerses, count), 0);
    out.resize(static_cast<std::size_t>(count));
    return out;
  }
  std::string Shown() const { return hooks.messages.shown.empty() ? "" : hooks.messages.shown.back().text; }
};

TEST_F(DataFiles, OpensTheFixtureWithItsGeometry) {
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(M().RecordSize[kSlotTextNdx], 35);
  EXPECT_EQ(M().RecordSize[kSlotXrefNdx], 35 + 51);
  EXPECT_EQ(M().RecordSize[kSlotXrefNdxs], 35);
  EXPECT_EQ(M().TokenPartSize, 35);
  EXPECT_EQ(M().XrefPartSize, 51);
  EXPECT_EQ(M().WordCount, 37);
  EXPECT_GT(M().TokenWorkBytes, 0);
  EXPECT_EQ(M().SeparatorToken, 3);
  EXPECT_FALSE(M().DoubledTextIndex);
  EXPECT_EQ(M().JoinToken, 5);
  // Index files and the word list in memory; the text and the lists from disk; the header
  // file only proven there.
  for (int slot : {kSlotTextNdx, kSlotTokens, kSlotXrefNdx, kSlotXrefNdxs}) EXPECT_TRUE(M().SlotCached(slot)) << slot;
  for (int slot : {kSlotText, kSlotXref}) EXPECT_GE(M().SlotHandle[slot], 0) << slot;
  EXPECT_FALSE(M().SlotOpen[kSlotVersion]);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(DataFiles, VerseEntriesInEveryIndexForm) {
  struct Form {
    int size, kind;
  } forms[] = {{35, 1}, {51, 1}, {67, 1}, {35, 2}, {67, 2}, {3, 0}, {4, 0}};
  for (const Form& f : forms) {
    module.textIndexSize = f.size;
    module.textIndexKind = f.kind == 0 ? 1 : f.kind;
    ASSERT_EQ(Open(), 0) << f.size;
    EXPECT_EQ(M().RecordSize[kSlotTextNdx], f.size);
    EXPECT_EQ(M().DoubledTextIndex, f.kind == 2);
    for (TInt v = 1; v <= 40; ++v) {
      const std::string expected = Tokens(module.verses[static_cast<std::size_t>(v - 1)]);
      const std::string bytes = VerseBytes(v);
      EXPECT_EQ(bytes.substr(0, expected.size()), expected) << f.size << "/" << f.kind << " verse " << v;
      // Halved units round a verse up to an even length.
      EXPECT_LE(bytes.size() - expected.size(), f.kind == 2 ? 1u : 0u);
    }
  }
  // Verse 1 is item 0 of block 1, verse 33 item 0 of block 2.
  module.textIndexSize = 35;
  module.textIndexKind = 1;
  ASSERT_EQ(Open(), 0);
  TInt length = 0, offset = -1;
  ReadNdx(1, kSlotTextNdx, length, offset);
  EXPECT_EQ(offset, 0);
  std::uint8_t block2[35];
  DRead(kSlotTextNdx, 35, block2, 2 * 35);
  ReadNdx(33, kSlotTextNdx, length, offset);
  EXPECT_EQ(offset, block2[0] | block2[1] << 8 | block2[2] << 16);
  EXPECT_EQ(length, block2[3]);
}

TEST_F(DataFiles, HalvedUnitsAreDoubled) {
  // Entry 1: offset 100, length 7 in two-byte units: 14 bytes at Text.Dat offset 200.
  ASSERT_EQ(Open([](ModuleFiles& f) {
              std::vector<std::uint32_t> offsets(41, 107);
              offsets[0] = 100;
              f["TextNdx.Dat"] = PackedIndex(35, offsets, 2);
              f["Text.Dat"] = std::string(214, 'x');
            }),
            0);
  TInt length = 0, offset = 0;
  ReadNdx(1, kSlotTextNdx, length, offset);
  EXPECT_EQ(offset, 200);
  EXPECT_EQ(length, 14);
  ReadNdx(2, kSlotTextNdx, length, offset);
  EXPECT_EQ(offset, 214);
  EXPECT_EQ(length, 0);
}

TEST_F(DataFiles, BaseWithBitTwentyThreeIsReadWhole) {
  // A sparse 9 MiB Text.Dat whose first verse starts at 0x900000.
  const std::int64_t start = 0x900000;
  ASSERT_EQ(Open([&](ModuleFiles& f) {
              std::vector<std::uint32_t> offsets(41);
              for (int i = 0; i <= 40; ++i) offsets[i] = static_cast<std::uint32_t>(start + 3 * i);
              f["TextNdx.Dat"] = PackedIndex(35, offsets);
              f["Text.Dat"] = std::string(static_cast<std::size_t>(start + 120), '\0');
            }),
            0);
  DoEnd();
  ASSERT_EQ(::truncate((folder + "Text.Dat").c_str(), start + 120), 0);
  {
    FILE* out = std::fopen((folder + "Text.Dat").c_str(), "r+b");
    ASSERT_NE(out, nullptr);
    std::fseek(out, static_cast<long>(start), SEEK_SET);
    std::fwrite("\x09\x0A\x0B", 1, 3, out);
    std::fclose(out);
  }
  ResetDataSets();
  gCurrentMds = MDSCreate(-1);
  ASSERT_EQ(DoInit(5, 0, folder), 0);
  TInt length = 0, offset = 0;
  ReadNdx(1, kSlotTextNdx, length, offset);
  EXPECT_EQ(offset, start);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(VerseBytes(1), "\x09\x0A\x0B");
}

TEST_F(DataFiles, WordRecordsPlainAndFrontCoded) {
  struct Form {
    int kind, listSize;
    bool caseSensitive;
  } forms[] = {{2, 51, false}, {2, 35, false}, {2, 67, false}, {1, 51, false}, {2, 51, true}};
  for (const Form& f : forms) {
    module.wordIndexKind = f.kind;
    module.listSize = f.listSize;
    module.header.VersionStd.CaseSensitive = f.caseSensitive ? 1 : 0;
    if (f.caseSensitive) {
      // A case-sensitive module keeps its words as written, so its list is in their byte order
      // ("God" before "beginning"), as the compiler merges them.
      std::vector<std::pair<std::string, std::vector<int>>> sorted;
      for (std::size_t i = 0; i < module.words.size(); ++i) sorted.emplace_back(module.words[i], module.wordVerses[i]);
      std::sort(sorted.begin(), sorted.end());
      for (std::size_t i = 0; i < sorted.size(); ++i) std::tie(module.words[i], module.wordVerses[i]) = sorted[i];
    }
    ASSERT_EQ(Open(), 0) << f.kind << "/" << f.listSize;
    EXPECT_EQ(M().TokenWorkBytes > 0, f.kind == 2);
    for (TInt w = 0; w < 37; ++w) {
      const std::string& stored = module.words[static_cast<std::size_t>(w)];
      std::string expected = stored;
      const bool lower = stored[0] >= 'a' && stored[0] <= 'z';
      if (lower && !f.caseSensitive) expected[0] = static_cast<char>(expected[0] - 'a' + 'A');
      M().LastToken = 300;
      ReadFil(w);
      EXPECT_EQ(M().CurrentWord, expected) << f.kind << " word " << w;
      EXPECT_EQ(M().LastToken, 0);
      EXPECT_EQ(gWordIndexEntry.WordLength, lower ? -static_cast<TInt>(stored.size()) : static_cast<TInt>(stored.size()));
      EXPECT_EQ(List(gWordIndexEntry.XrefOffset, gWordIndexEntry.XrefLength),
                std::vector<TInt>(module.wordVerses[static_cast<std::size_t>(w)].begin(),
                                  module.wordVerses[static_cast<std::size_t>(w)].end()))
          << "word " << w;
    }
  }
}

TEST_F(DataFiles, FrontCodedGroupKeepsAndAddsCharacters) {
  // grace, gracious, grain: 5, 4 and 2 new bytes with kept counts 0, 4 and 3.
  ASSERT_EQ(Open([](ModuleFiles& f) {
              std::string part = Bytes({0, 0, 0, 0 * 32 + 5, 4 * 32 + 4, 3 * 32 + 2});
              std::string index = Padded(Padded(IndexHeader(2, 35, 35, 3, 6), 35) + Padded(IndexHeader(1, 35), 35), 70);
              index += Padded(part, 35) + Block(35, 0, {2, 3, 3});
              f["XrefNdx.Dat"] = index;
              f["Tokens.Dat"] = "graceiousin";
              f["Xref.Dat"] = Bytes({0x81, 0x00, 0x82, 0x00, 0x01, 0x83, 0x00, 0x01});
            }),
            0);
  const char* words[] = {"Grace", "Gracious", "Grain"};
  const TInt tokenOffsets[] = {0, 5, 9};
  for (TInt w = 0; w < 3; ++w) {
    ReadFil(w);
    EXPECT_EQ(M().CurrentWord, words[w]);
    EXPECT_EQ(gWordIndexEntry.TokenOffset, tokenOffsets[w]);
  }
  EXPECT_EQ(List(gWordIndexEntry.XrefOffset, gWordIndexEntry.XrefLength), (std::vector<TInt>{3, 4}));
}

TEST_F(DataFiles, StrongsListsWithAndWithoutTheClosingEntry) {
  ASSERT_EQ(Open(), 0);
  TInt offset = -1, length = -1;
  ASSERT_TRUE(StrongsNdx(430, offset, length));
  EXPECT_EQ(List(offset, length), (std::vector<TInt>{1, 2}));
  ASSERT_TRUE(StrongsNdx(1, offset, length));
  EXPECT_EQ(List(offset, length), (std::vector<TInt>{1}));
  ASSERT_TRUE(StrongsNdx(8850, offset, length));
  EXPECT_EQ(List(offset, length), (std::vector<TInt>{40}));
  for (TInt n : {2, 429, 8851, 8852, 8853, 0, -3, 8854, 100000}) {
    ASSERT_TRUE(StrongsNdx(n, offset, length));
    EXPECT_EQ(length, 0) << n;
  }
  // An older file without the closing entry reads its top number empty, never past its end.
  module.strongsClosingEntry = false;
  ASSERT_EQ(Open(), 0);
  ASSERT_TRUE(StrongsNdx(8850, offset, length));
  EXPECT_EQ(length, 0);
  ASSERT_TRUE(StrongsNdx(430, offset, length));
  EXPECT_EQ(List(offset, length), (std::vector<TInt>{1, 2}));
  // Without XrefNdxs.Dat the module opens and has no Strong's lists.
  module.strongs = false;
  ASSERT_EQ(Open(), 0);
  EXPECT_FALSE(M().SlotOpen[kSlotXrefNdxs]);
  EXPECT_FALSE(StrongsNdx(430, offset, length));
}

TEST_F(DataFiles, HotListFindsEveryHotTokenInWriterOrder) {
  ASSERT_EQ(Open(), 0);
  for (std::size_t i = 0; i < module.hotTokens.size(); ++i)
    EXPECT_EQ(HotList(module.hotTokens[i]), static_cast<TInt>(5 + i)) << i;
  EXPECT_EQ(M().JoinToken, 5);
  for (const char* absent : {"a", "thee", "zzz", " +;", "beginning", "abcdefghij", ""}) EXPECT_EQ(HotList(absent), -1) << absent;
  // Three hot tokens, one of them the join token in the middle.
  module.hotTokens = {" +", std::string(" +") + '\x1f', "and"};
  std::sort(module.hotTokens.begin(), module.hotTokens.end(),
            [](const std::string& a, const std::string& b) { return HotTokenCompare(a, b) < 0; });
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(module.hotTokens[0], std::string(" +") + '\x1f');
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(HotList(module.hotTokens[i]), static_cast<TInt>(5 + i));
  EXPECT_EQ(M().JoinToken, 5);
  // A module without hot tokens has no join token.
  module.hotTokens.clear();
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(M().JoinToken, -1);
  EXPECT_EQ(HotList("and"), -1);
}

TEST_F(DataFiles, TokenCacheLookUp) {
  // 300 entries: keys 1000, 1002, ...; the search hits the first, the last and the middle.
  for (int i = 0; i < 300; ++i) module.cache.push_back({1000 + 2 * i, static_cast<std::uint8_t>(i % 2), "w" + std::to_string(i)});
  module.cache.erase(module.cache.begin(), module.cache.begin() + 3);
  ASSERT_EQ(Open(), 0);
  std::uint8_t flag = 9;
  std::string word;
  for (int i : {0, 1, 150, 298, 299}) {
    ASSERT_TRUE(FindCache(1000 + 2 * i, flag, word)) << i;
    EXPECT_EQ(word, "w" + std::to_string(i));
    EXPECT_EQ(flag, i % 2);
  }
  for (TInt t : {999, 1001, 1599, 1598 + 2, 0, -1}) EXPECT_FALSE(FindCache(t, flag, word)) << t;
  // A table whose last index is below 128 is empty.
  module.cache = {};
  ASSERT_EQ(Open(), 0);
  EXPECT_FALSE(FindCache(1000, flag, word));
}

TEST_F(DataFiles, TokenCacheTableChecks) {
  const std::string good = CacheTable({{300, 1, "grace"}});
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"13444 bytes", good, true},
      {"one short", good.substr(0, kCacheTableSize - 1), false},
      {"one more", good + "x", false},
      {"the old 11650-byte form", std::string(11650, '\0'), false},
      {"empty: last index below 128", CacheTable({}, 0), true},
      {"last index 1023", CacheTable(std::vector<CacheEntry>(896, {300, 0, "a"})), true},
      {"last index 1024", [&] { std::string t = CacheTable(std::vector<CacheEntry>(896, {300, 0, "a"})); PutI32(t, 0, 1024); return t; }(), false},
      {"a used word of 10 characters", [&] { std::string t = good; PutU8(t, kCacheWordsOffset, 10); return t; }(), false},
      {"unused entries keep their filler", [&] { std::string t = good; PutU8(t, kCacheWordsOffset + 10, 0x7F); return t; }(), true},
  };
  TMds set;
  for (const Case& c : cases) {
    EXPECT_EQ(LoadCacheTableImage(set, c.bytes), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_LT(CacheTableLastEntry(std::string(set.CacheTable.begin(), set.CacheTable.end())), 128) << c.name;
    }
  }
}

// Every damaged input gives its text or 302, never zeros.
TEST_F(DataFiles, DamagedInputs) {
  using Files = ModuleFiles;
  auto put8 = [](const char* file, std::size_t at, std::uint8_t v) { return [=](Files& f) { PutU8(f[file], at, v); }; };
  auto put32 = [](const char* file, std::size_t at, std::int32_t v) { return [=](Files& f) { PutI32(f[file], at, v); }; };
  auto cut = [](const char* file, int fromEnd) {
    return [=](Files& f) { f[file].resize(f[file].size() - static_cast<std::size_t>(fromEnd)); };
  };
  struct Row {
    const char* name;
    std::function<void(Files&)> change;
    int code;                       // DoInit
    std::string shown;              // the message of a 302 ("" none), "{}" the folder
    std::function<void()> read;     // a reader that must raise, when DoInit succeeds
    std::string raised;
  };
  const Row rows[] = {
      {"TextNdx.Dat short of the last verse", cut("TextNdx.Dat", 1), 302, "Damaged Module File - {}TextNdx.Dat. Recompile Module.", nullptr, ""},
      {"TextNdx.Dat kind 3", put8("TextNdx.Dat", 0, 3), 302, "Damaged Module File - {}TextNdx.Dat. Recompile Module.", nullptr, ""},
      {"TextNdx.Dat block size 36", put8("TextNdx.Dat", 1, 36), 302, "Damaged Module File - {}TextNdx.Dat. Recompile Module.", nullptr, ""},
      {"TextNdx.Dat empty", [](Files& f) { f["TextNdx.Dat"].clear(); }, 302, "Damaged Module File - {}TextNdx.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdx.Dat kind 0 (the compiler's work form)", put8("XrefNdx.Dat", 0, 0), 302, "Damaged Module File - {}XrefNdx.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdx.Dat word part 34", put8("XrefNdx.Dat", 1, 34), 302, "Damaged Module File - {}XrefNdx.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdx.Dat list part 50", put8("XrefNdx.Dat", 2, 50), 302, "Damaged Module File - {}XrefNdx.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdx.Dat count past its blocks", put32("XrefNdx.Dat", 9, 65), 302, "Damaged Module File - {}XrefNdx.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdx.Dat negative count", put32("XrefNdx.Dat", 9, -1), 302, "Damaged Module File - {}XrefNdx.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdx.Dat no token work for its words", put32("XrefNdx.Dat", 5, 0), 302, "Damaged Module File - {}XrefNdx.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdx.Dat negative token work", put32("XrefNdx.Dat", 5, -4), 302, "Damaged Module File - {}XrefNdx.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdx.Dat cut in its last block", cut("XrefNdx.Dat", 1), 302, "Damaged Module File - {}XrefNdx.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdxs.Dat kind 2", put8("XrefNdxs.Dat", 0, 2), 302, "Damaged Module File - {}XrefNdxs.Dat. Recompile Module.", nullptr, ""},
      {"XrefNdxs.Dat block size 40", put8("XrefNdxs.Dat", 1, 40), 302, "Damaged Module File - {}XrefNdxs.Dat. Recompile Module.", nullptr, ""},
      {"Version.Dat encoding offset 4", put32("Version.Dat", 1243, 4), 302, "Damaged Module File - {}Version.Dat. Recompile Module.", nullptr, ""},
      {"Version.Dat encoding offset 129", put32("Version.Dat", 1243, 129), 302, "Damaged Module File - {}Version.Dat. Recompile Module.", nullptr, ""},
      {"Version.Dat without verses", put32("Version.Dat", 1418, 0), 302, "Damaged Module File - {}Version.Dat. Recompile Module.", nullptr, ""},
      {"Version.Dat with 2^23 verses", put32("Version.Dat", 1418, 1 << 23), 302, "Damaged Module File - {}Version.Dat. Recompile Module.", nullptr, ""},
      // Loads with the fields from offset 1000 on zero: no verses.
      {"Version.Dat of 1000 bytes", [](Files& f) { f["Version.Dat"].resize(1000); }, 302, "Damaged Module File - {}Version.Dat. Recompile Module.", nullptr, ""},
      {"Version.Dat of 10 bytes", [](Files& f) { f["Version.Dat"].resize(10); }, 302, "Damaged Version.Dat File - {}. Recompile Module.", nullptr, ""},
      {"TextOpt.Dat one byte short", cut("TextOpt.Dat", 1), 302, "The token cache of {} cannot be read.", nullptr, ""},
      {"TextOpt.Dat missing", [](Files& f) { f.erase("TextOpt.Dat"); }, 302, "The token cache of {} cannot be read.", nullptr, ""},
      {"TextOpt.Dat last index 1024", put32("TextOpt.Dat", 0, 1024), 302, "The token cache of {} cannot be read.", nullptr, ""},
      {"TextOpt.Dat used word of 10 characters", put8("TextOpt.Dat", kCacheWordsOffset + 10, 10), 302, "The token cache of {} cannot be read.", nullptr, ""},
      // The whole-file checks of the opening: a file cut short is named itself, before any
      // verse or word is read from it.
      {"Text.Dat short", cut("Text.Dat", 1), 302, "Damaged Module File - {}Text.Dat. Recompile Module.", nullptr, ""},
      {"Tokens.Dat short", cut("Tokens.Dat", 1), 302, "Damaged Module File - {}Tokens.Dat. Recompile Module.", nullptr, ""},
      {"Xref.Dat short of the last Strong's list", cut("Xref.Dat", 1), 0, "", [] { TInt o, l; StrongsNdx(8850, o, l); },
       "DllVrsn:ReadNdx - Damaged Module File {}XrefNdxs.Dat"},
      {"Xref.Dat without the lists of words", [](Files& f) { f["Xref.Dat"].resize(5); }, 302,
       "Damaged Module File - {}Xref.Dat. Recompile Module.", nullptr, ""},
      {"word past the count", nullptr, 0, "", [] { ReadFil(37); }, "DllVrsn:ReadFil - Damaged Module File {}XrefNdx.Dat"},
      {"negative word", nullptr, 0, "", [] { ReadFil(-1); }, "DllVrsn:ReadFil - Damaged Module File {}XrefNdx.Dat"},
      {"first word keeps a character", put8("XrefNdx.Dat", 86 + 3, 1 * 32 + 9), 302,
       "Damaged Module File - {}Tokens.Dat. Recompile Module.", nullptr, ""},
      {"kept plus new above 31", put8("XrefNdx.Dat", 86 + 4, 0xFF), 302, "Damaged Module File - {}Tokens.Dat. Recompile Module.",
       nullptr, ""},
      {"new bytes past the token work", put8("XrefNdx.Dat", 86 + 3, 31), 302,
       "Damaged Module File - {}Tokens.Dat. Recompile Module.", nullptr, ""},
      {"verse lists out of order", [](Files& f) {
         // The second group's list base before the first group's lists end.
         std::string& index = f["XrefNdx.Dat"];
         const std::size_t record = 35 + static_cast<std::uint8_t>(index[2]);
         index.replace(2 * record + 35, 3, std::string(3, '\0'));
       }, 302, "Damaged Module File - {}XrefNdx.Dat. Recompile Module.", nullptr, ""},
  };
  for (const Row& row : rows) {
    hooks.messages.shown.clear();
    const int code = Open(row.change);
    auto withFolder = [&](std::string text) {
      const std::size_t at = text.find("{}");
      if (at != std::string::npos) text.replace(at, 2, folder);
      return text;
    };
    EXPECT_EQ(code, row.code) << row.name;
    EXPECT_EQ(Shown(), withFolder(row.shown)) << row.name;
    if (code == 0 && row.read) {
      EXPECT_EQ(RaisedText(row.read), withFolder(row.raised)) << row.name;
    }
  }
}

TEST_F(DataFiles, OversizedTokenWorkAbortsTheOpening) {
  EXPECT_EQ(RaisedText([&] { Open([](ModuleFiles& f) { PutI32(f["XrefNdx.Dat"], 5, 513); }); }),
            "DllVrsn:DoInit - XREFNDX TokenWork > 512 bytes");
  EXPECT_EQ(RaisedText([&] { Open([](ModuleFiles& f) { PutI32(f["XrefNdx.Dat"], 5, 512); }); }), "(nothing raised)");
}

TEST_F(DataFiles, ListLongerThanASignedSixteenBitLengthIsDamage) {
  ASSERT_EQ(Open([](ModuleFiles& f) {
              std::string& index = f["XrefNdx.Dat"];
              // The first group's list block (67-byte form): word 0's list 40000 bytes long.
              index = Padded(Padded(IndexHeader(2, 35, 67, 0, 16, 1), 35) + Padded(IndexHeader(1, 67), 67), 102) +
                      Padded(Bytes({0, 0, 0, 3}), 35) + Block(67, 0, {40000});
              f["Tokens.Dat"] = "abc";
              f["Xref.Dat"] = std::string(40000, '\x01');
            }),
            302);
  EXPECT_EQ(Shown(), "Damaged Module File - " + folder + "XrefNdx.Dat. Recompile Module.");
}

// Each file of the fixture cut at each length: the opening fails, or a reader raises, or it
// answers what the whole file answers (an XrefNdxs.Dat entry the cut file lacks: empty).
TEST_F(DataFiles, EveryFileCutAtEveryLength) {
  ASSERT_EQ(Open(), 0);
  struct Baseline {
    std::vector<std::string> verses;
    std::vector<std::string> words;
    std::vector<std::vector<TInt>> lists;
    std::vector<std::vector<TInt>> strongs;
  } whole;
  const TInt strongsNumbers[] = {1, 2, 430, 8849, 8850, 8853};
  auto collect = [&](Baseline& out) {
    for (TInt v = 1; v <= 40; ++v) {
      try {
        out.verses.push_back(VerseBytes(v));
      } catch (const VrnError&) {
        out.verses.push_back("<raised>");
      }
    }
    for (TInt w = 0; w < 37; ++w) {
      try {
        ReadFil(w);
        out.words.push_back(M().CurrentWord);
        out.lists.push_back(List(gWordIndexEntry.XrefOffset, gWordIndexEntry.XrefLength));
      } catch (const VrnError&) {
        out.words.push_back("<raised>");
        out.lists.push_back({-1});
      }
    }
    for (TInt n : strongsNumbers) {
      try {
        TInt offset = 0, length = 0;
        StrongsNdx(n, offset, length);
        out.strongs.push_back(List(offset, length));
      } catch (const VrnError&) {
        out.strongs.push_back({-1});
      }
    }
  };
  collect(whole);
  const ModuleFiles files = module.Files();
  int opened = 0, refused = 0;
  for (const auto& [name, bytes] : files) {
    const std::size_t size = bytes.size();
    const std::size_t step = size <= 400 ? 1 : size / 100;
    for (std::size_t length = 0; length < size; length += step) {
      const std::string cutName = name;
      const int code = Open([&](ModuleFiles& f) { f[cutName].resize(length); });
      if (code != 0) {
        ++refused;
        continue;
      }
      ++opened;
      Baseline got;
      collect(got);
      for (std::size_t v = 0; v < got.verses.size(); ++v)
        if (got.verses[v] != "<raised>") {
          EXPECT_EQ(got.verses[v], whole.verses[v]) << name << " cut at " << length << " verse " << v + 1;
        }
      for (std::size_t w = 0; w < got.words.size(); ++w)
        if (got.words[w] != "<raised>") {
          EXPECT_EQ(got.words[w], whole.words[w]) << name << " cut at " << length << " word " << w;
          EXPECT_EQ(got.lists[w], whole.lists[w]) << name << " cut at " << length << " word " << w;
        }
      for (std::size_t s = 0; s < got.strongs.size(); ++s)
        if (got.strongs[s] != std::vector<TInt>{-1} && !(name == "XrefNdxs.Dat" && got.strongs[s].empty())) {
          EXPECT_EQ(got.strongs[s], whole.strongs[s]) << name << " cut at " << length << " number " << strongsNumbers[s];
        }
    }
  }
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
