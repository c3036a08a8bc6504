// labels: unit editor
// Module source markup: toggles by the scanning rule, line codes, footnote marks, arrows and the
// script-letter tests the checks call.
#include "editor/markup/markup.h"

#include <gtest/gtest.h>

#include "engine/versions/fontcontrol.h"
#include "foundation/dlltypes.h"
#include "support/enginefakes.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

TEST(Markup, TogglesByTheScanningRule) {
  struct Case {
    const char* text;
    const char* code;
    bool even;
  };
  const Case cases[] = {
      {"\\\\\\$", "\\\\", false},         // bold then large: one bold
      {"\\\\\\$", "\\$", false},          // ... and one large
      {"\\\\\\\\", "\\\\", true},         // two bold toggles
      {"a \\@b\\@ c", "\\@", true},      // italics on and off
      {"a \\@b c", "\\@", false},        // a single italics toggle
      {"\\\\\\@x\\\\\\@", "\\@", true},  // toggles need not nest
      {"end\\", "\\\\", true},           // a lone backslash at the end is no code
      {"", "\\~", true},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCode(c.text, c.code), c.even) << c.text << " " << c.code;
  EXPECT_EQ(CountToggles("\\\\\\$x\\~a\\~\\!"), (std::array<int, 9>{1, 0, 0, 0, 2, 0, 0, 1, 1}));
  // Report order: bold before the fonts.
  EXPECT_EQ(FirstUnpairedToggle("\\$ \\\\ x"), 0);
  EXPECT_EQ(FirstUnpairedToggle("\\$x\\$ \\_y"), 3);
  EXPECT_EQ(FirstUnpairedToggle("\\%u\\% \\;Deus\\;"), -1);
  EXPECT_EQ(ToggleCode(4), "\\~");
  EXPECT_EQ(ToggleCode(9), "");
  EXPECT_EQ(ToggleIndex('$'), 8);
  EXPECT_EQ(ToggleIndex('x'), -1);
}

TEST(Markup, LineCodesAndCodeCharacters) {
  const std::pair<const char*, int> cases[] = {{"\\=", 1},     {"\\-", 4},  {"\\+", 2}, {"\\&", 2},
                                               {"\\break", 2}, {"++++", 2}, {"+++", -1}, {"\\\\", -1}};
  for (const auto& [token, mode] : cases) EXPECT_EQ(LineCodeMode(token), mode) << token;
  for (char c : std::string("\\@%_~^;!$+=-&")) EXPECT_TRUE(IsMarkupCodeCharacter(c)) << c;
  for (char c : std::string("ab#{|")) EXPECT_FALSE(IsMarkupCodeCharacter(c)) << c;
}

TEST(Markup, ArrowsAreNoAngleBrackets) {
  struct Case {
    const char* text;
    int opening, closing;
  };
  const Case cases[] = {{"go ==> there", 0, 0}, {"a -> b <- c <== d", 0, 0}, {"<a> b", 1, 1},
                        {"x > y", 0, 1},        {"<", 1, 0},                 {"=> >", 0, 2}};
  for (const Case& c : cases) {
    int opening = -1, closing = -1;
    CountAngleBrackets(c.text, opening, closing);
    EXPECT_EQ(opening, c.opening) << c.text;
    EXPECT_EQ(closing, c.closing) << c.text;
  }
  EXPECT_FALSE(IsArrowAt("ab", 5));
}

TEST(Markup, ScriptLetters) {
  struct Case {
    int toggle;
    const char* text;
    int position;
    bool valid;
  };
  const Case cases[] = {
      {kToggleGreek, "logos", 5, false},   // medial sigma at a word end
      {kToggleGreek, "logov", 5, true},    // final sigma there
      {kToggleGreek, "Jesus", 1, false},   // no J in Greek
      {kToggleGreek, "a, b", 2, true},     // punctuation is valid in every script
      {kToggleHebrew, "Kab", 1, true},     // a final form first in the word
      {kToggleHebrew, "aKb", 2, false},
      {kToggleHebrew, "kab", 1, false},    // a non-final form never first
      {kToggleLatin, "Kalendae", 1, true},
      {kToggleLatin, "Kyrie", 1, false},
      {kToggleLatin, "Wotan", 1, false},
      {0, "Jesus", 1, true},               // bold accepts every character
      {kToggleGreek, "x", 3, true},        // outside the text
  };
  for (const Case& c : cases) EXPECT_EQ(IsScriptCharacter(c.toggle, c.text, c.position), c.valid) << c.text;
  // Word boundaries: the apostrophe is part of a word.
  EXPECT_TRUE(IsWordBoundary(' '));
  EXPECT_TRUE(IsWordBoundary('\0'));
  EXPECT_FALSE(IsWordBoundary('\''));
  EXPECT_FALSE(IsWordBoundary('\xE9'));
  EXPECT_TRUE(IsLastLetter('.'));
  EXPECT_FALSE(IsLastLetter('\''));
  EXPECT_FALSE(IsLastLetter('a'));
  EXPECT_TRUE(IsNonAlphaCharacter('\r'));
  EXPECT_FALSE(IsNonAlphaCharacter(127));
  EXPECT_TRUE(OnlyOneLetter('\\', '~', '~'));
  EXPECT_FALSE(OnlyOneLetter('a', '~', '~'));
}

class FootNotes : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::EngineLinksScope links;
  FootNotes() {
    InitialDLLTypes();
    FreeFontControlList();
  }
};

TEST_F(FootNotes, MarksOccurTwice) {
  EXPECT_EQ(BraceGroups("a {x} b {see {y} c} {open"), (std::vector<std::string>{"{x}", "{see {y}"}));
  struct Case {
    const char* group;
    bool mark;
  };
  const Case marks[] = {{"{a}", true},  {"{12}", true}, {"{ab3}", true}, {"{abcd}", false},
                        {"{A}", false}, {"{}", false},  {"{a b}", false}, {"a}", false}};
  for (const Case& c : marks) EXPECT_EQ(IsFootNoteMark(c.group, 2, 0), c.mark) << c.group;

  struct Text {
    TStringList lines;
    bool paired;
    const char* mark;
  };
  const Text texts[] = {
      {{"word{a} and{1}", "{a} the note", "{1} other"}, true, ""},
      {{"word{a}", "no note"}, false, "{a}"},
      {{"{b}{a}", "{a} {a}", "{b}"}, false, "{a}"},
      // Neither a long group nor one with a capital is counted.
      {{"{abcd} {A}", "{x}", "{x}"}, true, ""},
  };
  for (const Text& t : texts) {
    std::string mark = "stale";
    EXPECT_EQ(FootNoteMarksPaired(t.lines, 2, 0, mark), t.paired) << t.lines[0];
    EXPECT_EQ(mark, t.mark) << t.lines[0];
  }
}

}  // namespace
