// labels: gui forms
#include "foundation/ui/mbcntrl_box.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"
#include "support/testmain.h"

namespace {

class BoxRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    box.resize(400, 150);
    box.show();
    QApplication::processEvents();
  }
  plat::RichBox box;
};

TEST_F(BoxRoutines, MemoInitDropsLeadingBlankLinesOnly) {
  box.setLines({"", "   ", "", "first", "", "  second"});
  gOpt.BackgroundColour[4] = 0x00FFEE;  // low byte red
  MemoInit(box, "DejaVu Sans Mono", 11, 1, 0);
  EXPECT_EQ(box.lines(), (std::vector<std::string>{"first", "", "  second"}));
  EXPECT_TRUE(box.plainMode());
  EXPECT_EQ(box.maxLength(), 0x100000);
  EXPECT_EQ(box.font().family(), "DejaVu Sans Mono");
  EXPECT_TRUE(box.font().bold());
  EXPECT_EQ(box.palette().color(QPalette::Base), QColor(0xEE, 0xFF, 0x00));
}

TEST_F(BoxRoutines, MemoGetParGivesTheLineAndColumnPlusOne) {
  box.setLines({"ab", "cd"});
  int column = 0;
  std::string line;
  MemoGetPar(box, 5, column, line);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(line, "cd");
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST_F(BoxRoutines, PositionBoxPutsTheLineAtTheTop) {
  box.setLines(Numbered(60));
  for (int row : {30, 4, 45}) {
    MemoPositionBox(box, box.lineIndex(row) + 2);
    EXPECT_EQ(box.firstVisibleLine(), row);
  }
  box.setSelStart(box.textLength());
  EXPECT_EQ(MemoPositionCaret(box.handle()), 0);
  EXPECT_GT(box.firstVisibleLine(), 45);
}

// The lines a page scroll moves, plus one: what one page shows, whatever the position, and the
// box is left as it was.
TEST_F(BoxRoutines, MemoTotalLinesIsTheVisibleLines) {
  box.setLines(Numbered(60));
  const int total = MemoTotalLines(box);
  const int lineHeight = box.posFromChar(box.lineIndex(1)).y() - box.posFromChar(0).y();
  ASSERT_GT(lineHeight, 0);
  EXPECT_EQ(total, box.viewport()->height() / lineHeight);
  const int before = box.firstVisibleLine();
  EXPECT_EQ(box.vscroll(plat::richmsg::SB_PAGEDOWN), total - 1);
  EXPECT_EQ(box.firstVisibleLine(), before + total - 1);
  EXPECT_EQ(MemoTotalLines(box), total);
  // Near the end too (the layout answers, nothing is appended).
  box.setLines(Numbered(3));
  EXPECT_EQ(MemoTotalLines(box), total);
  EXPECT_EQ(box.lineCount(), 3);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
