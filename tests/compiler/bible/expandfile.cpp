// labels: unit compiler modtools
// The block expander of crushed pictures: a round trip of what CrushFile writes, with its date;
// a truncated file, a length past the end, a damaged block and a block that expands to 61,440
// bytes or more all answer false, keep the old destination and leave no temporary file; the
// fuzz target's seeds replayed.
#include "compiler/bible/expandfile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "engine/codecs/crush.h"
#include "engine/codecs/crushfile.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

std::string Picture(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + i / 700) % 251);
  return bytes;
}

// One record holding the whole crushed stream of the bytes.
std::string OneRecord(const std::string& bytes) {
  auto work = std::make_unique<TCrushWork>();
  initCrush(*work);
  std::vector<std::uint8_t> packed(65535);
  int consumed = static_cast<int>(bytes.size()), written = static_cast<int>(packed.size());
  const int r = crush(reinterpret_cast<const std::uint8_t*>(bytes.data()), consumed, packed.data(), written, *work, true);
  EXPECT_EQ(r, kCrushDone);
  EXPECT_EQ(consumed, static_cast<int>(bytes.size()));
  std::string out = {static_cast<char>(written & 0xFF), static_cast<char>(written >> 8)};
  out.append(reinterpret_cast<const char*>(packed.data()), static_cast<std::size_t>(written));
  return out;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ExpandFileTest : public ::testing::Test {
 protected:
  Sandbox box;
  vrntest::RecordingHooks hooks;
  std::string out = box.Dir("out");

  // A crushed picture of `size` bytes made by CrushFile.
  std::string Crushed(const std::string& name, std::size_t size) {
    const std::string bmp = box.Write(name + ".bmp", Picture(size));
    const std::string vrn = box.root() + name + ".vrn";
    EXPECT_TRUE(CrushFile(bmp, vrn));
    return Sandbox::Read(vrn);
  }
};

TEST_F(ExpandFileTest, RoundTripsCrushFileOutputWithItsDateIntoANewFolder) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{30720}, std::size_t{100000}}) {
    SCOPED_TRACE(size);
    const std::string source = box.Write("in.vrn", Crushed("p", size));
    struct timespec times[2] = {{0, UTIME_OMIT}, {1136073600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    const std::string target = box.root() + "new/sub/a.BMP";
    ASSERT_TRUE(ExpandFile(source, target));
    EXPECT_EQ(Sandbox::Read(target), Picture(size));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1136073600);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(FolderNames(box.root() + "new/sub"), std::vector<std::string>{"a.BMP"});
  }
}

TEST_F(ExpandFileTest, ADamagedSourceKeepsTheOldDestinationAndLeavesNoTemporary) {
  const std::string good = Crushed("p", 70000);  // three records
  ASSERT_GT(good.size(), 10u);
  const int first = static_cast<unsigned char>(good[0]) | (static_cast<unsigned char>(good[1]) << 8);
  std::string pastEnd = good;
  pastEnd[0] = static_cast<char>(0xFF);
  pastEnd[1] = static_cast<char>(0xFF);  // 65535 bytes claimed in a shorter file
  std::string lastPastEnd = good.substr(0, static_cast<std::size_t>(first) + 2) + std::string("\x10\x00", 2) + "abc";
  std::string corrupt = good;
  for (std::size_t i = 40; i < 200 && i < corrupt.size(); ++i) corrupt[i] = static_cast<char>(0xFF);
  std::string trailing = good + std::string("\x02\x00xy", 4);
  std::string overflow = OneRecord(std::string(61440, 'A'));  // one block of exactly 61,440 bytes
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated in a record", good.substr(0, good.size() - 5)},
      {"a lone length byte", good.substr(0, static_cast<std::size_t>(first) + 3)},
      {"length past the end", pastEnd},
      {"a later length past the end", lastPastEnd},
      {"corrupt block", corrupt},
      {"records after the end mark", trailing},
      {"block of 61440 bytes", overflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = box.Write("bad.vrn", c.bytes);
    const std::string target = box.Write("out/old.BMP", "the old picture");
    EXPECT_FALSE(ExpandFile(source, target));
    EXPECT_EQ(Sandbox::Read(target), "the old picture");
    EXPECT_EQ(FolderNames(out), std::vector<std::string>{"old.BMP"});
  }
  EXPECT_FALSE(hooks.messages.shown.empty());  // the overflow's message
}

TEST_F(ExpandFileTest, ABlockJustUnderTheRoomExpands) {
  const std::string source = box.Write("big.vrn", OneRecord(std::string(61439, 'A')));
  ASSERT_TRUE(ExpandFile(source, out + "big.BMP"));
  EXPECT_EQ(Sandbox::Read(out + "big.BMP"), std::string(61439, 'A'));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(ExpandFileTest, NamesThatGiveNothing) {
  EXPECT_FALSE(ExpandFile("", out + "a.BMP"));
  EXPECT_FALSE(ExpandFile(box.root() + "missing.vrn", out + "a.BMP"));
  EXPECT_FALSE(ExpandFile(box.Dir("folder.vrn"), out + "a.BMP"));
  EXPECT_TRUE(FolderNames(out).empty());
}

// The fuzz target's seeds: each either expands or leaves the old destination alone.
TEST_F(ExpandFileTest, FuzzSeedsReplay) {
  const std::string corpus = std::string(VRN_TEST_DATA_DIR) + "/expandfile-corpus";
  int seeds = 0;
  for (const auto& e : fs::directory_iterator(corpus)) {
    SCOPED_TRACE(e.path().string());
    ++seeds;
    const std::string target = box.Write("out/seed.BMP", "before");
    if (!ExpandFile(e.path().string(), target)) EXPECT_EQ(Sandbox::Read(target), "before");
    EXPECT_EQ(FolderNames(out), std::vector<std::string>{"seed.BMP"});
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
