// A minimal TrueType font: a dummy "head" table and a "name" table holding chosen records.
// Enough for the name reader and for installing a font that no renderer needs to draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrntest {

struct NameRecord {
  std::uint16_t platform, encoding, language, nameId;
  std::u16string text;
};

inline void PutBig16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v >> 8 & 0xFF);
  out += static_cast<char>(v & 0xFF);
}
inline void PutBig32(std::string& out, std::uint32_t v) {
  PutBig16(out, v >> 16);
  PutBig16(out, v & 0xFFFF);
}

inline std::string TrueTypeFont(const std::vector<NameRecord>& records) {
  std::string strings, recs;
  for (const NameRecord& r : records) {
    std::string bytes;
    for (char16_t c : r.text) PutBig16(bytes, c);
    PutBig16(recs, r.platform);
    PutBig16(recs, r.encoding);
    PutBig16(recs, r.language);
    PutBig16(recs, r.nameId);
    PutBig16(recs, static_cast<std::uint32_t>(bytes.size()));
    PutBig16(recs, static_cast<std::uint32_t>(strings.size()));
    strings += bytes;
  }
  std::string name;
  PutBig16(name, 0);
  PutBig16(name, static_cast<std::uint32_t>(records.size()));
  PutBig16(name, static_cast<std::uint32_t>(6 + recs.size()));
  name += recs + strings;
  const std::string head(54, '\0');
  std::string font;
  PutBig32(font, 0x00010000);
  PutBig16(font, 2);
  PutBig16(font, 32);
  PutBig16(font, 1);
  PutBig16(font, 0);
  const std::uint32_t headAt = 12 + 32, nameAt = headAt + 56;
  font += "head";
  PutBig32(font, 0);
  PutBig32(font, headAt);
  PutBig32(font, 54);
  font += "name";
  PutBig32(font, 0);
  PutBig32(font, nameAt);
  PutBig32(font, static_cast<std::uint32_t>(name.size()));
  font += head + std::string(2, '\0') + name;
  return font;
}

// A font whose US-English Windows full name is `fullName` (ASCII).
inline std::string TrueTypeFontNamed(const std::string& fullName) {
  return TrueTypeFont({{3, 1, 0x0409, 4, std::u16string(fullName.begin(), fullName.end())}});
}

}  // namespace vrntest
