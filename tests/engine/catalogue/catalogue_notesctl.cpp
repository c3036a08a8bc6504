// labels: unit catalogue
// The notes control file: the writer's 26 lines, round trips, the conversion rules, the ways a
// file fails, and the language of a module that GetLanguageAbr answers from it.
#include "support/catalogue_support.h"
#include "engine/catalogue/notesctl.h"
#include "foundation/files/winsys_files.h"

namespace {

using cattest::CatalogueTest;

class NotesControl : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    gOpt.FontName = "Times New Roman";
    gOpt.FixedFontName = "Courier New";
    gOpt.FontCharSet = 1;
  }
  // Writes the lines (CR LF) as a control file and answers its name.
  std::string File(const std::string& body, const std::string& name = "mod00/v03000") {
    return sandbox.Write(name, body);
  }
};

TNoteControl FullRecord() {
  TNoteControl r;
  r.ModuleAbr = "MyNotes";
  r.NoteType = ntNTS;
  r.FontName = "Gentium";
  r.FontStyle = 5;
  r.FontCharSet = 161;
  r.FixedFontName = "Mono";
  r.Radix = 4;
  r.FontTranslate = 1;
  r.ModuleCode = 7;
  r.ModuleNoteIndex = 12;
  r.AssociatedBibleVersion = "KJV";
  r.CodePage = 4;
  r.StrongsNumbers = r.FootNotes = r.Variants = r.LargeDatabase = true;
  r.ReverseDisplay = r.CaseSensitive = r.SmartScrolling = true;
  r.Language = 2;
  r.Author = "An Author";
  r.Title = "My Notes";
  r.CopyRightHolder = "Holder";
  r.Creator = "Maker";
  r.CreationDatePlace = "2006 Here";
  r.Categories = {12, 100};
  return r;
}

TEST_F(NotesControl, WrittenAndReadBack) {
  LoadCatalogueMessages();
  const std::string name = sandbox.root() + "new/folder/v03000";
  ASSERT_TRUE(SaveNotesCtl(name, FullRecord()));
  TStringList lines;
  ASSERT_TRUE(LoadFromFile(lines, name, false));
  EXPECT_EQ(lines, (TStringList{"ModuleAbr=MyNotes", "Title=My Notes", "NoteType=ntNTS", "Font=Gentium",
                                "FontStyle=BU", "FontCharSet=Greek", "FixedFont=Mono", "Radix=4",
                                "DosAsciiFormat=1", "ModuleCode=Xrefs", "ModuleNoteIndex=12",
                                "AssociatedBibleVersion=KJV", "CodePage=Greek", "StrongsNumbers=1", "Variants=1",
                                "LargeDatabase=1", "FootNotes=1", "CaseSensitive=1", "SmartScrolling=1",
                                "ReverseDisplay=1", "Language=GER", "Author=An Author", "CopyRightHolder=Holder",
                                "Creator=Maker", "CreationDatePlace=2006 Here", "Categories=012 100"}));
  EXPECT_NE(Read(name).find("Radix=4\r\n"), std::string::npos);

  TNoteControl back;
  ASSERT_TRUE(LoadNotesCtl(name, back));
  const TNoteControl r = FullRecord();
  EXPECT_EQ(back.ModuleAbr, r.ModuleAbr);
  EXPECT_EQ(back.Title, r.Title);
  EXPECT_EQ(back.NoteType, r.NoteType);
  EXPECT_EQ(back.FontName, r.FontName);
  EXPECT_EQ(back.FontStyle, r.FontStyle);
  EXPECT_EQ(back.FontCharSet, r.FontCharSet);
  EXPECT_EQ(back.FixedFontName, r.FixedFontName);
  EXPECT_EQ(back.Radix, r.Radix);
  EXPECT_EQ(back.FontTranslate, 1);
  EXPECT_EQ(back.ModuleCode, r.ModuleCode);
  EXPECT_EQ(back.ModuleNoteIndex, r.ModuleNoteIndex);
  EXPECT_EQ(back.AssociatedBibleVersion, r.AssociatedBibleVersion);
  EXPECT_EQ(back.CodePage, r.CodePage);
  EXPECT_TRUE(back.StrongsNumbers && back.FootNotes && back.Variants && back.LargeDatabase && back.ReverseDisplay &&
              back.CaseSensitive && back.SmartScrolling);
  EXPECT_EQ(back.Language, r.Language);
  EXPECT_EQ(back.Author, r.Author);
  EXPECT_EQ(back.CopyRightHolder, r.CopyRightHolder);
  EXPECT_EQ(back.Creator, r.Creator);
  EXPECT_EQ(back.CreationDatePlace, r.CreationDatePlace);
  EXPECT_EQ(back.Categories, r.Categories);

  // A line break in a value cannot start a line of its own.
  TNoteControl broken = FullRecord();
  broken.Title = "two\r\nlines";
  ASSERT_TRUE(SaveNotesCtl(name, broken));
  ASSERT_TRUE(LoadNotesCtl(name, back));
  EXPECT_EQ(back.Title, "two  lines");
  EXPECT_EQ(back.Author, "An Author");
}

