// labels: unit engine codecs
#include "engine/enginestate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/catalogue/biblectl.h"
#include "foundation/messages/errors.h"
#include "foundation/vrntypes.h"
#include "support/sandbox.h"
#include "support/raised.h"

namespace {

using vrntest::RaisedText;

class EngineState : public ::testing::Test {
 protected:
  void SetUp() override { Initial(); }
  void TearDown() override {
    ReleaseEngineState();
    gProgramPath.clear();
  }
};

TEST_F(EngineState, InitialAndListInit) {
  ASSERT_EQ(gSearchArea.size(), 31103u);
  EXPECT_EQ(gSearchArea[0], -1);
  EXPECT_EQ(gSearchArea[1], 32639);
  EXPECT_EQ(gSearchArea[31102], 32639);
  EXPECT_EQ(gSearch.FreeCount, 31102);
  EXPECT_EQ(gSearch.SearchList, gSearchArea.data());
  EXPECT_EQ(gTextArea.VerseData.size(), 32768u);
  EXPECT_EQ(gTextArea.VerseMarkers.size(), 32768u);
  EXPECT_EQ(gExegesisMarks.size(), 15010u);
  EXPECT_TRUE(gParagraphMap.empty());
  EXPECT_EQ(gNoteCacheHead, nullptr);
  EXPECT_EQ(gFontControlList, nullptr);
  EXPECT_EQ(gSearch.MarksSet, 0);
  EXPECT_TRUE(gSearch.QueryText.empty());
  // The work-slot data set, current and empty; without a catalogue it belongs to no entry.
  ASSERT_NE(gCurrentMds, nullptr);
  EXPECT_EQ(gCurrentMds->DBControl->VersionExt.ModuleTitle, "????????");

  // A search leaves its traces; ListInit puts the area back.
  gSearchArea[0] = 7;
  gSearchArea[500] = 12;
  gSearch.FreeCount = 3;
  gSearch.Operator = 2;
  gSearch.NodeCount = 9;
  gSearch.VerifyPosition = 4;
  gSearch.NodeListHead = 31094;
  MarkSet(10);
  ListInit();
  EXPECT_EQ(gSearchArea[0], -1);
  EXPECT_EQ(gSearchArea[500], 32639);
  EXPECT_EQ(gSearch.FreeCount, 31102);
  EXPECT_EQ(gSearch.Operator, 0);
  EXPECT_EQ(gSearch.NodeCount, 0);
  EXPECT_EQ(gSearch.VerifyPosition, 0);
  EXPECT_EQ(gSearch.NodeListHead, 0);
  EXPECT_FALSE(MarkTst(10));
}

TEST_F(EngineState, VerseMarks) {
  EXPECT_FALSE(MarkTst(31102));
  MarkSet(31102);
  EXPECT_TRUE(MarkTst(31102));
  EXPECT_EQ(gSearch.MarksSet, 1);
  MarkSet(0);
  MarkSet(32767);
  MarkRst();
  EXPECT_FALSE(MarkTst(31102));
  EXPECT_FALSE(MarkTst(0));
  EXPECT_FALSE(MarkTst(32767));
  EXPECT_EQ(gSearch.MarksSet, 0);
  EXPECT_EQ(RaisedText([] { MarkSet(32768); }), "DllInit:MarkSet - Range Error 32768");
  EXPECT_EQ(RaisedText([] { MarkTst(-1); }), "DllInit:MarkTst - Range Error -1");
  // The limit is the marker array's current length.
  gTextArea.VerseMarkers.resize(40000);
  EXPECT_NO_THROW(MarkSet(32768));
  EXPECT_TRUE(MarkTst(32768));
}

TEST_F(EngineState, ParagraphMap) {
  vrntest::Sandbox sandbox;
  gProgramPath = sandbox.Dir("program");

  ParaMInt();  // missing file
  EXPECT_TRUE(gParagraphMap.empty());
  EXPECT_FALSE(IsParagraphStart(1));

  std::string bytes(3888, '\0');
  bytes[1] = static_cast<char>(0x80);  // verse 9
  bytes[3887] = 0x01;                  // bit 31104
  sandbox.Write("program/Paragrap.Map", bytes);
  ParaMInt();
  ASSERT_EQ(gParagraphMap.size(), 3888u);
  EXPECT_TRUE(IsParagraphStart(9));
  EXPECT_FALSE(IsParagraphStart(8));
  EXPECT_FALSE(IsParagraphStart(10));
  EXPECT_TRUE(IsParagraphStart(31104));
  EXPECT_FALSE(IsParagraphStart(31105));
  EXPECT_FALSE(IsParagraphStart(0));

  // A short map fills only its own length; the rest is zero.
  sandbox.Write("program/Paragrap.Map", std::string(100, '\xFF'));
  ParaMInt();
  ASSERT_EQ(gParagraphMap.size(), 3888u);
  EXPECT_TRUE(IsParagraphStart(800));
  EXPECT_FALSE(IsParagraphStart(801));
  EXPECT_EQ(gParagraphMap[3887], 0);
}

TEST_F(EngineState, ShippedParagraphMap) {
  // The program folder's map marks the paragraph starts of the standard Bible.
  std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/Paragrap.Map", std::ios::binary);
  ASSERT_TRUE(in);
  gParagraphMap.assign(std::istreambuf_iterator<char>(in), {});
  ASSERT_EQ(gParagraphMap.size(), 3888u);
  EXPECT_TRUE(IsParagraphStart(6));   // Genesis 1:6
  EXPECT_TRUE(IsParagraphStart(9));   // Genesis 1:9
  EXPECT_FALSE(IsParagraphStart(1));
  EXPECT_FALSE(IsParagraphStart(7));
  int count = 0;
  for (int v = 1; v <= 31102; ++v) count += IsParagraphStart(v);
  EXPECT_EQ(count, 2970);
}

TEST_F(EngineState, ReleaseFreesTheBuffers) {
  ReleaseEngineState();
  EXPECT_EQ(gCurrentMds, nullptr);
  EXPECT_TRUE(gSearchArea.empty());
  EXPECT_TRUE(gExegesisMarks.empty());
  EXPECT_TRUE(gTextArea.VerseMarkers.empty());
  EXPECT_TRUE(gParagraphMap.empty());
}

// With a catalogue the set is entry 0's; the release frees it and leaves the entry clear.
TEST_F(EngineState, WorkSlotSetOfCatalogueEntryZero) {
  ReleaseEngineState();
  gBibleCtl = new TBibleCtl;
  gBibleCtl->AddModuleWithModuleCode("KJV", 0);
  gBibleCtl->EndAccess();
  Initial();
  ASSERT_NE(gCurrentMds, nullptr);
  gBibleCtl->SetModuleHandle(0);
  EXPECT_EQ(gBibleCtl->GetModuleDatabasePtr(), gCurrentMds);
  ReleaseEngineState();
  EXPECT_EQ(gCurrentMds, nullptr);
  EXPECT_EQ(gBibleCtl->GetModuleDatabasePtr(), nullptr);
  ResetBibleCtl();
}

}  // namespace
