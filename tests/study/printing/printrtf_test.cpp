// labels: unit study printing popups
// The print renderer's layout over a canvas of fixed metrics: every byte is `size` pixels wide
// and a line of text is 2 x size pixels high, at 600 dots per inch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/vrntypes.h"
#include "study/printing/printrtf.h"

using PrntRTF::TPrintCanvas;
using PrntRTF::TPrintFont;
using PrntRTF::TPrintRTF;

namespace {

struct TDrawn {
  int page, x, y;
  std::string text;
  bool bold, italic, underline;
  int size;
};

class TFixedCanvas : public TPrintCanvas {
 public:
  int DpiX() const override { return 600; }
  int DpiY() const override { return 600; }
  bool BeginDoc() override {
    pages = 1;
    return true;
  }
  void NewPage() override { ++pages; }
  void EndDoc() override { ended = true; }
  void Measure(const TPrintFont& f, const std::string& t, int& w, int& h) override {
    w = static_cast<int>(t.size()) * f.size;
    h = 2 * f.size;
  }
  void MeasureWide(const TPrintFont& f, char16_t, int& w, int& h) override {
    w = f.size;
    h = 2 * f.size;
  }
  void Draw(const TPrintFont& f, int x, int y, const std::string& t) override {
    drawn.push_back({pages, x, y, t, f.bold, f.italic, f.underline, f.size});
  }
  void DrawWide(const TPrintFont& f, int x, int y, char16_t c) override {
    drawn.push_back({pages, x, y, "U+" + std::to_string(static_cast<int>(c)), f.bold, f.italic, f.underline, f.size});
  }
  std::string Text() const {
    std::string all;
    for (const TDrawn& d : drawn) all += d.text;
    return all;
  }
  const TDrawn* Find(const std::string& t) const {
    for (const TDrawn& d : drawn)
      if (d.text == t) return &d;
    return nullptr;
  }
  int pages = 0;
  bool ended = false;
  std::vector<TDrawn> drawn;
};

class PrintRtf : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gOpt;
    gOpt.PrinterFontSize = 12;
    gOpt.PrinterFontName = "Serif";
    gOpt.PrinterLeftMargin = 6;
    gOpt.PrinterTopMargin = 6;
    gOpt.PrinterPageSize = 59;
    gOpt.PrinterLineSize = 65;
    gOpt.PrinterLineSpacing = 100;
  }
  void TearDown() override { gOpt = saved_; }
  TOpt saved_;
  TFixedCanvas canvas;
};

TEST_F(PrintRtf, NoCanvasIsNotReadyAndPrintsNothing) {
  TPrintRTF r(nullptr, 10);
  EXPECT_FALSE(r.PrinterReady);
  r.PrintStart();
  r.PrintText("text");
  r.PrintEnd();  // no crash, nothing to draw on
}

TEST_F(PrintRtf, MarginsAndSizesFromTheOptions) {
  struct Case {
    int left, top, page, line;
    bool two;
    int leftPx, topPx, height, width, full;
  } cases[] = {
      {6, 6, 59, 65, false, 360, 600, 5300, 3900, 3900},  // 0.6 inch, 1 inch, 53/6 inch, 6.5 inches
      {10, 12, 66, 80, false, 600, 1200, 5400, 4800, 4800},
      {6, 6, 59, 65, true, 360, 600, 5300, 1920, 3900},   // (3900 - 60) / 2
      {0, 0, 1, 1, true, 0, 0, 100, 0, 60},               // a line no wider than the gap: empty columns
  };
  for (const Case& c : cases) {
    gOpt.PrinterLeftMargin = c.left;
    gOpt.PrinterTopMargin = c.top;
    gOpt.PrinterPageSize = c.page;
    gOpt.PrinterLineSize = c.line;
    TPrintRTF r(&canvas, 10);
    r.PrintStart();
    r.SetColumns(c.two);
    SCOPED_TRACE(c.left);
    EXPECT_EQ(r.LeftMarginPx, c.leftPx);
    EXPECT_EQ(r.XOrigin, c.leftPx);
    EXPECT_EQ(r.TopOffset, c.topPx);
    EXPECT_EQ(r.PageHeight, c.height);
    EXPECT_EQ(r.LineWidth, c.width);
    EXPECT_EQ(r.FullLineWidth, c.full);
    EXPECT_EQ(r.ColumnGap, 60);
  }
}

