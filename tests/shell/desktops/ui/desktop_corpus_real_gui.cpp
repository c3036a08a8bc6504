// labels: gui shell desktops wholeprogram
// Replays the seeds of the desktop fuzz target through its second mode: the program's own
// main window and child-window manager offscreen. Every desktop, sound or damaged, loads
// without an escaping error (a window that cannot be made costs only itself) and leaves
// nothing outside the user data folder and the trash.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>

#define DESKTOP_FUZZ_REPORT(path) ADD_FAILURE() << "changed: " << (path)
#include "fuzz/desktop_fuzz_real.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"
#include "support/testmain.h"

TEST(DesktopCorpusReal, SeedsLoadIntoTheRealManager) {
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  const std::string corpus = std::string(VRN_TEST_DATA_DIR) + "/desktop-corpus";
  const int seeds = desktopfuzz::ReplaySeeds(corpus, [&](const std::string& path, const std::uint8_t* data, std::size_t size) {
    EXPECT_TRUE(desktopfuzz::LoadDesktopReal(data, size, box.root())) << path;
  });
  EXPECT_GE(seeds, 20);
}

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
