// libFuzzer target for the TrueType name reader. Seeds: tests/data/ttfname/.
#include <cstddef>
#include <cstdint>

#include "foundation/system/ttfname.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = GetTTFNameFromBytes(data, size);
  // The name never holds more characters than the bytes could encode.
  if (name.size() > size / 2) __builtin_trap();
  return 0;
}
