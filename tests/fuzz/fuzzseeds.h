// Seeds a fuzz target makes itself, from the program's own writers and the repository's
// fixtures, rather than files kept beside it: with VRN_FUZZ_WRITE_SEEDS=<folder> the target
// writes each seed there as seed-<n> and ends before fuzzing (runfuzz.cmake does this for a
// target whose head says "Seeds: generated").
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzfiles.h"

namespace fuzzseeds {

inline void WriteIfAsked(const std::vector<std::string>& seeds) {
  const char* folder = std::getenv("VRN_FUZZ_WRITE_SEEDS");
  if (folder == nullptr || *folder == '\0') return;
  int n = 0;
  for (const std::string& s : seeds)
    fuzzfiles::Write(std::string(folder) + "/seed-" + std::to_string(++n), reinterpret_cast<const std::uint8_t*>(s.data()),
                     s.size());
  std::fprintf(stderr, "%d seeds written to %s\n", n, folder);
  std::exit(0);
}

}  // namespace fuzzseeds

// Defines the target's initializer: the seeds come from `make` (a callable answering the list).
#define VRN_FUZZ_GENERATED_SEEDS(make)                        \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {        \
    fuzzseeds::WriteIfAsked(make());                          \
    return 0;                                                 \
  }
