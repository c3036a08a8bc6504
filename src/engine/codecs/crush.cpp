#include "engine/codecs/crush.h"

#include <cstring>

namespace {

constexpr std::uint8_t kRleEscape = 0x90;
constexpr int kRleMaxRun = 255;
constexpr int kRoomBeforeItem = 3;
constexpr int kRoomBeforeEnd = 4;

int ByteItem(std::uint8_t b) { return -static_cast<int>(b) - 1; }
std::uint8_t ItemByte(int item) { return static_cast<std::uint8_t>(-item - 1); }

int WidthLimit(const TCrushDict& d) { return (1 << d.width) - (d.formB ? 256 : 0); }

// Raises the width until the last code fits: both form B's smaller limit and a new entry can
// leave M at or above L.
void FitWidth(TCrushDict& d) {
  d.limit = WidthLimit(d);
  while (d.lastCode >= d.limit) {
    ++d.width;
    d.limit = WidthLimit(d);
  }
}

int ChainOf(int prefix, std::uint8_t suffix) {
  return ((static_cast<std::uint16_t>(prefix) * 8) + suffix) % kCrushChains;
}

void Unlink(TCrushChains& chains, const TCrushDict& d, int entry) {
  std::uint16_t* link = &chains.head[ChainOf(d.prefix[entry], d.suffix[entry])];
  while (*link != 0) {
    if (*link == entry) {
      *link = chains.next[entry];
      return;
    }
    link = &chains.next[*link];
  }
}

void MarkChain(TCrushDict& d, int item, std::uint8_t value) {
  for (int code = item, steps = 0; code > 0 && steps < kCrushCodes; code = d.prefix[code], ++steps)
    d.onChain[code] = value;
}

}  // namespace

// ---- Run-length stage ----

namespace {
int FlushRun(TRleEncoder& rle, std::uint8_t* out) {
  int n = 0;
  if (rle.runLength >= 4) {
    out[n++] = rle.runByte;
    out[n++] = kRleEscape;
    out[n++] = static_cast<std::uint8_t>(rle.runLength);
  } else {
    for (int i = 0; i < rle.runLength; ++i) out[n++] = rle.runByte;
  }
  rle.runLength = 0;
  return n;
}
}  // namespace

int RleEncodePush(TRleEncoder& rle, std::uint8_t byte, std::uint8_t* out) {
  if (byte == kRleEscape) {
    int n = FlushRun(rle, out);
    out[n++] = kRleEscape;
    out[n++] = 0;
    return n;
  }
  if (rle.runLength > 0 && byte == rle.runByte) {
    if (++rle.runLength == kRleMaxRun) return FlushRun(rle, out);
    return 0;
  }
  int n = FlushRun(rle, out);
  rle.runByte = byte;
  rle.runLength = 1;
  return n;
}

int RleEncodeFlush(TRleEncoder& rle, std::uint8_t* out) { return FlushRun(rle, out); }

void RleDecode(TRleDecoder& rle, const std::uint8_t* in, int inLength, int& inUsed, std::uint8_t* out,
               int outLength, int& outUsed) {
  inUsed = 0;
  outUsed = 0;
  for (;;) {
    while (rle.pending > 0 && outUsed < outLength) {
      out[outUsed++] = rle.last;
      --rle.pending;
    }
    if (rle.pending > 0 || outUsed == outLength || inUsed == inLength) return;
    const std::uint8_t b = in[inUsed++];
    if (rle.escape) {
      rle.escape = 0;
      if (b == 0)
        out[outUsed++] = kRleEscape;
      else
        rle.pending = static_cast<std::uint8_t>(b - 1);
    } else if (b == kRleEscape) {
      rle.escape = 1;
    } else {
      rle.last = b;
      out[outUsed++] = b;
    }
  }
}

// ---- Dictionary state ----

void DictInit(TCrushDict& d) {
  std::memset(&d, 0, sizeof d);
  d.width = 1;
  d.limit = 2;
  d.lastCode = 0;
  d.recycle = 1;
}

