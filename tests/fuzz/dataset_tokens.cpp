// libFuzzer target for the Text.Dat token reader of the three size classes. Seeds: tests/data/dataset-corpus/tokens/.
#include "dataset_fuzz.h"

// The readers are compiled into this target so that they carry the fuzzer's coverage
// instrumentation (the engine library is built without it); the linker then takes nothing
// from the library's copy.
#include "../../src/engine/datafiles.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!dsfuzz::TokenStream(data, size)) __builtin_trap();
  return 0;
}
