// libFuzzer target for the notes exchange's export-file pieces: arbitrary bytes as the lines
// of an export file through the header reader, the SOH rule and the remap list.
// Seeds: tests/data/notesio
#include "notes_exchange_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!notesexchangefuzz::NotesExchange(data, size)) __builtin_trap();
  return 0;
}
