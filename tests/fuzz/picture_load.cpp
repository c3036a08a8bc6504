// libFuzzer target for the picture loader of the image windows (JPEG through libjpeg, the
// other formats through the image reader).
// Seeds: tests/data/picture-corpus/.
#include <cstdlib>

#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool loaded = false;
  if (!picturefuzz::Load(data, size, loaded)) std::abort();
  return 0;
}
