// labels: unit diagnostics
// The Bible stories and the tutorial without windows: the story index (a page "02" not listed
// but reached by Next, Next on the last page closing, a one-page story, short lines skipped),
// pictures expanded in memory (a damaged or missing one logged, a name leaving the folder
// refused, no file written), the story files' titles without an index, and the tutorial's
// file, strip layout and old-folder clean-up.
#include <gtest/gtest.h>

#include "setup/cd/cdtools_support.h"
#include "engine/codecs/crushfile.h"
#include "foundation/config/configur.h"
#include "setup/viewers/biblelnd.h"
#include "setup/viewers/tutorial.h"

namespace {

namespace fs = std::filesystem;
using cdtest::MakeFile;

class StoriesTest : public cdtest::CdToolsTest {
 protected:
  std::string land;
  void SetUp() override {
    CdToolsTest::SetUp();
    land = sandbox.Dir("hd/BibleLnd");
    host.bibleLandPath = land;
  }
  // A picture crushed into the folder; answers the bytes it expands to.
  std::string Picture(const std::string& name, const std::string& bytes) {
    MakeFile(land + name + ".bmp", bytes);
    EXPECT_TRUE(CrushFile(land + name + ".bmp", land + name + ".vrn"));
    return bytes;
  }
};

TEST_F(StoriesTest, TheIndexListsFirstPagesAndTheViewerWalksOneStory) {
  MakeFile(land + "BibleLnd.Eng",
           "0101 The Creation\r\n0102 God made the light.\r\nab\r\n0201 Noah\r\n0301 A one-page story\r\n");
  const std::string first = Picture("i00101", std::string("BM") + std::string(200, '\x7f'));
  MakeFile(land + "i00102.vrn", "\x05\x00garbage");  // damaged
  biblelnd::TBibleLandForm form;
  biblelnd::FormShow(form);
  EXPECT_EQ(form.caption, "Bible Stories");
  ASSERT_TRUE(form.indexMode);
  std::vector<std::string> titles;
  for (const auto& s : form.stories) titles.push_back(s.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"A one-page story", "Noah", "The Creation"}));
  EXPECT_FALSE(form.closed);

  form.selected = 2;
  const int line = biblelnd::CmdOKClick(form);
  ASSERT_EQ(line, 0);
  biblelnd::TShowBibleStoryForm story;
  biblelnd::FormInit(story, line, form.indexLines, form.folder);
  biblelnd::FormShow(story);
  EXPECT_EQ(story.caption, "The Creation");
  EXPECT_EQ(story.nextCaption, "&Next");
  EXPECT_EQ(story.text, "The Creation");
  EXPECT_EQ(story.picture, first);
  biblelnd::CmdPreviousClick(story);  // on the first page nothing
  EXPECT_EQ(story.current, 0);
  biblelnd::CmdNextClick(story);
  EXPECT_EQ(story.text, "God made the light.");
  EXPECT_EQ(story.picture, "");
  EXPECT_EQ(LogCount("BibleLnd: picture " + land + "i00102.vrn is damaged"), 1);
  biblelnd::CmdNextClick(story);  // the last page of the story
  EXPECT_TRUE(story.closed);

  biblelnd::TShowBibleStoryForm one;
  biblelnd::FormInit(one, form.stories[0].line, form.indexLines, form.folder);
  biblelnd::FormShow(one);
  EXPECT_EQ(one.text, "A one-page story");
  EXPECT_EQ(LogCount("BibleLnd: picture i00301.vrn is missing"), 1);
  biblelnd::CmdNextClick(one);
  EXPECT_TRUE(one.closed);
  // Pictures are expanded in memory: the folder and the user data folder gain no file.
  EXPECT_FALSE(fs::exists(land + "i00101.bmp"));
  EXPECT_TRUE(fs::is_empty(ud));
}

