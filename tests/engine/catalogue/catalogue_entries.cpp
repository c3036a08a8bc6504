// labels: unit catalogue
// The catalogue object: growth, the cursor and its range check, properties and their dirty
// rule, adding (abbreviation cleaning, the two record-driven adds), deleting, default notes,
// font ids, alternate titles and the stored record.
#include <cctype>
#include <fstream>
#include <memory>

#include "support/catalogue_support.h"
#include "engine/enginestate.h"
#include "engine/catalogue/notesctl.h"
#include "foundation/common.h"

namespace {

using cattest::CatalogueTest;
using cattest::RaisedText;

TEST_F(CatalogueTest, CapacityGrowsInStepsOf128) {
  EXPECT_EQ(ctl().Capacity(), 256);
  for (int i = 0; i < 256; ++i) ctl().AddModuleWithModuleCode("M" + std::to_string(i), 0);
  EXPECT_EQ(ctl().Count, 256);
  EXPECT_EQ(ctl().Capacity(), 256);
  ctl().AddModuleWithModuleCode("M256", 0);
  EXPECT_EQ(ctl().Count, 257);
  EXPECT_EQ(ctl().Capacity(), 384);
  EXPECT_EQ(ctl().GetModuleHandle(), 256);
  EXPECT_EQ(ctl().MaxBibleControlItems(), 256);
}

TEST_F(CatalogueTest, CursorAndRangeCheck) {
  gUserDataPath = sandbox.Dir("user");
  Add("KJV", 0);
  EXPECT_EQ(RaisedText([&] { ctl().SetModuleHandle(1); }), "BibleCtl: SetModuleHandle - Value Out of Range 1");
  EXPECT_EQ(RaisedText([&] { ctl().SetModuleHandle(-2); }), "BibleCtl: SetModuleHandle - Value Out of Range -2");
  ctl().SetModuleHandle(-1);
  EXPECT_FALSE(ctl().ValidHeader());
  // A write without a current entry keeps what was changed before: the catalogue is saved first.
  EXPECT_EQ(RaisedText([&] { ctl().SetModuleTitle("x"); }),
            "Range Check Error for Property BibleCtl.ModuleTitle ModuleHandle: -1");
  EXPECT_NE(Read(gUserDataPath + "Zuvur.Evu").find("KJV"), std::string::npos);
  EXPECT_FALSE(ctl().Dirty);
  ctl().SetModuleHandle(0);
  EXPECT_TRUE(ctl().ValidHeader());
}

// Each setter marks the catalogue dirty on a real change only.
TEST_F(CatalogueTest, SettersMarkDirtyOnlyOnChange) {
  Add("KJV", 0);
  const struct {
    const char* name;
    std::function<void(TBibleCtl&)> set;
  } cases[] = {
      {"Header", [](TBibleCtl& c) { c.SetModuleHeader(2); }},
      {"Code", [](TBibleCtl& c) { c.SetModuleCode(1); }},
      {"CodePage", [](TBibleCtl& c) { c.SetModuleCodePage(4); }},
      {"Language", [](TBibleCtl& c) { c.SetModuleLanguageCode(3); }},
      {"DBCode", [](TBibleCtl& c) { c.SetModuleDBCode(1); }},
      {"Index", [](TBibleCtl& c) { c.SetModuleIndex(2); }},
      {"FontTranslate", [](TBibleCtl& c) { c.SetModuleFontTranslate(3); }},
      {"FontStyle", [](TBibleCtl& c) { c.SetModuleFontStyle(5); }},
      {"FontCharSet", [](TBibleCtl& c) { c.SetModuleFontCharSet(161); }},
      {"Radix", [](TBibleCtl& c) { c.SetModuleRadix(4); }},
      {"Extension", [](TBibleCtl& c) { c.SetModuleExtension(1); }},
      {"NoteIndex", [](TBibleCtl& c) { c.SetModuleNoteIndex(7); }},
      {"UserCompiled", [](TBibleCtl& c) { c.SetModuleUserCompiled(true); }},
      {"ErrorCount", [](TBibleCtl& c) { c.SetModuleErrorCount(11); }},
      {"Date", [](TBibleCtl& c) { c.SetModuleDate("2006/06/21"); }},
      {"SmartScrolling", [](TBibleCtl& c) { c.SetModuleSmartScrolling(true); }},
      {"Title", [](TBibleCtl& c) { c.SetModuleTitle("King James"); }},
      {"Author", [](TBibleCtl& c) { c.SetModuleAuthor("Someone"); }},
      {"Categories", [](TBibleCtl& c) { c.SetModuleCategories("012"); }},
      {"Associated", [](TBibleCtl& c) { c.SetModuleAssociatedBibleVersion("KJV"); }},
      {"FontName", [](TBibleCtl& c) { c.SetModuleFontName("Gentium"); }},
      {"FixedFont", [](TBibleCtl& c) { c.SetModuleFixedFontName("Mono"); }},
      {"Path", [](TBibleCtl& c) { c.SetModulePath("/elsewhere/kjv"); }},
      {"Abbreviation", [](TBibleCtl& c) { c.SetModuleAbr("AV"); }},
  };
  for (const auto& c : cases) {
    ctl().SetModuleHandle(0);
    ctl().Dirty = false;
    c.set(ctl());
    EXPECT_TRUE(ctl().Dirty) << c.name;
    ctl().Dirty = false;
    c.set(ctl());
    EXPECT_FALSE(ctl().Dirty) << c.name << " set twice";
  }
  // Selection flags and the data-set link are run-time state.
  ctl().Dirty = false;
  ctl().SetModuleSelected(true);
  EXPECT_TRUE(ctl().GetModuleSelectedDomain());
  ctl().SetModuleSelectedDomain(false);
  EXPECT_TRUE(ctl().GetModuleSelected());
  EXPECT_FALSE(ctl().GetModuleSelectedDomain());
  TMds set;
  ctl().SetModuleDatabasePtr(&set);
  EXPECT_EQ(ctl().GetModuleDatabasePtr(), &set);
  ctl().SetModuleDatabasePtr(nullptr);
  EXPECT_FALSE(ctl().Dirty);
}

TEST_F(CatalogueTest, GetterRules) {
  cattest::Projector projector;
  eng::engineHooks().uiState = &projector;
  gOpt.FontName = "Times New Roman";
  gOpt.FixedFontName = "Courier New";
  Add("KJV", 0);
  ctl().SetModuleHandle(0);
  ctl().SetModuleLanguageCode(0);

  EXPECT_EQ(ctl().GetModuleRadix(), 50);  // 0 stored
  gOpt.TranslateNotes = 1;
  EXPECT_EQ(ctl().GetModuleFontTranslate(), 1);
  gOpt.TranslateNotes = 0;
  EXPECT_EQ(ctl().GetModuleFontTranslate(), 2);
  ctl().SetModuleFontTranslate(3);
  EXPECT_EQ(ctl().GetModuleFontTranslate(), 3);

  EXPECT_EQ(ctl().GetModuleFontName(), "Times New Roman");
  EXPECT_EQ(ctl().GetModuleFixedFontName(), "Courier New");
  ctl().SetModuleFontName("Gentium");
  EXPECT_EQ(ctl().GetModuleFontName(), "Gentium");
  projector.on = true;
  EXPECT_EQ(ctl().GetModuleFontName(), "Tahoma");
  ctl().SetModuleLanguageCode(2);
  EXPECT_EQ(ctl().GetModuleFontName(), "Gentium");

  ctl().SetModuleIndex(0x83);  // low seven bits
  EXPECT_EQ(ctl().GetModuleIndex(), 3);
  EXPECT_TRUE(ctl().GetModuleCombined());
  ctl().SetModuleIndex(5);
  EXPECT_EQ(RaisedText([&] { ctl().GetModuleIndex(); }), "BibleCtl: GetModuleIndex - Range Error 5");

  ctl().SetModuleDate("2006/06/21,Errors=12");
  EXPECT_EQ(ctl().GetModuleDate(), "2006/06/21");
  EXPECT_EQ(ctl().GetModuleSuffix(), "*");
  ctl().EndAccess();
  EXPECT_EQ(RaisedText([&] { ctl().GetModuleTitle(); }),
            "Range Check Error for Property BibleCtl.ModuleTitle ModuleHandle: -1");
}

TEST_F(CatalogueTest, AbbreviationIsCleanedBeforeItIsListed) {
  ctl().AddModuleWithModuleCode("a b!", 0);
  EXPECT_EQ(ctl().GetModuleAbr(), "a_b_");
  EXPECT_EQ(LogCount("ERR - Undefined Module Abr: a b!"), 1);
  EXPECT_EQ(LogCount("ERR - Undefined Module Abr:"), 1);
  // Found under the name it is stored with, not under the raw one.
  EXPECT_TRUE(ctl().FindModule("A_B_"));
  EXPECT_FALSE(ctl().FindModule("a b!"));
  ASSERT_EQ(ctl().AbbreviationList.size(), 1u);
  EXPECT_EQ(ctl().AbbreviationList[0].Name, "A_B_");
}

TEST_F(CatalogueTest, RenamingMovesTheListLine) {
  Add("KJV", 0);
  Add("NIV", 0);
  Select("KJV");
  ctl().Dirty = false;
  ctl().SetModuleAbr("kjv");  // letter case only
  EXPECT_TRUE(ctl().Dirty);
  EXPECT_EQ(ctl().GetModuleAbr(), "kjv");
  EXPECT_EQ(ctl().AbbreviationList.size(), 2u);
  ctl().SetModuleAbr("AV1611");
  EXPECT_FALSE(ctl().FindModule("KJV"));
  ASSERT_TRUE(ctl().FindModule("av1611"));
  EXPECT_EQ(ctl().GetModuleHandle(), 0);
  ASSERT_EQ(ctl().AbbreviationList.size(), 2u);
  EXPECT_EQ(ctl().AbbreviationList[0].Name, "AV1611");
  EXPECT_EQ(ctl().AbbreviationList[1].Name, "NIV");
}

TEST_F(CatalogueTest, AddingAnActiveModuleAgainChangesOnlyTheLetterCase) {
  Add("KJV", 0);
  Add("NIV", 0);
  ctl().AddModuleWithNoteType("kjv", ntVSN);
  EXPECT_EQ(ctl().GetModuleHandle(), 0);
  EXPECT_EQ(ctl().Count, 2);
  EXPECT_EQ(ctl().GetModuleAbr(), "kjv");
  EXPECT_EQ(ctl().GetModuleTitle(), "KJV title");
  EXPECT_EQ(ctl().GetModuleCode(), 0);
  // A new entry reads note type 12 until its code is set, while its row is already there.
  ctl().AddModuleWithNoteType("Strongs", ntGRK);
  EXPECT_EQ(ctl().GetModuleNoteType(), ntUnassigned);
  EXPECT_EQ(ctl().GetModuleCode(), kModuleCodeUndefined);
  EXPECT_EQ(ctl().GetModuleLanguageCode(), kNoLanguage);
  EXPECT_EQ(ctl().TypeCount[ntGRK], 1);
  ctl().SetModuleCode(2);
  EXPECT_TRUE(ctl().FindModuleType(ntGRK, 0));
  EXPECT_EQ(ctl().GetModuleAbr(), "Strongs");
}

TEST_F(CatalogueTest, FontIdsFollowTheHighestInUse) {
  Add("KJV", 0);
  Add("NIV", 0);
  Add("ASV", 0);
  EXPECT_EQ(ctl().GetModuleFontId(ntVSN, 0), "10");
  EXPECT_EQ(ctl().GetModuleFontId(ntVSN, 1), "11");
  EXPECT_EQ(ctl().GetModuleFontId(ntVSN, 0), "10");  // kept
  EXPECT_EQ(ctl().GetModuleFontId(ntVSN, 2), "12");
  EXPECT_EQ(ctl().GetModuleFontId(ntVSN, 3), "10");  // not found
}

TEST_F(CatalogueTest, DeletingTheLastEntryShrinksAMiddleOneLeavesAHole) {
  Add("KJV", 0);
  Add("NIV", 0);
  Add("ASV", 0);
  ctl().Dirty = false;
  std::string line;
  ctl().DeleteEntry(1, line);
  EXPECT_EQ(line.substr(0, 19), "&& Bible NIV Englis");
  EXPECT_EQ(ctl().Count, 3);
  EXPECT_EQ(ctl().Entries[1].ModuleHeader, 0);
  EXPECT_FALSE(ctl().FindModule("NIV"));
  EXPECT_TRUE(ctl().Dirty);
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
  ctl().DeleteEntry(2, line);
  EXPECT_EQ(ctl().Count, 2);
  EXPECT_EQ(ctl().TypeCount[ntVSN], 1);
  // The freed slot is clean when the next module takes it.
  ctl().AddModuleWithModuleCode("WEB", 0);
  EXPECT_EQ(ctl().GetModuleHandle(), 2);
  EXPECT_EQ(ctl().GetModuleTitle(), "");
}

TEST_F(CatalogueTest, DeleteInactiveEntriesDropsUnavailableOnes) {
  Add("KJV", 0);
  Add("NIV", 0);
  Add("ASV", 0);
  ctl().Entries[0].ModuleHeader = 2;
  ctl().Entries[2].ModuleHeader = 2;
  ctl().DeleteInactiveEntries();
  EXPECT_EQ(ctl().Count, 2);
  EXPECT_EQ(ctl().Entries[0].ModuleHeader, 0);
  EXPECT_EQ(ctl().Entries[1].ModuleHeader, 1);
}

// A code change that changes the note type takes the entry to the end of its new column, so
// note pointers never address a module of another kind.
TEST_F(CatalogueTest, CodeChangeMovesTheEntryToItsNewColumn) {
  Add("G1", 2);
  Add("G2", 2);
  Add("KJV", 0);
  Select("G1");
  ctl().SetModuleCode(0);
  EXPECT_EQ(ctl().TypeCount[ntGRK], 1);
  EXPECT_EQ(ctl().TypeCount[ntVSN], 2);
  ASSERT_TRUE(ctl().FindModuleType(ntGRK, 0));
  EXPECT_EQ(ctl().GetModuleAbr(), "G2");
  EXPECT_EQ(ctl().GetModuleNotePtr(), 0);
  ASSERT_TRUE(ctl().FindModuleType(ntVSN, 1));
  EXPECT_EQ(ctl().GetModuleAbr(), "G1");
  EXPECT_EQ(ctl().GetModuleNotePtr(), 1);
  EXPECT_FALSE(ctl().FindModuleType(ntGRK, 1));
  // A code of the same note type moves nothing.
  Select("KJV");
  ctl().SetModuleCode(11);
  ASSERT_TRUE(ctl().FindModuleType(ntVSN, 0));
  EXPECT_EQ(ctl().GetModuleAbr(), "KJV");
}

TEST_F(CatalogueTest, AddFromNotesControlData) {
  LoadCatalogueMessages();
  gProgramPath = sandbox.Dir("program");
  gUserDataPath = sandbox.Dir("program/Data");
  const std::string folder = sandbox.Dir("program/MyNotes00");
  sandbox.Write("program/MyNotes00/v03000", "ModuleAbr=MyNotes\r\n");

  TNoteControl record;
  InitNotesCtl(record);
  record.ModuleAbr = "MyNotes";
  record.NoteType = ntNTS;
  record.ModuleCode = 6;
  record.Language = 2;
  record.FontName = "Gentium";
  record.FontTranslate = 1;
  record.Radix = 4;
  record.CodePage = 5;
  record.AssociatedBibleVersion = "KJV";
  record.Author = "Me";
  record.Categories = {12, 100};
  ctl().AddModuleFromNoteControlData(record, gProgramPath + "MyNotes");
  ASSERT_TRUE(ctl().FindModule("MyNotes"));
  EXPECT_EQ(ctl().GetModuleTitle(), "MyNotes");  // no title in the record
  EXPECT_EQ(ctl().GetModuleCode(), 6);
  EXPECT_EQ(ctl().GetModuleDBCode(), 0);
  EXPECT_EQ(ctl().GetModuleCodePage(), 5);  // the record's, set last
  EXPECT_EQ(ctl().GetModuleLanguageCode(), 2);
  EXPECT_EQ(ctl().GetModuleExtension(), 1);
  EXPECT_EQ(ctl().GetModuleRadix(), 4);
  EXPECT_EQ(ctl().GetModuleFontTranslate(), 1);
  EXPECT_EQ(ctl().Strings[ctl().GetModuleHandle()].ModulePath, "&hd\\MyNotes");
  EXPECT_EQ(ctl().GetModuleCategories(), "012 100");
  EXPECT_EQ(ctl().GetModuleDate().size(), 10u);  // the control folder's newest file
  EXPECT_EQ(LogCount("AddNCD Entry: && Notes MyNotes Hebrew German Text 0 \"&hd\\MyNotes\""), 1);
  EXPECT_EQ(gStartupLogList.back(), ctl().GetModuleDate());
  EXPECT_TRUE(ctl().FindModuleType(ntNTS, 0));

  // A topic placeholder is a Book whatever its record says; a code of no note type is refused.
  record.ModuleAbr = "2topic";
  record.NoteType = ntTPC;
  record.ModuleCode = 8;
  record.Title = "Topics Two";
  ctl().AddModuleFromNoteControlData(record, gProgramPath + "2Topic");
  ASSERT_TRUE(ctl().FindModule("2TOPIC"));
  EXPECT_EQ(ctl().GetModuleCode(), kModuleCodeBook);
  EXPECT_EQ(ctl().GetModuleTitle(), "Topics Two");
  const TInt count = ctl().Count;
  record.ModuleAbr = "Odd";
  record.NoteType = ntNTS;
  record.ModuleCode = 9;
  ctl().AddModuleFromNoteControlData(record, gProgramPath + "Odd");
  EXPECT_EQ(ctl().Count, count);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Refused module Odd - 9");
}

TEST_F(CatalogueTest, AddFromVersionData) {
  LoadCatalogueMessages();
  const std::string folder = sandbox.Dir("user/NIV");
  sandbox.Write("user/NIV/Text.Dat", "x");
  gUserDataPath = sandbox.Dir("user");
  auto set = std::make_unique<TMds>();
  TDBControl& header = *set->DBControl;
  header.VersionExt.ModuleShortTitle = "NIV";
  header.VersionExt.ModuleTitle = "New Version";
  header.VersionExt.Author = "User Generated Module";
  header.VersionExt.FontName = "Gentium";
  header.VersionExt.Categories = {12};
  header.VersionStd.ModuleCode = 0;
  header.VersionStd.LanguageCode = 3;
  header.VersionStd.WindowsCharSet = 1;
  header.VersionStd.ErrorCount = 2;
  header.VersionStd.SmartScrolling = 1;
  header.VersionStd.NoteIndex = 4;
  gCurrentMds = set.get();

  ctl().AddModuleFromVersionData(folder);
  ASSERT_TRUE(ctl().FindModule("NIV"));
  EXPECT_EQ(ctl().GetModuleDBCode(), 1);
  EXPECT_EQ(ctl().GetModuleTitle(), "New Version");
  EXPECT_EQ(ctl().GetModuleAssociatedBibleVersion(), "NIV");  // a Bible version is its own
  EXPECT_EQ(ctl().GetModuleFontTranslate(), 2);                // Windows character set
  EXPECT_TRUE(ctl().GetModuleUserCompiled());
  EXPECT_TRUE(ctl().GetModuleSmartScrolling());
  EXPECT_EQ(ctl().GetModuleNoteIndex(), 4);
  EXPECT_EQ(ctl().GetModuleLanguageCode(), 3);
  EXPECT_EQ(ctl().GetModuleCategories(), "012");
  EXPECT_EQ(ctl().Strings[ctl().GetModuleHandle()].ModulePath, "&ud\\NIV");
  EXPECT_EQ(LogCount("AddVND Entry: && Bible NIV"), 1);

  // A text-module code reads as the module code; Fonts.Map in the folder wins the translate mode.
  sandbox.Write("user/NTX/fonts.map", "");
  header.VersionExt.ModuleShortTitle = "NTX";
  header.VersionExt.AssociatedBibleVersion = "";
  header.VersionStd.ModuleCode = 20;
  ctl().AddModuleFromVersionData(gUserDataPath + "NTX");
  ASSERT_TRUE(ctl().FindModule("NTX"));
  EXPECT_EQ(ctl().GetModuleCode(), 0);
  EXPECT_EQ(ctl().GetModuleFontTranslate(), 3);
  EXPECT_EQ(ctl().GetModuleAssociatedBibleVersion(), "");  // code 20 is not a Bible version
  gCurrentMds = nullptr;
}

TEST_F(CatalogueTest, DefaultNotes) {
  ctl().AddDefaultNote(ntNTS, 0, "A");
  ctl().AddDefaultNote(ntTPC, 0, "T");
  ctl().AddDefaultNote(ntNTS, 5, "C");  // no such entry: appended
  ctl().AddDefaultNote(ntNTS, 1, "B");  // before C
  ctl().AddDefaultNote(ntNTS, 0, "");   // nothing
  EXPECT_EQ(ctl().FindDefaultNote(ntNTS, 0), "A");
  EXPECT_EQ(ctl().FindDefaultNote(ntNTS, 1), "B");
  EXPECT_EQ(ctl().FindDefaultNote(ntNTS, 2), "C");
  EXPECT_EQ(ctl().FindDefaultNoteID(ntTPC, 0), 1);
  EXPECT_EQ(ctl().FindDefaultNoteID(ntNTS, 3), -1);
  EXPECT_TRUE(ctl().DeleteDefaultNote(ntNTS, 1));
  EXPECT_FALSE(ctl().DeleteDefaultNote(ntNTS, 2));
  EXPECT_EQ(ctl().FindDefaultNote(ntNTS, 1), "C");
  Add("TSK", 7);
  ctl().ReplaceDefaultNote(ntNTS, 0, 1);
  EXPECT_EQ(ctl().FindDefaultNote(ntNTS, 1), "TSK");
  ctl().ReplaceDefaultNote(ntNTS, 0, 4);  // absent: added
  EXPECT_EQ(ctl().FindDefaultNote(ntNTS, 2), "TSK");
  ctl().ClearDefaultNoteNames();
  EXPECT_TRUE(ctl().DefaultNoteNames.empty());
}

TEST_F(CatalogueTest, SelectionAndDefaults) {
  Add("KJV", 0);
  Add("NIV", 0);
  ctl().SetModuleDefault(ntVSN, 1);
  EXPECT_EQ(ctl().GetModuleDefault(ntVSN), 1);
  EXPECT_TRUE(ctl().States[1].ModuleSelected);
  EXPECT_FALSE(ctl().States[0].ModuleSelected);
  ctl().SetModuleDefault(ntVSN, 7);  // not there: nothing
  EXPECT_EQ(ctl().GetModuleDefault(ntVSN), 1);
  ctl().SetSelected(true);
  EXPECT_TRUE(ctl().States[0].ModuleSelectedDomain);
  ctl().SetSelected(false);
  EXPECT_FALSE(ctl().States[1].ModuleSelected);
}

TEST_F(CatalogueTest, AlternateTitlesFromTheProgramFolder) {
  gProgramPath = sandbox.Dir("program");
  gOpt.Language = "GER";
  sandbox.Write("program/AltTitle.GER", "kjv \"King James (deutsch)\"\r\nKJV \"second line\"\r\n\r\nNone x\r\n");
  Add("KJV", 0);
  Add("NIV", 0);
  ctl().SetModuleHandle(1);
  ctl().SetAlternateTitles();
  EXPECT_EQ(ctl().GetModuleHandle(), -1);
  Select("KJV");
  EXPECT_EQ(ctl().GetModuleTitle(), "King James (deutsch)");
  Select("NIV");
  EXPECT_EQ(ctl().GetModuleTitle(), "NIV title");
}

std::vector<std::uint8_t> GoldenRecord() {
  std::ifstream in(std::string(VRN_TEST_DATA_DIR) + "/catalogue/golden-record.hex");
  std::string line, hex;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#')
      for (char c : line)
        if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

TEST(CatalogueRecord, GoldenRecordBothWays) {
  TBibleControlEntry e;
  e.ModuleHeader = 1;
  e.ModuleCode = 5;
  e.ModuleCodePage = 4;
  e.ModuleLanguageCode = 2;
  e.ModuleDBCode = 1;
  e.ModuleIndex = 3;
  e.ModuleFontTranslate = 2;
  e.ModuleFontStyle = 3;
  e.ModuleFontCharSet = 177;
  e.ModuleRadix = 1000;
  e.ModuleExtension = 1;
  e.ModuleNoteIndex = -1;
  e.ModuleUserCompiled = 1;
  e.ModuleErrorCount = 70000;
  e.ModuleDate = "2006/06/21";
  e.ModuleSmartScrolling = 1;
  const std::vector<std::uint8_t> golden = GoldenRecord();
  ASSERT_EQ(golden.size(), 38u);
  std::uint8_t record[38];
  EncodeBibleControlEntry(e, record);
  EXPECT_EQ(std::vector<std::uint8_t>(record, record + 38), golden);
  const TBibleControlEntry back = DecodeBibleControlEntry(golden.data());
  EXPECT_EQ(back.ModuleNoteIndex, -1);
  EXPECT_EQ(back.ModuleErrorCount, 70000);
  EXPECT_EQ(back.ModuleRadix, 1000);
  EXPECT_EQ(back.ModuleDate, "2006/06/21");
  EXPECT_EQ(back.ModuleFontCharSet, 177);

  // Bytes past the date's length are written as zero; a length byte above 10 reads as 10.
  e.ModuleDate = "2006";
  EncodeBibleControlEntry(e, record);
  EXPECT_EQ(record[26], 4);
  for (int i = 31; i < 37; ++i) EXPECT_EQ(record[i], 0) << i;
  std::vector<std::uint8_t> odd = golden;
  odd[26] = 200;
  EXPECT_EQ(DecodeBibleControlEntry(odd.data()).ModuleDate, "2006/06/21");
}

}  // namespace
