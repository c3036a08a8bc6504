// labels: unit builder
// The index packer on hand-made merger and text-maker files: widths and bytes of packed
// offset files, bases from 8 MiB on, front coding, the combined word index with its header,
// TextNdx.Dat packing and its 4-byte fall-back, offsets beyond 24 bits, work-file clean-up,
// and read-back of whole modules through the engine's readers.
#include "compiler/bible/optindex.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

#include "engine/data/datafiles.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "support/compilerrecorders.h"
#include "support/filesizelimit.h"
#include "support/modulebytes.h"
#include "support/versebytes.h"

namespace {

namespace fs = std::filesystem;
using namespace vrntest::modbytes;
using vrntest::GetLE;
using vrntest::VerseBytes;

std::string Offsets24(const std::vector<std::uint32_t>& offsets) { return PlainIndex(3, offsets); }

// The merger's and the text maker's forms of a fixture module: Tokens.Dat as plain texts in
// the merger's case (first letter upper, a negative length for words not always capitalised),
// 7-byte XrefNdx.Dat records with the separator last, 3-byte XrefNdxs.Dat entries with the
// closing one, 4-byte TextNdx.Dat entries with the final length. The other files as packed.
ModuleFiles MergerFiles(const FixtureModule& m) {
  FixtureModule plainText = m;
  plainText.textIndexSize = 4;
  ModuleFiles files = plainText.Files();
  const bool wide = m.header.VersionStd.NumberOfVerses > 32767;
  std::string tokens, ndx, strongs;
  std::uint32_t xref = 0;
  for (std::size_t w = 0; w < m.words.size(); ++w) {
    std::string text = m.words[w];
    const bool lower = std::islower(static_cast<unsigned char>(text[0])) != 0;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    u24(ndx, xref);
    u8(ndx, lower ? 256 - text.size() : text.size());
    u24(ndx, static_cast<std::uint32_t>(tokens.size()));
    tokens += text;
    xref += static_cast<std::uint32_t>(PackedList(m.wordVerses[w], wide).size());
  }
  u24(ndx, xref);
  u8(ndx, 0);
  u24(ndx, static_cast<std::uint32_t>(tokens.size()));
  const int top = std::max(8850, m.strongsVerses.empty() ? 0 : m.strongsVerses.rbegin()->first);
  for (int n = 1; n <= top; ++n) {
    u24(strongs, xref);
    if (auto it = m.strongsVerses.find(n); it != m.strongsVerses.end())
      xref += static_cast<std::uint32_t>(PackedList(it->second, wide).size());
  }
  u24(strongs, xref);
  files["Tokens.Dat"] = tokens;
  files["XrefNdx.Dat"] = ndx;
  if (m.strongs)
    files["XrefNdxs.Dat"] = strongs;
  else
    files.erase("XrefNdxs.Dat");
  return files;
}

class OptIndexTest : public vrntest::CompilerFixture {
 protected:
  std::string work, dest;
  TDBControl header;

  void SetUp() override {
    CompilerFixture::SetUp();
    work = box.Dir("work");
    dest = box.Dir("dest");
    tools.WorkingDir = work;
    tools.DestinationDir = dest;
    FreeFontControlList();
  }
  void TearDown() override {
    ResetDataSets();
    FreeFontControlList();
    CompilerFixture::TearDown();
  }

