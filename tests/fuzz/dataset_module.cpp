// libFuzzer target for a whole module folder: the input's files written into a folder, opened
// through DoInit, then every verse, word, list and Strong's list read. Seeds:
// tests/data/dataset-corpus/module/.
#include "dataset_fuzz.h"

// The readers and the data-set unit are compiled into this target so that they carry the
// fuzzer's coverage instrumentation (the engine library is built without it); the linker then
// takes nothing from the library's copies.
#include "../../src/engine/datafiles.cpp"
#include "../../src/engine/mds.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!dsfuzz::ModuleFolder(data, size)) __builtin_trap();
  return 0;
}
