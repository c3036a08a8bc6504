// libFuzzer target: any bytes as a document through the HTML/XML/ThML importer against a
// fixture version (see html_import_fuzz.h).
// Seeds: tests/data/html_import-corpus
#include "html_import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!htmlfuzz::ConvertArbitrary(data, size)) __builtin_trap();
  return 0;
}
