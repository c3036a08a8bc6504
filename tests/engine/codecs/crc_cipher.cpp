// labels: unit engine codecs enginegaps
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/codecs/cipher.h"
#include "engine/codecs/crc.h"
#include "engine/enginestate.h"
#include "foundation/messages/errors.h"

namespace {

TEST(Crc, CheckValueAndBothRoutinesAgree) {
  const std::string check = "123456789";
  EXPECT_EQ(CrcRtn(check.data(), 9, 0), 0xBB3D);
  EXPECT_EQ(crc(check.data(), 9, 0), 0xBB3D);
  EXPECT_EQ(CrcRtn(check.data(), 0, 0x1234), 0x1234);
  EXPECT_EQ(crc(check.data(), 0, 0x1234), 0x1234);

  std::mt19937 gen(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::uint8_t> buf(gen() % 3000);
    for (auto& b : buf) b = static_cast<std::uint8_t>(gen());
    const TWord start = static_cast<TWord>(gen());
    const int n = static_cast<int>(buf.size());
    ASSERT_EQ(CrcRtn(buf.data(), n, start), crc(buf.data(), n, start)) << round;
  }
  // A CRC continues across pieces when the start is the CRC so far.
  EXPECT_EQ(crc(check.data() + 4, 5, crc(check.data(), 4, 0)), 0xBB3D);
}

TEST(Packing, EncodeDecode) {
  struct Case {
    std::int32_t n, packed;
  } cases[] = {
      {0, 0x000080}, {1, 0x000081}, {127, 0x0000FF}, {128, 0x000180}, {300, 0x0002AC}, {(1 << 23) - 1, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.n), c.packed) << c.n;
    EXPECT_NE(Encode(c.n) & 0x80, 0) << c.n;
    EXPECT_EQ(Decode(c.packed), c.n) << c.n;
  }
  // Encode(300) is the bytes AC 02 00.
  const std::int32_t v = Encode(300);
  EXPECT_EQ(v & 0xFF, 0xAC);
  EXPECT_EQ((v >> 8) & 0xFF, 0x02);
  EXPECT_EQ((v >> 16) & 0xFF, 0x00);
  // A two-byte token reads as (byte 0 & 0x7F) + 128 * byte 1; bits above 24 are ignored.
  EXPECT_EQ(Decode(0x0385), 5 + 3 * 128);
  EXPECT_EQ(Decode(0x7F0002AC), 300);

  for (std::int32_t bad : {-1, 1 << 23, 0x7FFFFFFF}) {
    try {
      Encode(bad);
      ADD_FAILURE() << bad;
    } catch (const VrnError& e) {
      EXPECT_EQ(std::string(e.what()), "DllMisc:Encode - Range Error " + std::to_string(bad));
    }
  }
}

TEST(Packing, FixCRC) {
  struct Case {
    TWord in, out;
  } cases[] = {
      {0xFFFF, 0x7BEF},                     // hours 15, minutes 31, units 15
      {0x0000, 0x0000},
      {(23 << 11) | (59 << 5) | 29, (23 << 11) | (59 << 5) | 29},  // already valid
      {(24 << 11), (8 << 11)},
      {(60 << 5), (28 << 5)},
      {30, 14},
  };
  for (const auto& c : cases) EXPECT_EQ(FixCRC(c.in), c.out) << std::hex << c.in;
}

TEST(Cipher, Generator) {
  InitialRandom();
  EXPECT_EQ(gRandomState, kRandomStartValue);
  const std::uint8_t first = RandomNumber();
  EXPECT_EQ(first, static_cast<std::uint8_t>(((kRandomStartValue * kRandomMultiplier) >> 11) & 0xFF));
  // SetRandomSeed(k) is the start value and k + 1 draws; k < 0 draws nothing.
  SetRandomSeed(-3);
  EXPECT_EQ(gRandomState, kRandomStartValue);
  SetRandomSeed(0);
  EXPECT_EQ(gRandomState, kRandomStartValue * kRandomMultiplier);
  SetRandomSeed(4);
  std::uint32_t s = kRandomStartValue;
  for (int i = 0; i < 5; ++i) s *= kRandomMultiplier;
  EXPECT_EQ(gRandomState, s);
  // The state is odd and so never reaches 0.
  for (int i = 0; i < 100000; ++i) {
    RandomNumber();
    ASSERT_EQ(gRandomState & 1, 1u);
  }
}

