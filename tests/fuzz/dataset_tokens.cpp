// libFuzzer target for the Text.Dat verse reader (Getext) of the three size classes. Seeds: tests/data/dataset-corpus/tokens/.
#include "dataset_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!dsfuzz::TokenStream(data, size)) __builtin_trap();
  return 0;
}
