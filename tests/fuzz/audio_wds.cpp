// libFuzzer target: arbitrary bytes through the pronunciation index reader; the index holds
// only entries the bytes hold whole, its element 0 their count.
// Seeds: tests/data/audio_wds-corpus/.
#include <cstdint>
#include <string>

#include "study/media/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<TWordIndexEntry> index = ReadWordIndex(std::string(reinterpret_cast<const char*>(data), size));
  if (size < 4) {
    if (!index.empty()) __builtin_trap();
    return 0;
  }
  const std::size_t n = index.size() - 1;
  if (4 + 4 * n > size || static_cast<std::size_t>(static_cast<std::uint16_t>(index[0].Entry)) != n) __builtin_trap();
  return 0;
}
