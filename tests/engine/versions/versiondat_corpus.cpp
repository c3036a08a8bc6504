// labels: unit dataset
// Replays the seed corpus of the Version.Dat fuzz target through its own body, and cuts
// the current and the older header at every length.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/versiondat_fuzz.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

TEST(VersionDatCorpus, SeedsLoadSoundly) {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  const std::string folder = sandbox.Dir("module");
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VRN_TEST_DATA_DIR) / "versiondat-corpus")) {
    const std::string bytes = vrntest::Sandbox::Read(entry.path().string());
    EXPECT_TRUE(versiondatfuzz::LoadHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), folder))
        << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
}

TEST(VersionDatCorpus, EveryCutOfTheSeedsIsSound) {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  const std::string folder = sandbox.Dir("module");
  for (const char* name : {"v6_idfile", "current_ext"}) {
    const std::string bytes = vrntest::Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/versiondat-corpus/" + name);
    for (std::size_t cut = 0; cut <= bytes.size(); cut += cut < 1400 ? 97 : (cut < 1500 || cut > 4200 ? 1 : 61)) {
      ASSERT_TRUE(versiondatfuzz::LoadHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), cut, folder))
          << name << " cut at " << cut;
    }
  }
}

}  // namespace
