// labels: gui guispeed
// main: own
// The rich-text box's room below the last line, now set before the text is laid out: for text
// of one size, text ending in a larger heading, and text with hidden runs (which add no room),
// paging to the end still leaves the top on a line boundary with the last line fully shown,
// also when a box reloads a smaller text after a larger one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QScrollBar>

#include <string>

#include "platform/qt/richbox.h"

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
  int lastPoints;  // the size of the last line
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
  f.setPointSize(c.lastPoints);
  const int bottom = box.posFromChar(box.lineIndex(lastLine)).y() + static_cast<int>(QFontMetricsF(f).height());
  EXPECT_LE(bottom, box.viewport()->height() + 2);  // the last line fully shown
  // Scrolling the bar to its end shows no more than the room: the last line stays in the box.
  box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
  EXPECT_GE(box.posFromChar(box.lineIndex(lastLine)).y(), 0);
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
      {"hidden runs only", Passage(30, "{\\fs0 hidden}\\par "), 12},
      {"one size after a heading", Passage(30, ""), 12},
  };
  for (const Case& c : cases) PageToTheEnd(box, c);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