TEST(Cipher, Blocks) {
  // n = 0 changes nothing and draws nothing.
  SetRandomSeed(3);
  std::uint32_t before = gRandomState;
  std::uint8_t none[1] = {0x42};
  EncryptBlock(none, 0);
  EXPECT_EQ(none[0], 0x42);
  EXPECT_EQ(gRandomState, before);

  // n = 1 draws once and does not reorder.
  SetRandomSeed(3);
  std::uint8_t one[1] = {0x42};
  EncryptBlock(one, 1);
  SetRandomSeed(3);
  EXPECT_EQ(one[0], 0x42 ^ RandomNumber());

  // Reverse, then XOR in order.
  std::vector<std::uint8_t> record = {1, 2, 3, 4, 5, 6, 7};
  SetRandomSeed(9);
  std::vector<std::uint8_t> expected(record.rbegin(), record.rend());
  for (auto& b : expected) b ^= RandomNumber();
  SetRandomSeed(9);
  std::vector<std::uint8_t> enciphered = record;
  EncryptBlock(enciphered.data(), 7);
  EXPECT_EQ(enciphered, expected);

  for (int k : {0, 9, 200}) {
    std::vector<std::uint8_t> data(37);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 11);
    auto copy = data;
    SetRandomSeed(k);
    EncryptBlock(copy.data(), 37);
    auto wrongKey = copy;
    SetRandomSeed(k);
    DecryptBlock(copy.data(), 37);
    EXPECT_EQ(copy, data) << k;
    SetRandomSeed(k + 1);
    DecryptBlock(wrongKey.data(), 37);
    EXPECT_NE(wrongKey, data) << k;
  }
}

TEST(Cipher, AudioControlRecords) {
  // Word 0 stays plain and its low byte is the key; the rest is the enciphered block.
  std::vector<std::uint8_t> record = {0x37, 0x12, 'G', 'e', 0x01, 0x00, 0x32, 0x00, 0x10, 0x27};
  auto stored = record;
  EncryptAudioRecord(stored.data(), static_cast<int>(stored.size()));
  EXPECT_EQ(stored[0], 0x37);
  EXPECT_EQ(stored[1], 0x12);
  auto expected = record;
  SetRandomSeed(0x37);
  EncryptBlock(expected.data() + 2, static_cast<int>(expected.size()) - 2);
  EXPECT_EQ(stored, expected);
  auto back = stored;
  DecryptAudioRecord(back.data(), static_cast<int>(back.size()));
  EXPECT_EQ(back, record);
  // Another key in the header word reads something else.
  auto otherKey = stored;
  otherKey[0] = 0x38;
  DecryptAudioRecord(otherKey.data(), static_cast<int>(otherKey.size()));
  EXPECT_NE(std::vector<std::uint8_t>(otherKey.begin() + 2, otherKey.end()),
            std::vector<std::uint8_t>(record.begin() + 2, record.end()));
  // A record of its header word alone, or shorter, is left as it is.
  for (int n : {0, 1, 2}) {
    std::vector<std::uint8_t> tiny = {9, 8};
    EncryptAudioRecord(tiny.data(), n);
    EXPECT_EQ(tiny, (std::vector<std::uint8_t>{9, 8})) << n;
  }
}

TEST(Cipher, EngineStartResetsTheGenerator) {
  RandomNumber();
  Initial();
  EXPECT_EQ(gRandomState, kRandomStartValue);
  ReleaseEngineState();
}

}  // namespace
