// libFuzzer target: arbitrary bytes as a crushed picture for ExpandFile's block reader.
// Seeds: tests/data/expandfile-corpus/
// A failed expansion must leave the old destination byte for byte and no temporary file; no
// block may give more than 61,440 bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "compiler/bible/expandfile.h"
#include "fuzzfiles.h"

using fuzzfiles::Read;
using fuzzfiles::Write;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const std::string root = fuzzfiles::Root("expand");
  const std::string source = root + "in.vrn", folder = root + "out/", target = folder + "a.BMP";
  fs::create_directories(folder);
  Write(source, data, size);
  const std::uint8_t old[] = "old";
  Write(target, old, 3);
  const bool ok = ExpandFile(source, target);
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    (void)e;
    ++entries;
  }
  if (entries != 1) __builtin_trap();  // a temporary file was left
  if (!ok && Read(target) != "old") __builtin_trap();
  // Each record holds at most 65,535 crushed bytes, and each expands to under 61,440.
  if (ok && fs::file_size(target) > (size / 2 + 1) * 61439) __builtin_trap();
  return 0;
}
