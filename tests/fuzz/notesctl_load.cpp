// libFuzzer target for the notes control file reader: what loads is saved and must load again
// the same. Seeds: tests/data/catalogue/corpus-notesctl/.
#include "catalogue_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!catfuzz::NotesCtlLoad(data, size)) __builtin_trap();
  return 0;
}