TEST_F(PrintRtf, LineHeights) {
  struct Case {
    int spacing, scale, size;
    int height;
  } cases[] = {
      {2, 100, 12, 24}, {3, 100, 12, 36}, {4, 100, 12, 48},
      {1, 100, 12, 24}, {5, 100, 12, 24},  // out of range: single
      {2, 90, 12, 21},  {4, 90, 10, 36},   // 20 * 90 / 100 = 18, times 4 / 2
  };
  for (const Case& c : cases) {
    gOpt.PrinterLineSpacing = c.scale;
    gOpt.PrinterFontSize = c.size;
    TPrintRTF r(&canvas, 10);
    r.PrintStart();
    r.SetLineSpacing(c.spacing);
    EXPECT_EQ(r.LineHeight, c.height) << c.spacing << " " << c.scale;
  }
}

TEST_F(PrintRtf, ControlWordsSetTheTextState) {
  struct Case {
    const char* line;
    bool bold, italic, underline;
  } cases[] = {
      {"\\b1 x", true, false, false},  {"\\b1 \\b x", false, false, false}, {"\\b1 \\b0 x", false, false, false},
      {"\\i1 \\ul1 x", false, true, true}, {"\\i x", false, false, false},
      {"\\cf18 x", false, false, true},  // links print underlined without colour
      {"\\cf18 \\cf17 x", false, false, false},
  };
  for (const Case& c : cases) {
    TFixedCanvas fresh;
    TPrintRTF r(&fresh, 10);
    r.PrintStart();
    r.PrintText(c.line);
    r.PrintEnd();
    const TDrawn* x = fresh.Find("x");
    ASSERT_NE(x, nullptr) << c.line;
    EXPECT_EQ(x->bold, c.bold) << c.line;
    EXPECT_EQ(x->italic, c.italic) << c.line;
    EXPECT_EQ(x->underline, c.underline) << c.line;
  }
}

TEST_F(PrintRtf, EscapesWideCharactersAndUnknownWords) {
  TPrintRTF r(&canvas, 10);
  r.PrintStart();
  r.PrintText("a\\\\b \\{ \\}c \\u08220  d \\u8221?e \\zz");
  r.PrintEnd();
  EXPECT_EQ(canvas.Text(), "a\\b { } cU+8220d U+8221ezz");
}

TEST_F(PrintRtf, HeaderTablesChooseFontsAndColours) {
  TPrintRTF r(&canvas, 12);
  r.PrintStart();
  r.PrintLongString(
      "{\\rtf\\ansi\r\n{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n{\\fonttbl\r\n"
      "{\\f1\\fnil\\fcharset0 Body Font;}\r\n{\\f10\\fnil\\fcharset161 Greek Font;}\r\n{\\f20\\fnil Far;}\r\n}\r\n"
      "\\pard\\plain\\f1\\fs24 \\cf17 text");
  EXPECT_FALSE(r.InFontTable);
  ASSERT_EQ(r.Colours.size(), 3u);
  EXPECT_EQ(r.Colours[1].red, 255);
  EXPECT_EQ(r.Colours[2].blue, 255);
  EXPECT_EQ(r.FontNames[1], "Body Font");
  EXPECT_EQ(r.FontNames[10], "Greek Font");
  EXPECT_EQ(r.FontCharsets[10], 161);
  EXPECT_EQ(r.Font.name, "Body Font");
  EXPECT_EQ(r.BaseFontSize, 24);
  r.PrintText("\\f20 \\f10 g");  // 20 lies beyond the table: ignored
  EXPECT_EQ(r.CurrentFont, 10);
  r.PrintText("\\f7 h");  // no name: ignored
  EXPECT_EQ(r.CurrentFont, 10);
  r.PrintEnd();
  EXPECT_EQ(canvas.Text(), "textgh");
}

