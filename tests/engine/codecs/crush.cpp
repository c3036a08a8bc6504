// labels: unit engine codecs
#include "engine/codecs/crush.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Compresses in pieces of the given sizes (0 = all at once).
Bytes Compress(const Bytes& input, int sourcePiece = 0, int destPiece = 0) {
  auto work = std::make_unique<TCrushWork>();
  initCrush(*work);
  Bytes out;
  size_t at = 0;
  const int destSize = destPiece ? destPiece : static_cast<int>(input.size() * 2 + 64);
  Bytes piece(destSize);
  for (size_t guard = 0; guard < input.size() * 4 + 1000; ++guard) {
    int n = sourcePiece ? std::min<int>(sourcePiece, static_cast<int>(input.size() - at))
                        : static_cast<int>(input.size() - at);
    const bool final = at + n == input.size();
    int written = destSize;
    const int r = crush(input.data() + at, n, piece.data(), written, *work, final);
    at += n;
    out.insert(out.end(), piece.begin(), piece.begin() + written);
    if (r == kCrushDone) return out;
  }
  ADD_FAILURE() << "compressor did not finish";
  return out;
}

struct Expanded {
  int result;
  Bytes data;
};

// Expands in pieces; stops at done, corrupt, or when the output reaches `limit` bytes.
Expanded Expand(const Bytes& stream, int sourcePiece = 0, int destPiece = 0, size_t limit = 1 << 26) {
  auto work = std::make_unique<TExpandWork>();
  initExpandCrush(*work);
  Expanded e{kCrushMore, {}};
  size_t at = 0;
  const int destSize = destPiece ? destPiece : 1 << 16;
  Bytes piece(destSize);
  for (;;) {
    int n = sourcePiece ? std::min<int>(sourcePiece, static_cast<int>(stream.size() - at))
                        : static_cast<int>(stream.size() - at);
    const bool final = at + n == stream.size();
    int written = destSize;
    e.result = expandCrush(stream.data() + at, n, piece.data(), written, *work, final);
    at += n;
    e.data.insert(e.data.end(), piece.begin(), piece.begin() + written);
    if (e.result != kCrushMore || e.data.size() >= limit) return e;
    if (n == 0 && written == 0 && final) {
      ADD_FAILURE() << "expander made no progress";
      return e;
    }
  }
}

Bytes RleEncodeAll(const Bytes& in) {
  TRleEncoder rle{};
  Bytes out;
  std::uint8_t buf[kRleMaxOutput];
  for (std::uint8_t b : in) {
    const int n = RleEncodePush(rle, b, buf);
    out.insert(out.end(), buf, buf + n);
  }
  const int n = RleEncodeFlush(rle, buf);
  out.insert(out.end(), buf, buf + n);
  return out;
}

Bytes RleDecodeAll(const Bytes& in, int outPiece) {
  TRleDecoder rle{};
  Bytes out;
  size_t at = 0;
  Bytes piece(outPiece);
  for (;;) {
    int inUsed = 0, outUsed = 0;
    RleDecode(rle, in.data() + at, static_cast<int>(in.size() - at), inUsed, piece.data(), outPiece, outUsed);
    at += inUsed;
    out.insert(out.end(), piece.begin(), piece.begin() + outUsed);
    if (at == in.size() && rle.pending == 0) return out;
  }
}

Bytes RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(gen());
  return b;
}

