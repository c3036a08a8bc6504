// labels: unit compiler compilergaps
// Replays the seed corpus of the version definition fuzz target through its own body: a good
// definition makes a header the engine accepts, a hostile one (huge, negative or non-numeric
// counts, missing keys, book tables that do not add up, bytes that are no text) is refused
// with an error line, and neither leaves a file open.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/dlltypes.h"
#include "fuzz/versiondef_fuzz.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

TEST(VersionDefCorpus, GoodSeedsMakeSoundHeadersHostileOnesAreRefused) {
  vrntest::Sandbox sandbox;
  InitialDLLTypes();
  int good = 0, hostile = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VRN_TEST_DATA_DIR) / "versiondef-corpus")) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string bytes = vrntest::Sandbox::Read(entry.path().string());
    const versiondeffuzz::Result r =
        versiondeffuzz::Make(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), sandbox.root());
    EXPECT_TRUE(r.sound) << r.damage;
    if (name.rfind("good_", 0) == 0) {
      EXPECT_TRUE(r.made) << r.lastError;
      ++good;
    } else {
      EXPECT_FALSE(r.made);
      EXPECT_FALSE(r.lastError.empty());
      ++hostile;
    }
  }
  EXPECT_GE(good, 4);
  EXPECT_GE(hostile, 10);
}
