// libFuzzer target: arbitrary bytes as a crushed file (records of a 16-bit length and their
// bytes) expanded in memory, as the story viewer expands its pictures. The first byte picks
// the bound; the answer never exceeds it, and a refused file leaves no bytes.
// Seeds: tests/data/crush-corpus/expand/
#include <cstdint>
#include <string>

#include "engine/codecs/crushfile.h"
#include "fuzzfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string path = fuzzfiles::Root("crushbytes") + "picture.vrn";
  fuzzfiles::Write(path, data + 1, size - 1);
  const std::size_t bound = static_cast<std::size_t>(data[0]) * 1024;
  std::string bytes = "old";
  const bool ok = ExpandCrushedBytes(path, bytes, bound);
  if (bytes.size() > bound) __builtin_trap();
  if (!ok && !bytes.empty()) __builtin_trap();
  return 0;
}