// Text of random words from a small vocabulary: compressible, and long enough to fill the
// dictionary and recycle.
Bytes WordText(size_t n, unsigned seed, int vocabulary) {
  static const char* words[] = {"the ", "and ", "of ", "LORD ", "unto ", "he ", "shall ", "that ", "in ",
                                "him ", "they ", "for ", "his ", "a ", "I ", "is ", "be ", "not ",
                                "with ", "them ", "all ", "thou ", "said ", "was ", "which ", "God ",
                                "ye ", "my ", "upon ", "me ", "thy ", "their ", "by ", "Israel ",
                                "when ", "out ", "this ", "king ", "shalt ", "come ", "were ", "from ",
                                "house ", "people ", "son ", "land ", "day ", "hand ", "children ",
                                "men ", "before ", "into ", "then ", "there ", "up ", "us ", "made ",
                                "also ", "one ", "man ", "now ", "will ", "went ", "hath "};
  const int count = std::min<int>(vocabulary, sizeof words / sizeof *words);
  std::mt19937 gen(seed);
  std::string s;
  while (s.size() < n) {
    s += words[gen() % count];
    if (gen() % 13 == 0) s += ".\r\n";
  }
  s.resize(n);
  return ToBytes(s);
}

// ---- Run-length stage ----

TEST(CrushRle, StageBytes) {
  const Bytes thousand(1000, 'X');
  Bytes expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), {'X', 0x90, 0xFF});
  expected.insert(expected.end(), {'X', 0x90, 0xEB});

  struct Case {
    const char* name;
    Bytes in, out;
  } cases[] = {
      {"1000 equal bytes", thousand, expected},
      {"each 0x90 escaped, never a run", Bytes(5, 0x90), {0x90, 0, 0x90, 0, 0x90, 0, 0x90, 0, 0x90, 0}},
      {"runs of 2 and 3 stay", ToBytes("aabbbc"), ToBytes("aabbbc")},
      {"run of 4", ToBytes("aaaab"), {'a', 0x90, 4, 'b'}},
      {"257 = 255 + 2", Bytes(257, 'a'), {'a', 0x90, 0xFF, 'a', 'a'}},
      {"run broken by 0x90", {'z', 'z', 'z', 'z', 'z', 0x90, 'z'}, {'z', 0x90, 5, 0x90, 0, 'z'}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RleEncodeAll(c.in), c.out) << c.name;
    for (int piece : {1, 7, 4096}) EXPECT_EQ(RleDecodeAll(c.out, piece), c.in) << c.name << " piece " << piece;
  }
}

// ---- Dictionary coder ----

// Worked through the coder's rules for "abababababab" (no runs, so the run-length stage
// passes it unchanged). Items, with the state after each:
//   1 'a'  form-A literal 0+0x61 (9 bits)              first byte: no entry
//   2 'b'  literal 0+0x62 (9 bits), W=1                entry 1 = a+b, M=1
//   3 #1   flag 1 + 1 bit "1" (2 bits)                 entry 2 = b+a, M=2 reaches L=2: W=2
//   4 #1   flag 1 + 2 bits (3 bits)                    entry 3 = #1+a ("aba"), M=3
//   5 #3   flag 1 + 2 bits "11" (3 bits)               entry 4 = #1+a again, M=4: W=3
//   6 #2   flag 1 + 3 bits "010" (4 bits)              entry 5 = #3+b, M=5
//   7 'b'  literal 0+0x62 (9 bits)                     entry 6 = #2+b
//   end    flag 1 + 3 zero bits (4 bits)               43 bits, least significant first
TEST(CrushCoder, HandDerivedGoldenStream) {
  const Bytes input = ToBytes("abababababab");
  const Bytes golden = {0xC2, 0x88, 0xBD, 0x17, 0xB1, 0x00};
  EXPECT_EQ(Compress(input), golden);
  const Expanded e = Expand(golden);
  EXPECT_EQ(e.result, kCrushDone);
  EXPECT_EQ(e.data, input);
}

TEST(CrushCoder, EmptyInputIsJustTheEndMark) {
  EXPECT_EQ(Compress({}), Bytes{0x01});
  const Expanded e = Expand({0x01});
  EXPECT_EQ(e.result, kCrushDone);
  EXPECT_TRUE(e.data.empty());
}

