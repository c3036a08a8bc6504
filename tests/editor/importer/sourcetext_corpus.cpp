// labels: unit importer
// Replays the seeds of the source-text fuzz target through its own body.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/sourcetext_fuzz.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

TEST(SourceTextCorpus, Seeds) {
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VRN_TEST_DATA_DIR) / "importer" / "encodings")) {
    const std::string bytes = vrntest::Sandbox::Read(entry.path().string());
    // Each seed under every code page the target picks from.
    for (int first = 0; first < 7; ++first) {
      std::string input = bytes;
      input.insert(input.begin(), static_cast<char>(first));
      EXPECT_TRUE(sourcetextfuzz::Decode(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()))
          << entry.path() << " " << first;
    }
    EXPECT_TRUE(sourcetextfuzz::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}
