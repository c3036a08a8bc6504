// libFuzzer target for the notes control file reader: what loads is saved and must load again
// the same. Seeds: tests/data/catalogue/corpus-notesctl/.
#include "catalogue_fuzz.h"

// Compiled in for the fuzzer's coverage instrumentation (see catalogue_fileload.cpp).
#include "../../src/engine/notesctl.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!catfuzz::NotesCtlLoad(data, size)) __builtin_trap();
  return 0;
}
