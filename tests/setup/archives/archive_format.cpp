// labels: unit archives
// The archive records byte for byte, the writer -> reader round trip, volume spanning and
// naming, and the writer's failure paths (full disk, write error, compressor overflow).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/codecs/crush.h"
#include "engine/search/callsearch.h"
#include "support/filesizelimit.h"
#include "support/sandbox.h"
#include "setup/archives/archive.h"
#include "setup_support.h"

namespace {

using vrntest::ScriptedArchiveEvents;
using Bytes = std::vector<std::uint8_t>;

Bytes FileBytes(const std::string& path) {
  const std::string s = vrntest::Sandbox::Read(path);
  return Bytes(s.begin(), s.end());
}

std::uint16_t W(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

TEST(ArchiveRecords, CrcCheckValue) {
  EXPECT_EQ(VBCRC("123456789", 9, 0xFFFF), 0x4B37);
  EXPECT_EQ(VBCRC("", 0, 0xFFFF), 0xFFFF);
}

TEST(ArchiveRecords, TitlesOf0_48And60Characters) {
  struct Case {
    std::string title;
    int stored;
  } cases[] = {{"", 0}, {std::string(48, 'a'), 48}, {std::string(60, 'b'), 48}};
  for (const Case& c : cases) {
    std::uint8_t out[arc::kTitleSize];
    std::memset(out, 0xEE, sizeof out);
    arc::EncodeTitle(c.title, out);
    EXPECT_EQ(out[0], 0x80);
    EXPECT_EQ(out[1], c.stored);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(out[2 + i], i < c.stored ? c.title[i] : 0) << c.title.size() << " " << i;
  }
}

TEST(ArchiveRecords, NumberedNamedAndOldHeaders) {
  arc::THeader h;
  h.id = 123;
  h.attribute = 0x1032;
  h.date = 0x5A21;
  h.time = 0x6000;
  h.length = 300;
  std::uint8_t out[14];
  arc::EncodeHeader(h, out);
  const std::uint8_t numbered[14] = {0x7B, 0, 0, 0, 0x32, 0x10, 0x21, 0x5A, 0x00, 0x60, 0x2C, 0x01, 0, 0};
  EXPECT_EQ(0, std::memcmp(out, numbered, 14));
  h.id = -9;
  arc::EncodeHeader(h, out);
  EXPECT_EQ(out[0], 0xF7);
  EXPECT_EQ(out[3], 0xFF);
  const arc::THeader back = arc::DecodeHeader(out);
  EXPECT_EQ(back.id, -9);
  EXPECT_EQ(back.length, 300);
  EXPECT_EQ(back.attribute, 0x1032);
  // Old format: a 16-bit id widened with its sign, then the same fields.
  const std::uint8_t old[12] = {0xFB, 0xFF, 0x32, 0x04, 0x21, 0x5A, 0x00, 0x60, 5, 0, 0, 0};
  const arc::THeader o = arc::DecodeOldHeader(old);
  EXPECT_EQ(o.id, -5);
  EXPECT_EQ(o.attribute, 0x0432);
  EXPECT_EQ(o.date, 0x5A21);
  EXPECT_EQ(o.time, 0x6000);
  EXPECT_EQ(o.length, 5);
}

TEST(ArchiveRecords, VolumeNames) {
  EXPECT_EQ(arc::VolumeExtension(1, false), "101");
  EXPECT_EQ(arc::VolumeExtension(1, true), "801");
  EXPECT_EQ(arc::VolumeExtension(3, true), "803");
  EXPECT_EQ(arc::VolumeExtension(99, false), "199");
  EXPECT_EQ(arc::VolumeExtension(100, false), "200");
  EXPECT_EQ(arc::VolumeExtension(100, true), "800");
  EXPECT_EQ(arc::VolumePath("/a", "KJV", 2, false), "/a/KJV.102");
}

TEST(ArchiveRecords, EntryNamesAreOnePathComponent) {
  for (const char* bad : {"../x", "/etc/x", "a\\..\\..\\b", "C:x", "a/b", ".", "..", "", "a\nb"})
    EXPECT_EQ(arc::EntryFileName(bad), "") << bad;
  EXPECT_EQ(arc::EntryFileName(std::string("a\0b", 3)), "");
  EXPECT_EQ(arc::EntryFileName(std::string(65, 'n')), "");
  EXPECT_EQ(arc::EntryFileName(std::string(64, 'n')), std::string(64, 'n'));
  EXPECT_EQ(arc::EntryFileName("Fonts.Map"), "Fonts.Map");
  EXPECT_EQ(arc::EntryFileName("Gen\xE8se"), "Gen\xC3\xA8se");  // cp1252 e-grave as UTF-8
}

// The golden fixture was laid out by hand: title, a numbered g00001 and a named Fonts.Map.
TEST(ArchiveGolden, WriterProducesTheGoldenBytes) {
  vrntest::Sandbox box;
  ScriptedArchiveEvents ev;
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "Grk", "Grk - Greek Lexicon", arc::kFloppyVolume, false));
  ASSERT_TRUE(w.AddBytes("g00001", "abc", 0x5A216000u, 50, 0, false));
  ASSERT_TRUE(w.AddBytes("Fonts.Map", "hello", 0x5A216000u, 50, 0, false));
  ASSERT_TRUE(w.End());
  EXPECT_EQ(FileBytes(box.root() + "Grk.801"), FileBytes(std::string(VRN_TEST_DATA_DIR) + "/archives/golden/Grk.801"));
}

