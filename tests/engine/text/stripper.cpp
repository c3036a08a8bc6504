// labels: unit compiler
#include "engine/text/stripper.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

// The module being compiled (12, -1) with the Windows Latin defaults; no Fonts.Map.
class StripperTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;

  StripperTest() {
    FreeFontControlList();
    LoadTrTables(12, -1, 0, sandbox.Dir("tables"), 1);
  }
  ~StripperTest() override {
    gCurrentMds = nullptr;
    FreeFontControlList();
  }
};

struct Split {
  std::string token;
  std::string word, prefix, suffix;
  bool result;
};

TEST_F(StripperTest, SplitsTokensWithTheDefaultLatinTables) {
  const Split cases[] = {
      {"word", "word", "", "", true},
      {"word,", "word", "", "  ,", true},
      {"(word", "word", " -(", "", true},
      {"\"(word).", "word", " -\"(", "  ).", true},
      {"don't", "don't", "", "", true},  // an inner apostrophe stays in the word
      {"3:16", "3:16", "", "", true},
      // punctuation only
      {"(", "", " +(", "", true},
      {"(]", "", " +(", "  ]", true},  // opens and ends with the close character
      {"]", "", "", "  ]", true},
      {".]", "", " +.", "  ]", true},
      {";", "", "", " +;", true},
      {"@@", "@@", "", "", true},
      {"==>", "==>", "", "", true},
      {"\x1E", "", "", " +\x1E", false},
      // the escaped ampersand stays protected in the word, plain in the pieces
      {"A\\&B", "A\\\x03" "B", "", "", true},
      {"(A\\&B).", "A\\\x03" "B", " -(", "  ).", true},
      {"\\&", "&", " -\\", "", true},  // too short to be protected
  };
  for (const auto& c : cases) {
    std::string token = c.token, prefix = "stale", suffix = "stale";
    EXPECT_EQ(Stripper(token, prefix, suffix, ']', '('), c.result) << c.token;
    EXPECT_EQ(token, c.word) << c.token;
    EXPECT_EQ(prefix, c.prefix) << c.token;
    EXPECT_EQ(suffix, c.suffix) << c.token;
  }
}

TEST_F(StripperTest, ReplacesTheWordThroughTheModulesList) {
  const std::string folder = sandbox.Dir("module");
  sandbox.Write("module/Replace.Lst", "colour color\r\nhonour honor\r\n");
  TMds mds;
  gCurrentMds = &mds;
  LoadReplaceList(folder);
  ASSERT_NE(mds.ReplaceList, nullptr);
  const Split cases[] = {
      {"colour,", "color", "", "  ,", true},
      {"Honour", "Honor", "", "", true},  // looked up lowered, raised again
      {"valour", "valour", "", "", true},
  };
  for (const auto& c : cases) {
    std::string token = c.token, prefix, suffix;
    EXPECT_EQ(Stripper(token, prefix, suffix, ']', '('), c.result);
    EXPECT_EQ(token, c.word) << c.token;
    EXPECT_EQ(suffix, c.suffix) << c.token;
  }
}

TEST(AllowInvalidToken, OnlyALeadingDoubleBang) {
  EXPECT_TRUE(AllowInvalidToken("!!"));
  EXPECT_TRUE(AllowInvalidToken("!!\x7F\x01"));
  EXPECT_FALSE(AllowInvalidToken("!x!!"));
  EXPECT_FALSE(AllowInvalidToken("!"));
  EXPECT_FALSE(AllowInvalidToken(""));
}

}  // namespace
