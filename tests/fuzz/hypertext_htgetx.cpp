// libFuzzer target: any text through the link parser HTGetX, in any caller context, over a
// small sandbox catalogue (see hypertext_fuzz.h).
// Seeds: generated (link texts in the callers' contexts, hypertext_fuzz.h).
#include "fuzzseeds.h"
#include "hypertext_fuzz.h"

VRN_FUZZ_GENERATED_SEEDS(htfuzz::Seeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!htfuzz::ParseArbitrary(data, size)) __builtin_trap();
  return 0;
}
