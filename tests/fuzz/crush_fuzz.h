// Bodies of the crush fuzz targets, shared with the unit test that replays their seeds.
// Each answers false where a fuzzer should stop with a crash.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/codecs/crush.h"

namespace crushfuzz {

// Piece sizes from a small generator seeded by the input, so a run is reproducible.
struct Pieces {
  std::uint32_t state;
  int Next(int most) {
    state = state * 1103515245u + 12345u;
    return 1 + static_cast<int>((state >> 16) % static_cast<std::uint32_t>(most));
  }
};

// Raw bytes as a crushed stream, fed in random pieces into a bounded output.
inline bool ExpandArbitrary(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return true;
  Pieces pieces{data[0]};
  const std::uint8_t* stream = data + 1;
  const int length = static_cast<int>(size - 1);
  auto work = std::make_unique<TExpandWork>();
  initExpandCrush(*work);
  std::vector<std::uint8_t> out(4096 + 16);
  std::size_t total = 0;
  int at = 0;
  for (int calls = 0; calls < 1 << 22; ++calls) {
    int n = std::min(pieces.Next(64), length - at);
    const bool final = at + n == length;
    const int room = pieces.Next(4096);
    int written = room;
    out[room] = 0xA5;  // guard byte just past the room
    const int r = expandCrush(stream + at, n, out.data(), written, *work, final);
    if (n < 0 || at + n > length || written < 0 || written > room || out[room] != 0xA5) return false;
    at += n;
    total += written;
    if (r == kCrushDone || r == kCrushCorrupt || total > (1u << 20)) return true;
    if (final && at == length && written == 0 && n == 0) return false;  // no progress: a hang
  }
  return false;
}

// Compress-then-expand must give the input back, whatever the piece sizes.
inline bool RoundTrip(const std::uint8_t* data, std::size_t size) {
  Pieces pieces{size ? data[0] : 7u};
  auto cw = std::make_unique<TCrushWork>();
  initCrush(*cw);
  std::vector<std::uint8_t> packed, buf(8192);
  int at = 0;
  const int length = static_cast<int>(size);
  for (int calls = 0;; ++calls) {
    if (calls > 8 * length + 1000) return false;
    int n = std::min(pieces.Next(512), length - at);
    const bool final = at + n == length;
    int room = 3 + pieces.Next(600);
    const int r = crush(data + at, n, buf.data(), room, *cw, final);
    at += n;
    packed.insert(packed.end(), buf.begin(), buf.begin() + room);
    if (r == kCrushDone) break;
  }
  auto xw = std::make_unique<TExpandWork>();
  initExpandCrush(*xw);
  std::vector<std::uint8_t> back;
  at = 0;
  const int packedLength = static_cast<int>(packed.size());
  for (int calls = 0;; ++calls) {
    if (calls > 8 * length + 8 * packedLength + 1000) return false;
    int n = std::min(pieces.Next(512), packedLength - at);
    const bool final = at + n == packedLength;
    int room = pieces.Next(700);
    const int r = expandCrush(packed.data() + at, n, buf.data(), room, *xw, final);
    at += n;
    back.insert(back.end(), buf.begin(), buf.begin() + room);
    if (r == kCrushCorrupt || back.size() > size) return false;
    if (r == kCrushDone) break;
  }
  return back.size() == size && std::equal(back.begin(), back.end(), data);
}

}  // namespace crushfuzz
