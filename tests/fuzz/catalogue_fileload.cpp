// libFuzzer target for the catalogue loader: one input split into Bible.Ext and Bible.Ctl,
// loaded, saved and loaded again. Seeds: tests/data/catalogue/corpus-fileload/.
#include "catalogue_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!catfuzz::FileLoadSplit(data, size)) __builtin_trap();
  return 0;
}
