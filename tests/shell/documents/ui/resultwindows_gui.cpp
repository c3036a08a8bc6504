// labels: gui guispeed shell display
// Search-result and cross-reference windows in the real main window offscreen, on the whole
// KJV (built once by our tools): "love & world" from SearchWd opened with TB_Srch lists
// exactly the search's verses, caption and scroll bar included, and Ctrl+End reaches the
// last one; the list of "#Joh 3:16; Ro 5:8; 1Jo 4:9" from SetRange opened with TB_Xref shows
// its three verses with the "<-" caption, and the same list with a version switch loads the
// verses after the switch in that version. A search window shows its first hit at once, before
// the rest of the list is verified and loaded: every paint of its text box is recorded with the
// text it held, the first inside the filling with the first hit alone, the last with the whole
// list. Screenshots under <build>/screenshots/display/.
#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QScrollBar>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "engine/text/passagelist.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_gui.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/dispsrch.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/srchxref.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/verselistview_ui.h"
#include "support/formtests.h"
#include "support/kjvwindow.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

using RecordingRunner = vrntest::RejectingRunner;

std::vector<TMdiChild*> Children(TFormId kind) {
  std::vector<TMdiChild*> all;
  int cursor = 0;
  TMdiChild* c = nullptr;
  while (GetChild(cursor, c))
    if (c->f.FormId == kind) all.push_back(c);
  return all;
}

std::string Ref(TNotePtr version, TInt verse) {
  std::string text;
  VrsToRef(5, version, verse, text, MdiForm ? MdiForm->f.ShortBookNames : 1);
  return text;
}

std::string Mapped(const std::string& caption) {
  std::string out;
  WinMapStr(5, 0, caption, out, 0);
  return out;
}

// Each paint of a search window's text box: the text it held and whether the window was still
// in its first filling.
class BoxPaints final : public QObject {
 public:
  struct Paint {
    std::string text;
    bool filling = false;
  };
  std::vector<Paint> paints;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* viewport = qobject_cast<QWidget*>(watched);
    auto* box = viewport ? qobject_cast<plat::RichBox*>(viewport->parentWidget()) : nullptr;
    if (!box || box->viewport() != viewport) return false;
    for (QWidget* w = box; w; w = w->parentWidget())
      if (auto* child = qobject_cast<TMdiChild*>(w); child && child->f.FormId == ctSCH) {
        paints.push_back({box->toPlainText().toStdString(), child->f.Initialising});
        break;
      }
    return false;
  }
};

class ResultWindowsKjv : public vrntest::KjvWindowTest {
 protected:
  RecordingRunner runner;

  void SetUp() override {
    KjvWindowTest::SetUp();
    // The same module a second time, as the version a switch in a list names.
    ASSERT_TRUE(AddVersions({{"KJV"}, {"KJVB"}}));
    ASSERT_TRUE(LoadWindowMessages("Messages.RES", {290, 291, 93, 94, 145}));
    gVerseList.clear();
    OpenWindow(&runner, {.fixedFont = true});
  }
  void TearDown() override {
    window.Close();
    gVerseList.clear();
    KjvWindowTest::TearDown();
  }

  TVerseListArray Links(const std::string& text) {
    Use(0);
    Tht ht;
    EXPECT_EQ(SetRange(text, ht), kRangeComplete) << text;
    TVerseListArray list;
    ExpandVerseList(ht.VerseList, list);
    return list;
  }
  std::string BoxText(TMdiChild& c) { return c.MWPBox->toPlainText().toStdString(); }
  void Shot(TMdiChild& c, const std::string& name) {
    vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("display"), name);
    (void)c;
  }

};

