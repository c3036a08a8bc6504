// libFuzzer target: arbitrary saved-search tails through SrchLoad.
// Seeds: generated (result lists the search writes over a fixture module, search_fuzz.h).
#include "fuzzseeds.h"
#include "search_fuzz.h"

VRN_FUZZ_GENERATED_SEEDS(srchfuzz::Seeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!srchfuzz::SrchLoadArbitrary(data, size)) __builtin_trap();
  return 0;
}
