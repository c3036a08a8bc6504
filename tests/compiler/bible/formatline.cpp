// labels: unit compiler
#include "compiler/bible/formatline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

const std::string J = " \x1E ";  // a join mark standing as its own token

// The module being compiled (12, -1) with the Windows Latin defaults, "#" of class 8 as in a
// Bible version.
class FormatLineTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  TDBControl header;

  FormatLineTest() {
    FreeFontControlList();
    LoadTrTables(12, -1, 0, sandbox.Dir("tables"), 1);
    GetTranslateTable(12, -1, 0)->ClassTable[static_cast<unsigned char>('#')] = 8;
  }
  ~FormatLineTest() override {
    gCurrentMds = nullptr;
    FreeFontControlList();
  }

  std::string Format(std::string line, std::uint8_t codePage = 0, std::uint8_t windows = 0) {
    header.VersionStd.CodePage = codePage;
    header.VersionStd.WindowsCharSet = windows;
    FormatLine(header, line);
    return line;
  }
};

struct Case {
  const char* name;
  std::string line;
  std::uint8_t codePage, windows;
  std::string expected;
};

TEST_F(FormatLineTest, FormatsLinesByCodePageAndCharacterSet) {
  const Case cases[] = {
      {"inner hyphen joined", "self-evident", 0, 0, "self" + J + "-" + J + "evident"},
      {"trailing hyphen kept", "self- evident", 0, 0, "self- evident"},
      {"leading hyphen kept", "a -b", 0, 0, "a -b"},
      {"two hyphens in one word", "a-b-c", 0, 0, "a" + J + "-" + J + "b" + J + "-" + J + "c"},
      {"reference with capital", "3:16A", 0, 0, "#3" + J + ":" + J + "#16" + J + "A"},
      {"reference with small letter", "3:16a", 0, 0, "#3" + J + ":" + J + "#16a"},
      {"Hebrew: no join before capital", "3:16A", 5, 0, "#3" + J + ":" + J + "#16A"},
      {"Greek: no join before capital", "3:16A", 4, 0, "#3" + J + ":" + J + "#16A"},
      {"chained reference", "1:2:3", 0, 0, "#1" + J + ":" + J + "#2" + J + ":" + J + "#3"},
      {"marked reference gets no second mark", "#3:#16", 0, 0, "#3" + J + ":" + J + "#16"},
      {"reference inside text", "see 3.16 now", 0, 0, "see #3" + J + "." + J + "#16 now"},
      // Decoding drops a mark only before two digits or a digit that ends its word: a lone
      // digit a list or a letter follows stays unmarked, so it reads back as written.
      {"verse list after a lone digit", "3:2,12;", 0, 0, "#3" + J + ":" + J + "2,12;"},
      {"verse list and range", "2:1,4-6,8", 0, 0, "#2" + J + ":" + J + "1,4" + J + "-" + J + "6,8"},
      {"lone digit with a small letter", "3:2a", 0, 0, "#3" + J + ":" + J + "2a"},
      {"lone digit ending its word", "3:2, and", 0, 0, "#3" + J + ":" + J + "#2, and"},
      {"two digits before a list", "3:12,13", 0, 0, "#3" + J + ":" + J + "#12,13"},
      {"lone digit before capital", "v 1A", 0, 0, "v #1" + J + "A"},
      {"sentence end not padded", "end. Next", 0, 0, "end. Next"},
      // each hyphen of the dash is padded on its own, the second then at a word edge
      {"English em dash", "a\x97" "b", 0, 0, "a" + J + "-" + J + "-b"},
      {"English en dash", "a\x96" "b", 0, 0, "a" + J + "-" + J + "b"},
      {"non-English dash bytes kept", "a\x97" "b", 2, 0, "a\x97" "b"},
      {"Windows set: en and em dash", "a\x96" "b c\x97" "d", 2, 1,
       "a" + J + "-" + J + "b c" + J + "\x97" + J + "d"},
      {"Windows set: right quote", "don\x92t", 2, 1, "don" + J + "'" + J + "t"},
      {"doubled apostrophe", "a''b", 0, 0, "a" + J + "''" + J + "b"},
      {"brackets inside a word", "a[b]c", 0, 0, "a" + J + "[" + J + "b" + J + "]" + J + "c"},
      {"brace before bracket split", "x}]", 0, 0, "x} ]"},
      {"Arabic drops 0xFD", "a\xFD" "b", 1, 0, "a" "b"},
      {"other code pages keep 0xFD", "a\xFD" "b", 2, 0, "a\xFD" "b"},
      {"empty line", "", 0, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.line, c.codePage, c.windows), c.expected) << c.name;
}

