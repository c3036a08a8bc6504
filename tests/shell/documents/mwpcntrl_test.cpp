// labels: unit childwin
// The paragraph box's list: visible lengths, caret and paragraph arithmetic, budgets, the
// header (over a fixture metrics provider), font entries, trailer and line count.
#include "shell/documents/mwpcntrl.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/catalogue/biblectl.h"
#include "engine/versions/charsetnames.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_gui.h"
#include "support/recorders.h"
#include "support/references_support.h"

namespace {

// Pitch-and-family bytes by name; names in `failing` have no metrics.
class FixtureMetrics final : public TFontMetricsProvider {
 public:
  std::map<std::string, std::uint8_t> bytes;
  std::set<std::string> failing;
  std::vector<std::string> asked;
  int height = 16;
  std::string formFont;
  int formSize = 0;

  void SetFormFont(const std::string& name, int size) override {
    formFont = name;
    formSize = size;
  }
  std::string FormFontName() const override { return formFont; }
  bool TextMetrics(const std::string& name, int charSet, TFontMetricsInfo& m) override {
    asked.push_back(name);
    if (failing.count(name) != 0) return false;
    const auto it = bytes.find(name);
    m.PitchAndFamily = it == bytes.end() ? 0 : it->second;
    m.CharSet = charSet;
    return true;
  }
  int TextHeight(const std::string&) override { return height; }
};

TEST(MStrRTFSize, VisibleLengthsAndColumnPositions) {
  struct Row {
    const char* what;
    bool plain;
    std::string text;
    TInt limit, expected;
  };
  const TInt all = 1000;
  const Row rows[] = {
      {"font table, a b, par and c", false, "{\\fonttbl{\\f1\\froman Times;}}ab\\par c", all, 5},
      {"escaped backslash", false, "a\\\\b", all, 3},
      {"limit 2 after b1 gives the position of c", false, "\\b1 abc", 2, 7},
      {"escaped braces", false, "\\{x\\}", all, 3},
      {"CR LF and group braces count nothing", false, "{ab}\r\n", all, 2},
      {"\\u0 with its two-blank replacement", false, "\\u08364  x", all, 2},
      {"\\u0 replacement character skipped", false, "\\u0233 ex", all, 2},
      {"\\u0 ended by a control word", false, "\\u0233\\i1 x", all, 2},
      {"pard counts nothing", false, "\\pard ab", all, 2},
      {"par at the end", false, "ab\\par ", all, 4},
      {"par through the limit", false, "ab\\par cd", 4, 8},
      {"page counts nothing", false, "a\\page b", all, 2},
      {"unclosed font table swallows the rest", false, "{\\fonttbl{\\f1 x;}ab", all, 0},
      {"nested groups inside the font table", false, "{\\fonttbl{\\f1{\\*\\x y}z;}}q", all, 1},
      {"a blank after a control word is its delimiter", false, "\\i1 [x]\\i0  y", all, 5},
      {"hidden text still counts", false, "\\fs0  \\fs20 z", all, 2},
      {"a backslash at the end", false, "ab\\", all, 2},
      {"plain text: length", true, "ab\\par", all, 6},
      {"plain text: limit", true, "abcdef", 4, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(MWPBox_MStrRTFSize(r.plain, r.text, r.limit), r.expected);
  }
}

// A document of header, four content paragraphs (visible 5, 3, 4, 5) and trailer.
class ParagraphList : public ::testing::Test {
 protected:
  vrntest::RecordingHooks hooks;
  FixtureMetrics metrics;
  TMwpCntrl c;
  const std::vector<std::string> texts = {"Alpha", "\\i1 Bet\\i0 ", "\\cf18 Gamm\\cf17 ", "D\\{l\\}a"};

  void SetUp() override {
    ResetVrnTypes();
    ResetMwpCntrl();
    gConfigScreenReader = false;
    MWPBox_StartDocument(c, metrics, 3, 1, 0, 5, {}, 0);
    for (std::string t : texts) MWPBox_ParaInsert(c, false, c.HighParagraph, t);
  }
  void TearDown() override {
    gConfigScreenReader = false;
    ResetVrnTypes();
  }
};

TEST_F(ParagraphList, LayoutAndVisibleLengths) {
  ASSERT_EQ(c.HighParagraph, 5);
  ASSERT_EQ(c.Paragraphs.size(), 6u);
  EXPECT_EQ(c.Paragraphs[0].Length, 0);
  EXPECT_EQ(c.Paragraphs[5].Text, "\\par \\par \\par }\r\n");
  EXPECT_EQ(c.Paragraphs[5].Length, 0);
  const TInt lengths[] = {5, 3, 4, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.Paragraphs[i + 1].Text, texts[i] + "\r\n");
    EXPECT_EQ(c.Paragraphs[i + 1].Length, lengths[i]) << i;
  }
  EXPECT_FALSE(c.Loaded);
  // Prepending goes in at 1.
  std::string first = "Zero";
  MWPBox_ParaInsert(c, false, 1, first);
  EXPECT_EQ(c.Paragraphs[1].Text, "Zero\r\n");
  EXPECT_EQ(c.HighParagraph, 6);
}

TEST_F(ParagraphList, CaretToParagraphAndColumn) {
  struct Row {
    TInt caret, paragraph, column;
  };
  const Row rows[] = {
      {0, 1, 1},  {4, 1, 5},  {5, 2, 1},  {7, 2, 3},   {8, 3, 1},
      {12, 4, 1},  // exactly at the end of paragraph 3
      {16, 4, 5}, {17, 4, 0}, {400, 4, 0},  // beyond the last paragraph
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caret);
    c.CaretPos = r.caret;
    EXPECT_EQ(MWPBox_MGetParNo(c), r.paragraph);
    EXPECT_EQ(MWPBox_MGetColNo(c), r.column);
    EXPECT_EQ(MWPBox_MGetPosn(c), r.caret);
  }
}

