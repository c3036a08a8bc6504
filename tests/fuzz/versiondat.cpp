// libFuzzer target for the module header loader: Version.Dat in its current and older
// forms, Version.Ext and Id.Dat. Seeds: tests/data/versiondat-corpus/.
#include "versiondat_fuzz.h"

// The loaders are compiled into this target so that they carry the fuzzer's coverage
// instrumentation (the engine library is built without it); the linker then takes nothing
// from the library's copies.
#include "../../src/engine/oldheaders.cpp"
#include "../../src/engine/versiondat.cpp"
#include "../../src/engine/versionext.cpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!versiondatfuzz::LoadHeader(data, size, versiondatfuzz::Folder())) __builtin_trap();
  return 0;
}
