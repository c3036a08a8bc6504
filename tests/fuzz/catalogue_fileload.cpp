// libFuzzer target for the catalogue loader: one input split into Bible.Ext and Bible.Ctl,
// loaded, saved and loaded again. Seeds: tests/data/catalogue/corpus-fileload/.
#include "catalogue_fuzz.h"

// The catalogue is compiled into this target so that it carries the fuzzer's coverage
// instrumentation (the engine library is built without it); the linker then takes nothing
// from the library's copies.
#include "../../src/engine/biblectl.cpp"
#include "../../src/engine/biblectl_files.cpp"
#include "../../src/engine/biblectl_find.cpp"
#include "../../src/engine/biblectl_paths.cpp"
#include "../../src/engine/modulepaths.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!catfuzz::FileLoadSplit(data, size)) __builtin_trap();
  return 0;
}