TEST_F(ParagraphList, ParagraphStartsMapBack) {
  const std::map<TInt, TInt> starts = {{-1, 0}, {0, 0}, {1, 0}, {2, 5}, {3, 8}, {4, 12}, {5, 0}, {9, 0}};
  for (const auto& [number, offset] : starts) EXPECT_EQ(MWPBox_ParaRTFOffset(c, number), offset) << number;
  for (TInt n = 1; n < c.HighParagraph; ++n) {
    c.CaretPos = MWPBox_ParaRTFOffset(c, n);
    EXPECT_EQ(MWPBox_MGetParNo(c), n);
    EXPECT_EQ(MWPBox_MGetColNo(c), 1);
  }
  // Numbers outside 0 .. HighParagraph are brought into it.
  EXPECT_EQ(MwpParagraphCaret(c, 3), 8);
  EXPECT_EQ(MwpParagraphCaret(c, -7), 0);
  EXPECT_EQ(MwpParagraphCaret(c, 100000), 0);
}

TEST_F(ParagraphList, ParagraphAtTheCaret) {
  std::string text;
  TInt position = -1;
  c.CaretPos = 7;  // paragraph 2, column 3: "\i1 Be|t"
  MWPBox_MGetPar(c, 0, text, position);
  EXPECT_EQ(text, "\\i1 Bet\\i0 \r\n");
  EXPECT_EQ(position, 8);  // the text position after the third visible character
  MWPBox_MGetPar(c, -1, text, position);
  EXPECT_EQ(text, "Alpha\r\n");
  EXPECT_EQ(position, 4);
  MWPBox_MGetPar(c, 9, text, position);
  EXPECT_EQ(text, "");
  EXPECT_EQ(position, 0);
}

TEST_F(ParagraphList, BudgetsFollowTheLongestParagraph) {
  EXPECT_EQ(c.LowerLimit, 6144);
  EXPECT_EQ(c.UpperLimit, 0x6000);
  std::string big(10000, 'x');
  MWPBox_ParaInsert(c, false, c.HighParagraph, big);
  EXPECT_EQ(c.LowerLimit, 40000);
  EXPECT_EQ(c.UpperLimit, 40000);
  std::string small = "short";
  MWPBox_ParaInsert(c, false, c.HighParagraph, small);
  EXPECT_EQ(c.UpperLimit, 40000);
}

