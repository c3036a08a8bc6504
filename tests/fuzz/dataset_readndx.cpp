// libFuzzer target for the 13-byte index header and ReadNdx over TextNdx.Dat and XrefNdxs.Dat. Seeds: tests/data/dataset-corpus/readndx/.
#include "dataset_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!dsfuzz::IndexAndReadNdx(data, size)) __builtin_trap();
  return 0;
}
