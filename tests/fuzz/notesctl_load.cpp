// libFuzzer target for the notes control file reader. Seeds: tests/data/catalogue/corpus-notesctl/.
#include "fuzz/catalogue_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!catfuzz::NotesCtlLoad(data, size)) __builtin_trap();
  return 0;
}
