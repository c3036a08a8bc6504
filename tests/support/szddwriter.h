// SZDD streams for the tests: the header and LZSS data the expander reads, made literal by
// literal (valid for any input) or with the matches a simple greedy search finds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vrntest {

inline std::string SzddHeader(std::uint32_t length, char lastCharacter = '_') {
  std::string h = "SZDD\x88\xF0\x27\x33";
  h += 'A';
  h += lastCharacter;
  for (int i = 0; i < 4; ++i) h += static_cast<char>((length >> (8 * i)) & 0xFF);
  return h;
}

// Packs `data`; with `matches`, back references of 3 to 18 bytes into earlier output (never
// overlapping what they write) replace literals where the greedy search finds them.
inline std::string SzddPack(const std::string& data, bool matches = false) {
  std::string out = SzddHeader(static_cast<std::uint32_t>(data.size()));
  std::array<unsigned char, 4096> window;
  window.fill(' ');
  std::size_t pos = 4080, i = 0;
  while (i < data.size()) {
    const std::size_t flagAt = out.size();
    out += '\0';
    unsigned char flags = 0;
    for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
      std::size_t bestLength = 0, bestFrom = 0;
      if (matches) {
        const std::size_t emitted = std::min<std::size_t>(i, 4096 - 18);
        for (std::size_t back = 18; back <= emitted; ++back) {
          const std::size_t from = (pos + 4096 - back) & 4095;
          std::size_t n = 0;
          while (n < 18 && i + n < data.size() && window[(from + n) & 4095] == static_cast<unsigned char>(data[i + n])) ++n;
          if (n > bestLength) bestLength = n, bestFrom = from;
        }
      }
      if (bestLength >= 3) {
        out += static_cast<char>(bestFrom & 0xFF);
        out += static_cast<char>(((bestFrom >> 4) & 0xF0) | (bestLength - 3));
        for (std::size_t k = 0; k < bestLength; ++k) {
          window[pos] = static_cast<unsigned char>(data[i + k]);
          pos = (pos + 1) & 4095;
        }
        i += bestLength;
      } else {
        flags |= static_cast<unsigned char>(1u << bit);
        out += data[i];
        window[pos] = static_cast<unsigned char>(data[i]);
        pos = (pos + 1) & 4095;
        ++i;
      }
    }
    out[flagAt] = static_cast<char>(flags);
  }
  return out;
}

}  // namespace vrntest