TEST(CrushCoder, RoundTrips) {
  Bytes allBytes;
  for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<std::uint8_t>(i));
  Bytes ramps;
  for (int i = 0; i < 20000; ++i) ramps.push_back(static_cast<std::uint8_t>((i * 7) ^ (i >> 5)));
  struct Case {
    const char* name;
    Bytes in;
  } cases[] = {
      {"one byte", {'q'}},
      {"0x90 alone", {0x90}},
      {"every byte value", allBytes},
      {"zeros", Bytes(100000, 0)},
      {"0x90 repeated", Bytes(3000, 0x90)},
      {"random", RandomBytes(100000, 1)},
      {"ramps", ramps},
      {"words past a full dictionary", WordText(300000, 2, 64)},
      {"few words, all codes recent", WordText(200000, 3, 5)},
  };
  for (const auto& c : cases) {
    const Bytes packed = Compress(c.in);
    const Expanded e = Expand(packed);
    EXPECT_EQ(e.result, kCrushDone) << c.name;
    EXPECT_TRUE(e.data == c.in) << c.name;
  }
}

TEST(CrushCoder, PiecesOfAnySize) {
  const Bytes input = WordText(20000, 4, 40);
  const Bytes whole = Compress(input);
  // The stream does not depend on how it was cut.
  EXPECT_EQ(Compress(input, 1, 4), whole);
  EXPECT_EQ(Compress(input, 333, 5), whole);
  EXPECT_EQ(Compress(input, 1, 4096), whole);
  for (auto [src, dst] : {std::pair{1, 1}, {1, 7}, {5, 1}, {4096, 3}}) {
    const Expanded e = Expand(whole, src, dst);
    EXPECT_EQ(e.result, kCrushDone) << src << "/" << dst;
    EXPECT_TRUE(e.data == input) << src << "/" << dst;
  }
}

TEST(CrushCoder, StopsShortOfRoom) {
  auto work = std::make_unique<TCrushWork>();
  initCrush(*work);
  const Bytes input = ToBytes("hello, hello");
  std::uint8_t dest[8];
  int n = static_cast<int>(input.size()), room = 2;
  EXPECT_EQ(crush(input.data(), n, dest, room, *work, true), kCrushMore);
  EXPECT_EQ(room, 0);  // fewer than 3 bytes before an item: nothing written
  size_t at = n;
  Bytes out;
  // Three bytes of room always take the next item, never the end mark, which needs four.
  for (int round = 0; round < 50; ++round) {
    int src = static_cast<int>(input.size() - at);
    room = 3;
    EXPECT_EQ(crush(input.data() + at, src, dest, room, *work, true), kCrushMore);
    at += src;
    out.insert(out.end(), dest, dest + room);
    if (src == 0 && room == 0) break;
  }
  EXPECT_EQ(at, input.size());
  int src = 0;
  room = 4;
  EXPECT_EQ(crush(input.data() + at, src, dest, room, *work, true), kCrushDone);
  out.insert(out.end(), dest, dest + room);
  EXPECT_EQ(out, Compress(input));
  const Expanded e = Expand(out);
  EXPECT_EQ(e.result, kCrushDone);
  EXPECT_EQ(e.data, input);
}

// Form B leaves room for 256 byte values below the codes, so at a switch the last code can
// already be above the new limit; the width must grow at once.
TEST(CrushCoder, SwitchToFormBRaisesTheWidth) {
  // Random a/b text without runs of 4: after a few items nearly every item is a code.
  std::mt19937 gen(9);
  std::string text;
  while (text.size() < 20000) {
    char c = (gen() & 1) ? 'a' : 'b';
    const size_t k = text.size();
    if (k >= 3 && text[k - 1] == c && text[k - 2] == c && text[k - 3] == c) c = c == 'a' ? 'b' : 'a';
    text += c;
  }
  const Bytes input = ToBytes(text);
  auto work = std::make_unique<TCrushWork>();
  initCrush(*work);
  std::vector<std::uint8_t> dest(64);
  bool sawSwitch = false;
  for (size_t i = 0; i < input.size() && !sawSwitch; ++i) {
    int n = 1, room = 64;
    crush(&input[i], n, dest.data(), room, *work, false);
    if (work->dict.formB) {
      sawSwitch = true;
      EXPECT_GE(work->dict.lastCode, 256);  // form A was at W = 9
      EXPECT_LT(work->dict.lastCode, 512);
      EXPECT_EQ(work->dict.width, 10);
      EXPECT_LT(work->dict.lastCode, work->dict.limit);
    }
  }
  ASSERT_TRUE(sawSwitch);
  const Expanded e = Expand(Compress(input));
  EXPECT_EQ(e.result, kCrushDone);
  EXPECT_TRUE(e.data == input);
}

