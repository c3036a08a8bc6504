// libFuzzer target for the Fonts.Map reader (LoadTrTables). Seeds: tests/data/fontsmap-corpus/.
#include "fontsmap_fuzz.h"

#include "foundation/dlltypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (InitialDLLTypes(), true);
  (void)ready;
  if (!fontsmapfuzz::LoadMap(data, size, fontsmapfuzz::Folder())) __builtin_trap();
  return 0;
}