TEST_F(PrintRtf, WordsWrapAndTheBlankAtTheWrapIsDropped) {
  gOpt.PrinterLineSize = 1;  // 60 pixels: five bytes at size 12
  TPrintRTF r(&canvas, 10);
  r.PrintStart();
  r.PrintText("ab cd ef");
  r.PrintEnd();
  // "ab" 24, " " 12, "cd" 24 = 60 fits; the blank after wraps and is dropped.
  ASSERT_NE(canvas.Find("ef"), nullptr);
  EXPECT_EQ(canvas.Find("ab")->y, canvas.Find("cd")->y);
  EXPECT_EQ(canvas.Find("ef")->y, canvas.Find("ab")->y + 24);
  EXPECT_EQ(canvas.Find("ef")->x, 360);
  EXPECT_EQ(r.ParagraphLines, 1);  // counted from 0: no "\\pard" began the paragraph
}

TEST_F(PrintRtf, ParagraphLinesAreHeldByOneLine) {
  struct Case {
    std::vector<std::string> lines;
    std::string drawnBeforeEnd, drawnAtEnd;
  } cases[] = {
      {{"\\par "}, "", ""},                          // short: at once (nothing visible)
      {{"\\par held"}, "", "held"},                  // held until the end, printed once
      {{"\\par held", "next"}, "heldnext", "heldnext"},
      {{"\\par one", "\\par two"}, "onetwo", "onetwo"},  // the second is not held
      {{"\\par \\fi100 old", "\\fi-200 new"}, "oldnew", "oldnew"},
  };
  for (const Case& c : cases) {
    TFixedCanvas fresh;
    TPrintRTF r(&fresh, 10);
    r.PrintStart();
    for (const std::string& l : c.lines) r.PrintText(l);
    EXPECT_EQ(fresh.Text(), c.drawnBeforeEnd) << c.lines[0];
    r.PrintEnd();
    EXPECT_EQ(fresh.Text(), c.drawnAtEnd) << c.lines[0];
    EXPECT_TRUE(r.PendingParagraph.empty());
  }
}

TEST_F(PrintRtf, FirstIndentFixMovesTheNextLinesIndentIntoTheHeldParagraph) {
  TPrintRTF r(&canvas, 10);
  r.PrintStart();
  r.PrintText("\\par \\fi100 old");
  r.PrintText("\\li0\\fi-200 new");
  r.PrintEnd();
  // The held paragraph took "\li0\fi-200 ": its text starts at a hanging indent of 0 (clamped
  // by nothing: the indent is in twips, -200 x 600 / 1440 = -83 pixels).
  EXPECT_EQ(canvas.Find("old")->x, 360 - 83);
}

TEST_F(PrintRtf, SmallerSizeShiftsTheBaselineAndKeepsTheLineHeight) {
  TPrintRTF r(&canvas, 10);
  r.PrintStart();
  r.PrintText("\\fs24 big");
  const int height = r.LineHeight;
  r.PrintText("\\fs16 small");
  EXPECT_EQ(r.BaselineShift, 8);
  EXPECT_EQ(r.LineHeight, height);
  r.PrintText("\\fs30 large");
  EXPECT_EQ(r.BaselineShift, 0);
  EXPECT_EQ(r.LineHeight, 30);
  EXPECT_EQ(r.BaseFontSize, 24);
  r.PrintEnd();
  EXPECT_EQ(canvas.Find("small")->y, canvas.Find("big")->y + 8);
}

