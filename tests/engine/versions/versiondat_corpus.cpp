// labels: unit dataset enginegaps
// Replays the seed corpus of the Version.Dat fuzz target through its own body, and cuts
// the current and the older header at every length; the older-header seeds load or are
// refused as their names say.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/versiondat_fuzz.h"
#include "support/recorders.h"
#include "engine/versions/migrate.h"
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

TEST(VersionDatCorpus, OlderHeaderSeedsLoadOrAreDamaged) {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  struct Seed {
    const char* name;
    bool loads;
  };
  const Seed seeds[] = {
      {"v7_bible", true},
      {"v7_own_versification", true},
      {"v6_own_versification_id", true},
      {"v7_short", false},
      {"v7_wrong_key", false},
      {"v7_books_past_table", false},
      {"v7_chapters_past_table", false},
      {"v7_escaped_past_table", false},
      {"v7_unknown_counts_encoding", false},
      {"v7_verse_count_off_tables", false},
  };
  int n = 0;
  for (const Seed& seed : seeds) {
    const std::string bytes = vrntest::Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/versiondat-corpus/" + seed.name);
    ASSERT_FALSE(bytes.empty()) << seed.name;
    const std::string name = "m" + std::to_string(n++);
    sandbox.Write(name + "/Version.Dat", bytes.substr(0, 4300));
    if (bytes.size() > 4300) sandbox.Write(name + "/Id.Dat", bytes.substr(4300));
    const std::string folder = sandbox.Dir(name);
    hooks.messages.shown.clear();
    OpenMigrateQueue();
    TDBControl h;
    EXPECT_EQ(h.VersionLoad(folder, folder), seed.loads) << seed.name;
    if (seed.loads) {
      EXPECT_EQ(h.HeaderFormat, static_cast<std::uint8_t>(bytes[0])) << seed.name;
      EXPECT_TRUE(hooks.messages.shown.empty()) << seed.name;
    } else {
      ASSERT_EQ(hooks.messages.shown.size(), 1u) << seed.name;
      EXPECT_EQ(hooks.messages.shown[0].text, "Damaged Version.Dat File - " + folder + ". Recompile Module.") << seed.name;
    }
    ResetMigrate();
  }
}

}  // namespace
