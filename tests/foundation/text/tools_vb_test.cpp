// labels: unit foundation
// Token reader, translation, case-insensitive search, the Basic-style helpers and the trims.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "foundation/text/tools.h"
#include "foundation/text/vb.h"

namespace {

struct TokenCase {
  std::string text;
  int n;
  std::string expected;
};

class TokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTest, ReadsTheNthToken) {
  const TokenCase& c = GetParam();
  EXPECT_EQ(Tools::Token(c.text, c.n), c.expected) << "text [" << c.text << "] n=" << c.n;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenTest,
    ::testing::Values(
        TokenCase{"alpha \"beta gamma\" delta", 1, "alpha"},
        TokenCase{"alpha \"beta gamma\" delta", 2, "beta gamma"},
        TokenCase{"alpha \"beta gamma\" delta", 3, "delta"},
        TokenCase{"alpha \"beta gamma\" delta", 4, ""},
        TokenCase{"alpha \"beta gamma\" delta", 0, ""},   // below 1: empty, never raises
        TokenCase{"alpha \"beta gamma\" delta", -3, ""},
        TokenCase{"\"ab\"cd", 1, "ab"},                   // closing quote ends the token
        TokenCase{"\"ab\"cd", 2, "cd"},                   // and the next starts right after
        TokenCase{"x\"y z", 1, "x\"y"},                   // a quote inside a plain token is ordinary
        TokenCase{"x\"y z", 2, "z"},
        TokenCase{"one \"rest of it", 2, "rest of it"},   // unterminated quote runs to the end
        TokenCase{"a \"\" b", 2, ""},                     // two quotes: an empty token ...
        TokenCase{"a \"\" b", 3, "b"},                    // ... that still counts
        TokenCase{"  lead\r\nnext\rlast\n", 1, "lead"},   // CR and LF separate like blanks
        TokenCase{"  lead\r\nnext\rlast\n", 2, "next"},
        TokenCase{"  lead\r\nnext\rlast\n", 3, "last"},
        TokenCase{"\"in\r\nside\" out", 1, "in\r\nside"},  // separators inside quotes belong to the token
        TokenCase{"", 1, ""},
        TokenCase{"   ", 1, ""}));

TEST(Translate, ReplacesByFirstOccurrenceAndOnlyOnce) {
  // The invalid file-name set of the Windows layer.
  EXPECT_EQ(Tools::Translate("a:b", "[]______", "<>:\"/\\|%"), "a_b");
  EXPECT_EQ(Tools::Translate("<x>|%", "[]______", "<>:\"/\\|%"), "[x]__");
  // a -> b, b -> c: a translated character is not translated again.
  EXPECT_EQ(Tools::Translate("aab", "bc", "ab"), "bbc");
  // The first occurrence in the from-set counts.
  EXPECT_EQ(Tools::Translate("x", "12", "xx"), "1");
  // A to-set shorter than the from-set never reads past its end.
  EXPECT_EQ(Tools::Translate("abc", "X", "abc"), "Xbc");
}

TEST(PosText, FindsWithoutCaseIncludingLatinLetters) {
  EXPECT_EQ(Tools::PosText("no note", "Here: NO NOTE."), 7);
  EXPECT_EQ(Tools::PosText("$index", "  $Index 3"), 3);
  EXPECT_EQ(Tools::PosText("\xe9t\xe9", "L'\xc9T\xc9"), 3);  // é/É fold in Windows-1252
  EXPECT_EQ(Tools::PosText("zz", "abc"), 0);
  EXPECT_EQ(Tools::PosText("", "abc"), 0);
}

TEST(CaseFold, IsWindows1252AndLeavesSignsAlone) {
  EXPECT_EQ(Tools::FoldLower("ABC\xc0\xde\xd7\x8a\x8c\x8e\x9f"), "abc\xe0\xfe\xd7\x9a\x9c\x9e\xff");
  EXPECT_EQ(Tools::FoldUpper("abc\xe0\xfe\xf7\x9a\x9c\x9e\xff\xdf"), "ABC\xc0\xde\xf7\x8a\x8c\x8e\x9f\xdf");
}