TEST(ArchiveGolden, ReaderListsTheGoldenAndOldFormats) {
  ScriptedArchiveEvents ev;
  const std::string dir = std::string(VRN_TEST_DATA_DIR) + "/archives/golden/";
  std::vector<std::string> got;
  arc::TArchiveReader r(ev);
  ASSERT_TRUE(r.Open(dir + "Grk.801"));
  EXPECT_TRUE(r.newFormat());
  EXPECT_EQ(r.title(), "Grk - Greek Lexicon");
  arc::TEntry e;
  std::string data;
  while (r.Next(e)) {
    data.clear();
    ASSERT_TRUE(r.ReadData([&](const std::uint8_t* p, std::size_t n) {
      data.append(reinterpret_cast<const char*>(p), n);
      return true;
    }));
    got.push_back(e.fileName + "=" + data + " type " + std::to_string(e.noteType) + " radix " +
                  std::to_string(e.radix));
  }
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(got, (std::vector<std::string>{"g00001=abc type 0 radix 50", "Fonts.Map=hello type 0 radix 50"}));

  arc::TArchiveReader old(ev);
  ASSERT_TRUE(old.Open(dir + "Old.801"));
  EXPECT_FALSE(old.newFormat());
  EXPECT_EQ(old.title(), "Old");
  ASSERT_TRUE(old.Next(e));
  EXPECT_EQ(e.fileName, "g00002");
  ASSERT_TRUE(old.SkipData());
  EXPECT_FALSE(old.Next(e));
  EXPECT_FALSE(old.failed());
  EXPECT_EQ(arc::GetModuleTitle(dir + "Old.801"), "Old");
  EXPECT_EQ(arc::GetModuleTitle(dir + "Grk.801"), "Grk - Greek Lexicon");
}

TEST(ArchiveGolden, GetModuleTitleRules) {
  vrntest::Sandbox box;
  std::uint8_t t[50];
  arc::EncodeTitle("", t);
  box.Write("Empty.801", std::string(reinterpret_cast<char*>(t), 50));
  arc::EncodeTitle("KJV - King James", t);
  box.Write("KJV.101", std::string(reinterpret_cast<char*>(t), 50));
  box.Write("KJV.102", std::string(reinterpret_cast<char*>(t), 50));
  t[1] = 49;
  box.Write("Long.801", std::string(reinterpret_cast<char*>(t), 50));
  EXPECT_EQ(arc::GetModuleTitle(box.root() + "Empty.801"), "Empty");
  EXPECT_EQ(arc::GetModuleTitle(box.root() + "KJV.101"), "KJV - King James");
  EXPECT_EQ(arc::GetModuleTitle(box.root() + "KJV.102"), "");
  EXPECT_EQ(arc::GetModuleTitle(box.root() + "Long.801"), "");
  EXPECT_EQ(arc::GetModuleTitle(box.root() + "Missing.801"), "");
}

