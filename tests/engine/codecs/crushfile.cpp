// labels: unit engine codecs
#include "engine/codecs/crushfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/codecs/crc.h"
#include "engine/codecs/crush.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

std::string Pseudo(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s;
  static const char* words[] = {"and ", "the ", "LORD ", "said ", "unto ", "Moses ", "\r\n", "of ", "Israel "};
  while (s.size() < n) s += words[gen() % 9];
  s.resize(n);
  return s;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct RecordingLog : TCrushLog {
  std::vector<std::string> lines;
  void Log(const std::string& text, bool isError) override { lines.push_back((isError ? "E " : "I ") + text); }
};

TEST(CrushFile, RoundTripsAndReplaces) {
  vrntest::Sandbox box;
  std::mt19937 gen(3);
  std::string random(70000, '\0');
  for (auto& c : random) c = static_cast<char>(gen());
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"exactly two blocks", Pseudo(2 * kCrushFileBlock, 1)},
      {"several blocks", Pseudo(5 * kCrushFileBlock + 17, 2)},
      {"random", random},
  };
  for (const auto& c : cases) {
    const std::string src = box.Write("in/source.bin", c.bytes);
    const std::string dst = box.Write("out/target.vrn", "old target");
    const fs::file_time_type when = fs::file_time_type::clock::now() - std::chrono::hours(50);
    fs::last_write_time(src, when);
    ASSERT_TRUE(CrushFile(src, dst)) << c.name;
    EXPECT_FALSE(fs::exists(src)) << c.name;
    EXPECT_EQ(fs::last_write_time(dst), when) << c.name;
    EXPECT_EQ(Entries(box.root() + "out"), std::vector<std::string>{"target.vrn"}) << c.name;
    const std::string packed = vrntest::Sandbox::Read(dst);
    if (c.bytes.empty()) {
      EXPECT_TRUE(packed.empty());
    }
    // Records: a 16-bit length and the bytes, one per block of the source.
    size_t at = 0, records = 0;
    while (at < packed.size()) {
      at += 2 + (static_cast<unsigned char>(packed[at]) | static_cast<unsigned char>(packed[at + 1]) << 8);
      ++records;
    }
    EXPECT_EQ(at, packed.size()) << c.name;
    EXPECT_EQ(records, (c.bytes.size() + kCrushFileBlock - 1) / kCrushFileBlock) << c.name;

    const std::string back = box.root() + "out/back.bin";
    ASSERT_TRUE(ExpandCrushedFile(dst, back)) << c.name;
    EXPECT_TRUE(vrntest::Sandbox::Read(back) == c.bytes) << c.name;
    EXPECT_TRUE(fs::exists(dst));
    fs::remove(back);
  }
}

TEST(CrushFile, WriteFailureKeepsSourceAndOldTarget) {
  vrntest::Sandbox box;
  const std::string content = Pseudo(200000, 4);
  const std::string src = box.Write("in/big.bmp", content);
  const std::string dst = box.Write("out/big.VRN", "old target");
  // Files may grow to 4 KB only: the temp file's writes fail part-way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool ok = CrushFile(src, dst);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(ok);
  EXPECT_EQ(vrntest::Sandbox::Read(src), content);
  EXPECT_EQ(vrntest::Sandbox::Read(dst), "old target");
  EXPECT_EQ(Entries(box.root() + "out"), std::vector<std::string>{"big.VRN"});  // no temp file left
}

TEST(CrushFile, MissingSourceAndDamagedFiles) {
  vrntest::Sandbox box;
  EXPECT_FALSE(CrushFile(box.root() + "nothing", box.root() + "t"));
  EXPECT_FALSE(fs::exists(box.root() + "t"));

  const std::string src = box.Write("s", Pseudo(50000, 5));
  const std::string dst = box.root() + "d";
  ASSERT_TRUE(CrushFile(src, dst));
  std::string packed = vrntest::Sandbox::Read(dst);
  const std::string out = box.root() + "o";
  // Cut short, or a record length running past the end: refused, no output file.
  box.Write("cut", packed.substr(0, packed.size() / 2));
  EXPECT_FALSE(ExpandCrushedFile(box.root() + "cut", out));
  std::string overlong = packed;
  overlong[0] = overlong[1] = '\xFF';
  box.Write("overlong", overlong);
  EXPECT_FALSE(ExpandCrushedFile(box.root() + "overlong", out));
  EXPECT_FALSE(fs::exists(out));
  // Bytes after the end mark are ignored.
  box.Write("trailing", packed + "\x01\x00\x07");
  EXPECT_TRUE(ExpandCrushedFile(box.root() + "trailing", out));
  EXPECT_EQ(vrntest::Sandbox::Read(out), Pseudo(50000, 5));
  std::string damaged = packed;
  damaged[10] ^= 0x5A;
  damaged[11] ^= 0x33;
  box.Write("damaged", damaged);
  const bool expanded = ExpandCrushedFile(box.root() + "damaged", out);
  if (expanded) {
    EXPECT_NE(vrntest::Sandbox::Read(out), Pseudo(50000, 5));
  }
  EXPECT_FALSE(ExpandCrushedFile(box.root() + "missing", out));
}

// A crushed file written before (the text of Genesis, one verse a line) still expands.
TEST(CrushFile, CheckedInStreamStaysReadable) {
  vrntest::Sandbox box;
  const std::string out = box.root() + "genesis.tsv";
  ASSERT_TRUE(ExpandCrushedFile(std::string(VRN_TEST_DATA_DIR) + "/engine/kjv-genesis.vrn", out));
  const std::string text = vrntest::Sandbox::Read(out);
  EXPECT_EQ(text.size(), 215697u);
  EXPECT_EQ(crc(text.data(), static_cast<int>(text.size()), 0), 0x97FD);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1533);
  EXPECT_EQ(text.substr(0, 30), "1\tGen\t1\t1\tIn the beginning God");
}

TEST(CompressImages, CrushesBitmapsOfTheFolder) {
  vrntest::Sandbox box;
  const std::string folder = box.Dir("pics");
  box.Write("pics/a.bmp", Pseudo(1000, 6));
  box.Write("pics/B.BMP", Pseudo(3000, 7));
  box.Write("pics/c.Bmp", "");
  box.Write("pics/notes.txt", "keep");
  box.Dir("pics/dir.bmp");
  RecordingLog log;
  ASSERT_TRUE(CompressImages(folder, log));
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"B.VRN", "a.VRN", "c.VRN", "dir.bmp", "notes.txt"}));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"I Compress Images Starting", "I Crushing " + folder + "B.BMP",
                                                 "I Crushing " + folder + "a.bmp", "I Crushing " + folder + "c.Bmp",
                                                 "I Compress Images Finished"}));
  ASSERT_TRUE(ExpandCrushedFile(folder + "B.VRN", box.root() + "b.out"));
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "b.out"), Pseudo(3000, 7));
}

TEST(CompressImages, StopsAtTheFirstFailure) {
  vrntest::Sandbox box;
  const std::string folder = box.Dir("pics");
  box.Write("pics/a.bmp", "aaaa");
  box.Write("pics/b.bmp", "bbbb");
  box.Dir("pics/a.VRN");  // a folder where the target should go
  RecordingLog log;
  EXPECT_FALSE(CompressImages(folder, log));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"I Compress Images Starting", "I Crushing " + folder + "a.bmp",
                                                 "E Conversion failed for " + folder + "a.bmp"}));
  EXPECT_TRUE(fs::exists(folder + "a.bmp"));
  EXPECT_TRUE(fs::exists(folder + "b.bmp"));
}

}  // namespace
