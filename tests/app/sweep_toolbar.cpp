// labels: integration wholeprogram
// The command sweep over the tool bar of the default desktop: each of its twelve buttons
// clicked and each function key pressed (Ctrl+F1, F2 to F12), every form answered once by
// Enter and once by Escape. Pictures of the Enter run in <build>/screenshots/commands/toolbar/.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/vb.h"
#include "support/formtests.h"
#include "support/sweepchecks.h"

namespace {

TEST(SweepToolBar, EveryButtonAndFunctionKey) {
  vrntest::TSweepRun run("toolbar");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  std::vector<std::string> steps = {"toolbar"};
  for (const char* answer : {" enter", " escape"}) {
    for (int i = 0; i < 12; ++i) steps.push_back("button:" + std::to_string(i) + answer);
    steps.push_back(std::string("key:Ctrl+F1") + answer);
    for (int k = 2; k <= 12; ++k) steps.push_back("key:F" + std::to_string(k) + answer);
  }
  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("commands/toolbar");
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(done.size(), steps.size());
  // At 1024 x 768 every button shows its whole caption, or elides it with the whole caption
  // in its tool tip.
  std::istringstream lines(done[0].err);
  int buttons = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("VRN_TEST_BUTTON: ", 0) != 0) continue;
    ++buttons;
    std::vector<std::string> f;
    std::istringstream fields(line.substr(17));
    for (std::string x; std::getline(fields, x, '|');) f.push_back(VBTrim(x));
    ASSERT_GE(f.size(), 4u) << line;
    EXPECT_EQ(f[1], "fits=1") << line;
    const std::string shown = f[2], caption = f[3], tip = f.size() > 4 ? f[4] : "";
    if (shown != caption) {
      EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << line;
      EXPECT_NE(tip.find(caption), std::string::npos) << line;
    }
  }
  EXPECT_EQ(buttons, 12);
}

}  // namespace