int DictChooseEntry(TCrushDict& d, int prev) {
  if (d.lastCode < kCrushMaxCode) {
    ++d.lastCode;
    FitWidth(d);
    return d.lastCode;
  }
  // Recycling: visit from R on, age every visited entry, stop at one whose age reaches 0 or
  // after a full round; reuse the first entry of lowest age that is not on prev's chain.
  MarkChain(d, prev, 1);
  int entry = d.recycle, best = 0, bestAge = 256;
  for (;;) {
    entry = entry == kCrushMaxCode ? 1 : entry + 1;
    const int age = d.age[entry];
    if (!d.onChain[entry] && age < bestAge) {
      best = entry;
      bestAge = age;
    }
    d.age[entry] = static_cast<std::uint8_t>(age - 1);
    if (d.age[entry] == 0 || entry == d.recycle) break;
  }
  d.recycle = entry;
  MarkChain(d, prev, 0);
  return best;
}

int DictAfterItem(TCrushDict& d, int item, int prev, std::uint8_t firstByte, TCrushChains* chains) {
  // History of the last 500 items: how many were codes.
  if (d.history[d.historyAt] == 1) --d.hits;
  d.history[d.historyAt] = item > 0 ? 1 : 0;
  if (item > 0) ++d.hits;
  d.historyAt = d.historyAt == kCrushHistory - 1 ? 0 : d.historyAt + 1;
  // Form choice.
  const bool wantFormA = d.hits < kCrushFormBHits;
  if (wantFormA == static_cast<bool>(d.formB)) d.formB = wantFormA ? 0 : 1;
  FitWidth(d);
  // New entry.
  const bool recycled = d.lastCode == kCrushMaxCode;
  const int entry = DictChooseEntry(d, prev);
  if (entry == 0) return 0;
  if (chains && recycled) Unlink(*chains, d, entry);
  d.prefix[entry] = static_cast<std::int16_t>(prev);
  d.suffix[entry] = firstByte;
  d.age[entry] = 2;
  if (chains) {
    const int chain = ChainOf(prev, firstByte);
    chains->next[entry] = chains->head[chain];
    chains->head[chain] = static_cast<std::uint16_t>(entry);
  }
  return entry;
}

// ---- Compressor ----

namespace {

struct Output {
  std::uint8_t* dest;
  int length;
  int used;
  int Room() const { return length - used; }
};

void PutBits(TCrushWork& w, Output& out, std::uint32_t value, int count) {
  w.bits |= value << w.bitCount;
  w.bitCount += count;
  while (w.bitCount >= 8) {
    out.dest[out.used++] = static_cast<std::uint8_t>(w.bits);
    w.bits >>= 8;
    w.bitCount -= 8;
  }
}

void PutItem(TCrushWork& w, Output& out, int item) {
  const TCrushDict& d = w.dict;
  if (d.formB) {
    PutBits(w, out, item > 0 ? static_cast<std::uint32_t>(item + 256) : 255u - ItemByte(item), d.width);
  } else if (item > 0) {
    PutBits(w, out, 1u | (static_cast<std::uint32_t>(item) << 1), 1 + d.width);
  } else {
    PutBits(w, out, static_cast<std::uint32_t>(ItemByte(item)) << 1, 9);
  }
}

int Lookup(const TCrushWork& w, int item, std::uint8_t c) {
  for (int e = w.chains.head[ChainOf(item, c)]; e != 0; e = w.chains.next[e])
    if (w.dict.prefix[e] == item && w.dict.suffix[e] == c) return e;
  return 0;
}

void FinishItem(TCrushWork& w, Output& out) {
  PutItem(w, out, w.current);
  DictAfterItem(w.dict, w.current, w.previous, w.currentFirst, &w.chains);
  w.previous = w.current;
  w.hasCurrent = 0;
}

// Feeds one run-length byte to the coder; false (nothing consumed) when an item is due and
// the room is short.
bool CoderFeed(TCrushWork& w, Output& out, std::uint8_t c) {
  if (!w.started) {
    if (out.Room() < kRoomBeforeItem) return false;
    PutBits(w, out, static_cast<std::uint32_t>(c) << 1, 9);
    w.previous = ByteItem(c);
    w.started = 1;
    return true;
  }
  if (w.hasCurrent) {
    if (const int code = Lookup(w, w.current, c)) {
      w.current = code;
      w.dict.age[code] = 4;
      return true;
    }
    if (out.Room() < kRoomBeforeItem) return false;
    FinishItem(w, out);
  }
  w.current = ByteItem(c);
  w.currentFirst = c;
  w.hasCurrent = 1;
  return true;
}

}  // namespace