  bool Logged(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }
  int LoggedCount(const std::string& prefix) const {
    return static_cast<int>(std::count_if(tools.SystemLog.begin(), tools.SystemLog.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  std::vector<std::string> Listing(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void WriteDest(const ModuleFiles& files) {
    for (const auto& [name, bytes] : files) box.Write("dest/" + name, bytes);
  }
  int OpenDest() {
    ResetDataSets();
    gCurrentMds = MDSCreate(-1);
    return DoInit(5, 0, dest);
  }
  // Every word of the module through ReadFil: its text (first letter raised), its sign and its
  // verse list.
  void ExpectWordsReadBack(const FixtureModule& m) {
    ASSERT_EQ(M().WordCount, static_cast<TInt>(m.words.size()));
    for (std::size_t w = 0; w < m.words.size(); ++w) {
      ReadFil(static_cast<TInt>(w));
      std::string raised = m.words[w];
      raised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(raised[0])));
      ASSERT_EQ(M().CurrentWord, raised) << w;
      const bool lower = std::islower(static_cast<unsigned char>(m.words[w][0])) != 0;
      EXPECT_EQ(gWordIndexEntry.WordLength, lower ? -static_cast<TInt>(raised.size()) : static_cast<TInt>(raised.size()));
      std::vector<std::uint8_t> list(static_cast<std::size_t>(gWordIndexEntry.XrefLength) + 1);
      ReadXref(gWordIndexEntry.XrefOffset, gWordIndexEntry.XrefLength, list.data());
      std::vector<TInt> verses(200);
      TInt count = 0;
      ASSERT_EQ(ListXref(list.data(), static_cast<std::size_t>(gWordIndexEntry.XrefLength),
                         m.header.VersionStd.NumberOfVerses, verses.data(), 200, count),
                0);
      EXPECT_EQ(std::vector<int>(verses.begin(), verses.begin() + count), m.wordVerses[w]) << w;
    }
  }
  TMds& M() { return *gCurrentMds; }
};

// ---- Packed offset files -------------------------------------------------------------------

TEST_F(OptIndexTest, LargestDifferenceChoosesWidthAndBytes) {
  struct Case {
    std::uint32_t largest;
    bool allow8;
    int size;  // 0: not packed
  } cases[] = {
      {255, true, 35},   {256, true, 51},   {4095, true, 51}, {4096, true, 67},
      {65535, true, 67}, {65536, true, 0},  {10, false, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.largest) + (c.allow8 ? "" : " without 8 bits"));
    tools.SystemLog.clear();
    // 70 entries (three blocks, the last one part full), the largest difference at entry 40.
    std::vector<std::uint32_t> offsets{0};
    for (int i = 1; i < 70; ++i) offsets.push_back(offsets.back() + (i == 40 ? c.largest : static_cast<std::uint32_t>(i % 7)));
    const std::string in = box.Write("work/in.dat", Offsets24(offsets));
    const std::string out = work + "out.opt";
    const bool packed = OptIndex(c.allow8, in, out);
    ASSERT_EQ(packed, c.size != 0);
    if (!packed) {
      EXPECT_TRUE(Logged("Opt 16 - Index > 64K " + out + " No. 40"));
      EXPECT_FALSE(fs::exists(in));
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    const std::string bytes = Read(out);
    EXPECT_EQ(bytes, PackedIndex(c.size, offsets));
    ASSERT_EQ(bytes.size(), 4u * c.size);
    EXPECT_EQ(DecodeIndexHeader(reinterpret_cast<const std::uint8_t*>(bytes.data())).Size1, c.size);
    for (std::size_t n = 1; n < offsets.size(); ++n) {
      std::int64_t offset = 0, length = 0;
      DecodeBlock(reinterpret_cast<const std::uint8_t*>(bytes.data()) + (n + 31) / 32 * c.size, c.size,
                  static_cast<int>((n - 1) % 32), offset, length);
      EXPECT_EQ(offset, offsets[n - 1]) << n;
      EXPECT_EQ(length, offsets[n] - offsets[n - 1]) << n;
    }
    const std::string tag = c.size == 35 ? "Opt 08 - " : c.size == 51 ? "Opt 12 - " : "Opt 16 - ";
    EXPECT_TRUE(Logged(tag + "Count - 70, Spread - " + std::to_string(c.largest) + " File " + in));
  }
}

TEST_F(OptIndexTest, TwelveBitPairsAndBasesFromEightMiB) {
  // 12 bits: 0xABC then 0x123 are the bytes BC 3A 12.
  const std::string in12 = box.Write("work/a.dat", Offsets24({0x900000, 0x900000 + 0xABC, 0x900000 + 0xABC + 0x123}));
  ASSERT_TRUE(OptIndex12(in12, work + "a.opt"));
  EXPECT_EQ(Read(work + "a.opt").substr(51, 6), Bytes({0x00, 0x00, 0x90, 0xBC, 0x3A, 0x12}));
  // Every base of a list crossing 8 MiB keeps bit 23, in each width.
  for (std::uint32_t step : {200u, 3000u, 50000u}) {
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t v = 0x7FF000; offsets.size() < 150; v += step) offsets.push_back(v);
    const std::string in = box.Write("work/b.dat", Offsets24(offsets));
    ASSERT_TRUE(OptIndex(true, in, work + "b.opt")) << step;
    const std::string bytes = Read(work + "b.opt");
    const int size = static_cast<std::uint8_t>(bytes[1]);
    EXPECT_EQ(size, step < 256 ? 35 : step < 4096 ? 51 : 67);
    for (std::size_t n = 1; n < offsets.size(); ++n) {
      std::int64_t offset = 0, length = 0;
      DecodeBlock(reinterpret_cast<const std::uint8_t*>(bytes.data()) + (n + 31) / 32 * size, size,
                  static_cast<int>((n - 1) % 32), offset, length);
      ASSERT_EQ(offset, offsets[n - 1]) << step << " entry " << n;
    }
    ::unlink((work + "b.opt").c_str());
  }
}

TEST_F(OptIndexTest, FallingEntryFailsOnceWithItsNumber) {
  // The fourth entry wrapped at 24 bits.
  const std::string in = box.Write("work/in.dat", Offsets24({0, 100, 0xFFFFF0, 5, 9}));
  EXPECT_FALSE(OptIndex(true, in, work + "out.opt"));
  EXPECT_TRUE(Logged("Opt 08 - Sequence Error " + in + " No. 3"));
  EXPECT_EQ(LoggedCount("Opt "), 1);  // no wider attempt
  EXPECT_FALSE(fs::exists(work + "out.opt"));
  EXPECT_TRUE(fs::exists(in));
}

TEST_F(OptIndexTest, OpenAndWriteFailures) {
  EXPECT_FALSE(OptIndex08(work + "none.dat", work + "out.opt"));
  EXPECT_TRUE(Logged("Opt 08 - Unable to open input file - " + work + "none.dat"));
  const std::string in = box.Write("work/in.dat", Offsets24({0, 300, 600}));
  EXPECT_FALSE(OptIndex(true, in, work + "missing/out.opt"));
  EXPECT_TRUE(Logged("Opt 12 - Unable to open output file - " + work + "missing/out.opt"));
  std::vector<std::uint32_t> many;
  for (std::uint32_t v = 0; v < 3000; v += 3) many.push_back(v);
  const std::string longer = box.Write("work/long.dat", Offsets24(many));
  {
    vrntest::FileSizeLimit limit(20);
    EXPECT_FALSE(OptIndex16(longer, work + "out.opt"));
  }
  EXPECT_TRUE(Logged("Opt 16 - Disk Full - 1 " + work + "out.opt"));
  {
    vrntest::FileSizeLimit limit(100);
    EXPECT_FALSE(OptIndex16(longer, work + "out.opt"));
  }
  EXPECT_TRUE(Logged("Opt 16 - Disk full - 2 " + work + "out.opt"));
  EXPECT_FALSE(fs::exists(work + "out.opt"));
}

TEST_F(OptIndexTest, OutputThroughAPlantedLinkReplacesTheLink) {
  const std::string outside = box.Write("outside.txt", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), (work + "out.opt").c_str()), 0);
  const std::string in = box.Write("work/in.dat", Offsets24({0, 3, 7}));
  ASSERT_TRUE(OptIndex08(in, work + "out.opt"));
  EXPECT_EQ(Read(outside), "keep");
  EXPECT_FALSE(fs::is_symlink(work + "out.opt"));
  EXPECT_EQ(Read(work + "out.opt"), PackedIndex(35, {0, 3, 7}));
}