TEST_F(StoriesTest, APictureNameFromTheIndexStaysInTheFolder) {
  // "i0" + "/abc" + ".vrn" through a link that leads out of the folder.
  MakeFile(sandbox.root() + "outside/abc.vrn", "outside");
  fs::create_symlink(sandbox.root() + "outside", land + "i0");
  MakeFile(land + "BibleLnd.Eng", "/abc Escaping story\r\n");
  biblelnd::TBibleLandForm form;
  biblelnd::FormShow(form);
  biblelnd::TShowBibleStoryForm story;
  biblelnd::FormInit(story, 0, form.indexLines, form.folder);
  biblelnd::SetUpFrame(story);
  EXPECT_EQ(story.picture, "");
  EXPECT_EQ(story.text, "Escaping story");
  EXPECT_EQ(LogCount("BibleLnd: picture i0/abc.vrn leaves the stories folder"), 1);
}

TEST_F(StoriesTest, WithoutAnIndexStoryFilesAreListedAndNothingIsStarted) {
  MakeFile(land + "b.svp", "Story: Jonah \r\nmore\r\n");
  MakeFile(land + "a.svp", "Story: David\r\n");
  MakeFile(land + "c.svp", "no title here\r\n");
  MakeFile(land + "biblelnd.exe", "MZ");
  biblelnd::TBibleLandForm form;
  biblelnd::FormShow(form);
  EXPECT_FALSE(form.indexMode);
  ASSERT_EQ(form.stories.size(), 2u);
  EXPECT_EQ(form.stories[0].title, "David");
  EXPECT_EQ(form.stories[1].path, land + "b.svp");
  form.selected = 1;
  EXPECT_EQ(biblelnd::CmdOKClick(form), -1);
  EXPECT_EQ(LogCount("BibleLnd: outside story viewer not available (" + land + "b.svp)"), 1);

  biblelnd::TBibleLandForm empty;
  host.bibleLandPath = sandbox.Dir("nothing");
  biblelnd::FormShow(empty);
  EXPECT_TRUE(empty.closed);
}

TEST(Tutorial, TheStripIsTheButtonsSideBySide) {
  const tutorial::TTutorialLayout l = tutorial::LayOut({40, 44, 36}, 1, 44);
  ASSERT_EQ(l.buttons.size(), 3u);
  EXPECT_EQ(l.buttons[0].left, 0);
  EXPECT_EQ(l.buttons[1].left, 40);
  EXPECT_EQ(l.buttons[2].left, 84);
  EXPECT_EQ(l.buttons[2].width, 36);
  EXPECT_EQ(l.panelWidth, 122);
  EXPECT_EQ(l.formWidth, 130);
  const tutorial::TTutorialLayout none = tutorial::LayOut({}, 0, 44);
  EXPECT_EQ(none.formWidth, 10);
}

TEST_F(StoriesTest, TutorialFileAndTheOldFolder) {
  EXPECT_EQ(tutorial::TutorialFile(), "");
  MakeFile(hd + "TutorENG/slides/1.ppt", "old");
  EXPECT_TRUE(tutorial::DeletePowerPointTutorialFromHardDrive());
  EXPECT_FALSE(fs::exists(hd + "TutorENG"));
  // The current tutorial keeps its pages in the folder of its name.
  MakeFile(hd + "TutorENG.CHM", "1 page1.html\r\n");
  MakeFile(hd + "TutorENG/page1.html", "<html><head><title>One</title></head><body></body></html>");
  EXPECT_TRUE(tutorial::DeletePowerPointTutorialFromHardDrive());
  EXPECT_TRUE(fs::exists(hd + "TutorENG/page1.html"));
  EXPECT_EQ(tutorial::TutorialFile(), hd + "TutorENG.CHM");
  gOpt.Language = "DEU";
  MakeFile(hd + "TutorDEU.CHM", "1 page1.html\r\n");
  EXPECT_EQ(tutorial::TutorialFile(), hd + "TutorDEU.CHM");
  gOpt.Language = "ENG";

  tutorial::TVrnTutorialForm form;
  tutorial::FormShow(form);
  EXPECT_EQ(form.caption, "Getting Started Tutorial");
  EXPECT_FALSE(form.doNotShow);
  form.doNotShow = true;
  tutorial::CmdExitClick(form);
  EXPECT_FALSE(tutorial::ShowTutorialMenu());  // read back from User.Ini
  EXPECT_TRUE(form.closed);
}

}  // namespace
