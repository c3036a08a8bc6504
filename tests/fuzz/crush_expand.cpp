// libFuzzer target: arbitrary bytes through the crush expander in random pieces into a
// bounded output. Seeds: tests/data/crush-corpus/expand/.
#include "crush_fuzz.h"

// The coder is compiled into this target so that it carries the fuzzer's coverage
// instrumentation (the engine library is built without it); the linker then takes nothing
// from the library's copy.
#include "../../src/engine/crush.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!crushfuzz::ExpandArbitrary(data, size)) __builtin_trap();
  return 0;
}