TEST_F(ParagraphList, DeleteOnlyContentParagraphs) {
  MWPBox_ParaDelete(c, 2);
  EXPECT_EQ(c.HighParagraph, 4);
  EXPECT_EQ(c.Paragraphs[2].Text, texts[2] + "\r\n");
  EXPECT_TRUE(hooks.messages.shown.empty());
  c.Loaded = true;
  for (TInt bad : {0, 4, 5, -3}) {
    const auto before = c.Paragraphs.size();
    MWPBox_ParaDelete(c, bad);
    EXPECT_EQ(c.Paragraphs.size(), before);
    EXPECT_FALSE(c.Loaded);
  }
  ASSERT_EQ(hooks.messages.shown.size(), 4u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Delete Range Error: 4 0");
  EXPECT_NE(hooks.messages.shown[0].caption.find("MWPCntrl"), std::string::npos);
  EXPECT_EQ(hooks.messages.shown[1].text, "Delete Range Error: 4 4");
  EXPECT_EQ(hooks.messages.shown[3].text, "Delete Range Error: 4 -3");
}

TEST(MwpTrailer, EmptyLinesOutsideScreenReaderMode) {
  struct Row {
    bool screenReader;
    int lines, flag;
    TNoteType noteType;
    const char* expected;
  };
  const Row rows[] = {
      {false, 3, 1, 5, "\\par \\par \\par }"}, {false, 3, 1, 3, "\\par \\par \\par }"},
      {false, 0, 1, 5, "}"},                   {false, 3, 0, 5, "\\par }"},
      {false, 3, 0, 4, "}"},                   {true, 3, 1, 5, "}"},
      {true, 3, 0, 5, "}"},
  };
  for (const Row& r : rows) {
    gConfigScreenReader = r.screenReader;
    std::string text = "old";
    MWPBox_BuildRTFTrailer(r.lines, r.flag, r.noteType, text);
    EXPECT_EQ(text, r.expected) << r.screenReader << " " << r.lines << " " << r.flag;
  }
  gConfigScreenReader = false;
}

TEST(MwpTrailer, ScreenReaderDocumentHasNoUpperBudget) {
  vrntest::RecordingHooks hooks;
  FixtureMetrics metrics;
  gConfigScreenReader = true;
  TMwpCntrl c;
  MWPBox_StartDocument(c, metrics, 5, 1, 0, 5, {}, 0);
  gConfigScreenReader = false;
  EXPECT_EQ(c.UpperLimit, 0x7FFFFFFF);
  EXPECT_EQ(c.LowerLimit, 6144);
  ASSERT_EQ(c.HighParagraph, 1);
  EXPECT_EQ(c.Paragraphs[1].Text, "}\r\n");
}

TEST(MwpLines, LinesOfTheFormFont) {
  vrntest::RecordingHooks hooks;
  FixtureMetrics metrics;
  metrics.formFont = "Broken Font";
  metrics.height = 16;
  EXPECT_EQ(MwpLinesInWindow(metrics, 200), 11);  // (200 - 16 + 1) div 16
  EXPECT_EQ(MwpLinesInWindow(metrics, 10), 0);
  gConfigScreenReader = true;
  EXPECT_EQ(MwpLinesInWindow(metrics, 200), 13);
  gConfigScreenReader = false;
  EXPECT_TRUE(hooks.messages.shown.empty());
  metrics.height = 0;
  EXPECT_EQ(MwpLinesInWindow(metrics, 200), 10);
  EXPECT_EQ(MwpLinesInWindow(metrics, 200), 10);
  ASSERT_EQ(hooks.messages.shown.size(), 2u);  // every time
  EXPECT_EQ(hooks.messages.shown[0].text, "Windows TextHeight function failed for font: Broken Font. Repair font.");
}

TEST(MwpPalette, SixteenStandardColoursInPaletteOrder) {
  ResetMwpCntrl();
  EXPECT_EQ(MWPBox_Colour(0x0000FF), "\\red255\\green0\\blue0;");
  EXPECT_EQ(MWPBox_Colour(0x123456), "\\red86\\green52\\blue18;");
  std::string fromPalette;
  const auto& entries = DefaultPaletteEntries();
  ASSERT_EQ(entries.size(), 20u);
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19}) {
    const TPaletteEntry& e = entries[static_cast<std::size_t>(i)];
    fromPalette += MWPBox_Colour(e.peRed | (e.peGreen << 8) | (e.peBlue << 16));
  }
  EXPECT_EQ(MwpPaletteText(), fromPalette);
  EXPECT_EQ(MwpPaletteText().substr(0, 48), "\\red0\\green0\\blue0;\\red128\\green0\\blue0;\\red0\\gr");
}