// ---- Tokens.Dat and XrefNdx.Dat ------------------------------------------------------------

// A module of these words, each in verse 1.
FixtureModule WordsModule(const std::vector<std::string>& words) {
  FixtureModule m;
  m.words = words;
  m.wordVerses.assign(words.size(), std::vector<int>{1});
  m.strongs = false;
  return m;
}

TEST_F(OptIndexTest, FrontCodingKeepsAtMostSevenCharacters) {
  const FixtureModule m = WordsModule({"Abcdefghij", "Abcdefghiz", "grace", "gracious", "grain"});
  WriteDest(MergerFiles(m));
  ASSERT_TRUE(OptXrefIndex(header));
  // Lower-case words are stored with a lower-case first letter.
  EXPECT_EQ(Read(dest + "Tokens.Dat"), "Abcdefghij" "hiz" "grace" "ious" "in");
  const std::string ndx = Read(dest + "XrefNdx.Dat");
  ASSERT_EQ(ndx.size(), 2u * (35 + 51));
  const std::string part = ndx.substr(86, 35);
  EXPECT_EQ(GetLE(part, 0, 3), 0u);
  struct Byte {
    int kept, added;
  } expected[] = {{0, 10}, {7, 3}, {0, 5}, {4, 4}, {3, 2}, {0, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(part[3 + i]) >> 5, expected[i].kept) << i;
    EXPECT_EQ(static_cast<std::uint8_t>(part[3 + i]) & 31, expected[i].added) << i;
  }
  EXPECT_EQ(GetLE(ndx, 5, 4), (10u + 3 + 5 + 4 + 2 + 1) / 2);  // token work: half the group, rounded up
  EXPECT_TRUE(Logged("Optimizing Tokens"));
  EXPECT_TRUE(Logged("Optimizing Tokens - Finished"));
  EXPECT_EQ(Listing(work), std::vector<std::string>{});
}

