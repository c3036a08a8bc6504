// labels: unit editortext
// Paragraph formatting: wrapping, toggle pairs, blanks and quotes, the non-breaking blanks,
// the Format command's reflow of a document and the paragraph styles.
#include "editor/text/paragraph.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/editorshell.h"
#include "editor/text/textoperations.h"
#include "foundation/messages/msgs.h"
#include "support/msgfixture.h"
#include "support/recorders.h"

namespace {

struct Wrapped {
  TStringList lines;
  bool ok = false;
  std::string error;
};

Wrapped Format(const std::string& text, const std::string& indent = "   ", int width = 75) {
  Wrapped w;
  w.ok = FormatParagraph(text, indent, w.lines, 0, w.error, width, 0, 0, 5, 0, 0);
  return w;
}

std::string Words(int count, const std::string& word = "abcd") {
  std::string s;
  for (int i = 0; i < count; ++i) s += (i ? " " : "") + word;
  return s;
}

TEST(FormatParagraph, Rows) {
  struct Case {
    const char* what;
    std::string text, indent;
    int width;
    TStringList lines;
  };
  const std::string line72 = std::string(67, 'x') + " abcd";  // 72 characters, one blank
  const std::string line73 = line72 + "e";
  const Case cases[] = {
      {"empty paragraph", "", "   ", 75, {}},
      {"blanks only", "    ", "   ", 75, {}},
      {"72 characters fit g = 75 - 3", line72, "   ", 75, {line72}},
      {"73 break at the last blank before 72", line73, "   ", 75, {std::string(67, 'x'), "   abcde"}},
      {"a word ending in column g goes down", std::string(10, 'a') + " " + std::string(61, 'b') + " cc", "   ", 75,
       {std::string(10, 'a'), "   " + std::string(61, 'b') + " cc"}},
      {"a word longer than g stands alone", "go " + std::string(80, 'w') + " on", "  ", 30,
       {"go", "  " + std::string(80, 'w'), "  on"}},
      {"continuation lines get the indent", Words(8), "+", 21, {"abcd abcd abcd abcd", "+abcd abcd abcd abcd"}},
      {"width below the indent still wraps", "ab cd", "       ", 3, {"ab", "       cd"}},
      {"runs of blanks are one blank", "a    b     c", "", 75, {"a b c"}},
      {"leading indentation survives", "     indented text", "", 75, {"     indented text"}},
      {"\\+ is a line of its own", R"(\+ after the code)", "   ", 75, {R"(\+)", "   after the code"}},
      {"empty italics pair becomes a blank", R"(one\@ \@two)", "", 75, {"one two"}},
      {"empty pairs removed until none is left", R"(x\% \%\@ \@y)", "", 75, {"x y"}},
      {"bold before a link stays", R"(\\x\\ \\#Gen 1:1\\)", "", 75, {R"(\\x\\ \\#Gen 1:1\\)"}},
      {"cross-reference link kept", R"(\\a\\ \\See Gen\\)", "", 75, {R"(\\a\\ \\See Gen\\)"}},
      {"even quotes tightened", R"(he said " yes " and " no ")", "", 75, {R"(he said "yes" and "no")"}},
      {"odd quotes unchanged", R"(he said " yes " and ")", "", 75, {R"(he said " yes " and ")"}},
      {"punctuation joined", "Well , then ( so ) !", "", 75, {"Well, then (so)!"}},
  };
  for (const Case& c : cases) {
    TStringList lines;
    std::string error = "stale";
    EXPECT_TRUE(FormatParagraph(c.text, c.indent, lines, 0, error, c.width, 0, 0, 5, 0, 0)) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(error, "") << c.what;
  }
}

TEST(FormatParagraph, BrokenLinesHoldAtMostGMinusOne) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += (i ? " " : "") + std::string(1 + i % 9, 'a' + i % 26);
  const Wrapped w = Format(text);
  ASSERT_GT(w.lines.size(), 3u);
  std::string joined;
  for (std::size_t k = 0; k < w.lines.size(); ++k) {
    const std::string body = k ? w.lines[k].substr(3) : w.lines[k];
    if (k + 1 < w.lines.size()) EXPECT_LE(body.size(), 71u) << k;
    EXPECT_LE(body.size(), 72u) << k;
    if (k) EXPECT_EQ(w.lines[k].substr(0, 3), "   ");
    joined += (k ? " " : "") + body;
  }
  EXPECT_EQ(joined, text);
}