TEST(CrushCoder, FullDictionaryRecycles) {
  const Bytes input = WordText(300000, 2, 64);
  auto work = std::make_unique<TCrushWork>();
  initCrush(*work);
  Bytes dest(input.size() * 2);
  int n = static_cast<int>(input.size()), room = static_cast<int>(dest.size());
  ASSERT_EQ(crush(input.data(), n, dest.data(), room, *work, true), kCrushDone);
  EXPECT_EQ(work->dict.lastCode, kCrushMaxCode);
  EXPECT_NE(work->dict.recycle, 1);
  EXPECT_EQ(work->dict.width, 13);
  dest.resize(room);
  const Expanded e = Expand(dest);
  EXPECT_EQ(e.result, kCrushDone);
  EXPECT_TRUE(e.data == input);
}

// The expander mirrors every state change of the compressor: after the same stream both
// dictionaries agree field by field (width raised at the same items, same recycling).
TEST(CrushCoder, BothSidesEndInTheSameState) {
  std::mt19937 gen(11);
  std::string ab;
  while (ab.size() < 50000) ab += (gen() & 1) ? "ab" : "ba";
  for (const Bytes& input : {WordText(250000, 8, 64), ToBytes(ab), RandomBytes(60000, 9)}) {
    auto cw = std::make_unique<TCrushWork>();
    initCrush(*cw);
    Bytes packed(input.size() * 2 + 64);
    int n = static_cast<int>(input.size()), room = static_cast<int>(packed.size());
    ASSERT_EQ(crush(input.data(), n, packed.data(), room, *cw, true), kCrushDone);
    auto xw = std::make_unique<TExpandWork>();
    initExpandCrush(*xw);
    Bytes out(input.size());
    int m = room, outRoom = static_cast<int>(out.size());
    ASSERT_EQ(expandCrush(packed.data(), m, out.data(), outRoom, *xw, true), kCrushDone);
    EXPECT_EQ(m, room);  // the end mark is in the last byte
    const TCrushDict &a = cw->dict, &b = xw->dict;
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.limit, b.limit);
    EXPECT_EQ(a.lastCode, b.lastCode);
    EXPECT_EQ(a.recycle, b.recycle);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.formB, b.formB);
    EXPECT_EQ(0, std::memcmp(a.prefix, b.prefix, sizeof a.prefix));
    EXPECT_EQ(0, std::memcmp(a.suffix, b.suffix, sizeof a.suffix));
    EXPECT_EQ(0, std::memcmp(a.age, b.age, sizeof a.age));
    EXPECT_TRUE(out == input);
  }
}

// Recycling must not hand prev (or an entry on its prefix chain) the prefix prev.
TEST(CrushCoder, RecyclingSkipsThePreviousChain) {
  auto dict = std::make_unique<TCrushDict>();
  auto full = [&] {
    DictInit(*dict);
    dict->lastCode = kCrushMaxCode;
    dict->width = 13;
    dict->limit = 8192;
    for (int i = 1; i <= kCrushMaxCode; ++i) {
      dict->age[i] = 10;
      dict->prefix[i] = -1 - 'x';
      dict->suffix[i] = 'y';
    }
    // prev = 100, whose chain is 100 -> 50 -> byte 'a'
    dict->prefix[100] = 50;
    dict->prefix[50] = -1 - 'a';
  };

  // The text's rule would take 100 (age 0, the lowest); 102 is the first other lowest.
  full();
  dict->recycle = 99;
  dict->age[100] = 0;
  dict->age[101] = 5;
  dict->age[102] = 1;
  EXPECT_EQ(DictChooseEntry(*dict, 100), 102);
  EXPECT_EQ(dict->recycle, 102);
  EXPECT_EQ(dict->age[100], 255);  // visited and aged all the same
  EXPECT_EQ(dict->age[101], 4);
  EXPECT_EQ(dict->onChain[100] + dict->onChain[50], 0);  // scratch marks cleared

  // Only a chain entry is visited before the stop: the item makes no entry.
  full();
  dict->recycle = 49;
  dict->age[50] = 1;
  const std::int16_t before = dict->prefix[50];
  EXPECT_EQ(DictAfterItem(*dict, 7, 100, 'q', nullptr), 0);
  EXPECT_EQ(dict->recycle, 50);
  EXPECT_EQ(dict->prefix[50], before);
  EXPECT_EQ(dict->age[50], 0);
}