TEST_F(OptIndexTest, CaseSensitiveModuleKeepsTheMergersLetters) {
  const FixtureModule m = WordsModule({"grace", "gracious"});
  WriteDest(MergerFiles(m));
  header.VersionStd.CaseSensitive = 1;
  ASSERT_TRUE(OptXrefIndex(header));
  EXPECT_EQ(Read(dest + "Tokens.Dat"), "Grace" "ious");
}

TEST_F(OptIndexTest, EveryOutOfOrderWordIsReportedAndPackingGoesOn) {
  FixtureModule m = WordsModule({"bbb", "aaa", "ccc", "abb", "abc"});
  WriteDest(MergerFiles(m));
  ASSERT_TRUE(OptXrefIndex(header));
  EXPECT_EQ(LoggedCount("OptTok - Sequence Error at "), 2);
  EXPECT_TRUE(Logged("OptTok - Sequence Error at Aaa Bbb"));
  EXPECT_TRUE(Logged("OptTok - Sequence Error at Abb Ccc"));
  // Packed in the order given; a data set refuses the list, which its look-up could not search.
  EXPECT_EQ(Read(dest + "Tokens.Dat"), "bbb" "aaa" "ccc" "abb" "c");
  EXPECT_EQ(OpenDest(), 302);
}

TEST_F(OptIndexTest, AWordOverThirtyOneCharactersIsCutWithAMessage) {
  const std::string longWord = "Abcdefghijklmnopqrstuvwxyzabcdefghi";  // 35 characters
  std::string ndx;
  for (auto [length, text] : {std::pair<unsigned, unsigned>{35, 0}, {3, 35}, {0, 38}}) {
    u24(ndx, 0);
    u8(ndx, length);
    u24(ndx, text);
  }
  WriteDest({{"XrefNdx.Dat", ndx}, {"Tokens.Dat", longWord + "Zed"}, {"Xref.Dat", ""}});
  ASSERT_TRUE(OptXrefIndex(header));
  EXPECT_TRUE(Logged("OptTok - Token Truncated, Size = 35"));
  EXPECT_EQ(Read(dest + "Tokens.Dat"), longWord.substr(0, 31) + "Zed");
}

TEST_F(OptIndexTest, JoinRefusesEightBitListsAndShortTokenIndexes) {
  box.Write("work/ixa.opt", PackedIndex(35, {0, 4, 9}));
  box.Write("work/ixc.opt", PackedIndex(35, {0, 4, 9}, 2));
  EXPECT_FALSE(OptJoin());
  EXPECT_TRUE(Logged("OPTJOIN - Index Cross Reference List too Small 35"));
  std::vector<std::uint32_t> offsets;
  for (std::uint32_t v = 0; v < 400; v += 6) offsets.push_back(v);
  box.Write("work/ixa.opt", PackedIndex(51, offsets));  // three blocks of lists, one of words
  EXPECT_FALSE(OptJoin());
  EXPECT_TRUE(Logged("Premature EndofFile on ixc.opt"));
  EXPECT_FALSE(fs::exists(dest + "xrefndx.new"));
}

