// libFuzzer target for the Xref.Dat verse-list decoder. Seeds: tests/data/dataset-corpus/xreflist/.
#include "dataset_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!dsfuzz::DecodeList(data, size)) __builtin_trap();
  return 0;
}
