// libFuzzer target for the picture loader of the image windows (JPEG through libjpeg, the
// other formats through the image reader): the files of the seed folder as they are, and
// pictures the harness writes from the input (picture_fuzz.h says what stays outside).
// Seeds: tests/data/picture-corpus/ and Seeds: generated (pictures of each kind and option).
#include <cstdlib>

#include "fuzzseeds.h"
#include "picture_fuzz.h"

VRN_FUZZ_GENERATED_SEEDS(picturefuzz::Seeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!picturefuzz::LoadMade(data, size)) std::abort();
  return 0;
}
