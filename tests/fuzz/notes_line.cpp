// libFuzzer target for the notes builder's line handling: a note source file of arbitrary
// bytes through the line reader, the writer with its gap filling and normalisation, and the
// paragraph and link checks. Seeds: tests/data/notes_line-corpus/
#include "notes_line_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!notesfuzz::NotesLine(data, size)) __builtin_trap();
  return 0;
}