TEST(FormatParagraph, UnpairedToggleIsFormattedAndReported) {
  const std::string text = R"(one \@italic two and \\bold\\ words)";
  const Wrapped w = Format(text, "", 20);
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.error, std::string(R"(\@)") + " <<" + text + ">>");
  EXPECT_EQ(w.lines, (TStringList{R"(one \@italic two)", R"(and \\bold\\ words)"}));
  // The first unpaired toggle in table order is named.
  EXPECT_EQ(Format(R"(\$ \% \!)").error, std::string(R"(\%)") + " <<" + R"(\$ \% \!)" + ">>");
}

TEST(FormatParagraph, PlusCodeWithoutSecondToken) {
  // A "\+" alone (or with blanks only after it) gives its own line and ends.
  EXPECT_EQ(Format(R"(\+)").lines, TStringList{R"(\+)"});
  EXPECT_EQ(Format(R"(  \+  )").lines, TStringList{R"(  \+)"});
}

TEST(FormatParagraph, NoLineStartsWithALinkAGroupOrALabel) {
  // Every break opportunity sits right before a "#", a "{" or a label: none may be taken.
  std::string text;
  for (int i = 0; i < 12; ++i) text += "word #ref" + std::to_string(i) + " text {a} more 3) item b. end ";
  const Wrapped w = Format(text, "   ", 40);
  ASSERT_GT(w.lines.size(), 5u);
  for (const std::string& line : w.lines) {
    const std::string body = line.substr(line.find_first_not_of(' '));
    EXPECT_NE(body[0], '#') << line;
    EXPECT_NE(body[0], '{') << line;
    EXPECT_NE(body.substr(0, 2), "3)") << line;
    EXPECT_NE(body.substr(0, 2), "b.") << line;
    EXPECT_EQ(line.find('\x02'), std::string::npos) << line;
  }
}

TEST(FormatParagraph, InsertsAtStartIndex) {
  TStringList lines = {"before", "after"};
  std::string error;
  EXPECT_TRUE(FormatParagraph("aa bb cc", "  ", lines, 1, error, 8, 0, 0, 5, 0, 0));
  EXPECT_EQ(lines, (TStringList{"before", "aa bb", "  cc", "after"}));
}

TEST(ParagraphRoutines, Rows) {
  std::string text = R"(a \@ \@ b \@ \@)";
  EXPECT_TRUE(DeleteDuplicateLineCodes(text, R"(\@)", R"(\@)"));
  EXPECT_EQ(text, "a   b  ");
  EXPECT_FALSE(DeleteDuplicateLineCodes(text, R"(\@)", R"(\@)"));
  EXPECT_EQ(DeleteExtraBlanks("  a   b  c "), "a b c");
  EXPECT_EQ(DeleteExtraBlanks("\x02 a"), "\x02 a");
  EXPECT_EQ(FormatQuotes(R"(" a " " b ")"), R"("a" "b")");
  EXPECT_EQ(FormatQuotes(R"(x " a)"), R"(x " a)");
  EXPECT_EQ(FormatQuotes("no quotes"), "no quotes");

  struct Case {
    const char* text;
    const char* marked;  // "~" for 0x02
  };
  const Case cases[] = {
      {"see #ref here", "see~#ref here"},
      {"note {a} here", "note~{a} here"},
      {"list 3) item", "list~3) item"},
      {"list b. item", "list~b. item"},
      {"year 1999. item", "year 1999. item"},
      {"the end. Next", "the end. Next"},
      {"XII. twelve", "XII. twelve"},
      {"a IV. four", "a~IV. four"},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    PreventLineBreaks(s);
    std::string expected = c.marked;
    std::replace(expected.begin(), expected.end(), '~', '\x02');
    EXPECT_EQ(s, expected) << c.text;
  }
}

TEST(EditorRightMargin, AtLeastTwenty) {
  EditorShell::TShell& s = EditorShell::shell();
  s.SetRightMargin(10);
  EXPECT_EQ(EditorRightMargin(), 20);
  s.SetRightMargin(60);
  EXPECT_EQ(EditorRightMargin(), 60);
  EditorShell::SetShell(nullptr);
  EXPECT_EQ(EditorRightMargin(), 75);
}

// ---- The Format command ----

class Reflow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
    EditorShell::SetShell(nullptr);
    EditorShell::shell().SetRightMargin(30);
    ws.NoteType = 5;
    ws.NotePtr = 0;
  }
  void TearDown() override { EditorShell::SetShell(nullptr); }
  TStringList Fmt(TStringList lines, int row, std::uint8_t mode = 2) {
    ops.Edit_FormFmt(ws, lines, row, mode, 0, 0);
    return lines;
  }
  vrntest::RecordingHooks hooks;
  TTextOperations ops;
  TWorkSpace ws;
};

