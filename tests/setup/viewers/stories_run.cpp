// labels: integration cdtools
// File > Open > Bible Stories in the real program, the stories on the program CD in its drive
// (a folder mounted read-only under /media): the list, each form in its own modal loop as a
// user's, opens a story over itself, and once the story viewer closes the list is still
// there, waiting in its loop. Without stories the item is not shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/vrntypes.h"
#include "support/programcd.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

TEST(StoriesRun, TheListComesBackAfterTheStoryViewer) {
  ASSERT_FALSE(vrntest::CdToolsKjv().empty());
  vrntest::Sandbox box;
  const std::string program = vrntest::CopyProgramWithKjv(box.root(), vrntest::CdToolsKjv());
  // The story index: story 01 of one page (the first listed), story 02 of two.
  const std::string stories = vrntest::MakeProgramCdFolder(box.Dir("cd")) + "BibleLnd/";
  fs::create_directories(stories);
  std::ofstream(stories + "BibleLnd.Eng", std::ios::binary)
      << "0101 Abraham leaves Ur\r\n0201 Joseph and his brothers\r\n0202 Joseph in Egypt\r\n";
  vrntest::ScanForProgramCd(box.root());
  vrntest::MountedDisc cd(box.root() + "cd", "vrncd");
  if (!cd.reason().empty()) GTEST_SKIP() << cd.reason();
  std::vector<pid_t> started;
  // Enter opens the first story; Enter on its only page closes the viewer.
  const vrntest::StepsRun run = vrntest::RunSteps(program, box.root(), "menu:" + std::to_string(miViewBibleStories), 1, started);
  vrntest::KillLeftovers(started);
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<std::string> forms;
  for (const std::string& line : vrntest::LinesStarting(run.err, "VRN_TEST_"))
    for (const char* form : {"BibleLand", "ShowBibleStory"})
      for (const char* kind : {"VRN_TEST_MODAL: ", "VRN_TEST_LIST: ", "VRN_TEST_UNANSWERED: "})
        if (line.rfind(std::string(kind) + form, 0) == 0) forms.push_back(line);
  EXPECT_EQ(forms, (std::vector<std::string>{"VRN_TEST_MODAL: BibleLand | Bible Stories",
                                             "VRN_TEST_LIST: BibleLand/BibleLandStoryList | Abraham leaves Ur",
                                             "VRN_TEST_LIST: BibleLand/BibleLandStoryList | Joseph and his brothers",
                                             "VRN_TEST_MODAL: ShowBibleStory | Abraham leaves Ur",
                                             "VRN_TEST_UNANSWERED: BibleLand | Enter"}))
      << "the list still open once the story closed\n"
      << run.err;
}

// With no stories installed (no CD, none in the program folder), File > Open > Bible Stories is
// not shown: no menu path a user can reach leads to it, and the step runner finds it hidden.
TEST(StoriesRun, WithoutStoriesTheItemIsNotShown) {
  ASSERT_FALSE(vrntest::CdToolsKjv().empty());
  vrntest::Sandbox box;
  const std::string program = vrntest::CopyProgramWithKjv(box.root(), vrntest::CdToolsKjv());
  std::vector<pid_t> started;
  const vrntest::StepsRun run =
      vrntest::RunSteps(program, box.root(), "menupaths;menu:" + std::to_string(miViewBibleStories), 1, started);
  vrntest::KillLeftovers(started);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> paths = vrntest::LinesStarting(run.err, "VRN_TEST_MENUPATH: ");
  ASSERT_FALSE(paths.empty()) << run.err;
  for (const std::string& p : paths) EXPECT_EQ(p.find("Bible Stories"), std::string::npos) << p;
  EXPECT_NE(run.err.find("item hidden"), std::string::npos) << run.err;
}

}  // namespace