void initCrush(TCrushWork& w) {
  std::memset(&w, 0, sizeof w);
  DictInit(w.dict);
}

int crush(const std::uint8_t* source, int& sourceLength, std::uint8_t* dest, int& destLength, TCrushWork& w,
          bool final) {
  Output out{dest, destLength, 0};
  int used = 0, result = kCrushMore;
  if (w.finished) {
    sourceLength = 0;
    destLength = 0;
    return kCrushDone;
  }
  for (;;) {
    while (w.queueLength > 0) {
      if (!CoderFeed(w, out, w.queue[w.queueHead])) goto stop;
      ++w.queueHead;
      --w.queueLength;
    }
    w.queueHead = 0;
    if (used < sourceLength) {
      w.queueLength = static_cast<std::uint8_t>(RleEncodePush(w.rle, source[used++], w.queue));
      continue;
    }
    if (!final) break;
    if (!w.rleFlushed) {
      w.queueLength = static_cast<std::uint8_t>(RleEncodeFlush(w.rle, w.queue));
      w.rleFlushed = 1;
      continue;
    }
    if (w.hasCurrent) {
      if (out.Room() < kRoomBeforeItem) break;
      FinishItem(w, out);
    }
    if (out.Room() < kRoomBeforeEnd) break;
    if (w.dict.formB)
      PutBits(w, out, 256, w.dict.width);
    else
      PutBits(w, out, 1, 1 + w.dict.width);
    if (w.bitCount > 0) {
      out.dest[out.used++] = static_cast<std::uint8_t>(w.bits);
      w.bits = 0;
      w.bitCount = 0;
    }
    w.finished = 1;
    result = kCrushDone;
    break;
  }
stop:
  // The partial byte goes out uncounted; the next piece starts with it again.
  if (w.bitCount > 0 && out.used < out.length) out.dest[out.used] = static_cast<std::uint8_t>(w.bits);
  sourceLength = used;
  destLength = out.used;
  return result;
}

// ---- Expander ----

