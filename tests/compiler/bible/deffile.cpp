// labels: unit compiler notesbuild
// The definition file of a user text module read back by the definition reader: the header
// holds what the control record says, for each kind; the verse count of a book comes from
// the highest note of any folder; the Thai character set names its code page; and no quoted
// value can add a keyword.
#include "compiler/bible/deffile.h"

#include <gtest/gtest.h>

#include "compiler/bible/makeversion.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/versions/dbcontrol.h"
#include "support/librarysandbox.h"

namespace {

class DefFile : public vrntest::LibrarySandbox {
 protected:
  // The header MakeVersion makes of the written file; false when it refuses it.
  bool ReadBack(const std::string& name, TDBControl& header) {
    bool ok = false;
    const TDefLines lines = ReadTextLines(userData + name + ".def", ok);
    if (!ok) return false;
    std::uint8_t options = 0;
    std::int32_t reference = 0;
    return MakeVersion(lines, header, options, true, false, reference, userData);
  }
  std::string Def(const std::string& name) { return vrntest::Sandbox::Read(userData + name + ".def"); }
};

TEST_F(DefFile, TheHeaderHoldsTheControlRecordForEachKind) {
  const struct {
    std::uint8_t code;
    const char* abr;
  } kinds[] = {{20, "BT"}, {23, "AT"}, {24, "KT"}, {5, "BK"}, {8, "DC"}, {2, "GK"},
               {3, "HB"},  {19, "LI"}, {6, "NT"}, {7, "XR"}, {21, "TH"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.abr);
    AddTextModule({k.abr, k.code, std::string(k.abr) + " Title", "Smith", {5}, 0, 7, {{3, {"Three."}}}});
    ASSERT_TRUE(BuildDefFile(k.abr, std::string(k.abr) + "_", userData, 0, {}, {"", "", "", "", "Smith"}));
    TDBControl header;
    ASSERT_TRUE(ReadBack(std::string(k.abr) + "_", header)) << Def(std::string(k.abr) + "_");
    EXPECT_EQ(header.VersionExt.ModuleTitle, std::string(k.abr) + " Title");
    EXPECT_EQ(header.VersionExt.ModuleShortTitle, std::string(k.abr) + "_");
    EXPECT_EQ(TInt{header.VersionStd.ModuleCode}, k.code);
    EXPECT_EQ(TInt{header.VersionStd.NoteIndex}, 7);
    EXPECT_EQ(header.VersionExt.Author, "Smith");
    const bool verses = ModuleCodeToNoteType(k.code) == ntNTS;
    EXPECT_EQ(TInt{header.VersionStd.NumberOfVerses}, verses ? (k.code == 23 ? 6687 : k.code == 24 ? 6239 : 31102) : 4);
  }
}

TEST_F(DefFile, TheVerseCountIsTheHighestNoteOfAnyFolder) {
  AddTextModule({"BK", 5, "Book", "Smith", {5}, 0, 0, {{3, {"Three."}}, {41, {"Forty-one."}}}});
  ASSERT_TRUE(BuildDefFile("BK", "BK_", userData, 0, {}, {}));
  TDBControl header;
  ASSERT_TRUE(ReadBack("BK_", header));
  EXPECT_EQ(TInt{header.VersionStd.NumberOfVerses}, 42);
  // A note file in folder 01, which a search of folders 99, 96 ... 00 alone misses.
  sandbox.Write("ud/BK/BK01/t00070", "00077\r\n Seventy-seven.\r\n");
  ASSERT_TRUE(BuildDefFile("BK", "BK_", userData, 0, {}, {}));
  ASSERT_TRUE(ReadBack("BK_", header));
  EXPECT_EQ(TInt{header.VersionStd.NumberOfVerses}, 78);
}

TEST_F(DefFile, CharacterSetsNameTheirCodePage) {
  AddTextModule({"BK", 5, "Book", "Smith", {5}, 0, 0, {{1, {"One."}}}});
  const std::pair<TFontCharSet, const char*> cases[] = {
      {222, "CodePage Thai"}, {136, "CodePage Chinese"}, {161, "CodePage Greek"}, {66, "CodePage English"}};
  for (const auto& [set, line] : cases) {
    SCOPED_TRACE(set);
    ASSERT_TRUE(BuildDefFile("BK", "BK_", userData, set, {}, {}));
    EXPECT_NE(Def("BK_").find(std::string(line) + "\r\n"), std::string::npos) << Def("BK_");
  }
}

TEST_F(DefFile, AQuotedValueCannotAddKeywords) {
  AddTextModule({"BK", 5, "Mine\" StrongsBase 9000 ModuleCode \"Bible", "Smith", {5}, 0, 0, {{1, {"One."}}}});
  TDefFileTexts texts;
  texts.Author = "Jones\"\r\nNumberOfVerses 5\r\nAuthor \"x";
  texts.Creator = "tab\there\x7F";
  ASSERT_TRUE(BuildDefFile("BK", "BK_", userData, 0, {}, texts));
  TDBControl header;
  ASSERT_TRUE(ReadBack("BK_", header)) << Def("BK_");
  EXPECT_EQ(header.VersionExt.ModuleTitle, "Mine' StrongsBase 9000 ModuleCode 'Bible");
  EXPECT_EQ(TInt{header.VersionStd.ModuleCode}, 5);
  EXPECT_EQ(TInt{header.VersionStd.StrongsNumbers}, 0);
  EXPECT_EQ(header.VersionExt.Author, "Jones'  NumberOfVerses 5  Author 'x");
  EXPECT_EQ(header.VersionExt.Creator, "tab here ");
  EXPECT_EQ(TInt{header.VersionStd.NumberOfVerses}, 2);
  // An abbreviation no module may have writes nothing.
  EXPECT_FALSE(BuildDefFile("BK", "B K", userData, 0, {}, {}));
  EXPECT_FALSE(BuildDefFile("NoSuch", "NoSuch_", userData, 0, {}, {}));
}

}  // namespace