// Compressed chunks: a u16 length and that many bytes of one crush stream per file; 4096
// bytes are one chunk (passed as final), 4097 two.
TEST(ArchiveGolden, ChunkWordsFrameOneCrushStream) {
  for (const auto& [size, expectChunks] : {std::pair{4096, 1}, std::pair{4097, 2}, std::pair{9000, 3}}) {
    SCOPED_TRACE(size);
    vrntest::Sandbox box;
    ScriptedArchiveEvents ev;
    std::string content;
    for (int i = 0; i < size; ++i) content += static_cast<char>("abcdefgh"[i % 8] + (i / 700) % 3);
    arc::TArchiveWriter w(ev);
    ASSERT_TRUE(w.Init(box.root(), "Z", "Z", arc::kFloppyVolume, true));
    ASSERT_TRUE(w.AddBytes("data.bin", content, 0, 0, 5, false));
    ASSERT_TRUE(w.End());
    const Bytes b = FileBytes(box.root() + "Z.801");
    std::size_t at = 50;
    EXPECT_EQ(W(b, at + 4), 0x1400);  // type 4, compressed, radix 0
    at += 14 + 8;
    Bytes stream;
    int chunks = 0;
    while (at + 2 < b.size()) {
      const int n = W(b, at);
      stream.insert(stream.end(), b.begin() + at + 2, b.begin() + at + 2 + n);
      at += 2 + n;
      ++chunks;
    }
    EXPECT_EQ(chunks, expectChunks);
    EXPECT_EQ(at + 2, b.size());
    EXPECT_EQ(W(b, at), VBCRC(content.data(), static_cast<int>(content.size()), 0xFFFF));
    auto work = std::make_unique<TExpandWork>();
    initExpandCrush(*work);
    std::vector<std::uint8_t> out(20000);
    int inLen = static_cast<int>(stream.size()), outLen = static_cast<int>(out.size());
    EXPECT_EQ(expandCrush(stream.data(), inLen, out.data(), outLen, *work, true), kCrushDone);
    EXPECT_TRUE(std::string(reinterpret_cast<char*>(out.data()), outLen) == content);
  }
}

std::string Pattern(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 7 == 0 ? rng() : 'a' + (i / 13) % 5);
  return s;
}

// Writes the files as one archive and reads it back: names, contents, CRC all through.
void RoundTrip(const std::vector<std::pair<std::string, std::string>>& files, bool compress, std::int64_t nominal,
               int expectVolumes = -1) {
  vrntest::Sandbox box;
  ScriptedArchiveEvents ev;
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "RT", "RT - round trip", nominal, compress));
  for (const auto& [name, bytes] : files) ASSERT_TRUE(w.AddBytes(name, bytes, 0x5A216000u, 25, 4, false));
  ASSERT_TRUE(w.End());
  if (expectVolumes >= 0) EXPECT_EQ(w.volumeCount(), expectVolumes);
  arc::TArchiveReader r(ev);
  ASSERT_TRUE(r.Open(w.volumes().empty() ? box.root() + "RT.801" : w.volumes().front()));
  arc::TEntry e;
  std::size_t i = 0;
  while (r.Next(e)) {
    std::string data;
    ASSERT_TRUE(r.ReadData([&](const std::uint8_t* p, std::size_t n) {
      data.append(reinterpret_cast<const char*>(p), n);
      return true;
    })) << e.fileName;
    ASSERT_LT(i, files.size());
    EXPECT_EQ(e.fileName, files[i].first);
    EXPECT_EQ(e.compressed, compress);
    EXPECT_EQ(e.radix, 25);
    EXPECT_EQ(e.noteType, 4);
    EXPECT_TRUE(data == files[i].second) << e.fileName << " " << data.size();
    ++i;
  }
  EXPECT_FALSE(r.failed()) << r.errorMessage() << " " << r.errorInsert();
  EXPECT_EQ(i, files.size());
  EXPECT_TRUE(ev.errors.empty());
}

