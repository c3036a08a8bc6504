// labels: unit archives
// Replays the archive reader's fuzz seeds (golden, hostile and writer-made archives) through
// the fuzz harness: no restore may write outside its root or leave staging behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "setup/archives/archive_reader_harness.h"
#include "support/recorders.h"

namespace {

namespace fs = std::filesystem;

TEST(ArchiveReaderCorpus, EverySeedRestoresSoundly) {
  vrntest::RecordingHooks hooks;
  const fs::path folder = fs::path(VRN_TEST_DATA_DIR) / "archive_reader-corpus";
  std::vector<fs::path> seeds;
  for (const auto& e : fs::directory_iterator(folder)) seeds.push_back(e.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_GE(seeds.size(), 30u);
  for (const fs::path& p : seeds) {
    std::ifstream f(p, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(arcfuzz::RestoreArbitrary(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        << p.filename();
  }
}

// The writer-made seeds restore in full: the harness is not merely refusing everything. The
// three-volume and the compressed seed carry a stand-in module header ("vvvv..."): they are
// read to their end, every check sum holds, and the module check then keeps them out.
TEST(ArchiveReaderCorpus, GoodSeedsRestoreTheirFiles) {
  vrntest::RecordingHooks hooks;
  const struct {
    const char* name;
    bool restores;
  } seeds[] = {{"golden-Grk", true}, {"two-volumes", true}, {"three-volumes", false}, {"compressed-version", false}};
  for (const auto& [name, restores] : seeds) {
    std::ifstream f(fs::path(VRN_TEST_DATA_DIR) / "archive_reader-corpus" / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << name;
    // Restored into a fixed root, to look at the result.
    const std::string top = ::testing::TempDir() + "arcseed/";
    fs::remove_all(top);
    fs::create_directories(top + "in");
    const int volumes = static_cast<unsigned char>(bytes[0]) % 3 + 1;
    std::size_t at = 1;
    for (int k = 1; k <= volumes; ++k) {
      std::size_t n = bytes.size() - at;
      if (k < volumes) {
        n = static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
        at += 2;
      }
      std::ofstream(arc::VolumePath(top + "in", "Fz", k, k == volumes), std::ios::binary) << bytes.substr(at, n);
      at += n;
    }
    const std::string savedHd = gProgramPath, savedUd = gUserDataPath;
    gProgramPath = gUserDataPath = top;
    arcfuzz::QuietEvents ev;
    restore::TRestoreJob job;
    job.archive = arc::VolumePath(top + "in", "Fz", 1, volumes == 1);
    job.restoreFolder = top;
    job.registerModule = false;
    const restore::TRestoreResult r = restore::ArcLoad(job, ev);
    gProgramPath = savedHd;
    gUserDataPath = savedUd;
    EXPECT_EQ(r.ok, restores) << name;
    EXPECT_EQ(r.written.size(), restores ? 2u : 0u) << name;
    fs::remove_all(top);
  }
}

}  // namespace
