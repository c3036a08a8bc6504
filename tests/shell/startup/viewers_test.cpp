// labels: unit shell automation
// The small forms' window-free routines: the word count's occurrence rule and its empty
// cases, the opening screen's Accept and Reject on the user configuration and the main
// window, ShowSplashMenu after Accept, the text viewer's request, the About box's texts.
#include "shell/startup/viewers.h"

#include <gtest/gtest.h>

#include "engine/links/mediahooks.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/wordcount.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

TEST(WordCount, OccurrencesAfterTheFirstCharacterCount) {
  const struct {
    const char *text, *pattern;
    int count;
  } cases[] = {{"aaa", "aa", 2},          {"aaaa", "aa", 3},   {"abab", "ab", 2}, {"in the beginning", "in", 3},
               {"nothing", "x", 0},       {"", "a", 0},        {"abc", "", 0},    {"\x01" "aa", "aa", 1}};
  for (const auto& c : cases) EXPECT_EQ(CountOccurrences(c.text, c.pattern), c.count) << c.text << " / " << c.pattern;
}

TEST(WordCount, EmptyWordDoesNothingAndEmptyListCountsNone) {
  EXPECT_EQ(WordCount(5, 0, TVerseListArray{0}, 0, "   ", false), -1);
  EXPECT_EQ(WordCount(2, 0, TVerseListArray{0}, 0, "love", false), 0);
  EXPECT_EQ(WordCount(2, 0, TVerseListArray{}, 0, "love", true), 0);
}

class Viewers : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  void SetUp() override {
    gUserDataPath = sandbox.root();
    gConfigDoNotShowSplashMenu = false;
    ResetConfigur();
  }
  void TearDown() override {
    ResetViewers();
    ResetMediaHooks();
    ResetConfigur();
    gUserDataPath.clear();
  }
};

TEST_F(Viewers, AcceptIsRememberedRejectStopsTheStart) {
  EXPECT_TRUE(ShowSplashMenu());  // nothing saved yet
  OpeningScreenAccept();
  gConfigDoNotShowSplashMenu = false;  // the next start reads it again
  EXPECT_FALSE(ShowSplashMenu());
  OpeningScreenReject();  // without a main window nothing to stop
}

TEST_F(Viewers, OpeningScreenHookAndTextViewerRequest) {
  int shown = 0;
  OpeningScreenHook() = [&] { ++shown; };
  ShowOpeningScreen();
  EXPECT_EQ(shown, 1);

  TTextViewerRequest seen;
  MediaHooks().ShowText = [&](const TTextViewerRequest& r) { seen = r; };
  gOpt.FontName = "Serif";
  ShowTextWindow("05/2006", {"one", "two {x}"});
  EXPECT_EQ(seen.Caption, "05/2006");
  EXPECT_EQ(seen.Text, "one\r\ntwo {x}");
  EXPECT_EQ(seen.FontName, "Serif");
  EXPECT_FALSE(seen.AutoClose);
}

TEST_F(Viewers, AboutTexts) {
  TMessageBodies bodies = vrntest::StandardMessageBodies();
  bodies[146] = {"About the program", "x"};
  ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
            0);
  const TStringList savedSetup = gSetupMessages;
  gSetupMessages.assign(27, "");
  TAboutTexts t = AboutTexts();
  EXPECT_EQ(t.Caption, "About");
  EXPECT_EQ(t.ProductName, gProductName);
  EXPECT_EQ(t.Version, "Version: " + gProgramVersion + ", June 21, 2006");
  gSetupMessages[15] = "Vorlan Bible Deluxe";
  EXPECT_EQ(AboutTexts().ProductName, "Vorlan Bible Deluxe");
  gSetupMessages = savedSetup;
}

}  // namespace
