// labels: unit builder
// The line preparation both source passes share: note headers, token splitting and the
// internal verse number pattern.
#include "compiler/bible/sourceprep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/stripper.h"

namespace {

TEST(SourcePrep, NoteHeaders) {
  struct Case {
    std::string line;
    bool header;
    TInt number;
  };
  const Case cases[] = {
      {"00012", true, 12},       {"12   text", true, 12}, {"-0003", true, -3},   {"- 12 ", true, -12},
      {"-  12", true, -12},      {"@@@@@", true, 0},       {"   12", false, 0},   {"1234", false, 0},
      {"12 34", false, 0},       {"12.34", false, 0},      {"\x1C" "0012", false, 0}, {"\xFF" "0012", false, 0},
      {"-    ", false, 0},       {"@@@@@x", false, 0},
  };
  for (const Case& c : cases) {
    TInt number = 99;
    EXPECT_EQ(SourcePrep::IsNoteHeader(c.line, number), c.header) << c.line;
    EXPECT_EQ(number, c.number) << c.line;
  }
}

TEST(SourcePrep, TokensSplitAtBlankCrAndLf) {
  const std::string line = "  In\rthe \nbeginning  \x01God\x01 ";
  const std::vector<std::string_view> tokens = SourcePrep::SplitTokens(line);
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0], "In");
  EXPECT_EQ(tokens[1], "the");
  EXPECT_EQ(tokens[2], "beginning");
  EXPECT_EQ(tokens[3], "\x01God\x01");
  EXPECT_TRUE(SourcePrep::SplitTokens("   ").empty());
}

TEST(SourcePrep, VerseNumberPatternKeepsItsDigitsWords) {
  const std::string join = std::string(" +") + kJoinMark;
  SourcePrep::TVerseNumberPattern pattern;
  // "(1-1)" as the formatting leaves it: 1 with prefix " -(", the join mark, "-", the join
  // mark, 1 with suffix "  )".
  EXPECT_EQ(pattern.Advance("1", " -(", "", true), 0);
  EXPECT_EQ(pattern.state, 5);
  EXPECT_FALSE(pattern.StrongsNumber("1", " -("));
  EXPECT_EQ(pattern.Advance("", "", join, false), 0);
  EXPECT_EQ(pattern.Advance("", "", " +-", false), 0);
  EXPECT_EQ(pattern.Advance("", "", join, false), 0);
  EXPECT_EQ(pattern.Advance("1", "", "  )", false), 0);
  EXPECT_EQ(pattern.state, 1);
  EXPECT_FALSE(pattern.StrongsNumber("1", ""));
  EXPECT_EQ(pattern.Advance("430", "", "", false), 0);
  EXPECT_TRUE(pattern.StrongsNumber("430", ""));
  EXPECT_FALSE(pattern.StrongsNumber("430", " -#"));

  // A break answers the step shown in the message (4 reads as 5) and ends the pattern.
  EXPECT_EQ(pattern.Advance("2", " -(", "", true), 0);
  EXPECT_EQ(pattern.Advance("x", "", " +.", false), 5);
  EXPECT_EQ(pattern.state, 0);
  EXPECT_EQ(pattern.Advance("2", " -(", "", true), 0);
  EXPECT_EQ(pattern.Advance("", "", join, false), 0);
  EXPECT_EQ(pattern.Advance("", "", " +;", false), 3);
}

}  // namespace