TEST_F(NotesControl, Conversions) {
  const struct {
    const char* body;
    std::function<void(const TNoteControl&)> check;
  } cases[] = {
      {"ModuleCode=Topics", [](const TNoteControl& r) { EXPECT_EQ(r.ModuleCode, 5); }},
      {"ModuleCode=topics", [](const TNoteControl& r) { EXPECT_EQ(r.ModuleCode, 9); }},
      {"", [](const TNoteControl& r) { EXPECT_EQ(r.ModuleCode, 6); EXPECT_EQ(r.NoteType, ntNTS); }},
      {"NoteType=ntTPC\r\nTopicBookType=0", [](const TNoteControl& r) { EXPECT_EQ(r.ModuleCode, 5); }},
      {"NoteType=ntTPC", [](const TNoteControl& r) { EXPECT_EQ(r.ModuleCode, 9); }},
      {"NoteType=ntTPC\r\nModuleCode=Dictionary", [](const TNoteControl& r) { EXPECT_EQ(r.ModuleCode, 8); }},
      {"NoteType=ntXYZ", [](const TNoteControl& r) { EXPECT_EQ(r.NoteType, ntUnassigned); }},
      {"Language=", [](const TNoteControl& r) { EXPECT_EQ(r.Language, 0); }},
      {"Language=German", [](const TNoteControl& r) { EXPECT_EQ(r.Language, 2); }},
      {"Language=POL", [](const TNoteControl& r) { EXPECT_EQ(r.Language, 14); }},
      {"Language=Klingon", [](const TNoteControl& r) { EXPECT_EQ(r.Language, 0); }},
      {"Categories=012 x 100", [](const TNoteControl& r) { EXPECT_EQ(r.Categories, (TCategories{12, 100})); }},
      {"Radix=", [](const TNoteControl& r) { EXPECT_EQ(r.Radix, 50); }},
      {"Radix=four", [](const TNoteControl& r) { EXPECT_EQ(r.Radix, 50); }},
      {"Radix=1000", [](const TNoteControl& r) { EXPECT_EQ(r.Radix, 1000); }},
      {"ModuleNoteIndex=x", [](const TNoteControl& r) { EXPECT_EQ(r.ModuleNoteIndex, 0); }},
      {"DosAsciiFormat=True", [](const TNoteControl& r) { EXPECT_EQ(r.FontTranslate, 1); }},
      {"DosAsciiFormat=0", [](const TNoteControl& r) { EXPECT_EQ(r.FontTranslate, 2); }},
      {"CodePage=Hebrew", [](const TNoteControl& r) { EXPECT_EQ(r.CodePage, 5); }},
      {"CodePage=", [](const TNoteControl& r) { EXPECT_EQ(r.CodePage, 0); }},
      {"FontCharSet=Greek", [](const TNoteControl& r) { EXPECT_EQ(r.FontCharSet, 161); }},
      {"FontCharSet=", [](const TNoteControl& r) { EXPECT_EQ(r.FontCharSet, 1); }},
      {"FontStyle=IB", [](const TNoteControl& r) { EXPECT_EQ(r.FontStyle, 3); }},
      {"Font=\r\nFixedFont=", [](const TNoteControl& r) {
         EXPECT_EQ(r.FontName, "Times New Roman");
         EXPECT_EQ(r.FixedFontName, "Courier New");
       }},
      {"ModuleAbr=", [](const TNoteControl& r) { EXPECT_EQ(r.ModuleAbr, "kept"); }},
      {"Title=a=b", [](const TNoteControl& r) { EXPECT_EQ(r.Title, "a=b"); }},
      {"ModuleAbr=First\r\nModuleAbr=Last", [](const TNoteControl& r) { EXPECT_EQ(r.ModuleAbr, "Last"); }},
      // Empty and all-blank lines are no lines at all.
      {"ModuleAbr=A\r\n\r\n   \r\nTitle=After blank\r\n\r\n",
       [](const TNoteControl& r) { EXPECT_EQ(r.Title, "After blank"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    TNoteControl r;
    r.ModuleAbr = "kept";
    ASSERT_TRUE(LoadNotesCtl(File(c.body), r));
    c.check(r);
  }
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(NotesControl, FontsMapForcesTheTranslateMode) {
  const std::string name = File("DosAsciiFormat=1\r\n", "mapped00/v03000");
  sandbox.Write("mapped00/fonts.MAP", "");
  TNoteControl r;
  ASSERT_TRUE(LoadNotesCtl(name, r));
  EXPECT_EQ(r.FontTranslate, 3);
}

TEST_F(NotesControl, Failures) {
  LoadCatalogueMessages();
  TNoteControl r;
  r.ModuleAbr = "old";
  r.Radix = 7;
  // Unreadable, or a key not in the table (letter case counts): false, record untouched.
  EXPECT_FALSE(LoadNotesCtl(sandbox.root() + "missing/v03000", r));
  EXPECT_FALSE(LoadNotesCtl(File("Title=T\r\nmoduleabr=X\r\n"), r));
  EXPECT_EQ(r.ModuleAbr, "old");
  EXPECT_EQ(r.Radix, 7);
  EXPECT_EQ(r.Title, "");

  // A line without "=" is reported and ends the reading; what came before is used.
  const std::string damaged = File("ModuleAbr=Half\r\nno equals here\r\nTitle=Lost\r\n");
  ASSERT_TRUE(LoadNotesCtl(damaged, r));
  EXPECT_EQ(r.ModuleAbr, "Half");
  EXPECT_EQ(r.Title, "");
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Damaged Notes Control File: " + damaged + " Line: no equals here");

  // A value that does not convert: message 83, the log line, false; converted fields stay.
  const std::string invalid = File("Radix=9\r\nCodePage=Martian\r\nAuthor=Someone\r\n");
  EXPECT_FALSE(LoadNotesCtl(invalid, r));
  EXPECT_EQ(r.Radix, 9);
  EXPECT_EQ(r.Author, "");
  ASSERT_EQ(hooks.messages.shown.size(), 2u);
  EXPECT_EQ(hooks.messages.shown[1].text, "Unreadable control file " + invalid);
  EXPECT_EQ(LogCount("BibleCtl: Invalid Note Control Record :" + invalid), 1);
  EXPECT_FALSE(LoadNotesCtl(File("FontCharSet=Nonesuch\r\n"), r));
  EXPECT_EQ(hooks.messages.shown.size(), 3u);
}

struct FakeCompiled final : eng::CompiledModules {
  std::uint8_t language = 5;
  bool selectable = true;
  int calls = 0;
  bool HeaderLanguage(TNoteType, TNotePtr, std::uint8_t& code) override {
    ++calls;
    code = language;
    return selectable;
  }
};

TEST_F(NotesControl, LanguageOfAModule) {
  gUserDataPath = sandbox.Dir("user");
  sandbox.Write("user/Notes00/v03000", "ModuleAbr=Notes\r\nLanguage=GER\r\n");
  Add("Notes", 6, gUserDataPath + "Notes", 0);
  Add("KJV", 0, gUserDataPath + "KJV", 1);
  Add("Virtual", 7, gUserDataPath + "Virtual", 3);
  Add("NoFile", 21, gUserDataPath + "NoFile", 0);
  ctl().SetModuleHandle(2);
  EXPECT_EQ(GetLanguageAbr(ntNTS, 0), "GER");
  EXPECT_EQ(GetLanguageAbr(ntNTS, 1), "ENG");  // DB code 3
  EXPECT_EQ(GetLanguageAbr(ntNTS, 2), "ENG");  // a text module without its control file
  EXPECT_EQ(GetLanguageAbr(ntNTS, 9), "ENG");  // not found
  EXPECT_EQ(GetLanguageAbr(ntVSN, 0), "");     // no data set can be selected yet
  FakeCompiled compiled;
  eng::engineHooks().compiledModules = &compiled;
  EXPECT_EQ(GetLanguageAbr(ntVSN, 0), "SPA");
  compiled.language = 15;
  EXPECT_EQ(GetLanguageAbr(ntVSN, 0), "");
  compiled.selectable = false;
  EXPECT_EQ(GetLanguageAbr(ntVSN, 0), "");
  EXPECT_EQ(compiled.calls, 3);
  EXPECT_EQ(ctl().GetModuleHandle(), 2);
}

}  // namespace
