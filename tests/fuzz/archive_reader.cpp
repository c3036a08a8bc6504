// libFuzzer target: arbitrary bytes as one to three archive volumes, restored into a temporary
// root; nothing may appear outside it. Seeds: tests/data/archive_reader-corpus/.
#include "setup/archives/archive_reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!arcfuzz::RestoreArbitrary(data, size)) __builtin_trap();
  return 0;
}
