// labels: unit childwin
// The display boxes' markup table: module text through HTXTBOX and HTStr for every display
// mode over modules of code pages 0, 3, 4 and 11, in screen-reader and projector mode; note
// text's "\\" runs as links or bold by display mode; the remembered sizes, the note font,
// the fonts and size codes, HTSTRIP and child centring.
#include "shell/documents/htstrings.h"

#include <gtest/gtest.h>

#include "engine/enginehooks.h"
#include "engine/links/htcommon.h"
#include "engine/notes/noterich.h"
#include "engine/text/markup.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "support/references_support.h"

namespace {

const std::string F0 = "\\f1 \\b0 ", F10 = "\\f10 \\b0 ", N = "\\fs20 ", FN = "\\fs14 ", H = "\\b1 \\fs22 ",
                  S2 = "\\fs16 ", Z = "\\fs0  \\fs20 ";

// KJV (note pointer 0, code page 0), CHN (1, 3), GRK (2, 4), KOR (3, 11).
class Markup : public reftest::RefTest {
 protected:
  cattest::Projector projector;
  void SetUp() override {
    RefTest::SetUp();
    ResetHTStrings();
    InstallHTStrings();
    AddCodePage("KJV", 0);
    AddCodePage("CHN", 3);
    AddCodePage("GRK", 4);
    AddCodePage("KOR", 11);
    eng::engineHooks().uiState = &projector;
    gOpt.FontSize = 10;
    gOpt.FixedFontSize = 8;
    gOpt.FontStyle = 0;
  }
  void TearDown() override {
    gConfigScreenReader = false;
    ResetNoteRichHooks();
    ResetHTStrings();
    RefTest::TearDown();
  }
  void AddCodePage(const std::string& name, std::uint8_t codePage) {
    reftest::FixtureModule m = reftest::StandardBible(name);
    m.header.VersionStd.CodePage = codePage;
    const TInt handle = AddVersion(name, m);
    ctl().SetModuleHandle(handle);
    ctl().SetModuleCodePage(codePage);
    ctl().EndAccess();
  }
  std::string Through(TNotePtr notePtr, int displayMode, const std::string& text) {
    HTXTBOX(5, notePtr, displayMode, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
    std::string out;
    HTStr(text, out);
    return out;
  }
};

TEST_F(Markup, ModuleTextByDisplayModeAndCodePage) {
  struct Row {
    const char* what;
    TNotePtr module;
    int mode;
    bool screenReader, projectorMode;
    std::string text, rtf;
  };
  const Row rows[] = {
      {"verse paragraph and supplied words", 0, 0, false, false, "||In the [beginning] God||",
       "\\li360\\fi-360 " + F0 + N + "In the \\i1 beginning\\i0  God\\par "},
      {"note in braces", 0, 0, false, false, "a {note} b", "a " + FN + "\\i1 \\{note\\}\\i0 " + N + N + " b"},
      {"literal backslash", 0, 0, false, false, "C:\\dir", "C:\\\\dir"},
      {"heading", 0, 0, false, false, "\\$Psalm 1\\$ Blessed", H + "Psalm 1" + F0 + N + " Blessed"},
      {"footnote size", 0, 0, false, false, "x\\!7\\!y", "x" + FN + "7" + N + "y"},
      {"Greek and Hebrew switches", 0, 0, false, false, "\\~logos\\~ \\^dabar\\^",
       "\\f3 logos" + F0 + " \\f2 dabar" + F0},
      {"hidden text", 0, 0, false, false, "a\x1Dh\x1D" "b", "a" + Z + "h" + Z + "b"},
      {"fixed font", 0, 0, false, false, "\\-code\\-", S2 + "\\f4 code" + S2 + "\\f4 "},
      {"footnote inside braces returns to the footnote size", 0, 0, false, false, "{a \\!b\\! c}",
       FN + "\\i1 \\{a " + FN + "b" + N + FN + " c\\}\\i0 " + N + N},
      {"code page 3: mode 5, no brackets or braces", 1, 0, false, false, "||In [the] {x}||",
       "\\li360\\fi-360 " + F10 + N + "In [the] \\{x\\}\\par "},
      {"code page 4: braces, no brackets", 2, 0, false, false, "[a] {b}",
       "[a] " + FN + "\\i1 \\{b\\}\\i0 " + N + N},
      {"code page 11: brackets, braces escaped", 3, 0, false, false, "[a] {b}", "\\i1 a\\i0  \\{b\\}"},
      {"code page 11 paragraph font", 3, 0, false, false, "||x||", "\\li360\\fi-360 " + F10 + N + "x\\par "},
      {"entries: paragraph marker as font reset", 0, 1, false, false, "||text [x]||", F0 + N + "text [x]"},
      {"search snippet", 0, 2, false, false, "\x1Fsome \\!7\\! words\x1F",
       F0 + N + "... some 7 words ...\\par "},
      {"Greek search list keeps braces", 2, 2, false, false, "{b}", FN + "\\i1 \\{b\\}\\i0 " + N + N},
      {"code page 3 search: mode 7", 1, 2, false, false, "\x1Fw\x1F [x]", F10 + N + "... w ...\\par  [x]"},
      {"rich-text copy", 0, 3, false, false, "||Jesus \\\\wept\\\\ \\_now\\_||",
       F0 + N + "Jesus \\b1 wept\\b0  \\ul1 \\b1 now\\ul0 \\b0 "},
      {"rich-text copy heading", 0, 3, false, false, "\\$Title\\$", H + "Title" + F0 + N},
      {"code page 3 rich copy: mode 8", 1, 3, false, false, "||a [b]||", F10 + N + "a [b]"},
      {"editor copy", 0, 9, false, false, "||a [b] {c}\\x||", "a [b] {c}\\x"},
      {"screen reader: plain braces at the normal size", 0, 0, true, false, "a {b} c",
       "a " + N + "\\{b\\}" + N + " c"},
      {"projector: footnotes at the normal size", 0, 0, false, true, "x\\!7\\!y", "x" + N + "7" + N + "y"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    gConfigScreenReader = r.screenReader;
    projector.on = r.projectorMode;
    EXPECT_EQ(Through(r.module, r.mode, r.text), r.rtf);
  }
  EXPECT_TRUE(hooks.messages.shown.empty());  // every one-character key is a valid one
}

// Note text through NoteFmt: a "\\" run is shown in link colour only where it reads as a
// link, other runs are bold; a link inside bold text (as the editor writes one) stays a link
// and bold. The other modes show both alike, as before.
TEST_F(Markup, NoteTextRunsAreLinksOrBold) {
  const std::string L = "\\cf18 ", E = "\\cf17 ", B = "\\b1 ", U = "\\b0 ";
  struct Row {
    const char* what;
    int mode;
    std::string text, rtf;
  };
  const Row rows[] = {
      {"bold text", 1, R"(a \\bold\\ b)", "a " + B + "bold" + U + " b"},
      {"a reference", 1, R"(see \\#Joh 3:16\\ now)", "see " + L + "#Joh 3:16" + E + " now"},
      {"a reference that does not resolve", 1, R"(\\#Gen 99:1\\)", L + "#Gen 99:1" + E},
      {"a command word", 1, R"(\\see definition 25\\)", L + "see definition 25" + E},
      {"another command word", 1, R"(\\==> Topics 3\\)", L + "==> Topics 3" + E},
      {"an entry number", 1, R"(\\G-3056\\)", L + "G-3056" + E},
      {"an entry number before a target", 1, R"(\\12 @@ jpg\\)", L + "12 @@ jpg" + E},
      {"a one-word reference is no entry number", 1, R"(\\Gen.1.1\\)", B + "Gen.1.1" + U},
      {"a reference inside bold text", 1, R"(\\read \\\\#Isa 53:5\\\\ aloud\\)",
       B + "read " + L + "#Isa 53:5" + E + " aloud" + U},
      {"a reference ending bold text", 1, R"(x \\read \\\\#Isa 53:5\\ y)", "x " + B + "read " + L + "#Isa 53:5" + E + U + " y"},
      {"links that touch stay links", 1, R"(\\#Gen 1:1\\\\#Exo 2:1\\)", L + "#Gen 1:1" + E + L + "#Exo 2:1" + E},
      {"bold runs apart from a link", 1, R"(\\a\\ \\#Gen 1:1\\ \\b\\)", B + "a" + U + " " + L + "#Gen 1:1" + E + " " + B + "b" + U},
      {"an unclosed bold run", 1, R"(a \\b)", "a " + B + "b"},
      {"the bold key's byte in the text", 1, "a\x04" "b", "ab"},
      {"rich-text copy: bold and links alike", 3, R"(\\read \\\\#Isa 53:5\\\\ aloud\\)",
       B + "read " + U + B + "#Isa 53:5" + U + B + " aloud" + U},
      {"search list: toggles removed", 2, R"(\\bold\\ \\#Gen 1:1\\)", "bold #Gen 1:1"},
      {"editor copy: as written", 9, R"(\\read \\\\#Isa 53:5\\\\ aloud\\)", R"(\\read \\\\#Isa 53:5\\\\ aloud\\)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    HTXTBOX(4, 0, r.mode, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
    std::string text = r.text;
    NoteFmt(text);
    EXPECT_EQ(text, r.rtf);
  }
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(Markup, SizesRepeatWithMinusOne) {
  HTStrings(-1, -1, false, 5, 0);  // nothing given yet: 0
  EXPECT_EQ(gReps.FontFragments[0], "\\fs0 ");
  HTStrings(12, 9, false, 5, 0);
  HTStrings(-1, -1, false, 5, 0);
  EXPECT_EQ(gReps.Size, 12);
  EXPECT_EQ(gReps.Size2, 9);
  EXPECT_EQ(gReps.FontFragments, (std::array<std::string, 3>{"\\fs24 ", "\\fs16 ", "\\b1 \\fs27 "}));
  HTStrings(-1, 7, false, 5, 0);
  HTSelect(htmode::kFormat);
  std::string out;
  HTStr("\\-a\\-", out);
  EXPECT_EQ(out, "\\fs14 \\f4 a\\fs14 \\f4 ");
  // Through HTXTBOX: its sizes reach the registrar in gReps.
  HTXTBOX(5, 0, 0, 0, false, 11, 6);
  HTXTBOX(5, 0, 0, 0, false, -1, -1);
  HTStr("\\!x\\!", out);
  EXPECT_EQ(out, "\\fs15 x\\fs22 ");
}

TEST_F(Markup, NoteFontForKeptLines) {
  gReps.Size = 10;
  gReps.Size2 = 9;
  NoteRichHooks().HTStrings(5, 1, true);  // the Chinese module's own script gives way to f4
  HTSelect(htmode::kFormat | htmode::kScriptFontsNote);
  std::string out;
  HTStr("\\+a\\+ \\~b\\~ \\!c\\!", out);
  EXPECT_EQ(out, "\\f4 \\b0 \\fs18 a\\f4 \\b0 \\fs18  \\f3 b\\f4  " + FN + "c\\fs18 ");
  NoteRichHooks().HTStrings(5, 1, false);
  HTSelect(htmode::kFormat);
  HTStr("\\+a\\+", out);
  EXPECT_EQ(out, F10 + N + "a" + F10 + N);
}

TEST_F(Markup, BoldDisplayStyle) {
  gOpt.FontStyle = kFontBold;
  EXPECT_EQ(Through(0, 1, "||x||"), "\\f1 \\b1 " + N + "x");
}

TEST_F(Markup, FontsOfCodePages) {
  gOpt.FontName = "Display";
  gOpt.FontCharSet = 0;
  gOpt.FontSize = 12;
  gOpt.FontStyle = kFontBold;
  gFontNames[4] = "Greek Font";
  gFontNames[5] = "Hebrew Font";
  struct Row {
    TInt codePage;
    std::string name;
    int size;
    bool bold;
  };
  const Row rows[] = {{0, "Display", 12, true}, {4, "Greek Font", 12, false}, {5, "Hebrew Font", 15, false},
                      {7, "Display", 12, false}};
  for (const Row& r : rows) {
    std::string name;
    int size = 0;
    TFontCharSet charSet = 99;
    bool bold = !r.bold;
    GetFont(r.codePage, name, size, charSet, bold);
    EXPECT_EQ(name, r.name) << r.codePage;
    EXPECT_EQ(size, r.size) << r.codePage;
    EXPECT_EQ(bold, r.bold) << r.codePage;
    if (r.codePage == 7) EXPECT_EQ(charSet, 0);
  }
  gOpt.FontSize = 20;
  std::string name;
  int size = 0;
  TFontCharSet charSet = 0;
  bool bold = false;
  GetFont(5, name, size, charSet, bold);
  EXPECT_EQ(size, 20);
}

TEST_F(Markup, SizeCodes) {
  std::string code;
  GetNormalTextFontSize(12, code);
  EXPECT_EQ(code, "\\fs24 ");
  GetFootNoteFontSize(12, code);
  EXPECT_EQ(code, "\\fs16 ");
  GetFootNoteFontSize(10, code);
  EXPECT_EQ(code, "\\fs14 ");
  projector.on = true;
  GetFootNoteFontSize(12, code);
  EXPECT_EQ(code, "\\fs24 ");
  projector.on = false;
  gConfigScreenReader = true;
  GetFootNoteFontSize(12, code);
  EXPECT_EQ(code, "\\fs24 ");
}

TEST(HtStrip, LinkTextUnderTheCaret) {
  struct Row {
    const char* what;
    std::string text;
    TInt caret;
    bool flag;
    std::string result;
  };
  const Row rows[] = {
      {"inside a parenthesised reference", "see (John 3:16) now", 11, false, "John 3:16"},
      {"caret past the closing bracket", "(a) b", 5, false, "b"},
      {"a hash link keeps its hash", "text #Gen 1:1", 9, false, "#Gen 1:1"},
      {"braces with the flag set are kept", "a {b c} d", 6, true, "{b c}"},
      {"braces with the flag clear give their inside", "a {b c} d", 6, false, "b c"},
      {"an asterisk section goes", "(Gen 1:1 *note*)", 3, false, "Gen 1:1"},
      {"a code cuts the text", "(Gen 1:1\\!7\\!)", 3, false, "Gen 1:1"},
      {"an escaped backslash is a literal one", "(a\\\\b)", 2, false, "a\\b"},
      {"escaped braces are plain", "(x \\{y\\})", 3, false, "x {y}"},
      {"angle brackets go", "(<Topic>)", 3, false, "Topic"},
      {"no mark: the trimmed text", "  plain words  ", 4, false, "plain words"},
  };
  for (const Row& r : rows) {
    std::string result = "old";
    HTSTRIP(r.text, r.caret, r.flag, result);
    EXPECT_EQ(result, r.result) << r.what;
  }
}

TEST(CentreChild, InTheChildArea) {
  int left = 0, top = 0;
  CentreChildPosition(100, 800, 600, 200, 100, left, top);
  EXPECT_EQ(left, 400);
  EXPECT_EQ(top, 250);
  CentreChildPosition(0, 300, 200, 401, 301, left, top);  // larger than the area
  EXPECT_EQ(left, -50);
  EXPECT_EQ(top, -50);
}

}  // namespace