TEST_F(OptIndexTest, ThousandWordModuleHasOneHeaderAndThirtyTwoDataBlocks) {
  std::vector<std::string> words;
  for (int i = 0; i < 1000; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%04d%s", i % 3 ? 'k' : 'K', i, i % 5 ? "" : "abcdefgh");
    words.push_back(text);
  }
  FixtureModule m = WordsModule(words);
  for (int i = 0; i < 1000; ++i) m.wordVerses[i] = i % 4 ? std::vector<int>{1 + i % 40} : std::vector<int>{2, 9, 30};
  WriteDest(MergerFiles(m));
  ASSERT_TRUE(OptXrefIndex(header));
  const std::string ndx = Read(dest + "XrefNdx.Dat");
  ASSERT_EQ(ndx.size(), 33u * (35 + 51));
  const std::string expected = m.Files()["XrefNdx.Dat"];
  EXPECT_EQ(ndx, expected);
  EXPECT_EQ(Read(dest + "Tokens.Dat"), m.Files()["Tokens.Dat"]);
  // The 13-byte header, then the list part's own header bytes.
  const TIndexHeader h = DecodeIndexHeader(reinterpret_cast<const std::uint8_t*>(ndx.data()));
  EXPECT_EQ(h.Kind, 2);
  EXPECT_EQ(h.Size1, 35);
  EXPECT_EQ(h.Size2, 51);
  EXPECT_EQ(h.Count16, 0);
  EXPECT_EQ(h.Count32, 1000);
  EXPECT_EQ(ndx.substr(35, 2), Bytes({1, 51}));
  // The last block holds words 992 to 999; everything after them is 0.
  const auto* last = reinterpret_cast<const std::uint8_t*>(ndx.data()) + 32 * 86;
  for (int j = 8; j < 32; ++j) {
    EXPECT_EQ(last[3 + j], 0) << j;
    std::int64_t offset = 0, length = -1;
    DecodeBlock(last + 35, 51, j, offset, length);
    EXPECT_EQ(length, 0) << j;
  }
  ASSERT_EQ(OpenDest(), 0);
  ExpectWordsReadBack(m);
}

TEST_F(OptIndexTest, StrongsModuleReadsBackThroughTheEngine) {
  const FixtureModule m;  // 37 words, Strong's 1, 430 and 8850 with the closing entry
  WriteDest(MergerFiles(m));
  ASSERT_TRUE(OptXrefIndex(header));
  ASSERT_TRUE(OptTextIndex());
  ModuleFiles expected = m.Files();
  for (const char* name : {"Tokens.Dat", "XrefNdx.Dat", "XrefNdxs.Dat", "TextNdx.Dat"})
    EXPECT_EQ(Read(dest + name), expected[name]) << name;
  ASSERT_EQ(OpenDest(), 0);
  ExpectWordsReadBack(m);
  for (const auto& [number, verses] : m.strongsVerses) {
    TInt offset = 0, length = 0;
    ASSERT_TRUE(StrongsNdx(number, offset, length));
    std::vector<std::uint8_t> list(static_cast<std::size_t>(length) + 1);
    ReadXref(offset, length, list.data());
    std::vector<TInt> out(10);
    TInt count = 0;
    ASSERT_EQ(ListXref(list.data(), static_cast<std::size_t>(length), 40, out.data(), 10, count), 0);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + count), verses) << number;
  }
  for (TInt v = 1; v <= 40; ++v) EXPECT_EQ(VerseBytes(v), Tokens(m.verses[static_cast<std::size_t>(v - 1)])) << v;
  EXPECT_EQ(Listing(dest), (std::vector<std::string>{"Text.Dat", "TextNdx.Dat", "TextOpt.Dat", "Tokens.Dat",
                                                     "Version.Dat", "Version.Ext", "Xref.Dat", "XrefNdx.Dat",
                                                     "XrefNdxs.Dat"}));
  EXPECT_EQ(Listing(work), std::vector<std::string>{});
}

// ---- Offsets beyond 24 bits and failures ---------------------------------------------------

