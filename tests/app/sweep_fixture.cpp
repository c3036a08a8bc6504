// labels: integration wholeprogram
// The modules of the whole-program tests, made once by our own tools (sweepmodules.h): the
// other tests of the label wait for this one.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/sweepmodules.h"

TEST(SweepModules, AreMadeByOurTools) {
  const std::string failure = vrntest::SweepModules::Ensure();
  ASSERT_TRUE(failure.empty()) << failure;
  for (const char* m : vrntest::kSweepModuleNames)
    EXPECT_TRUE(std::filesystem::exists(vrntest::SweepModules::Folder() + m)) << m;
  for (const char* m : {"KJV", "KJVS", "MHC", "Greek", "Easton"})
    EXPECT_TRUE(std::filesystem::exists(vrntest::SweepModules::Folder() + m + "/Version.Dat")) << m;
}
