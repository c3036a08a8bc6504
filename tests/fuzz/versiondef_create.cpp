// libFuzzer target for version definition files (CreateVersionFile).
// Seeds: tests/data/versiondef-corpus/.
#include "versiondef_fuzz.h"

#include "foundation/dlltypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (InitialDLLTypes(), true);
  (void)ready;
  if (!versiondeffuzz::Make(data, size, versiondeffuzz::Folder()).sound) __builtin_trap();
  return 0;
}