TEST_F(PrintRtf, PageBreaksAndTheNumberedTitle) {
  gOpt.PrinterPageSize = 7;  // one sixth of an inch of text: 100 pixels
  TPrintRTF r(&canvas, 10);
  r.PrintStart();
  r.PrintText("\\fs24 ");
  r.SetPageTitle("\\qr p%n\\par ");
  for (int i = 0; i < 12; ++i) r.PrintText("w" + std::to_string(i) + "\\par ");
  r.PrintEnd();
  EXPECT_TRUE(canvas.ended);
  EXPECT_GT(canvas.pages, 2);
  EXPECT_EQ(r.PageNumber, canvas.pages);
  // Each page's title is bold, (24 x 5 + 3) / 8 = 15 points, right-aligned on the full line.
  for (int page = 1; page <= canvas.pages; ++page) {
    const std::string title = "p" + std::to_string(page);
    const TDrawn* t = canvas.Find(title);
    ASSERT_NE(t, nullptr) << title;
    EXPECT_EQ(t->page, page);
    EXPECT_TRUE(t->bold);
    EXPECT_EQ(t->size, 15);
    EXPECT_EQ(t->x, 360 + 3900 - static_cast<int>(title.size()) * 15);
    EXPECT_EQ(t->y, 600);
  }
  // The body starts below the title: the title's "\par " and one more line.
  const TDrawn* first = canvas.Find("w0");
  EXPECT_EQ(first->y, 600 + 2 * 24);
  EXPECT_FALSE(first->bold);
  // No text below the page's height.
  for (const TDrawn& d : canvas.drawn) EXPECT_LE(d.y, 600 + 100 + 24) << d.text;
}

TEST_F(PrintRtf, TwoColumnsFillLeftThenRightThenANewPage) {
  gOpt.PrinterPageSize = 7;  // 100 pixels
  TPrintRTF r(&canvas, 10);
  r.PrintStart();
  r.SetColumns(true);
  r.SetPageTitle("T\\par ");
  for (int i = 0; i < 14; ++i) r.PrintText("c" + std::to_string(i) + "\\par ");
  r.PrintEnd();
  const TDrawn* left = canvas.Find("c0");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->x, 360);
  // The first word of the right column: at the column's origin, at the top below the title.
  const TDrawn* right = nullptr;
  for (const TDrawn& d : canvas.drawn)
    if (d.page == 1 && d.x == 360 + 1920 + 60) {
      right = &d;
      break;
    }
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->y, left->y);
  EXPECT_GE(canvas.pages, 2);
  // Page 2 starts in the left column again, with its title.
  const TDrawn* title2 = nullptr;
  for (const TDrawn& d : canvas.drawn)
    if (d.page == 2 && d.text == "T") title2 = &d;
  ASSERT_NE(title2, nullptr);
  for (const TDrawn& d : canvas.drawn)
    if (d.page == 2 && d.text != "T") {
      EXPECT_EQ(d.x, 360) << d.text;
      break;
    }
}

TEST_F(PrintRtf, CentredTextAndExplicitPages) {
  TPrintRTF r(&canvas, 10);
  r.PrintStart();
  r.PrintText("\\qc mid\\par ");
  r.PrintText("\\page x");
  r.PrintEnd();
  EXPECT_EQ(canvas.Find("mid")->x, 360 + (3900 - 36) / 2);
  EXPECT_EQ(canvas.Find("x")->page, 2);
}

TEST(PrintRtfTokens, GetToken) {
  struct Case {
    const char* line;
    std::size_t at;
    const char* token;
    std::size_t next;
  } cases[] = {
      {"abc def", 0, "abc", 3}, {" x", 0, " ", 1}, {"\\b1 x", 0, "\\b1", 4}, {"\\b1\\i1", 0, "\\b1", 3},
      {"\\{ x", 0, "\\{", 2},   {"ab\\par", 0, "ab", 2}, {"\r\n", 0, "\r", 1},
  };
  for (const Case& c : cases) {
    std::size_t next = 0;
    EXPECT_EQ(PrntRTF::GetToken(c.line, c.at, next), c.token) << c.line;
    EXPECT_EQ(next, c.next) << c.line;
  }
}

}  // namespace