TEST_F(Reflow, Rows) {
  struct Case {
    const char* what;
    TStringList lines;
    int row;
    TStringList expected;
  };
  const Case cases[] = {
      {"joined and wrapped, the second line's indent continues",
       {"  one two three", "    four five six seven eight nine ten", "", "next"},
       0,
       {"  one two three four five", "    six seven eight nine ten", "", "next"}},
      {"a single line has no continuation indent",
       {"alpha beta gamma delta epsilon zeta eta"},
       0,
       {"alpha beta gamma delta", "epsilon zeta eta"}},
      {"hyphenated line end rejoined", {"a broken hy-", "phen here"}, 0, {"a broken hyphen here"}},
      {"a dash at the line end stays", {"a dash--", "here"}, 0, {"a dash--here"}},
      {"stops at an empty line", {"first para", "", "second para"}, 0, {"first para", "", "second para"}},
      {"stops at a line code", {"text here", R"(\=)", "poem"}, 0, {"text here", R"(\=)", "poem"}},
      {"only the paragraph at the row", {"keep  this", "", "a   b", "c"}, 2, {"keep  this", "", "a b c"}},
      {"a block quote starts three in", {"``Quoted", "words follow on"}, 0, {"   ``Quoted words follow", "     on"}},
      {"an empty row changes nothing", {"", "x"}, 0, {"", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Fmt(c.lines, c.row), c.expected) << c.what;
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(Reflow, TextFileStopsAtNumbersAndVerseKeys) {
  ws.IsTextFile = 1;
  EXPECT_EQ(Fmt({"a b", "12345 c", "d"}, 0), (TStringList{"a b", "12345 c", "d"}));
  EXPECT_EQ(Fmt({"a b", "3:16 c", "d"}, 0), (TStringList{"a b", "3:16 c", "d"}));
  // The same lines of a module entry are one paragraph.
  ws.IsTextFile = 0;
  EXPECT_EQ(Fmt({"a b", "3:16 c"}, 0), (TStringList{"a b 3:16 c"}));
}

TEST_F(Reflow, UnpairedToggleShows144) {
  EXPECT_EQ(Fmt({R"(an \@odd)", "code"}, 0), TStringList{R"(an \@odd code)"});
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find(std::string(R"(\@ <<an \@odd code>>)")), std::string::npos)
      << hooks.messages.shown[0].text;
}

TEST_F(Reflow, ParagraphStyles) {
  struct Case {
    const char* what;
    int style;
    TStringList lines;
    int first, last;
    TStringList expected;
  };
  const Case cases[] = {
      {"normal: first line three in", 2, {"one", "  two", "three", "after"}, 0, 2, {"   one", "two", "three", "", "after"}},
      {"normal keeps a deeper first line", 2, {"     one", "two", "three is a longer line than thirty characters"}, 0, 2,
       {"     one", "  two", "  three is a longer line than thirty characters"}},
      {"hanging indent", 3, {"  one", "two", "three"}, 0, 1, {"  one", "     two", "", "three"}},
      {"block", 4, {"  one", " two ", "three"}, 0, 1, {"  one", "  two", "", "three"}},
      {"a line code stops it", 4, {"  one", R"(\=)", "x"}, 0, 2, {"  one", R"(\=)", "x"}},
      {"equal rows change nothing", 3, {"one", "two"}, 0, 0, {"one", "two"}},
      {"no empty line before a blank one", 4, {"a", "b", "", "c"}, 0, 1, {"a", "b", "", "c"}},
  };
  for (const Case& c : cases) {
    TStringList lines = c.lines;
    ops.Edit_FormatParagraph(c.style, lines, c.first, c.last);
    EXPECT_EQ(lines, c.expected) << c.what;
  }
}

}  // namespace
