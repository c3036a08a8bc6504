// libFuzzer target for verse decoding: every verse of a small module whose Text.Dat and
// TextNdx.Dat come from the fuzzer, through Getext and BldVerse.
#include "versetext_fuzz.h"

// The readers and the decoder are compiled into this target so that they carry the fuzzer's
// coverage instrumentation (the engine library is built without it); the linker then takes
// nothing from the library's copies.
#include "../../src/engine/datafiles.cpp"
#include "../../src/engine/versetext.cpp"
#include "../../src/engine/versetext_build.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool ok = vtfuzz::DecodeEveryVerse(data, size);
  vtfuzz::Release();
  if (!ok) __builtin_trap();
  return 0;
}
