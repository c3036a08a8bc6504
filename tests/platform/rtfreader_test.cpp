// labels: unit forms
#include "platform/rtfreader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace plat::rtf;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path Seeds() { return std::filesystem::path(VRN_TEST_DATA_DIR) / "rtf"; }

// Every seed of the fuzz target: the two fail_ streams are refused, every other one reads, and
// what the writer makes of it reads back to the same text and formats.
TEST(RtfReader, SeedsReplayAndRoundTrip) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Seeds())) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++count;
    const Result r = Read(ReadFile(entry.path()));
    if (name.rfind("fail_", 0) == 0) {
      EXPECT_FALSE(r.ok);
      EXPECT_FALSE(r.error.empty());
      continue;
    }
    ASSERT_TRUE(r.ok) << r.error;
    const Result again = Read(Write(r.document));
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.document.text(), r.document.text());
    ASSERT_EQ(again.document.paragraphs.size(), r.document.paragraphs.size());
    for (std::size_t i = 0; i < r.document.paragraphs.size(); ++i) {
      const auto& a = r.document.paragraphs[i];
      const auto& b = again.document.paragraphs[i];
      EXPECT_EQ(a.format, b.format) << "paragraph " << i;
      ASSERT_EQ(a.runs.size(), b.runs.size()) << "paragraph " << i;
      for (std::size_t k = 0; k < a.runs.size(); ++k) EXPECT_EQ(a.runs[k].format, b.runs[k].format);
    }
  }
  EXPECT_GE(count, 12);
}

TEST(RtfReader, TablesOfTheHeader) {
  const Result r = Read(ReadFile(Seeds() / "header_trailer.rtf"));
  ASSERT_TRUE(r.ok);
  const Document& d = r.document;
  ASSERT_EQ(d.colours.size(), 19u);  // automatic, 16 palette colours, text 17, link 18
  EXPECT_TRUE(d.colours[0].automatic);
  EXPECT_EQ(d.colours[18], (Colour{0, 0, 255, false}));
  EXPECT_EQ(d.colours[10], (Colour{255, 0, 0, false}));
  ASSERT_EQ(d.fonts.size(), 4u);
  const Font* f2 = d.findFont(2);
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(f2->name, "DejaVu Sans");
  EXPECT_EQ(f2->charset, 177);
  EXPECT_EQ(f2->family, "fswiss");
  EXPECT_EQ(d.findFont(4)->pitch, 1);
  EXPECT_EQ(d.findFont(1)->name, "DejaVu Serif");
}

// Text by rows of small streams: what each control word does to the model text.
TEST(RtfReader, ModelText) {
  struct Row {
    const char* rtf;
    std::u16string text;
  };
  const Row rows[] = {
      {"{\\rtf a\\par b}", u"a\r\nb"},
      {"{\\rtf a\\par}", u"a\r\n"},
      {"{\\rtf one\\page two}", u"onetwo"},
      {"{\\rtf \\u09472  x}", u"\u2500x"},
      {"{\\rtf \\u9472\\par}", u"\u2500\r\n"},       // no blank: no fallback skipped
      {"{\\rtf \\u55296  x}", u"\uFFFDx"},           // a lone surrogate is refused
      {"{\\rtf a{\\*\\unknown b}c}", u"ac"},
      {"{\\rtf a{\\pict 0123}{\\field{\\fldinst x}{\\fldrslt y}}c}", u"ac"},
      {"{\\rtf a\\'e9b}", u"a\u00E9b"},              // a byte of the code page as two hex digits
      {"{\\rtf \\'b6\\'B6\\'80\\'ff\\'41}", u"\u00B6\u00B6\u20AC\u00FFA"},
      {"{\\rtf a\\'e}", u"a"},                       // one digit is no byte
      {"{\\rtf a\\'zz}", u"azz"},                    // nor are letters that are no digits
      {"{\\rtf \\u8364\\'80x}", u"\u20ACx"},          // the escape as a character's fallback
      {"{\\rtf a\r\nb\\\\\\{\\}}", u"ab\\{}"},
      {"{\\rtf a\\foo-12 b\\zz\\par}", u"ab\r\n"},
      {"{\\rtf a} trailing text", u"a"},
      {"{\\rtf a", u"a"},                            // unclosed groups are accepted
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rtf);
    const Result r = Read(row.rtf);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.document.text(), row.text);
    EXPECT_EQ(r.document.length(), row.text.size());
  }
}

TEST(RtfReader, FormatsFollowGroupsPlainAndPard) {
  const Result r = Read(
      "{\\rtf{\\fonttbl{\\f1\\fcharset161 G;}}\\li200\\fi-100\\qc\\sl360\\slmult1 \\b\\i1\\ul\\cf3\\f1\\fs30 x"
      "{\\b0 y}\\plain z\\par\\pard w}");
  ASSERT_TRUE(r.ok);
  const auto& p = r.document.paragraphs;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].format, (ParaFormat{200, -100, 0, Align::Centre, 360, true}));
  EXPECT_EQ(p[1].format, ParaFormat{});
  ASSERT_EQ(p[0].runs.size(), 3u);
  EXPECT_EQ(p[0].runs[0].format, (CharFormat{1, 30, true, true, true, 3}));
  EXPECT_EQ(p[0].runs[1].format, (CharFormat{1, 30, false, true, true, 3}));
  EXPECT_EQ(p[0].runs[2].format, CharFormat{});
  EXPECT_EQ(p[0].runs[2].text, u"z");
}

