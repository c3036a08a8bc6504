// labels: gui display
// The document window's tab strip on its own, offscreen: how many rows the tabs take at a
// width with and without multi-line, where the tabs go, the current tab through removals, and
// a click: the tab being left is told first and may refuse, code changes send nothing.
// Picture in <build>/screenshots/syncwindows/.
#include "shell/documents/ui/tabstrip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

#include <vector>

#include "support/formtests.h"
#include "support/testmain.h"

namespace {

void Click(QWidget& w, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &release);
}

// Four tabs; widths given in tab widths: the rows each layout needs.
TEST(TabStrip, RowsByWidthAndMultiLine) {
  TTabStrip strip;
  for (const char* t : {"KJV", "KJVS", "ASV", "WEB"}) strip.addTab(t);
  int all = 0;
  std::vector<int> widths;
  for (int i = 0; i < strip.count(); ++i) {
    strip.resize(2000, strip.rowHeight());
    widths.push_back(strip.tabRect(i).width());
    all += widths.back();
  }
  struct Case {
    const char* what;
    int width;
    bool multiLine;
    int rows;
  } cases[] = {
      {"all fit", all, true, 1},
      {"one pixel short", all - 1, true, 2},
      {"two tabs a row", widths[0] + widths[1], true, widths[2] + widths[3] <= widths[0] + widths[1] ? 2 : 3},
      {"narrower than any tab", 5, true, 4},
      {"one row without multi-line", 5, false, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    strip.setMultiLine(k.multiLine);
    EXPECT_EQ(strip.rowsFor(k.width), k.rows);
    strip.resize(k.width, k.rows * strip.rowHeight());
    // Every tab lies on one of the rows, in order, none overlapping the one before.
    for (int i = 0; i < strip.count(); ++i) {
      const QRect r = strip.tabRect(i);
      EXPECT_EQ(r.width(), widths[static_cast<std::size_t>(i)]);
      EXPECT_LT(r.top() / strip.rowHeight(), k.rows);
      if (i > 0 && r.top() == strip.tabRect(i - 1).top()) EXPECT_EQ(r.left(), strip.tabRect(i - 1).right() + 1);
      if (i > 0 && k.multiLine && r.top() != strip.tabRect(i - 1).top()) EXPECT_EQ(r.left(), 0);
    }
  }
  // No tab: no row, with multi-line on or off.
  TTabStrip empty;
  EXPECT_EQ(empty.rowsFor(10), 0);
  empty.setMultiLine(false);
  EXPECT_EQ(empty.rowsFor(10), 0);
  EXPECT_EQ(empty.tabAt(QPoint(1, 1)), -1);
}

// One row, too narrow: the current tab is scrolled into view.
TEST(TabStrip, OneRowKeepsTheCurrentTabInView) {
  TTabStrip strip;
  strip.setMultiLine(false);
  for (const char* t : {"First", "Second", "Third"}) strip.addTab(t);
  strip.resize(strip.tabRect(0).width() + 10, strip.rowHeight());
  strip.setCurrentIndex(2);
  const QRect r = strip.tabRect(2);
  EXPECT_GE(r.left(), 0);
  EXPECT_LE(r.right(), strip.width() - 1);
  strip.setCurrentIndex(0);
  EXPECT_EQ(strip.tabRect(0).left(), 0);
}

TEST(TabStrip, CurrentTabThroughRemovalsAndTexts) {
  TTabStrip strip;
  EXPECT_EQ(strip.currentIndex(), -1);
  for (const char* t : {"A", "B", "C", "D"}) strip.addTab(t);
  EXPECT_EQ(strip.currentIndex(), 0) << "the first tab added becomes current";
  strip.setCurrentIndex(2);
  strip.removeTab(0);
  EXPECT_EQ(strip.currentIndex(), 1);
  EXPECT_EQ(strip.tabText(1), "C");
  strip.removeTab(2);
  strip.removeTab(1);
  EXPECT_EQ(strip.currentIndex(), 0) << "the last one removed: the one before it";
  strip.removeTab(0);
  EXPECT_EQ(strip.currentIndex(), -1);
  EXPECT_EQ(strip.tabText(5), QString());
  strip.setCurrentIndex(3);
  EXPECT_EQ(strip.currentIndex(), -1) << "no such tab";
  strip.addTab("X");
  strip.setTabData(0, 123);
  strip.setTabText(0, "Y");
  EXPECT_EQ(strip.tabData(0).toInt(), 123);
  EXPECT_EQ(strip.tabText(0), "Y");
}

TEST(TabStrip, AClickTellsTheTabBeingLeftFirstAndMayBeRefused) {
  TTabStrip strip;
  for (const char* t : {"KJV", "KJVS"}) strip.addTab(t);
  strip.resize(400, strip.rowHeight());
  std::vector<std::string> calls;
  bool allowIt = true;
  QObject::connect(&strip, &TTabStrip::changing, [&](int leaving, bool& allow) {
    calls.push_back("changing " + std::to_string(leaving) + " current " + std::to_string(strip.currentIndex()));
    allow = allowIt;
  });
  QObject::connect(&strip, &TTabStrip::changed, [&](int index) { calls.push_back("changed " + std::to_string(index)); });
  strip.setCurrentIndex(1);
  strip.setCurrentIndex(0);
  EXPECT_TRUE(calls.empty()) << "code changes send nothing";
  Click(strip, strip.tabRect(1).center());
  EXPECT_EQ(calls, (std::vector<std::string>{"changing 0 current 0", "changed 1"}));
  EXPECT_EQ(strip.currentIndex(), 1);
  calls.clear();
  Click(strip, strip.tabRect(1).center());
  EXPECT_TRUE(calls.empty()) << "the current tab again";
  allowIt = false;
  Click(strip, strip.tabRect(0).center());
  EXPECT_EQ(calls, (std::vector<std::string>{"changing 1 current 1"}));
  EXPECT_EQ(strip.currentIndex(), 1);
  calls.clear();
  Click(strip, QPoint(399, 1));
  EXPECT_TRUE(calls.empty()) << "beside the tabs";

  // Two rows, the second tab current, as a window shows them.
  strip.setMultiLine(true);
  strip.resize(strip.tabRect(1).width() + 4, 2 * strip.rowHeight());
  strip.show();
  const std::string folder = QDir::current().absoluteFilePath("../screenshots/syncwindows/").toStdString();
  QDir().mkpath(QString::fromStdString(folder));
  vrntest::SaveFormPicture(strip, folder, "tabstrip-two-rows");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