TEST_F(FormatLineTest, FormatLineDataPadsEveryOccurrence) {
  struct DataCase {
    std::string line, target, placeholder, expected;
  };
  const DataCase cases[] = {
      {"a:b c: :d", ":", "\x02", "a" + J + "\x02" + J + "b c\x02 \x02" "d"},
      {"x--y", "--", "\x02\x02", "x" + J + "\x02\x02" + J + "y"},
      {"(a-b)", "-", "\x02", "(a" + J + "\x02" + J + "b)"},  // punctuation is looked past
      {"---", "-", "\x02", "\x02\x02\x02"},
      {"no target", "-", "\x02", "no target"},
  };
  for (const DataCase& c : cases) {
    std::string line = c.line;
    FormatLineData(line, c.target, c.placeholder);
    EXPECT_EQ(line, c.expected) << c.line;
  }
}

TEST_F(FormatLineTest, LongLineIsRebuiltInOnePass) {
  std::string line, expected;
  for (int i = 0; i < 20000; ++i) {
    line += "ab-cd ";
    expected += "ab" + J + "-" + J + "cd ";
  }
  EXPECT_EQ(Format(line), expected);
}

TEST_F(FormatLineTest, MixedCaseTokensOnlyWithTheOption) {
  const struct {
    std::string line;
    std::uint8_t options;
    std::string expected;
  } cases[] = {
      {"McDonald", 4, "Mc" + J + "Donald"},
      {"a2B McD", 4, "a2" + J + "B Mc" + J + "D"},
      {"ABC abc", 4, "ABC abc"},
      {" D", 4, " D"},
      {"McDonald", 0, "McDonald"},
      {"McDonald", 3, "McDonald"},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    ProcessMixedCaseTokens(line, c.options);
    EXPECT_EQ(line, c.expected) << c.line << " options " << int(c.options);
  }
}

TEST_F(FormatLineTest, ThaiSoftSpacesOnlyInThaiModules) {
  std::string line = "word/word/";
  header.VersionStd.CodePage = 11;
  InsertThaiSoftSpaces(header, line);
  EXPECT_EQ(line, "word \x1D word \x1D ");
  line = "and/or";
  header.VersionStd.CodePage = 0;
  InsertThaiSoftSpaces(header, line);
  EXPECT_EQ(line, "and/or");
}

TEST(FormatVariantLine, GroupsCarryOverLines) {
  const std::string V = kVariantMark;
  const std::string group = "| main | " + V + " main " + V + " other " + V + " |";
  struct Step {
    std::string line, expected, pending;
    std::uint8_t state;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"one line", {{"a | main | other | b", "a " + group + " b", "", 0}}},
      {"split over two lines",
       {{"a | main", "a", "| main", 1}, {"| other | b", group + " b", "", 0}}},
      {"split over three lines",
       {{"| main |", "", "| main |", 2}, {"other", "", "| main | other", 2}, {"|", group, "", 0}}},
      {"plain text untouched", {{"  just   words ", "just words", "", 0}}},
  };
  for (const auto& c : cases) {
    std::string pending;
    std::uint8_t state = 0;
    for (const Step& s : c.steps) {
      std::string line = s.line;
      FormatVariantLine(line, pending, state);
      EXPECT_EQ(line, s.expected) << c.name << ": " << s.line;
      EXPECT_EQ(pending, s.pending) << c.name << ": " << s.line;
      EXPECT_EQ(int(state), int(s.state)) << c.name << ": " << s.line;
    }
  }
}

TEST(FormatVariantLine, TheGroupIsNineTokens) {
  std::string pending, line = "| main |";
  std::uint8_t state = 0;
  FormatVariantLine(line, pending, state);
  line = "other |";
  FormatVariantLine(line, pending, state);
  const std::vector<std::string> expected = {"|", "main", "|", "\\\\II\\\\", "main", "\\\\II\\\\", "other", "\\\\II\\\\", "|"};
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t end = std::min(line.find(' ', i), line.size());
    tokens.push_back(line.substr(i, end - i));
    i = end + 1;
  }
  EXPECT_EQ(tokens, expected);
}

}  // namespace