TEST(RtfReader, RefusalsAndLimits) {
  EXPECT_FALSE(Read("").ok);
  EXPECT_FALSE(Read("{\\rt a}").ok);
  EXPECT_FALSE(Read("{\\rtf a}}").ok);
  EXPECT_FALSE(Read("{\\rtf a}{b}}").ok);
  EXPECT_TRUE(Read("{\\rtf a}{b}").ok);

  Limits deep;
  deep.maxDepth = 4;
  EXPECT_TRUE(Read("{\\rtf{{{a}}}}", deep).ok);
  EXPECT_FALSE(Read("{\\rtf{{{{a}}}}}", deep).ok);

  Limits small;
  small.maxLength = 5;
  const Result cut = Read("{\\rtf abcd\\par efgh}", small);
  ASSERT_TRUE(cut.ok);
  EXPECT_TRUE(cut.document.truncated);
  EXPECT_EQ(cut.document.text(), u"abcd");  // the paragraph end does not fit

  // Parameters are clamped, not overflowed.
  const Result big = Read("{\\rtf\\li99999999999999999999 \\fs99999 a}");
  ASSERT_TRUE(big.ok);
  EXPECT_EQ(big.document.paragraphs[0].format.leftIndent, 1 << 30);
  EXPECT_EQ(big.document.paragraphs[0].runs[0].format.size, 3276);
}

TEST(RtfReader, CharsetsDecodeBytes) {
  const Result r = Read(
      "{\\rtf{\\fonttbl{\\f1\\fcharset177 H;}{\\f2\\fcharset161 G;}{\\f3\\fcharset2 S;}{\\f4\\fcharset204 R;}}"
      "\\f1 \xF9\xEC\\f2 \xEB\\f3 \x41\\f4 \xC0\\f0 \xE9}");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.document.text(), u"\u05E9\u05DC\u03BB\uF041\u0410\u00E9");
  EXPECT_EQ(CharsetCodePage(0), 1252);
  EXPECT_EQ(CharsetCodePage(2), 0);
  EXPECT_EQ(CharsetCodePage(177), 1255);
  // Escaping writes bytes the charset holds and \u0 for the rest.
  EXPECT_EQ(EscapeText(u"a\\{}\u05E9\u2500", 177), "a\\\\\\{\\}\\'f9\\u09472  ");
  // Every byte of a code page beyond ASCII reads back as the character it was.
  for (int charset : {0, 161, 177, 204, 238}) {
    SCOPED_TRACE(charset);
    std::u16string all;
    for (int b = 0x80; b < 0x100; ++b) {
      const std::string one(1, static_cast<char>(b));
      const Result raw = Read("{\\rtf{\\fonttbl{\\f1\\fcharset" + std::to_string(charset) + " F;}}\\f1 " + one + "}");
      ASSERT_TRUE(raw.ok);
      if (raw.document.text() != u"\uFFFD") all += raw.document.text();
    }
    const std::string escaped = EscapeText(all, charset);
    for (char c : escaped) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << escaped;
    const Result back = Read("{\\rtf{\\fonttbl{\\f1\\fcharset" + std::to_string(charset) + " F;}}\\f1 " + escaped + "}");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.document.text(), all);
  }
  EXPECT_EQ(EscapeText(u"\u05E9", 0), "\\u01513  ");

  // A whole document as written: seven-bit, the pilcrow and the accent as escapes.
  Document d;
  d.fonts.push_back(Font{0, "", 0, 0, "Arial"});
  Paragraph p;
  p.runs.push_back(plat::rtf::Run{CharFormat{}, u"Caf\u00E9 \u00B6"});
  p.ended = true;
  d.paragraphs = {p, Paragraph{}};
  EXPECT_EQ(Write(d),
            "{\\rtf\\ansi\r\n{\\colortbl;}\r\n{\\fonttbl\r\n{\\f0\\fcharset0\\fprq0 Arial;}}\r\n"
            "\\pard \\plain\\f0\\fs24 Caf\\'e9 \\'b6\\par\r\n\\pard }");
  EXPECT_EQ(Read(Write(d)).document.text(), u"Caf\u00E9 \u00B6\r\n");
}

TEST(RtfReader, EscapedSymbolsAreAsciiInEveryCharset) {
  // In a double-byte run the bare byte 5C may read as a currency sign; the escape never does,
  // so what the writer escapes reads back as written.
  for (int charset : {0, 128, 129, 134, 136, 177}) {
    SCOPED_TRACE(charset);
    const std::string font = "{\\rtf\\ansi{\\fonttbl{\\f1\\fcharset" + std::to_string(charset) + " F;}}\\f1 ";
    const Result r = Read(font + "a\\\\b\\{c\\}\\par}");
    ASSERT_TRUE(r.ok) << r.error;
    std::u16string first;
    for (const auto& run : r.document.paragraphs.at(0).runs) first += run.text;
    EXPECT_EQ(first, u"a\\b{c}");
    const Result again = Read(Write(r.document));
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.document.text(), r.document.text());
  }
}

}  // namespace
