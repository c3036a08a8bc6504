// labels: unit engine codecs
// Replays the seed corpus of the two crush fuzz targets through their own bodies.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/crush_fuzz.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

void Replay(const char* target, bool (*body)(const std::uint8_t*, std::size_t)) {
  const fs::path folder = fs::path(VRN_TEST_DATA_DIR) / "crush-corpus" / target;
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string bytes = vrntest::Sandbox::Read(entry.path().string());
    EXPECT_TRUE(body(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 5) << target;
}

TEST(CrushCorpus, ExpandSeeds) { Replay("expand", crushfuzz::ExpandArbitrary); }
TEST(CrushCorpus, RoundTripSeeds) { Replay("roundtrip", crushfuzz::RoundTrip); }

}  // namespace
