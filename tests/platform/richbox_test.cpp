// labels: gui forms
#include "platform/qt/richbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "platform/msgtarget.h"
#include "support/testmain.h"

namespace {

using plat::RichBox;
using plat::rtf::Align;

std::string Golden(const char* name) {
  std::ifstream in(std::filesystem::path(VRN_TEST_DATA_DIR) / "rtf" / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct CharProbe {
  int offset;
  const char* font;
  int charset, size;
  bool bold, italic, underline;
  int colour;  // 0xRRGGBB, -1 automatic
};
struct ParaProbe {
  int offset;
  int li, fi, ri;
  Align align;
  int spacing;
  bool multiple;
};
struct GoldenRow {
  const char* file;
  const char16_t* text;
  std::vector<int> counts;  // visible length of each paragraph piece as the program counts it
  std::vector<CharProbe> chars;
  std::vector<ParaProbe> paras;
};

constexpr int kAuto = -1, kLink = 0x0000FF, kText = 0x000000;

const std::vector<GoldenRow>& Rows() {
  static const std::vector<GoldenRow> rows = {
      // header (0), "In the beginning" + \par (18), trailer "\par \par \par }" (6)
      {"header_trailer.rtf", u"In the beginning\r\n\r\n\r\n\r\n", {0, 18, 6},
       {{0, "DejaVu Serif", 0, 24, false, false, false, kText}, {7, "DejaVu Serif", 0, 24, false, false, false, kLink},
        {15, "DejaVu Serif", 0, 24, false, false, false, kLink}},
       {{0, 360, -360, 0, Align::Left, 216, true}, {18, 360, -360, 0, Align::Left, 216, true}}},
      // two hanging note paragraphs: 24, \par + 9, \par, trailer 4
      {"hanging.rtf", u"a) first item continues \r\nkept line\r\n\r\n\r\n", {0, 24, 11, 2, 4},
       {{3, "DejaVu Serif", 0, 24, false, false, false, kText}, {9, "DejaVu Serif", 0, 24, true, false, false, kText},
        {26, "DejaVu Serif", 0, 24, false, true, false, kText}, {30, "DejaVu Serif", 0, 24, false, false, false, kText}},
       {{0, 240, -240, 0, Align::Left, 0, false}, {26, 560, -320, 0, Align::Left, 0, false}}},
      // "a" "\u09472  " "b" "\u-24  " "c" \par
      {"unicode.rtf", u"a\u2500b\uFFE8c\r\n", {0, 7}, {{1, "DejaVu Serif", 0, 24, false, false, false, kText}}, {}},
      {"escapes.rtf", u"a\\b {c}\r\n", {0, 9}, {}, {}},
      {"charset177.rtf", u"\u05E9\u05DC\u05D5\u05DD x \u03BB\u03BF\u03B3\u03BF\u03C2\r\n", {0, 14},
       {{0, "DejaVu Sans", 177, 24, false, false, false, kText}, {5, "DejaVu Serif", 0, 24, false, false, false, kText},
        {7, "DejaVu Sans", 161, 24, false, false, false, kText}},
       {}},
      {"hidden.rtf", u"a b\r\n", {0, 5},
       {{0, "DejaVu Serif", 0, 24, false, false, false, kText}, {1, "DejaVu Serif", 0, 0, false, false, false, kAuto},
        {2, "DejaVu Serif", 0, 24, false, false, false, kText}},
       {}},
      {"page.rtf", u"one\r\ntwo\r\n", {0, 5, 5}, {}, {}},
      // clipboard title (7 + 2 + 2), renderer title (9 + 2 + 2)
      {"pagetitle.rtf", u"Genesis\r\n\r\nGenesis%n\r\n\r\n", {0, 11, 13},
       {{0, "DejaVu Serif", 0, 24, true, false, false, kText}, {11, "DejaVu Serif", 0, 24, false, false, false, kText}},
       {{0, 0, 0, 0, Align::Centre, 0, false}, {11, 0, 0, 0, Align::Right, 0, false}}},
      {"margins.rtf", u"line\r\n", {0, 0, 6},
       {{0, "DejaVu Sans Mono", 0, 24, false, false, true, kText}}, {{0, 0, 0, 720, Align::Left, 0, false}}},
      {"unknown.rtf", u"abc\r\n", {0, 5}, {}, {}},
  };
  return rows;
}

class Box : public ::testing::Test {
 protected:
  void SetUp() override {
    box.resize(420, 160);
    box.setReadOnly(true);
    box.show();
    QApplication::processEvents();
  }
  RichBox box;
};

TEST_F(Box, GoldenStreams) {
  for (const GoldenRow& row : Rows()) {
    SCOPED_TRACE(row.file);
    ASSERT_TRUE(box.loadRtf(Golden(row.file)));
    const QString expected = QString::fromUtf16(row.text);
    EXPECT_EQ(box.modelText(), expected);
    EXPECT_EQ(box.textLength(), expected.size());
    EXPECT_EQ(std::accumulate(row.counts.begin(), row.counts.end(), 0), expected.size());
    for (const CharProbe& p : row.chars) {
      SCOPED_TRACE(testing::Message() << "offset " << p.offset);
      const auto f = box.charFormatAt(p.offset);
      EXPECT_EQ(f.fontName, p.font);
      EXPECT_EQ(f.charset, p.charset);
      EXPECT_EQ(f.size, p.size);
      EXPECT_EQ(f.bold, p.bold);
      EXPECT_EQ(f.italic, p.italic);
      EXPECT_EQ(f.underline, p.underline);
      if (p.colour == kAuto) {
        EXPECT_FALSE(f.colour.has_value());
      } else {
        ASSERT_TRUE(f.colour.has_value());
        EXPECT_EQ(f.colour->rgb() & 0xFFFFFF, static_cast<QRgb>(p.colour));
      }
    }
    for (const ParaProbe& p : row.paras) {
      SCOPED_TRACE(testing::Message() << "paragraph at " << p.offset);
      const auto f = box.paraFormatAt(p.offset);
      EXPECT_EQ(f.leftIndent, p.li);
      EXPECT_EQ(f.firstIndent, p.fi);
      EXPECT_EQ(f.rightIndent, p.ri);
      EXPECT_EQ(f.align, p.align);
      EXPECT_EQ(f.spacing, p.spacing);
      EXPECT_EQ(f.lineMultiple, p.multiple);
    }
  }
  const QString before = box.modelText();
  EXPECT_FALSE(box.loadRtf(Golden("fail_notrtf.rtf")));
  EXPECT_FALSE(box.loadRtf(Golden("fail_closed.rtf")));
  EXPECT_EQ(box.modelText(), before);  // a refused stream leaves the box as it was
}

TEST_F(Box, MaximumLengthCutsTheText) {
  box.setMaxLength(5);
  ASSERT_TRUE(box.loadRtf("{\\rtf abc\\par def}"));
  EXPECT_EQ(box.modelText(), "abc\r\n");
}

std::string LongPassage(int paragraphs) {
  std::string rtf = "{\\rtf{\\fonttbl{\\f1\\fswiss\\fcharset0 DejaVu Sans;}}\\pard\\plain\\f1\\fs24 ";
  for (int i = 0; i < paragraphs; ++i)
    rtf += "\\li360\\fi-360 Verse " + std::to_string(i) + " and the words that follow it across the line.\\par ";
  return rtf + "}";
}

TEST_F(Box, LinesOffsetsAndPointsRoundTrip) {
  ASSERT_TRUE(box.loadRtf(LongPassage(12)));
  const int lines = box.displayLineCount();
  ASSERT_GT(lines, 12);  // paragraphs wrap
  EXPECT_EQ(box.lineIndex(0), 0);
  EXPECT_EQ(box.lineIndex(lines), -1);
  EXPECT_EQ(box.lineIndex(-2), -1);
  int previous = -1;
  for (int line = 0; line < lines; ++line) {
    const int start = box.lineIndex(line);
    EXPECT_GT(start, previous);
    EXPECT_EQ(box.lineFromChar(start), line);
    previous = start;
  }
  const QString text = box.modelText();
  for (int offset = 0; offset < text.size(); offset += 7) {
    if (text[offset] == '\r' || text[offset] == '\n') continue;
    const QPoint p = box.posFromChar(offset);
    EXPECT_EQ(box.charFromPos(p + QPoint(1, 2)), offset) << offset;
  }
  // A CR and its LF both give the paragraph's end.
  const int cr = text.indexOf('\r');
  EXPECT_EQ(box.posFromChar(cr), box.posFromChar(cr + 1));
  EXPECT_GT(box.posFromChar(cr).x(), box.posFromChar(cr - 1).x());
  // Below the last line: the last line's character nearest to x.
  box.setSelStart(box.textLength());
  box.scrollCaret();
  EXPECT_EQ(box.charFromPos(QPoint(400, 5000)), box.textLength());
  // The caret's line for -1.
  box.setSelStart(box.lineIndex(3) + 1);
  EXPECT_EQ(box.lineIndex(-1), box.lineIndex(3));
  EXPECT_EQ(box.lineFromChar(-1), 3);
}

TEST_F(Box, ScrollingKeepsTheTopOnLinesAndStopsAtBothEnds) {
  ASSERT_TRUE(box.loadRtf(LongPassage(20)));
  EXPECT_EQ(box.vscroll(plat::richmsg::SB_LINEUP), 0);
  EXPECT_EQ(box.vscroll(plat::richmsg::SB_PAGEUP), 0);
  EXPECT_EQ(box.vscroll(plat::richmsg::SB_LINEDOWN), 1);
  EXPECT_EQ(box.firstVisibleLine(), 1);
  EXPECT_EQ(box.posFromChar(box.lineIndex(1)).y(), 0);  // the top on a line boundary
  const int page = box.pageLines();
  EXPECT_GE(page, 1);
  EXPECT_EQ(box.vscroll(plat::richmsg::SB_PAGEDOWN), page);
  EXPECT_EQ(box.firstVisibleLine(), 1 + page);
  int moved = 0;
  for (int i = 0; i < 200 && (moved = box.vscroll(plat::richmsg::SB_PAGEDOWN)) > 0;) ++i;
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(box.vscroll(plat::richmsg::SB_LINEDOWN), 0);
  // The last line is fully shown.
  const int lastLine = box.displayLineCount() - 1;
  const QPoint last = box.posFromChar(box.lineIndex(lastLine));
  EXPECT_LE(last.y() + box.fontMetrics().height(), box.viewport()->height() + 2);
  EXPECT_EQ(box.posFromChar(box.lineIndex(box.firstVisibleLine())).y(), 0);
  EXPECT_EQ(box.vscroll(plat::richmsg::SB_LINEUP), 1);
}

// End, scroll the caret, offset, scroll the caret: the offset's line is at the top.
TEST_F(Box, TopOfBoxSequence) {
  ASSERT_TRUE(box.loadRtf(LongPassage(20)));
  for (int line : {5, 17, 2}) {
    const int offset = box.lineIndex(line) + 3;
    box.setSelStart(box.textLength());
    box.scrollCaret();
    box.setSelStart(offset);
    box.scrollCaret();
    EXPECT_EQ(box.firstVisibleLine(), line);
    EXPECT_EQ(box.selStart(), offset);
  }
  // Scrolling the caret again does not move a visible line.
  const int top = box.firstVisibleLine();
  box.scrollCaret();
  EXPECT_EQ(box.firstVisibleLine(), top);
}

TEST_F(Box, MessagesDirectAndThroughTheRegistry) {
  ASSERT_TRUE(box.loadRtf(LongPassage(10)));
  const auto h = box.handle();
  using namespace plat::richmsg;
  EXPECT_EQ(plat::SendToTarget(h, EM_GETLINECOUNT, 0, 0), box.displayLineCount());
  EXPECT_EQ(plat::SendToTarget(h, EM_LINEINDEX, 2, 0), box.lineIndex(2));
  EXPECT_EQ(plat::SendToTarget(h, EM_LINEINDEX, 9999, 0), -1);
  EXPECT_EQ(plat::SendToTarget(h, EM_LINEFROMCHAR, box.lineIndex(4), 0), 4);
  EXPECT_EQ(plat::SendToTarget(h, WM_VSCROLL, SB_LINEDOWN, 0), 0);
  EXPECT_EQ(plat::SendToTarget(h, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  const int offset = box.lineIndex(3) + 4;
  const auto packed = box.HandleMessage(EM_POSFROMCHAR, offset, 0);
  const QPoint p = box.posFromChar(offset);
  EXPECT_EQ(packed & 0xFFFF, p.x());
  EXPECT_EQ((packed >> 16) & 0xFFFF, p.y());
  EXPECT_EQ(plat::SendToTarget(h, EM_CHARFROMPOS, 0, ((p.y() + 2) << 16) | (p.x() + 1)), offset);
  box.setSelStart(box.textLength());
  EXPECT_EQ(plat::SendToTarget(h, EM_SCROLLCARET, 0, 0), 0);
  EXPECT_GT(box.firstVisibleLine(), 1);
  EXPECT_EQ(plat::SendToTarget(h, 0x9999, 0, 0), 0);
  EXPECT_EQ(plat::SendToTarget(h, EM_GETFIRSTVISIBLELINE, 0, 0), box.firstVisibleLine());
}

TEST_F(Box, UnregisteredOnDestruction) {
  std::intptr_t h = 0;
  {
    RichBox other;
    h = other.handle();
    ASSERT_NE(plat::FindMessageTarget(h), nullptr);
  }
  EXPECT_EQ(plat::FindMessageTarget(h), nullptr);
  EXPECT_EQ(plat::SendToTarget(h, plat::richmsg::EM_GETLINECOUNT, 0, 0), 0);
}

TEST_F(Box, HiddenBlankTakesNoWidth) {
  ASSERT_TRUE(box.loadRtf("{\\rtf\\pard\\plain\\fs24 ab\\par}"));
  const int plainX = box.posFromChar(1).x();
  ASSERT_TRUE(box.loadRtf("{\\rtf\\pard\\plain\\fs24 a\\fs0  \\fs24 b\\par}"));
  EXPECT_EQ(box.modelText(), "a b\r\n");
  EXPECT_LE(std::abs(box.posFromChar(2).x() - plainX), 1);
  EXPECT_EQ(box.charFormatAt(1).size, 0);
}

TEST_F(Box, FindTextIgnoresCaseAndKeepsOffsets) {
  ASSERT_TRUE(box.loadRtf("{\\rtf In the Beginning\\par was the word, the WORD\\par}"));
  struct Row {
    const char* text;
    int start, count, result;
  };
  const Row rows[] = {
      {"beginning", 0, -1, 7},  {"WORD", 0, -1, 26}, {"word", 31, -1, 36}, {"word", 31, 8, -1},
      {"word", 31, 9, 36},      {"absent", 0, -1, -1}, {"the", 4, -1, 22},  {"", 0, -1, -1},
      {"\r\nwas", 0, -1, 16},   {"the", 99, -1, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(box.findText(r.text, r.start, r.count), r.result);
  }
}

TEST_F(Box, SelectionCopyAndReload) {
  ASSERT_TRUE(box.loadRtf(Golden("charset177.rtf")));
  box.selectAllText();
  EXPECT_EQ(box.selStart(), 0);
  EXPECT_EQ(box.selLength(), box.textLength());
  box.setSelection(5, 3);
  EXPECT_EQ(box.selText(), "x ?");  // lambda is not a Windows-1252 character
  box.setSelection(0, box.textLength());
  box.copySelection();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->text(), box.modelText());
  ASSERT_TRUE(mime->hasFormat("text/rtf"));
  RichBox again;
  again.resize(420, 160);
  ASSERT_TRUE(again.loadRtf(mime->data("text/rtf").toStdString()));
  EXPECT_EQ(again.modelText(), box.modelText());
  for (int offset : {0, 5, 7}) {
    const auto a = box.charFormatAt(offset), b = again.charFormatAt(offset);
    EXPECT_EQ(a.fontName, b.fontName);
    EXPECT_EQ(a.charset, b.charset);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.colour, b.colour);
  }
  // Part of a paragraph with a hanging indent: the paragraph format travels too.
  ASSERT_TRUE(box.loadRtf(Golden("hanging.rtf")));
  box.setSelection(9, 4);
  box.copySelection();
  ASSERT_TRUE(again.loadRtf(QApplication::clipboard()->mimeData()->data("text/rtf").toStdString()));
  EXPECT_EQ(again.modelText(), "item");
  EXPECT_TRUE(again.charFormatAt(0).bold);
  EXPECT_EQ(again.paraFormatAt(0).leftIndent, 240);
  EXPECT_EQ(again.paraFormatAt(0).firstIndent, -240);
}

TEST_F(Box, PlainLines) {
  box.setPlainMode(true);
  EXPECT_EQ(box.lineCount(), 0);
  box.addLine("one");
  box.addLine("two");
  box.insertLine(1, "between");
  EXPECT_EQ(box.lines(), (std::vector<std::string>{"one", "between", "two"}));
  EXPECT_EQ(box.text(), "one\r\nbetween\r\ntwo");
  box.setLine(2, "three");
  box.deleteLine(0);
  EXPECT_EQ(box.lines(), (std::vector<std::string>{"between", "three"}));
  box.deleteLine(1);
  EXPECT_EQ(box.text(), "between");
  box.deleteLine(0);
  EXPECT_EQ(box.lineCount(), 0);
  box.setText("a\nb\r\nc\rd");
  EXPECT_EQ(box.lines(), (std::vector<std::string>{"a", "b", "c", "d"}));
  box.setText("caf\xE9");  // bytes in the code page, one per character
  EXPECT_EQ(box.modelText(), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(box.text(), "caf\xE9");
  EXPECT_EQ(box.line(7), "");
}

TEST_F(Box, KeyPreviewGoesToTheOwnerFirst) {
  box.setReadOnly(false);
  box.setPlainMode(true);
  int seen = 0;
  box.setKeyPreview([&](QKeyEvent& e) {
    ++seen;
    return e.key() == Qt::Key_X;
  });
  box.setFocus();
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QKeyEvent y(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
  QApplication::sendEvent(&box, &x);
  QApplication::sendEvent(&box, &y);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(box.text(), "y");
  EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
}

TEST(RichBoxScreenshot, Passage) {
  RichBox box;
  box.resize(560, 260);
  box.setReadOnly(true);
  box.showCaret(2);
  const std::string rtf =
      "{\\rtf\\ansi\r\n{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
      "{\\fonttbl{\\f1\\froman\\fcharset0\\fprq2 DejaVu Serif;}{\\f2\\fswiss\\fcharset177\\fprq2 DejaVu Sans;}"
      "{\\f3\\fswiss\\fcharset161\\fprq2 DejaVu Sans;}}\r\n"
      "\\pard\\plain\\f1\\fs24\\cf1 \\li360\\fi-360 \\b1 1\\b0  In the beginning God created the heaven and the "
      "earth. \\i1 And\\i0  the earth was without form, and void; see \\cf2 Gen 1:2\\cf1 .\\par "
      "\\li360\\fi-360 \\b1 2\\b0  Greek \\f3 \xEB\xEF\xE3\xEF\xF2\\f1 , Hebrew \\f2 \xF9\xEC\xE5\xED\\f1 , "
      "hidden[\\fs0  \\fs24 ] between the brackets.\\par }";
  ASSERT_TRUE(box.loadRtf(rtf));
  box.show();
  QApplication::processEvents();
  const QDir out(QDir::current().absoluteFilePath("../screenshots/forms"));
  ASSERT_TRUE(QDir().mkpath(out.path()));
  const QString file = out.absoluteFilePath("richbox_passage.png");
  ASSERT_TRUE(box.grab().save(file));
  EXPECT_TRUE(QFileInfo::exists(file));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
