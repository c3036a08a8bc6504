// labels: integration wholeprogram
// The Library command with a library index installed: each way to it (the View item, the
// Library menu item, F3) opens the Library window over the module's contents, as the user
// sees them: the module's title, its contents open down to the second level.
#include <gtest/gtest.h>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/sweepchecks.h"

namespace {

TEST(SweepLibrary, OpensTheLibraryWindowWithItsContents) {
  vrntest::TSweepRun run("library");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  const std::vector<std::string> steps = {"menu:" + std::to_string(miViewLibrary),
                                          "menu:" + std::to_string(miLibraryIndicies), "key:F3"};
  vrntest::TSweepOptions o;
  o.shots = vrntest::ScreenshotFolder("commands/library");
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  // The module's title, then its contents open to the second level.
  const std::string tree = "ViewDictionary/LibraryItems | ";
  const std::vector<std::string> contents = {tree + "Guide Module", tree + "  Study Guide", tree + "    People",
                                             tree + "    Words", tree + "    More entries"};
  for (const vrntest::TSweepStep& s : done) {
    EXPECT_EQ(s.opened, "ViewDictionary") << s.text;
    EXPECT_EQ(s.boxes, std::vector<std::string>{}) << s.text;
    std::vector<std::string> rows;
    for (const std::string& l : s.lists)
      if (l.rfind(tree, 0) == 0) rows.push_back(l);
    EXPECT_EQ(rows, contents) << s.text;
  }
}

}  // namespace
