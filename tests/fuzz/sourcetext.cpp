// libFuzzer target for the importer's source-text decoder (DecodeSourceText): byte-order marks,
// declarations, UTF-8, UTF-16 and iconv decoding into a version's code page. Seeds:
// tests/data/importer/encodings/.
#include "sourcetext_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!sourcetextfuzz::Decode(data, size)) __builtin_trap();
  return 0;
}
