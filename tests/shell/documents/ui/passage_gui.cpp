// labels: gui shell display
// Passage windows in the real main window offscreen on the whole KJV (built once by our
// tools): John 3:16 opened through TB_Text stands on the box's top line under the passage
// caption, the scroll bar spans the version; a verse the engine cannot read keeps its line,
// so the verses after it stay under their own paragraphs, and the filling reports it once.
// Screenshot: <build>/screenshots/display/passage-john316.png.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include <fstream>
#include <memory>
#include <set>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/hooks.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/displayengine.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/formtests.h"
#include "support/kjvwindow.h"
#include "support/recorders.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

std::string ShotFolder() { return vrntest::ScreenshotFolder("display"); }

// The engine with chosen verses unreadable.
class FailingVerses : public TDisplayEngine {
 public:
  std::set<TInt> failing;
  int VerseTxt(TNoteType noteType, TNotePtr notePtr, TInt verse, std::uint8_t options, std::string& text, int style,
               bool more, const TAltVersion& alternates, bool noMarkup) override {
    if (failing.count(verse)) {
      text.clear();
      return 999;
    }
    return TDisplayEngine::VerseTxt(noteType, notePtr, verse, options, text, style, more, alternates, noMarkup);
  }
};

class PassageKjv : public vrntest::KjvWindowTest {
 protected:
  vrntest::RecordingMessageDialog messages;
  plat::MessageDialog* previousDialog = nullptr;

  void SetUp() override {
    KjvWindowTest::SetUp();
    ASSERT_TRUE(AddVersions({{"KJV"}}));
    ASSERT_TRUE(LoadWindowMessages("Messages.PAS", {290, 94, 93}));
    previousDialog = plat::hooks().messageDialog;
    plat::hooks().messageDialog = &messages;
    OpenWindow(nullptr, {.fixedFont = true});
    ASSERT_TRUE(LookUpJohn316());
  }
  void TearDown() override {
    SetDisplayEngine(nullptr);
    window.Close();
    plat::hooks().messageDialog = previousDialog;
    KjvWindowTest::TearDown();
  }
  // The display's own reports (the message layer also reports the fixture's short sections).
  std::vector<vrntest::ShownMessage> Reports() const {
    std::vector<vrntest::ShownMessage> found;
    for (const auto& m : messages.shown)
      if (m.caption.find("[ErrorInvalidVerseCrossReference]") != std::string::npos ||
          m.text.find("Passage Reference Display") != std::string::npos)
        found.push_back(m);
    return found;
  }
  std::string Reference(TInt verse) {
    std::string reference;
    VrsToRef(5, 0, verse, reference, form->f.ShortBookNames);
    return reference;
  }

};

TEST_F(PassageKjv, John316OpensOnTheTopLineUnderThePassageCaption) {
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(GetChildCount(), 1);
  EXPECT_EQ(c->f.FormId, ctVSN);
  EXPECT_EQ(c->f.CaptionText, "<" + Reference(john316) + "> (" + gBibleCtl->Name(5, 0) + ")");
  // The verse is the box's first visible line.
  plat::RichBox& box = *c->MWPBox;
  const int top = box.lineIndex(box.firstVisibleLine());
  ASSERT_GE(top, 0);
  const std::string shown = box.text().substr(static_cast<std::size_t>(top), 60);
  EXPECT_EQ(shown.rfind("16", 0), 0u) << shown;
  EXPECT_NE(shown.find("For God so loved the world"), std::string::npos) << shown;
  EXPECT_EQ(c->CurrentVerse(), john316);
  EXPECT_EQ(c->f.SrchIndexLow, john316);
  EXPECT_EQ(c->VScrollBar->maximum(), 31102);
  EXPECT_EQ(c->VScrollBar->value(), john316);
  EXPECT_TRUE(Reports().empty());
  c->SubWindow()->resize(640, 420);
  Pump(100);
  vrntest::SaveFormPicture(*form, ShotFolder(), "passage-john316");
}

TEST_F(PassageKjv, AnUnreadableVerseKeepsItsLineAndIsReportedOnce) {
  FailingVerses engine;
  engine.failing = {john316 + 1, john316 + 3};
  SetDisplayEngine(&engine);
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  // The message of a verse that cannot be read, naming it, once for the filling (the Windows
  // error text, with no engine text to add, is only logged).
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].caption.find("[ErrorInvalidVerseCrossReference]"), std::string::npos);
  EXPECT_NE(reports[0].text.find(" 3:17 cannot be read"), std::string::npos) << reports[0].text;
  // Entry e is still paragraph e: the verses after the gaps are where the caret finds them.
  const TMwpCntrl& m = c->f.MwpCntrl;
  ASSERT_GT(m.HighParagraph, 6);
  EXPECT_NE(m.Paragraphs[3].Text.find("He that believeth on him"), std::string::npos) << m.Paragraphs[3].Text;
  for (TInt e = 1; e <= 5; ++e) {
    c->f.MwpCntrl.CaretPos = MWPBox_ParaRTFOffset(m, e);
    EXPECT_EQ(c->CurrentVerse(), john316 + e - 1) << e;
  }
  EXPECT_EQ(c->f.CaptionText, "<" + Reference(john316) + "> (" + gBibleCtl->Name(5, 0) + ")");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
