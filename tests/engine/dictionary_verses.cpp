// labels: unit dictionaries
// Word-list members that are verse modules: their entries are verse numbers, edited as
// references of the member (a Bible version) or of the main version (verse notes).
#include "engine/dictionary.h"
#include "references_support.h"

namespace {

class DictionaryVersesTest : public reftest::RefTest {
 protected:
  void SetUp() override {
    RefTest::SetUp();
    AddVersion("KJV");
    Add("Dict", 8);
    Add("VNotes", 6);
    ResetDictionaries();
  }
  void TearDown() override {
    ResetDictionaries();
    RefTest::TearDown();
  }
};

TEST_F(DictionaryVersesTest, ReferencesRoundTrip) {
  const TStringList internal{"$Index", "$Index 1 KJV", "$Index 2 VNotes", "100001 creation", "223146 gospel",
                             "00005 own"};
  TStringList lines = internal;
  ConvertToExternalDictionary(lines, "Dict");
  ASSERT_EQ(lines.size(), 4u);
  std::string first, second;
  VrsToRef(5, 0, 1, first, 1);
  VrsToRef(5, 0, 23146, second, 1);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(lines[1], "\"KJV-" + first + "\" creation");
  EXPECT_EQ(lines[2], "\"VNotes-" + second + "\" gospel");
  EXPECT_EQ(lines[3], "\"Dict-5\" own");

  ConvertToInternalDictionary(lines, "Dict");
  EXPECT_EQ(lines, internal);

  TStringList bad{"$Index", "\"KJV-Zz 99:99\" nowhere", "\"KJV-12\" by number"};
  ConvertToInternalDictionary(bad, "Dict");
  EXPECT_EQ(bad, (TStringList{"$Index", "$Index 1 KJV", "00000      ERR==>\"KJV-Zz 99:99\" nowhere",
                              "100012 by number"}));
}

}  // namespace