namespace {

// Makes at least count bits available; false when the input ran out first.
bool NeedBits(TExpandWork& x, const std::uint8_t* source, int sourceLength, int& used, int count) {
  while (x.bitCount < count) {
    if (used == sourceLength) return false;
    x.bits |= static_cast<std::uint32_t>(source[used++]) << x.bitCount;
    x.bitCount += 8;
  }
  return true;
}

std::uint32_t TakeBits(TExpandWork& x, int count) {
  const std::uint32_t value = x.bits & ((1u << count) - 1);
  x.bits >>= count;
  x.bitCount -= count;
  return value;
}

// Writes out the unwound string through the run-length decoder.
void Drain(TExpandWork& x, std::uint8_t* dest, int destLength, int& written) {
  while (written < destLength && (x.rle.pending > 0 || x.stackTop > 0)) {
    // Plain bytes go straight out; the run-length decoder takes over at an escape.
    if (x.rle.pending == 0 && !x.rle.escape) {
      while (x.stackTop > 0 && written < destLength && x.stack[x.stackTop - 1] != kRleEscape) {
        x.rle.last = x.stack[--x.stackTop];
        dest[written++] = x.rle.last;
      }
      if (x.stackTop == 0 || written == destLength) continue;
    }
    int inUsed = 0, outUsed = 0;
    if (x.rle.pending > 0) {
      RleDecode(x.rle, nullptr, 0, inUsed, dest + written, destLength - written, outUsed);
    } else {
      RleDecode(x.rle, &x.stack[x.stackTop - 1], 1, inUsed, dest + written, destLength - written, outUsed);
      x.stackTop -= inUsed;
    }
    written += outUsed;
  }
}

enum class ReadResult { kItem, kEnd, kShort };

// Reads one item in the current form; a partly read item stays in the bit buffer.
ReadResult ReadItem(TExpandWork& x, const std::uint8_t* source, int sourceLength, int& used, int& item) {
  const TCrushDict& d = x.dict;
  if (d.formB) {
    if (!NeedBits(x, source, sourceLength, used, d.width)) return ReadResult::kShort;
    const int value = static_cast<int>(TakeBits(x, d.width));
    if (value == 256) return ReadResult::kEnd;
    item = value < 256 ? ByteItem(static_cast<std::uint8_t>(255 - value)) : value - 256;
    return ReadResult::kItem;
  }
  if (!NeedBits(x, source, sourceLength, used, 1)) return ReadResult::kShort;
  const bool isCode = (x.bits & 1) != 0;
  if (!NeedBits(x, source, sourceLength, used, 1 + (isCode ? d.width : 8))) return ReadResult::kShort;
  TakeBits(x, 1);
  const int value = static_cast<int>(TakeBits(x, isCode ? d.width : 8));
  if (!isCode) {
    item = ByteItem(static_cast<std::uint8_t>(value));
    return ReadResult::kItem;
  }
  if (value == 0) return ReadResult::kEnd;
  item = value;
  return ReadResult::kItem;
}

// Puts the item's string on the (empty) stack, last byte first, ageing every code on the
// way; false for a code never assigned or a string longer than the stack.
bool Unwind(TExpandWork& x, int item, std::uint8_t& first) {
  TCrushDict& d = x.dict;
  if (item > d.lastCode) return false;
  int code = item;
  while (code > 0) {
    if (x.stackTop == kCrushStackSize) return false;
    x.stack[x.stackTop++] = d.suffix[code];
    d.age[code] = 4;
    code = d.prefix[code];
  }
  if (x.stackTop == kCrushStackSize) return false;
  first = ItemByte(code);
  x.stack[x.stackTop++] = first;
  return true;
}

}  // namespace

void initExpandCrush(TExpandWork& x) {
  std::memset(&x, 0, sizeof x);
  DictInit(x.dict);
}

int expandCrush(const std::uint8_t* source, int& sourceLength, std::uint8_t* dest, int& destLength,
                TExpandWork& x, bool final) {
  int used = 0, written = 0, result = kCrushMore;
  TCrushDict& d = x.dict;
  for (;;) {
    if (x.corrupt) {
      result = kCrushCorrupt;
      break;
    }
    Drain(x, dest, destLength, written);
    if (x.rle.pending > 0 || x.stackTop > 0) break;  // no room left
    if (x.finished) {
      result = kCrushDone;
      break;
    }
    int item = 0;
    const ReadResult read = ReadItem(x, source, sourceLength, used, item);
    if (read == ReadResult::kShort) {
      // An item cut off by the end of the last piece is damage; otherwise wait for more.
      if (final) {
        x.corrupt = 1;
        continue;
      }
      break;
    }
    if (read == ReadResult::kEnd) {
      x.finished = 1;
      continue;
    }
    std::uint8_t first = 0;
    if (!Unwind(x, item, first)) {
      x.corrupt = 1;
      continue;
    }
    if (x.started) DictAfterItem(d, item, x.previous, first, nullptr);
    x.started = 1;
    x.previous = item;
  }
  sourceLength = used;
  destLength = written;
  return result;
}
