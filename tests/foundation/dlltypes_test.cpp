// labels: unit foundation
// The DOS <-> Windows character maps and their duplicate check.
#include <gtest/gtest.h>

#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"

namespace {

class DllTypes : public ::testing::Test {
 protected:
  void SetUp() override { InitialDLLTypes(); }
};

TEST_F(DllTypes, MapsThePairsBothWays) {
  for (const auto& pair : gDosWinPairs) {
    EXPECT_EQ(gDosToWinMap[pair[0]], pair[1]) << int(pair[0]);
    EXPECT_EQ(gWinToDosMap[pair[1]], pair[0]) << int(pair[1]);
  }
  EXPECT_EQ(gDosToWinMap[20], 182);
  EXPECT_EQ(gWinToDosMap[199], 128);
  EXPECT_EQ(gDosToWinMap[225], 223);
}

TEST_F(DllTypes, UnnamedCodesMapToThemselvesAndDos255ToBlank) {
  EXPECT_EQ(gDosToWinMap[65], 65);
  EXPECT_EQ(gWinToDosMap[65], 65);
  EXPECT_EQ(gDosToWinMap[0], 0);
  EXPECT_EQ(gDosToWinMap[255], 32);
  EXPECT_EQ(gWinToDosMap[255], 152);  // Windows 255 is a pair's target, not the identity
  EXPECT_EQ(gDosToWinMap[200], 200);
  int identities = 0;
  for (int i = 0; i < 256; ++i) identities += gDosToWinMap[i] == i;
  EXPECT_EQ(identities, 256 - kDosWinPairCount - 1);
}

TEST_F(DllTypes, RebuildingClearsFirst) {
  gDosToWinMap[65] = 1;
  InitialDLLTypes();  // no duplicate raised, the stray entry is gone
  EXPECT_EQ(gDosToWinMap[65], 65);
}

TEST(InitTables, RefusesACodeAlreadyMappedWithTheExactText) {
  gDosToWinMap.fill(0);
  gWinToDosMap.fill(0);
  InitTables(1, 128, 199);
  try {
    InitTables(2, 128, 50);  // DOS code taken
    FAIL() << "no error";
  } catch (const VrnError& e) {
    EXPECT_STREQ(e.what(), "DllTypes:InitTables - Duplicate Mapping Enter: 2 128 50");
  }
  try {
    InitTables(45, 60, 199);  // Windows code taken
    FAIL() << "no error";
  } catch (const VrnError& e) {
    EXPECT_STREQ(e.what(), "DllTypes:InitTables - Duplicate Mapping Enter: 45 60 199");
  }
  EXPECT_EQ(gDosToWinMap[60], 0);  // a refused pair enters nothing
  InitialDLLTypes();
}

}  // namespace
