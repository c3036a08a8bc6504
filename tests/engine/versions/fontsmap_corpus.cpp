// labels: unit engine dataset
// Replays the seed corpus of the Fonts.Map fuzz target through its own body.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/dlltypes.h"
#include "fuzz/fontsmap_fuzz.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

TEST(FontsMapCorpus, Seeds) {
  vrntest::Sandbox sandbox;
  InitialDLLTypes();
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VRN_TEST_DATA_DIR) / "fontsmap-corpus")) {
    const std::string bytes = vrntest::Sandbox::Read(entry.path().string());
    EXPECT_TRUE(fontsmapfuzz::LoadMap(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), sandbox.root()))
        << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}
