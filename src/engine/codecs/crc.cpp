#include "engine/codecs/crc.h"

#include <array>
#include <string>

#include "foundation/messages/errors.h"

namespace {

constexpr TWord kReflectedPoly = 0xA001;

constexpr std::array<TWord, 256> MakeCrcTable() {
  std::array<TWord, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    TWord value = static_cast<TWord>(i);
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? static_cast<TWord>((value >> 1) ^ kReflectedPoly) : (value >> 1);
    table[i] = value;
  }
  return table;
}

constexpr std::array<TWord, 256> kCrcTable = MakeCrcTable();

}  // namespace

TWord CrcRtn(const void* buffer, int length, TWord start) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  TWord value = start;
  for (int i = 0; i < length; ++i) {
    value ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? static_cast<TWord>((value >> 1) ^ kReflectedPoly) : (value >> 1);
  }
  return value;
}

TWord crc(const void* buffer, int length, TWord start) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  TWord value = start;
  for (int i = 0; i < length; ++i) value = static_cast<TWord>((value >> 8) ^ kCrcTable[(value ^ bytes[i]) & 0xFF]);
  return value;
}

std::int32_t Encode(std::int32_t n) {
  // Wider values would lose their top bits without a trace.
  if (n < 0 || n >= (1 << 23)) Signal("DllMisc:Encode - Range Error " + std::to_string(n));
  return 0x80 | (n & 0x7F) | ((n >> 7) << 8);
}

std::int32_t Decode(std::int32_t v) {
  const std::uint32_t u = static_cast<std::uint32_t>(v);
  return static_cast<std::int32_t>((u & 0x7F) + 128 * ((u >> 8) & 0xFFFF));
}

TWord FixCRC(TWord w) {
  unsigned hours = (w >> 11) & 0x1F, minutes = (w >> 5) & 0x3F, units = w & 0x1F;
  if (hours > 23) hours -= 16;
  if (minutes > 59) minutes -= 32;
  if (units > 29) units -= 16;
  return static_cast<TWord>((hours << 11) | (minutes << 5) | units);
}
