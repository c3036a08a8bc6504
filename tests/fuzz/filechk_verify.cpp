// libFuzzer target for the CD check files: "filechk.lst" and the binary "filechk.crc" read and
// verified against a small drive. Seeds: tests/data/filechk-corpus/.
#include "filechk_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!filechkfuzz::Verify(data, size)) __builtin_trap();
  return 0;
}
