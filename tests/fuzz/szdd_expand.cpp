// libFuzzer target: arbitrary bytes as an SZDD install file for the expanding copy.
// Seeds: tests/data/szdd-corpus/
// The expander never produces more than the header's length (bounded here at 1 MB), a failed
// copy leaves the old target byte for byte and no temporary file, and a plain file is copied
// unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/szdd.h"
#include "fuzzfiles.h"

using fuzzfiles::Read;
using fuzzfiles::Write;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  std::string out;
  const plat::SzddStatus status = plat::SzddExpandBuffer(data, size, out, 1 << 20);
  if (status == plat::SzddStatus::Ok) {
    const std::uint32_t length = data[10] | data[11] << 8 | data[12] << 16 | std::uint32_t(data[13]) << 24;
    if (out.size() != length) __builtin_trap();
  }
  if (status != plat::SzddStatus::Ok && out.size() > (1u << 20)) __builtin_trap();
  // The copy, over files, when the input is small enough to expand quickly.
  if (size > 4096) return 0;
  const std::string root = fuzzfiles::Root("szdd");
  const std::string source = root + "in.ex_", folder = root + "out/", target = folder + "Vrn";
  fs::create_directories(folder);
  Write(source, data, size);
  const std::uint8_t old[] = "old";
  Write(target, old, 3);
  const plat::CopyStatus copied = plat::ExpandingCopy(source, target, 0644);
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    (void)e;
    ++entries;
  }
  if (entries != 1) __builtin_trap();
  const std::string got = Read(target);
  if (copied != plat::CopyStatus::Ok && got != "old") __builtin_trap();
  if (copied == plat::CopyStatus::Ok && status == plat::SzddStatus::NotSzdd &&
      got != std::string(reinterpret_cast<const char*>(data), size))
    __builtin_trap();
  return 0;
}