TEST_F(OptIndexTest, OffsetsBeyondTwentyFourBitsFailWithAMessage) {
  const FixtureModule m;
  for (const char* name : {"Xref.Dat", "Tokens.Dat"}) {
    SCOPED_TRACE(name);
    tools.SystemLog.clear();
    const ModuleFiles files = MergerFiles(m);
    WriteDest(files);
    ASSERT_EQ(::truncate((dest + name).c_str(), 0x1000000), 0);  // its end lies at 2^24
    EXPECT_FALSE(OptXrefIndex(header));
    EXPECT_TRUE(Logged(std::string(name) + " - Offset > 16 megs"));
    EXPECT_EQ(Read(dest + "XrefNdx.Dat"), files.at("XrefNdx.Dat"));
    EXPECT_EQ(Read(dest + "XrefNdxs.Dat"), files.at("XrefNdxs.Dat"));
  }
  // A Strong's entry that wrapped: the list offsets fall.
  tools.SystemLog.clear();
  ModuleFiles files = MergerFiles(m);
  vrntest::PutU24(files["XrefNdxs.Dat"], 3 * 500, 2);
  WriteDest(files);
  EXPECT_FALSE(OptXrefIndex(header));
  EXPECT_TRUE(Logged("Opt 08 - Sequence Error " + dest + "XrefNdxs.Dat No. 500"));
  EXPECT_TRUE(Logged("XrefNdxs.Dat - Not Optimized"));
  EXPECT_EQ(Read(dest + "XrefNdxs.Dat"), files.at("XrefNdxs.Dat"));
  EXPECT_EQ(Listing(work), std::vector<std::string>{});
}

TEST_F(OptIndexTest, AFailedStepRemovesThePackedFormsAndKeepsTheTargets) {
  const FixtureModule m;
  ModuleFiles files = MergerFiles(m);
  WriteDest(files);
  ASSERT_EQ(::unlink((dest + "Tokens.Dat").c_str()), 0);
  EXPECT_FALSE(OptXrefIndex(header));
  EXPECT_TRUE(Logged("OptTok Unable to Open file Tokens.Dat"));
  EXPECT_TRUE(Logged("Tokens.Dat - Not Optimized"));
  EXPECT_EQ(Read(dest + "XrefNdx.Dat"), files.at("XrefNdx.Dat"));
  EXPECT_EQ(Read(dest + "XrefNdxs.Dat"), files.at("XrefNdxs.Dat"));
  for (const char* name : {"xrefndxs.opt", "tokens.opt", "xrefndx.new"}) EXPECT_FALSE(fs::exists(dest + name)) << name;
  EXPECT_EQ(Listing(work), std::vector<std::string>{});

  tools.SystemLog.clear();
  WriteDest(files);
  ASSERT_EQ(::unlink((dest + "XrefNdx.Dat").c_str()), 0);
  EXPECT_FALSE(OptXrefIndex(header));
  EXPECT_TRUE(Logged("Unable to Open file XrefNdx.Dat"));
}

TEST_F(OptIndexTest, LinksPlantedAtWorkAndPackedNamesAreNotWrittenThrough) {
  const FixtureModule m;
  WriteDest(MergerFiles(m));
  const std::string outside = box.Write("outside.txt", "keep");
  for (const std::string& path : {work + "ixa.dat", work + "ixe.opt", dest + "tokens.opt", dest + "xrefndx.new"})
    ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0) << path;
  ASSERT_TRUE(OptXrefIndex(header));
  EXPECT_EQ(Read(outside), "keep");
  EXPECT_EQ(Read(dest + "Tokens.Dat"), m.Files()["Tokens.Dat"]);
}

// ---- TextNdx.Dat ---------------------------------------------------------------------------

