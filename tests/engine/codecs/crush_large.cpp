// labels: slow engine codecs
// Multi-megabyte streams: far past the 7,935 dictionary entries, in random piece sizes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/codecs/crush.h"
#include "engine/codecs/crushfile.h"
#include "support/sandbox.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Compresses and expands with pieces drawn at random; answers whether the input came back.
::testing::AssertionResult RoundTrip(const Bytes& input, unsigned seed, size_t& packedSize) {
  std::mt19937 gen(seed);
  auto piece = [&](int most) { return 1 + static_cast<int>(gen() % most); };
  auto cw = std::make_unique<TCrushWork>();
  initCrush(*cw);
  Bytes packed, buf(70000);
  size_t at = 0;
  for (;;) {
    int n = std::min<int>(piece(40000), static_cast<int>(input.size() - at));
    const bool final = at + n == input.size();
    int room = 4 + piece(20000);
    const int r = crush(input.data() + at, n, buf.data(), room, *cw, final);
    at += n;
    packed.insert(packed.end(), buf.begin(), buf.begin() + room);
    if (r == kCrushDone) break;
  }
  packedSize = packed.size();
  if (cw->dict.lastCode != kCrushMaxCode) return ::testing::AssertionFailure() << "dictionary never filled";

  auto xw = std::make_unique<TExpandWork>();
  initExpandCrush(*xw);
  Bytes out;
  at = 0;
  for (;;) {
    int n = std::min<int>(piece(30000), static_cast<int>(packed.size() - at));
    const bool final = at + n == packed.size();
    int room = piece(50000);
    const int r = expandCrush(packed.data() + at, n, buf.data(), room, *xw, final);
    at += n;
    out.insert(out.end(), buf.begin(), buf.begin() + room);
    if (r == kCrushDone) break;
    if (r == kCrushCorrupt) return ::testing::AssertionFailure() << "corrupt at " << at;
    if (out.size() > input.size()) return ::testing::AssertionFailure() << "too much output";
  }
  if (out != input) return ::testing::AssertionFailure() << "output differs";
  return ::testing::AssertionSuccess();
}

TEST(CrushLarge, RepetitiveTextWithAllAgesRecent) {
  // One sentence over and over: every code is used again and again, so recycling finds no
  // old entry and goes round the whole dictionary.
  std::string text;
  while (text.size() < 6'000'000) text += "In the beginning God created the heaven and the earth. ";
  size_t packed = 0;
  EXPECT_TRUE(RoundTrip(Bytes(text.begin(), text.end()), 1, packed));
  EXPECT_LT(packed, text.size() / 10);
}

TEST(CrushLarge, BibleTextRepeated) {
  vrntest::Sandbox box;
  const std::string genesis = box.root() + "genesis.tsv";
  ASSERT_TRUE(ExpandCrushedFile(std::string(VRN_TEST_DATA_DIR) + "/engine/kjv-genesis.vrn", genesis));
  const std::string one = vrntest::Sandbox::Read(genesis);
  Bytes text;
  for (int i = 0; i < 20; ++i) text.insert(text.end(), one.begin(), one.end());
  size_t packed = 0;
  EXPECT_TRUE(RoundTrip(text, 2, packed));
}

TEST(CrushLarge, RandomBytesAndMixedRuns) {
  std::mt19937 gen(5);
  Bytes data;
  while (data.size() < 4'000'000) {
    const int kind = gen() % 4;
    const int n = 1 + gen() % 600;
    const auto b = static_cast<std::uint8_t>(gen());
    for (int i = 0; i < n; ++i) data.push_back(kind == 0 ? b : kind == 1 ? 0x90 : static_cast<std::uint8_t>(gen() % (kind == 2 ? 4 : 256)));
  }
  size_t packed = 0;
  EXPECT_TRUE(RoundTrip(data, 3, packed));
}

}  // namespace
