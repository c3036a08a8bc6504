// libFuzzer target for the TextOpt.Dat token cache table and its look-up. Seeds: tests/data/dataset-corpus/textopt/.
#include "dataset_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!dsfuzz::CacheTable(data, size)) __builtin_trap();
  return 0;
}
