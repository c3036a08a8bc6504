// labels: integration verselists
// The assembled program in a sandbox with the compiled KJV: Edit > Verses To Clipboard, File >
// Export and Import > Verse List and File > Open User Material > Verse List, each run by the
// test hooks once the window is ready, open their forms with the shipped captions (the hooks
// answer each with Enter) instead of logging that they are not in this build, and the
// program goes on and ends cleanly.
#include <gtest/gtest.h>

#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("verselists"); }

TEST(VerseListsRun, TheCommandsOpenTheirForms) {
  EXPECT_EQ(vrntest::RunCommandsShowingForms(CompiledKjv(), {
      {"16", "VRN_TEST_MODAL: Export2ClipBoard | Verses To Clipboard"},
      {"15", "VRN_TEST_MODAL: VL | Export Verse List"},
      {"12", "VRN_TEST_MODAL: VL | Import Verse List"},
      {"9", "VRN_TEST_MODAL: VerseLst | Verse List: "},
      }),
            "");
}

}  // namespace
