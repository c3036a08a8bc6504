// libFuzzer target for the module header loader: Version.Dat in its current and older
// forms, Version.Ext and Id.Dat. Seeds: tests/data/versiondat-corpus/.
#include "versiondat_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!versiondatfuzz::LoadHeader(data, size, versiondatfuzz::Folder())) __builtin_trap();
  return 0;
}
