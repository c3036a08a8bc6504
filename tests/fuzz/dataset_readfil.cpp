// libFuzzer target for ReadFil over XrefNdx.Dat and Tokens.Dat, plain and front-coded. Seeds: tests/data/dataset-corpus/readfil/.
#include "dataset_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!dsfuzz::ReadWords(data, size)) __builtin_trap();
  return 0;
}