// ---- Damaged streams ----

TEST(CrushExpand, CorruptStreams) {
  const Bytes input = WordText(30000, 5, 30);
  const Bytes stream = Compress(input);

  // A code that was never assigned: literal 'a' (bits 0-8), then flag 1 + code 1 while M = 0.
  EXPECT_EQ(Expand({0xC2, 0x06}).result, kCrushCorrupt);

  // Truncated: corrupt with the final piece, waiting for more without it.
  for (size_t cut : {size_t{1}, size_t{2}, stream.size() / 2, stream.size() - 1}) {
    const Bytes part(stream.begin(), stream.begin() + cut);
    EXPECT_EQ(Expand(part).result, kCrushCorrupt) << cut;
    auto work = std::make_unique<TExpandWork>();
    initExpandCrush(*work);
    Bytes out(input.size());
    int n = static_cast<int>(part.size()), room = static_cast<int>(out.size());
    EXPECT_EQ(expandCrush(part.data(), n, out.data(), room, *work, false), kCrushMore) << cut;
  }

  // Bit flips: never a hang, never more output than the room given.
  int corrupt = 0, flips = 0;
  for (size_t bit = 0; bit < stream.size() * 8; bit += stream.size() * 8 / 300 + 1, ++flips) {
    Bytes damaged = stream;
    damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    const Expanded e = Expand(damaged, 0, 4096, input.size() * 4);
    EXPECT_LE(e.data.size(), input.size() * 4 + 4096);
    if (e.result == kCrushCorrupt) ++corrupt;
  }
  EXPECT_GT(corrupt, 0);
  EXPECT_GT(flips, 0);
}

TEST(CrushExpand, OutputStaysWithinTheGivenLength) {
  const Bytes input(5000, 'z');  // runs: small stream, large output
  const Bytes stream = Compress(input);
  auto work = std::make_unique<TExpandWork>();
  initExpandCrush(*work);
  auto out = std::make_unique<std::uint8_t[]>(100);  // exact size: the sanitizer sees any overrun
  int n = static_cast<int>(stream.size()), room = 100;
  EXPECT_EQ(expandCrush(stream.data(), n, out.get(), room, *work, true), kCrushMore);
  EXPECT_EQ(room, 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(out[i], 'z');
}

TEST(CrushExpand, CycleInTheDictionaryEndsAsCorrupt) {
  // A dictionary that loops (it cannot arise from the coder's own rules) must not hang the
  // unwind or overrun its stack.
  auto work = std::make_unique<TExpandWork>();
  initExpandCrush(*work);
  work->started = 1;
  work->previous = -1 - 'a';
  work->dict.lastCode = 5;
  work->dict.width = 3;
  work->dict.limit = 8;
  work->dict.prefix[5] = 4;
  work->dict.prefix[4] = 5;
  const std::uint8_t stream[] = {0x0B};  // flag 1 + code 5 in 3 bits
  std::uint8_t out[16];
  int n = 1, room = 16;
  EXPECT_EQ(expandCrush(stream, n, out, room, *work, true), kCrushCorrupt);
}

}  // namespace
