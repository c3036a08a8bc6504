// labels: unit dictionaries
// Word-list members that are verse modules: their entries are verse numbers, edited as
// references of the member (a Bible version) or of the main version (verse notes).
#include <filesystem>
#include <fstream>

#include "engine/links/dictionary.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "support/references_support.h"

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
    ResetNotes();
    NoteTextReset();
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

// The call layer's note reader serves the index note of a text topic module.
TEST_F(DictionaryVersesTest, LoadsThroughTheNoteReader) {
  InitialDLLNotes();
  const std::string folder = sandbox.Dir("ud/Words");
  const TInt handle = Add("Words", 8, folder + "Words", 0);
  ctl().SetModuleHandle(handle);
  ctl().SetModuleFontTranslate(2);
  const TNotePtr words = ctl().GetModuleNotePtr();
  ctl().EndAccess();
  std::string path;
  ASSERT_TRUE(NotePth(2, words, 0, path));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << "00000 <2026/01/01 10:00>\r\n $Index\r\n $Index 1 KJV\r\n"
                                           " 00001 alpha\r\n 100002 beta\r\n";
  ASSERT_EQ(LoadDictionary("Words", 0, true, false), 0);
  const TLoadedDictionary& loaded = LoadedDictionaries->front();
  EXPECT_EQ(loaded.Line, "0 Words  KJV \\$");
  EXPECT_EQ(loaded.Items.Strings(), (TStringList{"alpha", "beta"}));
  EXPECT_EQ(ItemNumber(loaded.Items, 1), 100002);
  EXPECT_EQ(LoadDictionary("Words", 1, true, false), -1);  // no such note
}

}  // namespace
