// labels: unit shell mainwindow
// The main window's window-free rules: first bounds, the own maximise toggle, the scaling of
// saved sizes on resize, the Bible stories folder and the repaint nesting.
#include "shell/mainwindow/mainwindow.h"

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace {

TEST(MainWindowRules, FirstBoundsAreATwentiethInAndNineTenthsOfTheWorkArea) {
  struct Case {
    int left, top, width, height;
    TFormBounds want;
  } cases[] = {
      {0, 0, 1024, 768, {51, 38, 918, 684}},
      {0, 0, 1280, 984, {64, 49, 1152, 882}},
      {100, 30, 800, 600, {140, 60, 720, 540}},
  };
  for (const Case& c : cases) EXPECT_EQ(MdiFormBounds(c.left, c.top, c.width, c.height), c.want) << c.width;
}

TEST(MainWindowRules, MaximiseTogglesBetweenTheWorkAreaAndTheRememberedBounds) {
  TMdiFormFields f;
  const TFormBounds work{0, 0, 1024, 768}, normal{51, 38, 918, 684};
  auto to = WindowMaximizeStep(f, normal, work);
  ASSERT_TRUE(to);
  EXPECT_EQ(*to, work);
  EXPECT_TRUE(f.DeskTopMaximized);
  EXPECT_EQ((TFormBounds{f.RestoreLeft, f.RestoreTop, f.RestoreWidth, f.RestoreHeight}), normal);
  to = WindowMaximizeStep(f, work, work);
  ASSERT_TRUE(to);
  EXPECT_EQ(*to, normal);
  EXPECT_FALSE(f.DeskTopMaximized);
  // A window already exactly on the work area only takes the state.
  to = WindowMaximizeStep(f, work, work);
  EXPECT_FALSE(to);
  EXPECT_TRUE(f.DeskTopMaximized);
  EXPECT_EQ(f.RestoreWidth, 918);
}

TEST(MainWindowRules, ResizeScalesTheSavedSizesMultiplyingFirst) {
  TMdiFormFields f;
  f.EditorWidth = 333, f.VrnStyleWidth = 301, f.VrnStyleNoteWidth = 7, f.EditorHeight = 500, f.VrnStyleHeight = 99;
  f.LastWidth = 900, f.LastHeight = 700;
  EXPECT_FALSE(ScaleDesktopSizes(f, 1000, 600)) << "no desktop loaded";
  EXPECT_EQ(f.EditorWidth, 333);
  f.DeskTopLoaded = true;
  EXPECT_FALSE(ScaleDesktopSizes(f, 900, 700)) << "same size";
  ASSERT_TRUE(ScaleDesktopSizes(f, 1000, 600));
  EXPECT_EQ(f.EditorWidth, 333 * 1000 / 900);
  EXPECT_EQ(f.VrnStyleWidth, 301 * 1000 / 900);
  EXPECT_EQ(f.VrnStyleNoteWidth, 7);  // 7000 / 900, where dividing first would give 7 too
  EXPECT_EQ(f.EditorHeight, 500 * 600 / 700);
  EXPECT_EQ(f.VrnStyleHeight, 99 * 600 / 700);
  EXPECT_EQ(f.LastWidth, 1000);
  EXPECT_EQ(f.LastHeight, 600);
  // From a zero size there is nothing to scale from; the size is remembered.
  f.LastWidth = 0, f.LastHeight = 0;
  ASSERT_TRUE(ScaleDesktopSizes(f, 800, 500));
  EXPECT_EQ(f.EditorWidth, 333 * 1000 / 900);
  EXPECT_EQ(f.LastWidth, 800);
}

TEST(MainWindowRules, BibleStoriesFolderPrefersAnIndexThenTheProgramFolder) {
  struct Case {
    const char* name;
    std::vector<const char*> files;  // under the sandbox: cd/... and prog/...
    const char* want;                // relative to the sandbox, "" for none
    bool index;
  } cases[] = {
      {"none", {}, "", false},
      {"cd index", {"cd/BibleLnd/Index.Htm"}, "cd/BibleLnd/", true},
      {"both index: program wins", {"cd/BibleLnd/Index.Htm", "prog/BibleLnd/Index.Htm"}, "prog/BibleLnd/", true},
      {"index beats a stories file", {"cd/BibleLnd/Index.Htm", "prog/BibleLnd/BibleLnd.Dat"}, "cd/BibleLnd/", true},
      {"stories file only", {"cd/BibleLnd/BibleLnd.Exe"}, "cd/BibleLnd/", false},
      {"stories files: program wins", {"cd/BibleLnd/BibleLnd.Exe", "prog/BibleLnd/BibleLnd"}, "prog/BibleLnd/", false},
      {"letter case", {"prog/biblelnd/INDEX.HTM"}, "prog/biblelnd/", true},
      {"other files only", {"cd/BibleLnd/Readme.Txt", "prog/BibleLnd/BibleLndX.Dat"}, "", false},
  };
  for (const Case& c : cases) {
    vrntest::Sandbox box;
    box.Dir("cd");
    box.Dir("prog");
    for (const char* file : c.files) box.Write(file, "x");
    TMdiFormFields f;
    f.BibleLandPath = "stale", f.BibleLandIndex = true;
    FindBibleLandPath(f, box.root() + "cd", box.root() + "prog/");
    EXPECT_EQ(f.BibleLandPath, *c.want ? box.root() + c.want : std::string()) << c.name;
    EXPECT_EQ(f.BibleLandIndex, c.index) << c.name;
  }
  TMdiFormFields f;
  FindBibleLandPath(f, "", "");
  EXPECT_EQ(f.BibleLandPath, "");
}

TEST(MainWindowRules, RepaintStopsOnceAndResumesAtTheOutermostEnd) {
  TMdiFormFields f;
  EXPECT_FALSE(DesktopBeginStep(f)) << "no desktop loaded";
  EXPECT_FALSE(DesktopEndStep(f));
  f.DeskTopLoaded = true;
  EXPECT_TRUE(DesktopBeginStep(f));
  EXPECT_FALSE(DesktopBeginStep(f));
  EXPECT_FALSE(DesktopEndStep(f));
  EXPECT_TRUE(DesktopEndStep(f));
  EXPECT_EQ(f.DesktopUpdateCount, 0);
  // An unbalanced end never makes the count negative.
  DesktopEndStep(f);
  EXPECT_EQ(f.DesktopUpdateCount, 0);
}

}  // namespace
