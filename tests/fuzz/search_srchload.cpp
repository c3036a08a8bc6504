// libFuzzer target: arbitrary saved-search tails through SrchLoad.
#include "search_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!srchfuzz::SrchLoadArbitrary(data, size)) __builtin_trap();
  return 0;
}
