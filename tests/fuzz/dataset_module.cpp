// libFuzzer target for a whole module folder: the input's files written into a folder, opened
// through DoInit, then every verse, word, list and Strong's list read. Seeds:
// tests/data/dataset-corpus/module/.
#include "dataset_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!dsfuzz::ModuleFolder(data, size)) __builtin_trap();
  return 0;
}
