// labels: gui shell display
// The real main window offscreen with the three verse-list windows over the whole KJV (both
// modules built by our tools): John 3 in the plain KJV with the Strong's KJV as alternate, the
// search-result window of "love & world" and the cross-reference window of
// "#Joh 3:16; Ro 5:8; 1Jo 4:9", tiled by Window > Tile Horizontal, saved as
// <build>/screenshots/display.png. No pixel comparison: the checks say each window shows its
// own text inside the main window's client area.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <filesystem>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "engine/text/passagelist.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/menutable.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/formtests.h"
#include "support/kjvwindow.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

using RecordingRunner = vrntest::RejectingRunner;

TMdiChild* Only(TFormId kind) {
  TMdiChild* found = nullptr;
  int cursor = 0, n = 0;
  TMdiChild* c = nullptr;
  while (GetChild(cursor, c))
    if (c->f.FormId == kind) {
      found = c;
      ++n;
    }
  return n == 1 ? found : nullptr;
}

std::string Text(const TMdiChild& c) { return c.MWPBox->toPlainText().toStdString(); }

class DisplayScreenshot : public vrntest::KjvWindowTest {
 protected:
  static void SetUpTestSuite() { vrntest::BothKjv(); }

  RecordingRunner runner;

  void SetUp() override {
    KjvWindowTest::SetUp();
    const vrntest::KjvPair& both = vrntest::BothKjv();
    ASSERT_TRUE(AddVersions({{"KJV", both.plain}, {"KJVS", both.strongs}}));
    ASSERT_TRUE(SelectVersions({0, 1}));
    ASSERT_TRUE(LoadWindowMessages("Messages.RES", {290, 291, 93, 94, 145}));
    gVerseList.clear();
    OpenWindow(&runner, {.fixedFont = true, .height = 760});
  }
  void TearDown() override {
    window.Close();
    gVerseList.clear();
    KjvWindowTest::TearDown();
  }
};

TEST_F(DisplayScreenshot, ThreeVerseListWindowsTiled) {
  const TInt john31 = RefToVrs(5, 0, "John 3:1");
  ASSERT_GT(john31, 0);
  // John 3, its alternate with Strong's numbers shown.
  ChildWindows().TB_Text(john31, 0, {1}, 1);
  Pump(100);
  // The search.
  TVerseListArray found;
  ASSERT_EQ(SearchWd(5, 0, 0, "love & world", found), 0);
  ASSERT_GT(found.empty() ? 0 : found[0], 3);
  gVerseList = found;
  form->f.SearchText = "love & world";
  ChildWindows().TB_Srch(5, 0, 0, false);
  Pump(100);
  // The cross references.
  Use(0);
  Tht ht;
  ASSERT_EQ(SetRange("#Joh 3:16; Ro 5:8; 1Jo 4:9", ht), kRangeComplete);
  TVerseListArray links;
  ExpandVerseList(ht.VerseList, links);
  ASSERT_EQ(links.size(), 4u);
  ChildWindows().TB_Xref(links, 0, links[1], 0, {}, false, false);
  Pump(100);
  ASSERT_TRUE(form->RunCommand(miWindowTileHorizontal, nullptr));
  Pump(200);

  TMdiChild* passage = Only(ctVSN);
  TMdiChild* search = Only(ctSCH);
  TMdiChild* xref = Only(ctXRF);
  ASSERT_TRUE(passage && search && xref);
  EXPECT_TRUE(runner.shown.empty()) << runner.shown.front();
  // Each window shows its own text: John 3 with the alternate's Strong's numbers, a hit of
  // the search, the three references.
  EXPECT_NE(Text(*passage).find("There was a man of the Pharisees"), std::string::npos) << Text(*passage).substr(0, 300);
  EXPECT_EQ(passage->f.AltVersions, TAltVersion{1});
  EXPECT_NE(Text(*search).find("world"), std::string::npos) << Text(*search).substr(0, 300);
  EXPECT_NE(Text(*xref).find("God so loved the world"), std::string::npos) << Text(*xref).substr(0, 300);
  EXPECT_NE(Text(*xref).find("while we were yet sinners"), std::string::npos) << Text(*xref).substr(0, 300);
  // Tiled: every window lies whole inside the area, none on top of another.
  const QRect area = form->mdiArea()->viewport()->rect();
  std::vector<QRect> frames;
  for (TMdiChild* c : {passage, search, xref}) {
    QMdiSubWindow* sub = c->SubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y() << " "
                                                << sub->geometry().width() << "x" << sub->geometry().height();
    EXPECT_GT(c->MWPBox->height(), 60);
    EXPECT_GT(c->MWPBox->width(), 300);
    frames.push_back(sub->geometry());
  }
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (std::size_t j = i + 1; j < frames.size(); ++j) EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " " << j;

  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/";
  std::filesystem::create_directories(folder);
  vrntest::SaveFormPicture(*form, folder, "display");
  EXPECT_TRUE(std::filesystem::exists(folder + "display.png")) << folder;
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
