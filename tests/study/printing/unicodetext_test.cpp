// labels: unit editor
// Wide strings on the print canvas: measured as the characters' widths added and the tallest
// height, drawn one after the other; and the renderer's table rows (box characters written as
// "\u0" escapes) laid out through them, each box character where the one before it ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/vrntypes.h"
#include "study/printing/printrtf.h"

using PrntRTF::TPrintCanvas;
using PrntRTF::TPrintFont;

namespace {

// Box characters (U+25xx) are 3 pixels wide and 9 high, others 5 wide and 7 high: a sum over
// one width or a height of the first character would show.
class TWideCanvas : public TPrintCanvas {
 public:
  struct TCell {
    int x, y;
    char16_t c;
    bool operator==(const TCell&) const = default;
  };
  int DpiX() const override { return 600; }
  int DpiY() const override { return 600; }
  bool BeginDoc() override { return true; }
  void NewPage() override {}
  void EndDoc() override {}
  void Measure(const TPrintFont&, const std::string& t, int& w, int& h) override {
    w = static_cast<int>(t.size()) * 5;
    h = 7;
  }
  void MeasureWide(const TPrintFont&, char16_t c, int& w, int& h) override {
    const bool box = (c & 0xFF00) == 0x2500;
    w = box ? 3 : 5;
    h = box ? 9 : 7;
  }
  void Draw(const TPrintFont&, int, int, const std::string&) override {}
  void DrawWide(const TPrintFont&, int x, int y, char16_t c) override { cells.push_back({x, y, c}); }
  std::vector<TCell> cells;
};

TEST(UnicodeText, ExtentAddsTheWidthsAndTakesTheTallestHeight) {
  TWideCanvas canvas;
  const TPrintFont font;
  struct Row {
    std::u16string text;
    int width, height;
  };
  const Row rows[] = {{u"", 0, 0}, {u"A", 5, 7}, {u"\u250C", 3, 9}, {u"A\u2500\u2500B", 16, 9}, {u"\u0441\u0442", 10, 7}};
  for (const Row& r : rows) {
    int w = -1, h = -1;
    PrntRTF::UnicodeTextExtentXY(canvas, font, r.text, w, h);
    EXPECT_EQ(w, r.width) << r.text.size();
    EXPECT_EQ(h, r.height) << r.text.size();
  }
}

TEST(UnicodeText, TextOutDrawsEachCharacterWhereTheLastEnded) {
  TWideCanvas canvas;
  PrntRTF::UnicodeTextOut(canvas, TPrintFont{}, 100, 40, u"\u250CA\u2510");
  const std::vector<TWideCanvas::TCell> want = {{100, 40, u'\u250C'}, {103, 40, u'A'}, {108, 40, u'\u2510'}};
  EXPECT_EQ(canvas.cells, want);
  canvas.cells.clear();
  PrntRTF::UnicodeTextOut(canvas, TPrintFont{}, 0, 0, u"");
  EXPECT_TRUE(canvas.cells.empty());
}

TEST(UnicodeText, TheRendererLaysATableRuleOutThroughThem) {
  const TOpt saved = gOpt;
  gOpt.PrinterFontSize = 12;
  gOpt.PrinterFontName = "Serif";
  gOpt.PrinterLeftMargin = 6;
  gOpt.PrinterTopMargin = 6;
  gOpt.PrinterPageSize = 59;
  gOpt.PrinterLineSize = 65;
  gOpt.PrinterLineSpacing = 100;
  TWideCanvas canvas;
  PrntRTF::TPrintRTF r(&canvas, 10);
  r.PrintStart();
  // A top rule as the table conversion writes it: corner, two rules, junction, corner.
  r.PrintText("\\u09484  \\u09472  \\u09472  \\u09516  \\u09488  ");
  r.PrintEnd();
  ASSERT_EQ(canvas.cells.size(), 5u);
  const char16_t want[] = {u'\u250C', u'\u2500', u'\u2500', u'\u252C', u'\u2510'};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(canvas.cells[i].c, want[i]) << i;
    EXPECT_EQ(canvas.cells[i].y, canvas.cells[0].y) << i;
    if (i > 0) EXPECT_EQ(canvas.cells[i].x, canvas.cells[i - 1].x + 3) << i;
  }
  gOpt = saved;
}

}  // namespace