TEST(ArchiveRoundTrip, LengthsAroundTheChunkSizeStoredAndCompressed) {
  for (bool compress : {false, true}) {
    for (std::size_t n : {0u, 1u, 4095u, 4096u, 4097u, 8192u, 20000u}) {
      SCOPED_TRACE(std::to_string(n) + (compress ? " compressed" : " stored"));
      RoundTrip({{"f.dat", Pattern(n, static_cast<unsigned>(n))}, {"v00003", Pattern(n / 2 + 3, 9)}}, compress,
                arc::kFloppyVolume, n == 0 ? -1 : 1);
      RoundTrip({{"z.dat", std::string(n, '\0')}}, compress, arc::kFloppyVolume);
    }
  }
}

TEST(ArchiveRoundTrip, SpanningSmallVolumes) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.txt", Pattern(600, 1)}, {"b.txt", Pattern(3, 2)}, {"c.txt", Pattern(5000, 3)}, {"d", ""}};
  RoundTrip(files, false, 256);
  RoundTrip(files, true, 256);
}

TEST(ArchiveVolumes, HeaderTenBytesBeforeTheNominalSizeOpensTheNextVolume) {
  vrntest::Sandbox box;
  ScriptedArchiveEvents ev;
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "V", "V", 256, false));
  const std::string first = Pattern(229, 4);  // 14 + 1 + 229 + 2 = 246 bytes counted
  ASSERT_TRUE(w.AddBytes("a", first, 0, 0, 5, false));
  ASSERT_TRUE(w.AddBytes("b", "xy", 0, 0, 5, false));
  ASSERT_TRUE(w.End());
  ASSERT_EQ(w.volumes(), (std::vector<std::string>{box.root() + "V.101", box.root() + "V.802"}));
  const Bytes v1 = FileBytes(box.root() + "V.101");
  ASSERT_EQ(v1.size(), 50u + 246u);
  EXPECT_EQ(W(v1, v1.size() - 2), VBCRC(first.data(), 229, 0xFFFF));  // ends with the preceding CRC
  const Bytes v2 = FileBytes(box.root() + "V.802");
  EXPECT_EQ(v2.size(), 14u + 1 + 2 + 2);
  EXPECT_EQ(v2[0], 0xFF);  // the header is the first record: id -1
}

TEST(ArchiveVolumes, ThreeVolumesAreNamed101_102_803AndOldOnesGo) {
  vrntest::Sandbox box;
  box.Write("M.104", "old");
  box.Write("M.805", "old");
  box.Write("M.1xy", "keep");
  box.Write("M.txt", "keep");
  ScriptedArchiveEvents ev;
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "M", "M", 256, false));
  ASSERT_TRUE(w.AddBytes("data", Pattern(500, 5), 0, 0, 5, false));
  ASSERT_TRUE(w.End());
  EXPECT_EQ(arc::ExistingVolumes(box.root(), "M"),
            (std::vector<std::string>{box.root() + "M.101", box.root() + "M.102", box.root() + "M.803"}));
  struct stat st {};
  EXPECT_EQ(::stat((box.root() + "M.1xy").c_str(), &st), 0);
  EXPECT_EQ(::stat((box.root() + "M.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0111, 0u);
}

TEST(ArchiveVolumes, NothingToStoreLeavesNoArchive) {
  vrntest::Sandbox box;
  box.Write("E.801", "old");
  ScriptedArchiveEvents ev;
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "E", "E", 256, false));
  ASSERT_TRUE(w.End());
  EXPECT_TRUE(arc::ExistingVolumes(box.root(), "E").empty());
}

TEST(ArchiveVolumes, A700thVolumeFailsAndRemovesTheVolumes) {
  vrntest::Sandbox box;
  ScriptedArchiveEvents ev;
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "H", "H", 16, false));  // one file per volume
  bool ok = true;
  int files = 0;
  for (; files < 700 && ok; ++files) ok = w.AddBytes("x", "1", 0, 0, 5, false);
  EXPECT_FALSE(ok);
  EXPECT_EQ(files, 700);
  EXPECT_TRUE(arc::ExistingVolumes(box.root(), "H").empty());
  ASSERT_EQ(ev.errors.size(), 1u);
  EXPECT_NE(ev.errors[0].second.find("699"), std::string::npos);
}

