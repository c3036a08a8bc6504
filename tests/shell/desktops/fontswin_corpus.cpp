// labels: unit tiling
// Replays the seeds of the "Fonts.Win" fuzz target: every archive, sound or hostile, leaves
// nothing outside the user data folder, the program's font folder and the font links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/messages/startuplog.h"
#define FONTSWIN_FUZZ_REPORT(path) ADD_FAILURE() << "changed: " << (path)
#include "fuzz/fontswin_fuzz.h"
#include "platform/fontregistry.h"
#include "support/recorders.h"
#include "support/sandbox.h"

TEST(FontsWinCorpus, SeedsStayInsideTheirFolders) {
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  plat::SetFontCacheTool("true");
  gStartupLogPath.clear();
  const std::string corpus = std::string(VRN_TEST_DATA_DIR) + "/fontswin-corpus";
  int seeds = 0;
  for (const auto& e : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(fontswinfuzz::InstallArchive(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                             box.root()))
        << e.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 7);
  plat::SetFontCacheTool("");
}
