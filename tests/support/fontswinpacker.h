// Packs "Fonts.Win" archives for tests: each entry a 96-byte header written field by field
// (name, face name, unused, block count, remainder) and its data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vrntest {

struct FontsWinEntry {
  std::string name;  // at most 12 bytes are written
  std::string face;  // at most 40
  std::string data;
  // The header's counts; unset: taken from the data's length.
  std::optional<std::int16_t> blocks, remainder;
};

inline void PutField(std::string& out, const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, '\0');
  out += field;
}

inline void PutLittle16(std::string& out, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

inline std::string PackFontsWinHeader(const FontsWinEntry& e) {
  std::string h;
  PutField(h, e.name, 12);
  PutField(h, e.face, 40);
  PutField(h, "", 40);
  PutLittle16(h, e.blocks.value_or(static_cast<std::int16_t>(e.data.size() / 4096)));
  PutLittle16(h, e.remainder.value_or(static_cast<std::int16_t>(e.data.size() % 4096)));
  return h;
}

inline std::string PackFontsWin(const std::vector<FontsWinEntry>& entries) {
  std::string out;
  for (const FontsWinEntry& e : entries) out += PackFontsWinHeader(e) + e.data;
  return out;
}

}  // namespace vrntest
