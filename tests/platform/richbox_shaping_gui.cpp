// labels: gui guispeed
// The rich-text box lays out runs of plain Latin text without the shaping engine (most of the
// time a window's filling took): a line of prose keeps within a hundredth of the width full
// shaping gives it (only kerning pairs differ), so lines break where they did; a run with a
// combining mark, Greek, Hebrew or a joiner is still shaped, and keeps its shaped width.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <string>

#include "platform/qt/richbox.h"
#include "support/testmain.h"

namespace {

using plat::RichBox;

// One paragraph of one run in DejaVu Serif at 12 points.
std::string Stream(const std::string& text) {
  return "{\\rtf{\\fonttbl{\\f1\\froman\\fcharset0 DejaVu Serif;}}\\pard\\plain\\f1\\fs24 " + text + "\\par}";
}

// The run's font as the box set it, and the width of its first line laid out by the box.
struct Laid {
  QFont font;
  double width = 0;
};

Laid LaidOut(RichBox& box, const std::string& text) {
  EXPECT_TRUE(box.loadRtf(Stream(text)));
  box.displayLineCount();  // lays the text out
  const QTextBlock block = box.document()->begin();
  Laid laid;
  const QTextLayout* layout = block.layout();
  if (layout && layout->lineCount() > 0) laid.width = layout->lineAt(0).naturalTextWidth();
  for (const QTextLayout::FormatRange& r : block.textFormats())
    if (r.length > 0) {
      laid.font = r.format.font();
      break;
    }
  return laid;
}

// The same text fully shaped in the same font, on one line.
double ShapedWidth(const QString& text, QFont font) {
  font.setStyleStrategy(QFont::PreferDefault);
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(100000);
  layout.endLayout();
  return line.naturalTextWidth();
}

TEST(RichBoxShaping, PlainLatinKeepsTheShapedWidthAndOtherScriptsAreShaped) {
  RichBox box;
  box.resize(4000, 200);  // wide enough for one line
  box.show();
  QApplication::processEvents();
  struct Row {
    const char* stream;  // the run as the stream writes it
    QString text;        // the same characters
    bool plain;          // laid out without shaping
  };
  // \uN is followed by a blank and one fallback character, as the program writes it.
  const Row rows[] = {
      {"In the beginning God created the heaven and the earth. And the earth was without form, and void.",
       "In the beginning God created the heaven and the earth. And the earth was without form, and void.", true},
      {"in the land of Jud\\u230  a; and John was in \\u198  non", QString::fromUtf8("in the land of Judæa; and John was in Ænon"), true},
      {"\\u8220  Lo,\\u8221   he said \\u8212   \\u8216  it is\\u8217  \\u8230  ", QString::fromUtf8("“Lo,” he said — ‘it is’…"), true},
      {"cafe\\u769  ", QString::fromUtf8("café"), false},                            // combining acute
      {"\\u955  \\u972  \\u947  \\u959  \\u962  ", QString::fromUtf8("λόγος"), false},  // Greek
      {"\\u1513  \\u1500  \\u1493  \\u1501  ", QString::fromUtf8("שלום"), false},        // Hebrew
      {"a\\u8205  b", QString::fromUtf8("a\u200Db"), false},                          // zero-width joiner
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stream);
    const Laid laid = LaidOut(box, r.stream);
    EXPECT_EQ((laid.font.styleStrategy() & QFont::PreferNoShaping) != 0, r.plain);
    const double shaped = ShapedWidth(r.text, laid.font);
    EXPECT_NEAR(laid.width, shaped, r.plain ? shaped / 100 : 0.5);
  }
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