TEST(VB, CharacterReadsBlanksOutside) {
  EXPECT_EQ(Character("abc", 1), 'a');
  EXPECT_EQ(Character("abc", 3), 'c');
  EXPECT_EQ(Character("abc", 0), ' ');
  EXPECT_EQ(Character("abc", 4), ' ');
  EXPECT_EQ(Character("", 1), ' ');
}

TEST(VB, SubstringHelpers) {
  EXPECT_EQ(Space(3), "   ");
  EXPECT_EQ(Space(0), "");
  EXPECT_EQ(Space(-2), "");
  EXPECT_EQ(VBMid("Genesis", 4), "esis");
  EXPECT_EQ(VBMid("Genesis", 1), "Genesis");
  EXPECT_EQ(VBMid("Genesis", 0), "Genesis");
  EXPECT_EQ(VBMid("Genesis", 8), "");
  EXPECT_EQ(VBRight("Genesis", 3), "sis");
  EXPECT_EQ(VBRight("Genesis", 7), "Genesis");
  EXPECT_EQ(VBRight("Genesis", 20), "Genesis");
  EXPECT_EQ(VBRight("Genesis", 0), "");
}

// Each trim's rule on one table: which bytes at which end go.
struct TrimCase {
  std::string text;
  std::string vb, vbRight, vbLeft;             // bytes up to ' '
  std::string blanks, blanksRight;             // ' ' only
  std::string white, whiteRight, whiteLeft;    // ' ', tab, CR, LF
};

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, TakesOnlyItsOwnBytesAtItsOwnEnds) {
  const TrimCase& c = GetParam();
  EXPECT_EQ(VBTrim(c.text), c.vb);
  EXPECT_EQ(VBTrimRight(c.text), c.vbRight);
  EXPECT_EQ(VBTrimLeft(c.text), c.vbLeft);
  EXPECT_EQ(TrimBlanks(c.text), c.blanks);
  EXPECT_EQ(TrimBlanksRight(c.text), c.blanksRight);
  EXPECT_EQ(TrimWhite(c.text), c.white);
  EXPECT_EQ(TrimWhiteRight(c.text), c.whiteRight);
  EXPECT_EQ(TrimWhiteLeft(c.text), c.whiteLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Trims, TrimTest,
    ::testing::Values(
        TrimCase{"", "", "", "", "", "", "", "", ""},
        TrimCase{"   ", "", "", "", "", "", "", "", ""},
        TrimCase{"  a b  ", "a b", "  a b", "a b  ", "a b", "  a b", "a b", "  a b", "a b  "},
        TrimCase{"\ta b\t", "a b", "\ta b", "a b\t", "\ta b\t", "\ta b\t", "a b", "\ta b", "a b\t"},
        TrimCase{"\r\na\r\n", "a", "\r\na", "a\r\n", "\r\na\r\n", "\r\na\r\n", "a", "\r\na", "a\r\n"},
        TrimCase{"\x1f" "a \x1f", "a", "\x1f" "a", "a \x1f", "\x1f" "a \x1f", "\x1f" "a \x1f", "\x1f" "a \x1f",
                 "\x1f" "a \x1f", "\x1f" "a \x1f"},
        TrimCase{" \x1f a\x1f ", "a", " \x1f a", "a\x1f ", "\x1f a\x1f", " \x1f a\x1f", "\x1f a\x1f", " \x1f a\x1f",
                 "\x1f a\x1f "},
        TrimCase{std::string("\0a\0", 3), "a", std::string("\0a", 2), std::string("a\0", 2),
                 std::string("\0a\0", 3), std::string("\0a\0", 3), std::string("\0a\0", 3),
                 std::string("\0a\0", 3), std::string("\0a\0", 3)},
        TrimCase{" \t\r\n", "", "", "", "\t\r\n", " \t\r\n", "", "", ""},
        TrimCase{"a\xa0", "a\xa0", "a\xa0", "a\xa0", "a\xa0", "a\xa0", "a\xa0", "a\xa0", "a\xa0"}));

TEST(VB, CurDirIsTheWorkingFolderWithSlash) {
  char buffer[4096];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  std::string expected = buffer;
  if (expected.back() != '/') expected += '/';
  EXPECT_EQ(CurDir(), expected);
}

}  // namespace