TEST_F(ResultWindowsKjv, SearchWindowListsExactlyTheSearchesVerses) {
  TVerseListArray found;
  ASSERT_EQ(SearchWd(5, 0, 0, "love & world", found), 0);
  const TInt n = found.empty() ? 0 : found[0];
  ASSERT_GT(n, 3);
  const TVerseListArray verses(found.begin(), found.begin() + n + 1);
  gVerseList = found;
  form->f.SearchText = "love & world";
  ChildWindows().TB_Srch(5, 0, 0, false);
  Pump(100);
  const auto windows = Children(ctSCH);
  ASSERT_EQ(windows.size(), 1u);
  TMdiChild& c = *windows[0];
  EXPECT_TRUE(runner.shown.empty()) << runner.shown.front();
  ASSERT_GE(c.f.VerseList.size(), verses.size());
  EXPECT_EQ(TVerseListArray(c.f.VerseList.begin(), c.f.VerseList.begin() + n + 1), verses)
      << "every candidate of the search is a hit and none other is listed";
  EXPECT_EQ(c.VScrollBar->minimum(), 1);
  EXPECT_EQ(c.VScrollBar->maximum(), n);
  EXPECT_EQ(c.f.SrchIndexLow, 1);
  EXPECT_EQ(c.f.CaptionText,
            Mapped("<love & world> (" + Ref(0, verses[1]) + " " + gBibleCtl->Name(5, 0) + ") (1/" + std::to_string(n) + ")"));
  // Each loaded entry shows its verse, in list order.
  const std::string text = BoxText(c);
  std::size_t at = 0;
  for (TInt i = c.f.SrchIndexLow; i <= c.f.SrchIndexHigh; ++i) {
    const std::size_t next = text.find(Ref(0, verses[static_cast<std::size_t>(i)]), at);
    ASSERT_NE(next, std::string::npos) << "entry " << i << " in\n" << text;
    at = next + 1;
  }
  EXPECT_NE(text.find("world"), std::string::npos);
  Shot(c, "search-window");
  // The last hit through the keys, caption following.
  int key = vk::VK_END;
  SrchXref_FormKeyDown(VerseListView(c), key, TShift{false, false, true});
  Pump(50);
  EXPECT_EQ(c.f.SrchIndexPtr, n);
  EXPECT_EQ(c.f.CaptionText, Mapped("<love & world> (" + Ref(0, verses[static_cast<std::size_t>(n)]) + " " +
                                    gBibleCtl->Name(5, 0) + ") (" + std::to_string(n) + "/" + std::to_string(n) + ")"));
  EXPECT_NE(BoxText(c).find(Ref(0, verses[static_cast<std::size_t>(n)])), std::string::npos);
}

TEST_F(ResultWindowsKjv, SearchWindowPaintsItsFirstHitBeforeTheWholeList) {
  TVerseListArray found;
  ASSERT_EQ(SearchWd(5, 0, 0, "faith & love", found), 0);
  ASSERT_EQ(found.empty() ? 0 : found[0], 16);
  gVerseList = found;
  form->f.SearchText = "faith & love";
  // As the start-up leaves it: the display's pending messages are processed.
  form->f.ProcessMessagesFlag = true;
  Pump(100);
  BoxPaints watch;
  qApp->installEventFilter(&watch);
  ChildWindows().TB_Srch(5, 0, 0, false);
  Pump(100);
  qApp->removeEventFilter(&watch);
  const auto windows = Children(ctSCH);
  ASSERT_EQ(windows.size(), 1u);
  TMdiChild& c = *windows[0];
  EXPECT_TRUE(runner.shown.empty()) << runner.shown.front();
  const std::string whole = BoxText(c);
  ASSERT_FALSE(watch.paints.empty()) << "the box was never painted";
  // The first paint: inside the first filling, the first hit and nothing else.
  const BoxPaints::Paint& first = watch.paints.front();
  EXPECT_TRUE(first.filling) << "the first paint came only after the window was filled";
  const std::string firstHit =
      "2 Corinthians 8:7  Therefore, as ye abound in every thing, in faith, and utterance, and knowledge, and in all "
      "diligence, and in your love to us, see that ye abound in this grace also.\n";
  EXPECT_EQ(first.text, firstHit + "\n");
  // The last: the whole list, beginning with that hit.
  EXPECT_FALSE(watch.paints.back().filling);
  EXPECT_EQ(watch.paints.back().text, whole);
  EXPECT_EQ(whole.rfind(firstHit, 0), 0u) << whole;
  EXPECT_EQ(c.f.SrchIndexHigh, 16);
  Shot(c, "search-first-hit");
}

