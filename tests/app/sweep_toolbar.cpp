// labels: integration wholeprogram
// The command sweep over the tool bar of the default desktop: each of its twelve buttons
// clicked and each function key pressed (Ctrl+F1, F2 to F12), every form answered once by
// Enter and once by Escape. Pictures of the Enter run in <build>/screenshots/commands/toolbar/.
#include <gtest/gtest.h>

#include "support/formtests.h"
#include "support/sweepchecks.h"

namespace {

TEST(SweepToolBar, EveryButtonAndFunctionKey) {
  vrntest::TSweepRun run("toolbar");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  std::vector<std::string> steps;
  for (const char* answer : {" enter", " escape"}) {
    for (int i = 0; i < 12; ++i) steps.push_back("button:" + std::to_string(i) + answer);
    steps.push_back(std::string("key:Ctrl+F1") + answer);
    for (int k = 2; k <= 12; ++k) steps.push_back("key:F" + std::to_string(k) + answer);
  }
  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("commands/toolbar");
  const std::vector<vrntest::TSweepStep> done = run.Run(steps, o);
  for (const std::string& p : run.problems()) ADD_FAILURE() << p;
  int failed = 0;
  const std::string report = vrntest::SweepReport(done, {}, failed);
  EXPECT_EQ(failed, 0) << failed << " of " << done.size() << " steps failed:\n" << report;
  EXPECT_EQ(done.size(), steps.size());
}

}  // namespace
