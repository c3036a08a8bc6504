// libFuzzer target for verse decoding: every verse of a small module whose Text.Dat and
// TextNdx.Dat come from the fuzzer, through Getext and BldVerse.
// Seeds: generated (modules of the test writers, versetext_fuzz.h).
#include "fuzzseeds.h"
#include "versetext_fuzz.h"

VRN_FUZZ_GENERATED_SEEDS(vtfuzz::Seeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool ok = vtfuzz::DecodeEveryVerse(data, size);
  vtfuzz::Release();
  if (!ok) __builtin_trap();
  return 0;
}
