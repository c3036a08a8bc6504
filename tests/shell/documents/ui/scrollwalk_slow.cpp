// labels: slow display
// The whole plain KJV walked in one passage window offscreen (fixed size, DejaVu fonts): Down
// from Gen 1:1 takes the scroll bar through every verse to Rev 22:21, one step at most per
// key; Page Down never falls back and never skips a verse between the last one visible before
// a page and the first one visible after it; Up and Page Up walk back to Gen 1:1 the same way.
// At every step the current verse is loaded and the document stays within its budgets.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/text/callayer.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "foundation/system/winsys_gui.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/popmenus.h"
#include "support/formtests.h"
#include "support/kjvwindow.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

class RejectingRunner : public plat::ModalRunner {
 public:
  int Run(QDialog&) override { return 2; }
};

class ScrollWalk : public vrntest::KjvWindowTest {
 protected:
  RejectingRunner runner;
  TMdiChild* c = nullptr;
  TInt total = 0;
  TInt longest = 0;  // the longest paragraph met, for the budget check

  void SetUp() override {
    KjvWindowTest::SetUp();
    ASSERT_TRUE(AddVersions({{"KJV"}}));
    ASSERT_TRUE(LoadWindowMessages("Messages.WLK", {290, 291}));
    OpenWindow(&runner, {.popMenus = true, .fontSize = 9, .width = 1600, .height = 900},
               [](TMdiForm& f) { f.f.WindowMode = 0; });
    c = OpenPassage(1);
    ASSERT_NE(c, nullptr);
    c->SubWindow()->setGeometry(0, 0, 1400, 600);
    Pump(50);
    total = c->VScrollBar->maximum();
    ASSERT_EQ(total, 31102);
    ASSERT_EQ(c->VScrollBar->value(), 1);
  }

  // The window's own posted steps (its caret) run; painting waits for the end of the walk.
  void Press(int key) {
    c->KeyDown(key, {});
    QCoreApplication::sendPostedEvents(c);
  }
  // The current verse is loaded and the document within the budgets plus one entry.
  bool Loaded(std::string& why) {
    const TMdiChildFields& f = c->f;
    for (const TMwpParagraph& p : f.MwpCntrl.Paragraphs) longest = std::max<TInt>(longest, static_cast<TInt>(p.Text.size()));
    if (f.SrchIndexPtr < f.SrchIndexLow || f.SrchIndexPtr > f.SrchIndexHigh) {
      why = "verse " + std::to_string(f.SrchIndexPtr) + " outside " + std::to_string(f.SrchIndexLow) + ".." +
            std::to_string(f.SrchIndexHigh);
      return false;
    }
    if (f.SrchIndexPtr != c->VScrollBar->value()) {
      why = "bar " + std::to_string(c->VScrollBar->value()) + ", current " + std::to_string(f.SrchIndexPtr);
      return false;
    }
    if (c->TextLength() > f.MwpCntrl.UpperLimit + longest) {
      why = "text " + std::to_string(c->TextLength()) + " over " + std::to_string(f.MwpCntrl.UpperLimit);
      return false;
    }
    return true;
  }
  // The verse whose paragraph holds the box's first (or last) visible line.
  TInt VisibleVerse(bool last) {
    plat::RichBox& box = *c->MWPBox;
    int line = box.firstVisibleLine();
    if (last) {
      const int page = std::max(1, box.pageLines());
      line = std::min(line + page, box.displayLineCount() - 1);
    }
    const TInt offset = box.lineIndex(line);
    TInt s = 0;
    const auto& ps = c->f.MwpCntrl.Paragraphs;
    for (std::size_t p = 1; p + 1 < ps.size(); ++p) {
      s += ps[p].Length;
      if (offset < s) return c->f.SrchIndexLow + static_cast<TInt>(p) - 1;
    }
    return c->f.SrchIndexHigh;
  }
};

TEST_F(ScrollWalk, WholeBibleByLinesAndPages) {
  const auto started = std::chrono::steady_clock::now();
  std::string why;
  // Lines: every verse on the way, one step at most per key. Each verse takes at least one
  // key and at most its lines; a verse is at most a few lines wide here.
  {
    TInt position = 1, presses = 0;
    const TInt bound = 8 * total;
    while (position < total && presses < bound) {
      Press(vk::VK_DOWN);
      ++presses;
      if (presses % 2000 == 0)
        std::fprintf(stderr, "Down %lld at %lld, %lld s\n", static_cast<long long>(presses),
                     static_cast<long long>(position),
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(
                                                std::chrono::steady_clock::now() - started)
                                                .count()));
      const TInt now = c->VScrollBar->value();
      ASSERT_TRUE(now == position || now == position + 1) << "Down at " << position << " went to " << now;
      ASSERT_TRUE(Loaded(why)) << "Down at " << position << ": " << why;
      position = now;
    }
    EXPECT_EQ(position, total) << "after " << presses << " presses";
    EXPECT_GE(presses, total - 1);
  }
  {
    TInt position = total, presses = 0;
    const TInt bound = 8 * total;
    while (position > 1 && presses < bound) {
      Press(vk::VK_UP);
      ++presses;
      const TInt now = c->VScrollBar->value();
      ASSERT_TRUE(now == position || now == position - 1) << "Up at " << position << " went to " << now;
      ASSERT_TRUE(Loaded(why)) << "Up at " << position << ": " << why;
      position = now;
    }
    EXPECT_EQ(position, 1) << "after " << presses << " presses";
  }
  // Pages: never back, never a verse skipped between two pages, Rev 22:21 reached.
  {
    TInt presses = 0;
    const TInt bound = total;
    while (c->VScrollBar->value() < total && presses < bound) {
      const TInt before = c->VScrollBar->value();
      const TInt lastVisible = VisibleVerse(true);
      Press(vk::VK_NEXT);
      ++presses;
      const TInt now = c->VScrollBar->value();
      ASSERT_GE(now, before) << "PgDn at " << before;
      ASSERT_LE(VisibleVerse(false), lastVisible + 1) << "PgDn at " << before;
      ASSERT_TRUE(Loaded(why)) << "PgDn at " << before << ": " << why;
    }
    EXPECT_EQ(c->VScrollBar->value(), total) << "after " << presses << " pages";
  }
  {
    TInt presses = 0;
    const TInt bound = total;
    while (c->VScrollBar->value() > 1 && presses < bound) {
      const TInt before = c->VScrollBar->value();
      const TInt firstVisible = VisibleVerse(false);
      Press(vk::VK_PRIOR);
      ++presses;
      const TInt now = c->VScrollBar->value();
      ASSERT_LE(now, before) << "PgUp at " << before;
      ASSERT_GE(VisibleVerse(true), firstVisible - 1) << "PgUp at " << before;
      ASSERT_TRUE(Loaded(why)) << "PgUp at " << before << ": " << why;
    }
    EXPECT_EQ(c->VScrollBar->value(), 1) << "after " << presses << " pages";
  }
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  std::printf("scroll walk: %lld s\n", static_cast<long long>(seconds));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
