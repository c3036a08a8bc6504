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
  int seeds = 0;
  for (const auto& e : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(desktopfuzz::LoadDesktop(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                         box.root()))
        << e.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 15);
}