TEST_F(OptIndexTest, OneLongVerseSwitchesTheTextIndexToTwelveBits) {
  FixtureModule m;
  WriteDest(MergerFiles(m));
  ASSERT_TRUE(OptXrefIndex(header));
  ASSERT_TRUE(OptTextIndex());
  EXPECT_EQ(static_cast<std::uint8_t>(Read(dest + "TextNdx.Dat")[1]), 35);  // every verse below 256 bytes

  m.verses[6].assign(150, 300);  // 150 two-byte tokens: 300 bytes
  WriteDest(MergerFiles(m));
  ASSERT_TRUE(OptXrefIndex(header));
  ASSERT_TRUE(OptTextIndex());
  m.textIndexSize = 51;
  EXPECT_EQ(Read(dest + "TextNdx.Dat"), m.Files()["TextNdx.Dat"]);
  EXPECT_FALSE(fs::exists(dest + "textndx.big"));
  ASSERT_EQ(OpenDest(), 0);
  EXPECT_EQ(VerseBytes(7), Tokens(m.verses[6]));
  EXPECT_EQ(VerseBytes(8), Tokens(m.verses[7]));
}

TEST_F(OptIndexTest, AVerseOverSixtyFourKBKeepsTheFourByteIndexAndTheModuleOpens) {
  FixtureModule m;
  m.verses[9].assign(33000, 300);  // 66,000 bytes
  const ModuleFiles files = MergerFiles(m);
  WriteDest(files);
  ASSERT_TRUE(OptXrefIndex(header));
  EXPECT_FALSE(OptTextIndex());
  EXPECT_TRUE(Logged("TextNdx.Dat:a - Not Optimized"));
  EXPECT_EQ(Read(dest + "TextNdx.Dat"), files.at("TextNdx.Dat"));
  EXPECT_FALSE(fs::exists(dest + "textndx.big"));
  EXPECT_FALSE(fs::exists(dest + "textndx.opt"));
  ASSERT_EQ(OpenDest(), 0);
  EXPECT_EQ(VerseBytes(10), Tokens(m.verses[9]));
  EXPECT_EQ(VerseBytes(40), Tokens(m.verses[39]));
}

TEST_F(OptIndexTest, TextIndexEntriesOfSixteenMegabytesStayUnpacked) {
  std::string index;
  for (std::int32_t v : {0, 100, 0x1000000}) i32(index, v);
  box.Write("dest/TextNdx.Dat", index);
  EXPECT_FALSE(OptTextIndex());
  EXPECT_TRUE(Logged("TextNdx.Dat - Entry > 16 megs"));
  EXPECT_TRUE(Logged("TextNdx.Dat:a - Not Optimized"));
  EXPECT_EQ(Read(dest + "TextNdx.Dat"), index);
  // Without a TextNdx.Dat there is nothing to pack.
  tools.SystemLog.clear();
  ASSERT_EQ(::unlink((dest + "TextNdx.Dat").c_str()), 0);
  EXPECT_FALSE(OptTextIndex());
  EXPECT_EQ(tools.SystemLog, std::vector<std::string>{});
}

TEST_F(OptIndexTest, TextIndexFromEightMiBReadsBackThroughTheEngine) {
  // Verses lie from 8 MiB - 1000 on in a Text.Dat that is mostly a hole.
  FixtureModule m;
  ModuleFiles files = MergerFiles(m);
  std::string index;
  std::vector<std::uint32_t> starts;
  for (std::uint32_t v = 0; v <= 40; ++v) starts.push_back(0x800000 - 1000 + v * (v % 2 ? 90 : 250));
  std::sort(starts.begin(), starts.end());
  for (std::uint32_t s : starts) i32(index, static_cast<std::int32_t>(s));
  files["TextNdx.Dat"] = index;
  files.erase("Text.Dat");
  WriteDest(files);
  std::string text(starts.back() - starts.front(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(5 + i % 100);
  {
    std::FILE* f = std::fopen((dest + "Text.Dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, starts.front(), SEEK_SET);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  ASSERT_TRUE(OptXrefIndex(header));
  ASSERT_TRUE(OptTextIndex());
  ASSERT_EQ(OpenDest(), 0);
  for (TInt v = 1; v <= 40; ++v) {
    TInt length = 0, offset = 0;
    ReadNdx(v, kSlotTextNdx, length, offset);
    EXPECT_EQ(static_cast<std::uint32_t>(offset), starts[static_cast<std::size_t>(v - 1)]) << v;
    EXPECT_EQ(static_cast<std::uint32_t>(length), starts[static_cast<std::size_t>(v)] - starts[static_cast<std::size_t>(v - 1)]) << v;
  }
}

}  // namespace
