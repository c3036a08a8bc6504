// labels: unit shell desktops
// Replays the seeds of the desktop fuzz target: every desktop, sound or damaged, loads
// without an escaping error and leaves nothing outside the user data folder and the trash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#define DESKTOP_FUZZ_REPORT(path) ADD_FAILURE() << "changed: " << (path)
#include "fuzz/desktop_fuzz.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

TEST(DesktopCorpus, SeedsLoadAndStayInsideTheirFolders) {
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  const std::string corpus = std::string(VRN_TEST_DATA_DIR) + "/desktop-corpus";
  const int seeds = desktopfuzz::ReplaySeeds(corpus, [&](const std::string& path, const std::uint8_t* data, std::size_t size) {
    EXPECT_TRUE(desktopfuzz::LoadDesktop(data, size, box.root())) << path;
  });
  EXPECT_GE(seeds, 15);
}
