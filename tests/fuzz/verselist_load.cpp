// libFuzzer target for the verse-list file reader (VLGet): arbitrary bytes as a ".Lst" file; a
// refused file changes no list. Seeds: tests/data/verselists
#include "verselist_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!verselistfuzz::VerseListLoad(data, size)) __builtin_trap();
  return 0;
}
