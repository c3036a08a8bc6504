// libFuzzer target: compress then expand in random pieces; the input must come back.
// Seeds: tests/data/crush-corpus/roundtrip/.
#include "crush_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 200000) return 0;
  if (!crushfuzz::RoundTrip(data, size)) __builtin_trap();
  return 0;
}
