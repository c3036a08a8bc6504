// libFuzzer target for verse decoding: every verse of a small module whose Text.Dat and
// TextNdx.Dat come from the fuzzer, through Getext and BldVerse.
#include "versetext_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool ok = vtfuzz::DecodeEveryVerse(data, size);
  vtfuzz::Release();
  if (!ok) __builtin_trap();
  return 0;
}
