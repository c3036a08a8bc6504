// labels: gui guispeed
// The rich-text box's room below the last line, now set before the text is laid out: for text
// of one size, text ending in a larger heading, and text with hidden runs (which add no room),
// paging to the end still leaves the top on a line boundary with the last line fully shown, and
// lines above the last page still come to a line-aligned top, also when a box reloads a smaller
// text after a larger one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollBar>

#include <string>

#include "platform/qt/richbox.h"
#include "support/testmain.h"

namespace {

using plat::RichBox;

std::string Passage(int paragraphs, const std::string& last) {
  std::string rtf = "{\\rtf{\\fonttbl{\\f1\\fswiss\\fcharset0 DejaVu Sans;}}\\pard\\plain\\f1\\fs24 ";
  for (int i = 0; i < paragraphs; ++i)
    rtf += "\\li360\\fi-360 Verse " + std::to_string(i) + " and the words {\\fs0 hidden 1:" + std::to_string(i) +
           "} that follow it across the line.\\par ";
  return rtf + last + "}";
}

struct Case {
  const char* name;
  std::string stream;
  int lastPoints;  // the size of the last line; 0 hidden (one pixel high)
};

void PageToTheEnd(RichBox& box, const Case& c) {
  SCOPED_TRACE(c.name);
  ASSERT_TRUE(box.loadRtf(c.stream));
  QApplication::processEvents();
  ASSERT_GT(box.verticalScrollBar()->maximum(), 0);
  for (int i = 0; i < 400 && box.vscroll(plat::richmsg::SB_PAGEDOWN) > 0;) ++i;
  EXPECT_EQ(box.vscroll(plat::richmsg::SB_LINEDOWN), 0);
  EXPECT_EQ(box.posFromChar(box.lineIndex(box.firstVisibleLine())).y(), 0);  // the top on a line boundary
  const int lastLine = box.displayLineCount() - 1;
  QFont f = box.font();
  if (c.lastPoints > 0) f.setPointSize(c.lastPoints);
  const int height = c.lastPoints > 0 ? static_cast<int>(QFontMetricsF(f).height()) : 1;
  EXPECT_LE(box.posFromChar(box.lineIndex(lastLine)).y() + height, box.viewport()->height() + 2);  // fully shown
  // Each line above the last page can still be brought to the top, line-aligned.
  for (int line : {lastLine / 2, lastLine - 10}) {
    const int offset = box.lineIndex(line);
    box.setSelStart(box.textLength());
    box.scrollCaret();
    box.setSelStart(offset);
    box.scrollCaret();
    EXPECT_EQ(box.firstVisibleLine(), line);
    EXPECT_EQ(box.posFromChar(offset).y(), 0);
  }
}

TEST(RichBoxRoom, PagingToTheEndOfEachText) {
  RichBox box;
  box.resize(420, 160);
  box.setReadOnly(true);
  box.show();
  QApplication::processEvents();
  const Case cases[] = {
      {"one size", Passage(30, ""), 12},
      {"a large heading last", Passage(30, "\\fs72 Heading\\par "), 36},
      {"hidden runs only", Passage(30, "{\\fs0 hidden}\\par "), 0},
      {"one size after a heading", Passage(30, ""), 12},
  };
  for (const Case& c : cases) PageToTheEnd(box, c);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui, .beforeApp = [] { qputenv("QT_QPA_PLATFORM", "offscreen"); }});
