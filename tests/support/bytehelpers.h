// Little-endian byte helpers for hand-built module files in tests: append to a buffer or
// put at an offset (the buffer grows with zeros as needed), and read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vrntest {

inline void PutLE(std::string& b, std::size_t at, std::uint64_t v, int width) {
  if (b.size() < at + static_cast<std::size_t>(width)) b.resize(at + static_cast<std::size_t>(width), '\0');
  for (int i = 0; i < width; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutU8(std::string& b, std::size_t at, std::uint8_t v) { PutLE(b, at, v, 1); }
inline void PutU16(std::string& b, std::size_t at, std::uint16_t v) { PutLE(b, at, v, 2); }
inline void PutU24(std::string& b, std::size_t at, std::uint32_t v) { PutLE(b, at, v, 3); }
inline void PutI32(std::string& b, std::size_t at, std::int32_t v) { PutLE(b, at, static_cast<std::uint32_t>(v), 4); }
// A length byte and the text, in a field of `capacity` characters.
inline void PutStr(std::string& b, std::size_t at, const std::string& text, std::size_t capacity) {
  PutU8(b, at, static_cast<std::uint8_t>(text.size()));
  if (b.size() < at + 1 + capacity) b.resize(at + 1 + capacity, '\0');
  b.replace(at + 1, text.size(), text);
}

inline void AddU8(std::string& b, std::uint8_t v) { PutU8(b, b.size(), v); }
inline void AddU16(std::string& b, std::uint16_t v) { PutU16(b, b.size(), v); }
inline void AddU24(std::string& b, std::uint32_t v) { PutU24(b, b.size(), v); }
inline void AddI32(std::string& b, std::int32_t v) { PutI32(b, b.size(), v); }

inline std::uint64_t GetLE(const std::string& b, std::size_t at, int width) {
  std::uint64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b.at(at + static_cast<std::size_t>(i)));
  return v;
}

}  // namespace vrntest
