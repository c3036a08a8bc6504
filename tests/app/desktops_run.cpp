// labels: integration wholeprogram desktops
// The desktop files of tests/data/desktops loaded by the real program offscreen with its own
// child-window manager (sweepdesktops.h), and by a user whose program lacks some of their
// modules.
#include "support/sweepdesktops.h"

#include <sstream>

TEST(SweepDesktops, LoadedByTheRealManager) { vrntest::RunDesktopLoads("desktops", {}); }

// A user folder the first start made over a program without the commentary and the lexicon (as
// the README's route leaves it): the desktop of every window kind opens the windows of the
// modules the user has, and one box names the two it could not open, at the load from the menu
// and again at the next start, where the start-up loads it.
TEST(SweepDesktops, ADesktopNamingModulesTheUserLacksOpensTheRestAndSaysWhich) {
  vrntest::TSweepRun run("desktops-lacking");
  ASSERT_EQ(run.Prepare(), "");
  run.RemoveModule("MHC");
  run.RemoveModule("Greek");
  const std::vector<vrntest::TSweepStep> first = vrntest::RunSweep(run, {"state"}, {});
  ASSERT_EQ(first.size(), 1u);
  // The boxes a start shows before the steps, from the log it kept.
  const auto boxesAtStart = [](const std::string& start) {
    const std::string err = vrntest::Sandbox::Read(vrntest::SweepModules::Root() + "desktops-lacking/" + start);
    std::vector<std::string> boxes;
    std::istringstream lines(err.substr(0, err.find("VRN_TEST_STEP: begin ")));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("VRN_TEST_BOX: ", 0) == 0) boxes.push_back(line.substr(14));
    return boxes;
  };
  // The first start restores the program's own desktop: its commentary window, of a module
  // the program does not ship, is left out without a word.
  EXPECT_EQ(boxesAtStart("start1-stderr.txt"), std::vector<std::string>{});
  EXPECT_EQ(first[0].boxes, std::vector<std::string>{});
  run.PlaceDesktop("AllKinds.Usr");
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, {"desktop:AllKinds", "state"}, {});
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].boxes, std::vector<std::string>{vrntest::MissingModulesBox("AllKinds", "MHC, Greek")});
  std::vector<std::string> got = vrntest::ReportedWindows(done[1]);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"ctIMG Image", "ctSCH KJV", "ctVSN KJV", "ctXRF KJV"})) << done[1].err;
  // The start before the steps loaded it as the last desktop used (its run number the highest).
  EXPECT_EQ(boxesAtStart("start1-stderr.txt"), std::vector<std::string>{vrntest::MissingModulesBox("AllKinds", "MHC, Greek")});
}