TEST(MwpFontEntry, PitchRules) {
  const std::map<int, int> pitches = {{0x00, 0}, {0x01, 1}, {0x02, 2}, {0x03, 1}, {0x04, 2},
                                      {0x05, 2}, {0x06, 2}, {0x08, 0}, {0x0D, 0}, {0x37, 2}};
  for (const auto& [byte, pitch] : pitches) EXPECT_EQ(MwpFontPitch(static_cast<std::uint8_t>(byte)), pitch) << byte;
}

TEST(MwpFontEntry, FamiliesNamesAndFailures) {
  vrntest::RecordingHooks hooks;
  ResetMwpCntrl();
  gProgramPath = "/opt/vrn/";
  FixtureMetrics metrics;
  metrics.bytes = {{"Roman", 0x17}, {"Swiss", 0x25}, {"Modern", 0x34}, {"Script", 0x41},
                   {"Decor", 0x5A}, {"Other", 0x92}, {"TimelTEE", 0x17}, {"BadName", 0x17}};
  metrics.failing = {"Missing", "Gone"};
  struct Row {
    std::string name;
    TFontCharSet charSet;
    std::string entry;
  };
  const Row rows[] = {
      {"Roman", 0, "\\froman\\fcharset0\\fprq2 Roman"},
      {"Swiss", 161, "\\fswiss\\fcharset161\\fprq2 Swiss"},
      {"Modern", 0, "\\fmodern\\fcharset0\\fprq2 Modern"},
      {"Script", 1, "\\fscript\\fcharset1\\fprq1 Script"},
      {"Decor", 2, "\\fdecor\\fcharset2\\fprq0 Decor"},
      {"Other", 0, "\\fnil\\fcharset0\\fprq2 Other"},
      {"TimeITEE", 0, "\\fnil\\fcharset2\\fprq2 TimelTEE"},
      // A name cannot close the table or start control words.
      {"Bad}Na{me\\par;\x01", 0, "\\fnil\\fcharset0\\fprq0 BadNamepar"},
      {"Missing", 0, " Missing"},
      {"Missing", 0, " Missing"},
      {"Gone", 177, " Gone"},
  };
  for (const Row& r : rows) {
    std::string entry = "old";
    MWPBox_MGetFontRTFHeader(metrics, r.name, r.charSet, entry);
    EXPECT_EQ(entry, r.entry) << r.name;
  }
  EXPECT_EQ(MwpSafeFontName("Bad}Na{me\\par;\x01"), "BadNamepar");
  // One report per failing name.
  ASSERT_EQ(hooks.messages.shown.size(), 2u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Windows GetTextMetrics function failed for Fontname: \"Missing\" Charset: \"" +
                                              GetFontCharSetStr(0) +
                                              ".\" Install font </opt/vrn/Fonts/Missing> manually from the Windows "
                                              "Control panel.");
  EXPECT_NE(hooks.messages.shown[1].text.find("\"Gone\" Charset: \"" + GetFontCharSetStr(177) + ".\""),
            std::string::npos);
  // The failure list is per run.
  ResetMwpCntrl();
  std::string entry;
  MWPBox_MGetFontRTFHeader(metrics, "Missing", 0, entry);
  EXPECT_EQ(hooks.messages.shown.size(), 3u);
  gProgramPath.clear();
}