TEST_F(ResultWindowsKjv, CrossReferenceWindowShowsItsThreeVerses) {
  const TVerseListArray list = Links("#Joh 3:16; Ro 5:8; 1Jo 4:9");
  ASSERT_EQ(list.size(), 4u);
  const TInt john316 = RefToVrs(5, 0, "John 3:16");
  ASSERT_EQ(list[1], john316);
  ChildWindows().TB_Xref(list, 0, john316, 0, {}, false, false);
  Pump(100);
  const auto windows = Children(ctXRF);
  ASSERT_EQ(windows.size(), 1u);
  TMdiChild& c = *windows[0];
  EXPECT_TRUE(runner.shown.empty()) << runner.shown.front();
  EXPECT_EQ(c.VScrollBar->maximum(), 3);
  EXPECT_EQ(c.f.SrchIndexLow, 1);
  EXPECT_EQ(c.f.SrchIndexHigh, 3);
  EXPECT_EQ(c.f.SrchIndexPtr, 1);
  const std::string text = BoxText(c);
  for (TInt v : {list[1], list[2], list[3]}) EXPECT_NE(text.find(Ref(0, v)), std::string::npos) << Ref(0, v) << "\n" << text;
  EXPECT_NE(text.find("God so loved the world"), std::string::npos) << text;
  EXPECT_NE(text.find("while we were yet sinners"), std::string::npos) << text;
  EXPECT_EQ(c.f.CaptionText,
            Mapped(Ref(0, john316) + "<-" + Ref(0, john316) + " (" + gBibleCtl->Name(5, 0) + ") (1/3)"));
  Shot(c, "crossreference-window");
  // Right goes to Romans 5:8, the caption with it.
  int key = vk::VK_RIGHT;
  SrchXref_FormKeyDown(VerseListView(c), key, TShift{});
  Pump(50);
  EXPECT_EQ(c.f.SrchIndexPtr, 2);
  EXPECT_EQ(c.f.CaptionText, Mapped(Ref(0, john316) + "<-" + Ref(0, list[2]) + " (" + gBibleCtl->Name(5, 0) + ") (2/3)"));
}

TEST_F(ResultWindowsKjv, VersionSwitchesOfACrossReferenceList) {
  const TInt john316 = RefToVrs(5, 0, "John 3:16");
  // Inside the list: the verses after the switch load in the version it names.
  const TVerseListArray inner = Links("#Joh 3:16 /KJVB Ro 5:8; 1Jo 4:9");
  ASSERT_EQ(inner, (TVerseListArray{4, john316, kVersionSwitchBase + 1, inner[3], inner[4]}));
  ChildWindows().TB_Xref(inner, 0, inner[3], 0, {}, false, false);
  Pump(100);
  auto windows = Children(ctXRF);
  ASSERT_EQ(windows.size(), 1u);
  TMdiChild& c = *windows[0];
  EXPECT_TRUE(runner.shown.empty()) << runner.shown.front();
  EXPECT_EQ(c.VScrollBar->maximum(), 4);
  EXPECT_EQ(c.VScrollBar->value(), 3);
  EXPECT_EQ(c.f.SrchIndexPtr, 3);
  EXPECT_GT(c.MWPBox->firstVisibleLine(), 0) << "the entry of the verse the list came from at the top";
  const std::string text = BoxText(c);
  EXPECT_NE(text.find("God so loved the world"), std::string::npos) << text;
  EXPECT_NE(text.find("while we were yet sinners"), std::string::npos) << text;
  EXPECT_EQ(c.f.CaptionText, Mapped(Ref(0, inner[3]) + "<-" + Ref(1, inner[3]) + " (" + gBibleCtl->Name(5, 1) + ") (3/4)"));
  Shot(c, "crossreference-switch");
  MdiCloseAll();
  Pump();
  // At the front: the window is in that version and says so.
  const TVerseListArray leading{3, kVersionSwitchBase + 1, inner[3], inner[4]};
  ChildWindows().TB_Xref(leading, 0, inner[3], 0, {}, false, false);
  Pump(100);
  windows = Children(ctXRF);
  ASSERT_EQ(windows.size(), 1u);
  TMdiChild& d = *windows[0];
  EXPECT_EQ(d.f.NotePtr, 1);
  EXPECT_EQ(d.f.VersionId, 1);
  EXPECT_EQ(d.VScrollBar->maximum(), 2);
  EXPECT_EQ(d.f.CaptionText, Mapped(Ref(1, inner[3]) + "<-" + Ref(1, inner[3]) + " (" + gBibleCtl->Name(5, 1) + ") (1/2)"));
}

// Nothing to show: a list of version switches only, and an empty search result, close
// their new windows without a message.
TEST_F(ResultWindowsKjv, EmptyListsCloseTheirWindows) {
  ChildWindows().TB_Xref({2, kVersionSwitchBase + 1, kVersionSwitchBase}, 0, 0, 0, {}, false, false);
  Pump(100);
  EXPECT_TRUE(Children(ctXRF).empty());
  gVerseList = {0, 0};
  ChildWindows().TB_Srch(5, 0, 0, false);
  Pump(100);
  EXPECT_TRUE(Children(ctSCH).empty());
  EXPECT_TRUE(runner.shown.empty()) << runner.shown.front();
  // The program goes on: a passage opens as usual.
  ChildWindows().TB_Text(RefToVrs(5, 0, "John 3:16"), 0, {}, 0);
  Pump(100);
  EXPECT_EQ(Children(ctVSN).size(), 1u);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
