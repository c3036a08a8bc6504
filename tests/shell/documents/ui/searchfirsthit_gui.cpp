// labels: gui guispeed shell display
// main: own
// A search window shows its first hit at once, before the rest of the list is verified and
// loaded: the real main window offscreen over the compiled KJV, "faith & love" opened with
// TB_Srch, every paint of the window's text box recorded with the text it held. The first
// paint comes while the window is still being filled and shows the first hit alone; the last
// shows the whole list. Screenshot under <build>/screenshots/display/.
#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtWidgets/QApplication>

#include <memory>
#include <string>
#include <vector>

#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "foundation/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/mainwindowkjv.h"
#include "support/msgfixture.h"
#include "support/references_support.h"

namespace {

using vrntest::Pump;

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

class SearchFirstHitKjv : public reftest::RefTest {
 protected:
  static void SetUpTestSuite() { vrntest::PlainKjv(); }

  vrntest::MainWindowKjv window;
  vrntest::RejectingRunner runner;

  void SetUp() override {
    RefTest::SetUp();
    const vrntest::KjvModule& kjv = vrntest::PlainKjv();
    ASSERT_TRUE(kjv.failure.empty()) << kjv.failure;
    ASSERT_EQ(Add("KJV", 0, kjv.folder, 1), 0);
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[290] = vrntest::ShippedSection("PopMenuForChildWindow");
    bodies[145] = vrntest::ShippedSection("ErrorVersesNotFoundInSearch");
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.RES", vrntest::MessageFileLines(bodies))),
              0);
    plat::modalRunner() = &runner;
    gVerseList.clear();
    window.Open({.fixedFont = true});
    // As the start-up leaves it: the display's pending messages are processed.
    window.form->f.ProcessMessagesFlag = true;
    Pump(100);
  }
  void TearDown() override {
    window.Close();
    gVerseList.clear();
    RefTest::TearDown();
  }
};

TEST_F(SearchFirstHitKjv, FirstHitIsPaintedBeforeTheWholeList) {
  TVerseListArray found;
  ASSERT_EQ(SearchWd(5, 0, 0, "faith & love", found), 0);
  ASSERT_EQ(found.empty() ? 0 : found[0], 16);
  gVerseList = found;
  window.form->f.SearchText = "faith & love";
  BoxPaints watch;
  qApp->installEventFilter(&watch);
  ChildWindows().TB_Srch(5, 0, 0, false);
  Pump(100);
  qApp->removeEventFilter(&watch);

  TMdiChild* c = nullptr;
  for (int cursor = 0; GetChild(cursor, c);)
    if (c->f.FormId == ctSCH) break;
  ASSERT_TRUE(c && c->f.FormId == ctSCH);
  EXPECT_TRUE(runner.shown.empty()) << runner.shown.front();
  const std::string whole = c->MWPBox->toPlainText().toStdString();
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
  EXPECT_EQ(c->f.SrchIndexHigh, 16);
  vrntest::SaveFormPicture(*window.form, vrntest::ScreenshotFolder("display"), "search-first-hit");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