// The header over a catalogue: KJV (code page 0), CHN (3), GRK (4) and KOR (11).
class MwpHeader : public reftest::RefTest {
 protected:
  FixtureMetrics metrics;
  void SetUp() override {
    RefTest::SetUp();
    ResetMwpCntrl();
    AddCodePage("KJV", 0);
    AddCodePage("CHN", 3);
    AddCodePage("GRK", 4);
    AddCodePage("KOR", 11);
    gFontNames[3] = "Chinese Font";
    gFontNames[4] = "Greek Font";
    gFontNames[5] = "Hebrew Font";
    gFontNames[11] = "Korean Font";
    metrics.bytes = {{"Times New Roman", 0x17}, {"Courier New", 0x36}, {"Greek Font", 0x22},
                     {"Hebrew Font", 0x58}, {"Chinese Font", 0x41}, {"Korean Font", 0x05}};
    gOpt.TextColour[2] = 0x332211;
    gOpt.HighlightColour[2] = 0x665544;
  }
  void AddCodePage(const std::string& name, std::uint8_t codePage) {
    reftest::FixtureModule m = reftest::StandardBible(name);
    m.header.VersionStd.CodePage = codePage;
    const TInt handle = AddVersion(name, m);
    ctl().SetModuleHandle(handle);
    ctl().SetModuleCodePage(codePage);
    ctl().EndAccess();
  }
};

TEST_F(MwpHeader, GoldenHeaderWithScriptsAndAlternates) {
  gOpt.PrinterLineSpacing = 90;
  std::string text;
  const std::string korId = ctl().GetModuleFontId(5, 3);
  MWPBox_BuildRTFHeader(metrics, true, "Times New Roman", text, 2, {0, 2, 3}, 1, kFontBold, 12, 0, 0, "Courier New");
  const std::string expected =
      "{\\rtf\\ansi\r\n"
      "{\\colortbl;" +
      MwpPaletteText() +
      "\\red17\\green34\\blue51;\\red68\\green85\\blue102;}\r\n"
      "{\\fonttbl\r\n"
      "{\\f1\\froman\\fcharset0\\fprq2 Times New Roman;}\r\n"
      "{\\f2\\fdecor\\fcharset1\\fprq0 Hebrew Font;}\r\n"
      "{\\f3\\fswiss\\fcharset1\\fprq2 Greek Font;}\r\n"
      "{\\f4\\fmodern\\fcharset0\\fprq2 Courier New;}\r\n"
      // The scripts' character sets are those of the modules' character tables.
      "{\\f10\\fscript\\fcharset136\\fprq1 Chinese Font;}\r\n"
      "{\\f" +
      korId +
      "\\fnil\\fcharset222\\fprq2 Korean Font;}}\r\n"
      "\\pard\\plain\\f1\\fs24\\cf17 \\b1 \\sl216 \\slmult1 ";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(metrics.formFont, "Times New Roman");
  EXPECT_EQ(metrics.formSize, 12);
}

TEST_F(MwpHeader, PlainVersionsAndPartialHeaders) {
  std::string text;
  // A version of code page 0, a Greek alternate and one that is not there: no f10, no id.
  MWPBox_BuildRTFHeader(metrics, true, "Times New Roman", text, 0, {2, 9}, 0, 0, 10, 0, 0, "Courier New");
  EXPECT_EQ(text.find("\\f10"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 45), "Courier New;}}\r\n\\pard\\plain\\f1\\fs20\\cf17 \\b0 ");
  // Without the full flag only the style and spacing words.
  gOpt.PrinterLineSpacing = 50;
  MWPBox_BuildRTFHeader(metrics, false, "Times New Roman", text, 0, {}, 0, 1, 10, 0, 0, "Courier New");
  EXPECT_EQ(text, "\\b1 \\sl120 \\slmult1 ");
  gOpt.PrinterLineSpacing = 100;
  MWPBox_BuildRTFHeader(metrics, false, "Times New Roman", text, 0, {}, 0, 0, 10, 0, 0, "Courier New");
  EXPECT_EQ(text, "\\b0 ");
}

}  // namespace