TEST(ArchiveVolumes, ReaderAsksForAMissingMiddleVolume) {
  vrntest::Sandbox box;
  ScriptedArchiveEvents ev;
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "K", "K", 256, false));
  ASSERT_TRUE(w.AddBytes("data", Pattern(500, 5), 0, 0, 5, false));
  ASSERT_TRUE(w.End());
  const std::string second = vrntest::Sandbox::Read(box.root() + "K.102");
  ::unlink((box.root() + "K.102").c_str());
  // Yes once (still missing), then the volume comes and Yes finds it.
  ev.onAsk = [&](int message) {
    if (ev.asks.size() == 2) box.Write("K.102", second);
    return true;
  };
  arc::TArchiveReader r(ev);
  ASSERT_TRUE(r.Open(box.root() + "K.101"));
  arc::TEntry e;
  ASSERT_TRUE(r.Next(e));
  EXPECT_TRUE(r.SkipData());
  EXPECT_EQ(ev.asks, (std::vector<int>{303, 303}));
  EXPECT_FALSE(r.Next(e));
  EXPECT_FALSE(r.failed());
  // No ends the read as a failure.
  ::unlink((box.root() + "K.102").c_str());
  ev.onAsk = nullptr;
  arc::TArchiveReader r2(ev);
  ASSERT_TRUE(r2.Open(box.root() + "K.101"));
  ASSERT_TRUE(r2.Next(e));
  EXPECT_FALSE(r2.SkipData());
  EXPECT_TRUE(r2.failed());
}

TEST(ArchiveWriterFaults, InternetFormatWith500KbFreeLimitsTheFirstVolumeAndAsks302) {
  vrntest::Sandbox box;
  ScriptedArchiveEvents ev;
  // The drive fills as volume 1 grows.
  ev.freeKb = [&](const std::string&) {
    struct stat st {};
    return 500 - (::stat((box.root() + "Big.101").c_str(), &st) == 0 ? st.st_size / 1024 : 0);
  };
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "Big", "Big", arc::kInternetVolume, false));
  const std::string content = Pattern(600 * 1024, 6);
  // 302 comes before the second volume; No ends the backup with nothing left behind.
  ev.onAsk = [&](int) {
    struct stat st {};
    EXPECT_EQ(::stat((box.root() + "Big.101").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 50 + 499 * 1024);
    return false;
  };
  EXPECT_FALSE(w.AddBytes("big.dat", content, 0, 0, 5, false));
  EXPECT_EQ(ev.asks, (std::vector<int>{302}));
  EXPECT_TRUE(arc::ExistingVolumes(box.root(), "Big").empty());
}

TEST(ArchiveWriterFaults, WriteErrorEndsTheBackupAndRemovesItsVolumes) {
  vrntest::Sandbox box;
  ScriptedArchiveEvents ev;
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "Full", "Full", arc::kFloppyVolume, false));
  {
    vrntest::FileSizeLimit limit(2000);
    EXPECT_FALSE(w.AddBytes("big.dat", Pattern(10000, 7), 0, 0, 5, false));
  }
  EXPECT_FALSE(w.End());
  EXPECT_TRUE(arc::ExistingVolumes(box.root(), "Full").empty());
  ASSERT_EQ(ev.errors.size(), 1u);
  EXPECT_NE(ev.errors[0].second.find("Unable to write volume"), std::string::npos);
}

TEST(ArchiveWriterFaults, UnreadableFileAndOverlongNameFail) {
  vrntest::Sandbox box;
  ScriptedArchiveEvents ev;
  arc::TArchiveWriter w(ev);
  ASSERT_TRUE(w.Init(box.root(), "U", "U", 256, false));
  box.Write("in/ok", "fine");
  ASSERT_TRUE(w.AddFile(box.root() + "in", "ok", 0, 5, false));
  EXPECT_FALSE(w.AddFile(box.root() + "in", "missing", 0, 5, false));
  EXPECT_TRUE(arc::ExistingVolumes(box.root(), "U").empty());
  ASSERT_EQ(ev.errors.size(), 1u);
  EXPECT_EQ(ev.errors[0].second, "Backup:ArcCopy - Unable to open file:" + box.root() + "in/missing");

  arc::TArchiveWriter w2(ev);
  ASSERT_TRUE(w2.Init(box.root(), "L", "L", 256, false));
  EXPECT_FALSE(w2.AddBytes(std::string(65, 'n'), "x", 0, 0, 5, false));
}

}  // namespace
