// labels: integration wholeprogram
// The command sweep over the pop-up menus of a passage, a search-result (of a search run
// here), a cross-reference and a note window (the desktop tests/data/desktops/Popups.Usr,
// without a picture window, which would take their keys): every item each menu shows
// enabled, every form answered once by Enter and once by Escape. Pictures of the Enter run
// in <build>/screenshots/commands/popups/.
#include <gtest/gtest.h>

#include <map>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/sweepchecks.h"

namespace {

TEST(SweepPopups, EveryItemOfTheFourWindows) {
  vrntest::TSweepRun run("popups");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  run.PlaceDesktop("Popups.Usr");
  // The desktop's windows, and a search-result window of a search run here.
  const std::string newWindow = "menu:" + std::to_string(miWindowOpenNewWindow);
  std::vector<std::string> steps = {"desktop:Popups", newWindow,
                                    "menu:" + std::to_string(miSearchForPhrase) + " type=loved keep", newWindow,
                                    "state"};
  for (const char* answer : {" enter", " escape"})
    for (const char* kind : {"ctVSN", "ctSCH", "ctXRF", "ctNTS"}) steps.push_back(std::string("popup:") + kind + ":*" + answer);
  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("commands/popups");
  vrntest::TSweepRules rules;
  rules.inPlace["popup:ctNTS:PopMenuRotateCarousel"] = "no other notes module has a note on the verse";
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  // Each window's menu offered its items.
  std::map<std::string, int> items;
  for (const vrntest::TSweepStep& s : done)
    if (s.text.rfind("popup:", 0) == 0 && s.text.find(":*") == std::string::npos) ++items[s.text.substr(6, 5)];
  for (const char* kind : {"ctVSN", "ctSCH", "ctXRF", "ctNTS"}) EXPECT_GE(items[kind], 10) << kind;
  std::printf("popup sweep: %zu steps\n", done.size());
}

}  // namespace
