// libFuzzer target: arbitrary bytes through the crush expander in random pieces into a
// bounded output. Seeds: tests/data/crush-corpus/expand/.
#include "crush_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!crushfuzz::ExpandArbitrary(data, size)) __builtin_trap();
  return 0;
}
