// labels: unit versetext enginegaps
// The engine call layer over hand-built modules: start and end, module facts, the character
// conversions and maps, the reference wrappers and the verse line of VerseTxt in its styles
// (placeholders, labels, paragraph sign, tag, damaged modules).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <exception>
#include <string>

#include "engine/text/callayer.h"
#include "engine/text/references.h"
#include "support/references_support.h"
#include "foundation/config/configur.h"
#include "foundation/dlltypes.h"
#include "platform/hooks_ext.h"

namespace {

using reftest::RefTest;

struct SearchWindowActive final : TCallLayerShell {
  int kind = 1;
  int ActiveChildKind() override { return kind; }
};

class CallLayer : public RefTest {
 protected:
  void SetUp() override {
    RefTest::SetUp();
    gConfigScreenReader = false;
    reftest::FixtureModule fixture;  // 40 verses; verse 1 "In the beginning God said, grace was light."
    fixture.header.VersionStd.StrongsNumbers = 1;
    fixture.header.VersionStd.FootnotesFlag = 1;
    AddVersion("Fix", fixture);  // note pointer 0
    AddVersion("KJV");           // note pointer 1
  }
  void TearDown() override {
    gConfigScreenReader = false;
    SetCallLayerShell(nullptr);
    RefTest::TearDown();
  }
  std::string Line(TNotePtr notePtr, TInt verse, int style, int* result = nullptr) {
    std::string text;
    const int r = VerseTxt(5, notePtr, verse, 0, text, style, false, TAltVersion{}, true);
    if (result != nullptr) *result = r;
    return text;
  }
};

TEST_F(CallLayer, StartAndEnd) {
  SetParseError("old");
  gRef.Book = 7;
  EXPECT_EQ(VrnInit(), 0);
  std::string error = "x";
  Parserr(error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(gRef.Book, 0);
  EXPECT_EQ(gRef.Chapter, 1);
  EXPECT_EQ(gRef.Verse, 1);
  EXPECT_EQ(gSearch.RangeStart, 1);
  EXPECT_GE(ETimer(), 0);
  Use(1);
  VrnEnd();
  EXPECT_EQ(gCurrentMds, nullptr);
  EXPECT_TRUE(gParagraphMap.empty());

  ResetBibleCtl();
  gBibleCtl = new TBibleCtl;
  EXPECT_EQ(VrnInit(), 301);
}

TEST_F(CallLayer, FoundationAsksTheEngine) {
  plat::EngineServices* before = plat::hooksExt().engine;
  InstallEngineServices();
  SetParseError("Exo 0 0");
  EXPECT_EQ(plat::hooksExt().engine->Parserr(), "Exo 0 0");
  EXPECT_EQ(plat::hooksExt().engine->GetCdType(), gBibleCtl->GetCdType());
  plat::hooksExt().engine = before;
}

TEST_F(CallLayer, ModuleFacts) {
  EXPECT_EQ(VrsAttr(5, 0), 1 | 8);
  EXPECT_EQ(VrsAttr(5, 1), 1);
  EXPECT_EQ(VrsAttr(5, 9), 0);  // not in the catalogue: quiet
  EXPECT_EQ(CodePage(5, 1), 0);
  EXPECT_EQ(GetDataBaseHandle(5, 1), 1);
  EXPECT_EQ(GetDataBaseHandle(5, 9), -1);
  const TInt text = Add("Txt", 6);  // a text module without data files
  EXPECT_EQ(GetDataBaseHandle(4, 0), -1);
  (void)text;

  EXPECT_TRUE(IsValidVersion(sandbox.root() + "modules/KJV"));
  EXPECT_TRUE(IsValidVersion(sandbox.root() + "modules/KJV/"));
  EXPECT_FALSE(IsValidVersion(sandbox.root() + "modules/none/"));
  const std::string old = sandbox.Dir("old");
  std::ofstream(old + "Version.Dat", std::ios::binary) << std::string(1, '\x05') << std::string(100, '\0');
  EXPECT_FALSE(IsValidVersion(old));
  std::ofstream(old + "Version.Dat", std::ios::binary | std::ios::trunc);
  EXPECT_FALSE(IsValidVersion(old));

  Add("2Greek", 6);
  struct UserNoteCase {
    TNoteType noteType;
    TNotePtr notePtr;
    bool powerUser;
    bool userNotes;
    const char* what;
  };
  const UserNoteCase userNoteCases[] = {
      {4, 9, false, true, "not found"},
      {4, 0, false, false, "a text module without notes control file"},
      {4, 1, false, true, "2Greek"},
      {4, 1, true, true, "2Greek at the power-user level"},
      {5, 1, false, true, "a database module below the power-user level"},
      {5, 1, true, false, "a database module at the power-user level"},
  };
  for (const UserNoteCase& c : userNoteCases) {
    gPowerUser = c.powerUser;
    EXPECT_EQ(IsUserNoteSet(c.noteType, c.notePtr), c.userNotes) << c.what;
  }
  gPowerUser = false;

  // Footnotes make every search check the text; otherwise the combined flag decides, and a
  // phrase search of more than two words always checks.
  EXPECT_TRUE(DoElm(5, 0, 1));
  EXPECT_FALSE(DoElm(5, 1, 5));
  gSearch.PhraseMode = 1;
  EXPECT_FALSE(DoElm(5, 1, 2));
  EXPECT_TRUE(DoElm(5, 1, 3));
}

TEST_F(CallLayer, AnsiCharactersInTheirOrder) {
  struct Case {
    TNoteType noteType;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {5, "``word''", "\x93word\x94"},
      {5, "it's 'tis", "it\x92s \x91tis"},
      {5, "a `b", "a \x91" "b"},
      {5, "wait... -- on", "wait\x85 \x97 on"},
      {4, "wait...", "wait..."},  // the ellipsis only in Bible versions
      {5, "a!!b \\!x\\! c!!!", "ab \\!x\\! c!"},
      {5, "say \",\" # x", "say ,\"\" #x"},
      {5, "line\n\x92quoted", "line\n\x91quoted"},
  };
  for (const Case& c : cases) {
    std::string out;
    ConvertToAnsiCharacters(c.noteType, c.noteType == 5 ? 1 : 0, c.in, out);
    EXPECT_EQ(out, c.out) << c.in;
  }
  std::string out;
  // In a search-result window a blank before a closing quote stays.
  SearchWindowActive search;
  SetCallLayerShell(&search);
  ConvertToAnsiCharacters(5, 1, "a \x92" "b", out);
  EXPECT_EQ(out, "a \x92" "b");
  search.kind = 2;
  ConvertToAnsiCharacters(5, 1, "a \x92" "b", out);
  EXPECT_EQ(out, "a \x91" "b");
  // Screen-reader mode keeps the typewriter quotes; "!!" goes in every case.
  gConfigScreenReader = true;
  ConvertToAnsiCharacters(5, 1, "``a'' b!!", out);
  EXPECT_EQ(out, "``a'' b");
  // No module: unchanged.
  ConvertToAnsiCharacters(5, -1, "``a!!''", out);
  EXPECT_EQ(out, "``a!!''");
}

TEST_F(CallLayer, MapsAndReversal) {
  InitialDLLTypes();
  std::string out;
  const std::string dos = "\x81\x82";
  WinMapStr(5, 1, dos, out, 3);
  EXPECT_EQ(out, std::string(1, char(gDosToWinMap[0x81])) + char(gDosToWinMap[0x82]));
  WinMapStr(5, 1, out, out, 4);
  EXPECT_EQ(out, dos);
  WinMapStr(5, 1, "abc", out, 9);
  EXPECT_EQ(out, "abc");
  WinMapStr(5, 1, "a 'b'", out, 1);
  EXPECT_EQ(out, "a 'b'");
  WinMapStr(5, 1, "a 'b'", out, 0);  // mapped, then the ANSI conversion
  EXPECT_EQ(out, "a \x91" "b\x92");
  // The module's own maps.
  TFontControl& tables = *GetTranslateTable(5, 1, 1);
  tables.WindowsToModule['e'] = 'E';
  tables.ModuleToWindows['Q'] = 'q';
  tables.KeyboardTable['k'] = 'K';
  WinMapStr(5, 1, "ee", out, 2);
  EXPECT_EQ(out, "EE");
  EXPECT_EQ(WinMapChar(5, 1, 'Q', 0), 'q');
  EXPECT_EQ(WinMapChar(5, 1, 'e', 2), 'E');
  EXPECT_EQ(WinMapChar(5, 1, 'e', 1), 'e');
  EXPECT_EQ(WinMapKeyboardToAnsi(5, 1, 'k'), 'K');

  std::string text = "abc def";
  Reverse(text, 1, 0);
  EXPECT_EQ(text, "fed cba");
  text = "one  two \"three\"";
  Reverse(text, 0, 1);
  EXPECT_EQ(text, "\"three\" two one");
  text = "ab cd";
  Reverse(text, 1, 1);
  EXPECT_EQ(text, "ba dc");
}

TEST_F(CallLayer, WordRecords) {
  std::string word;
  EXPECT_TRUE(ReadTokenFile(5, 0, 1, word));
  EXPECT_EQ(word, "God");
  EXPECT_TRUE(ReadTokenFile(5, 0, 0, word));
  EXPECT_EQ(word, "beginning");
  EXPECT_FALSE(ReadTokenFile(5, 0, 37, word));
  EXPECT_EQ(word, "");
  EXPECT_FALSE(ReadTokenFile(5, 0, -1, word));
}

TEST_F(CallLayer, ReferenceWrappers) {
  Use(0);
  TMds* fix = gCurrentMds;
  std::string text;
  VrsToRef(5, 1, 23146, text, 3);
  EXPECT_EQ(text, "Matthew 1:1");
  EXPECT_EQ(gCurrentMds, fix);  // put back
  EXPECT_EQ(RefToVrs(5, 1, "mat 1 1"), 23146);
  EXPECT_EQ(RefBook(5, 1, 23146), 40);
  EXPECT_EQ(RefChpr(5, 1, 23146 + 24), 1);
  EXPECT_EQ(RefVerse(5, 1, 23146 + 24), 25);
  EXPECT_EQ(RefChpr(5, 1, 23146 + 26), 2);
  for (TInt verse : {0, 31103}) {
    EXPECT_EQ(RefBook(5, 1, verse), 0) << verse;
    EXPECT_EQ(RefChpr(5, 1, verse), 0) << verse;
    EXPECT_EQ(RefVerse(5, 1, verse), 0) << verse;
  }
  EXPECT_EQ(RefToVrs(5, 1, "xyz"), 0);
}

TEST_F(CallLayer, VerseLinesByStyle) {
  int result = -1;
  EXPECT_EQ(Line(1, 0, 1, &result), "");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Line(1, 31103, 1, &result), "");
  EXPECT_EQ(result, 1);
  // A verse of the standard Bible that a short module lacks: a placeholder from the first
  // verse past the module's last up to 31,101; the last verse of the Bible is invalid.
  struct Placeholder {
    TInt verse;
    const char* text;
    int result;
  };
  for (const Placeholder& p : {Placeholder{41, "41\\par ", 0}, Placeholder{31101, "31101\\par ", 0},
                               Placeholder{31102, "", 1}}) {
    EXPECT_EQ(Line(0, p.verse, 1, &result), p.text) << p.verse;
    EXPECT_EQ(result, p.result) << p.verse;
  }

  const std::string plain = Line(0, 1, 5, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(plain.find("||"), std::string::npos);
  EXPECT_NE(plain.find("beginning"), std::string::npos);
  // The other styles wrap the same text: "||", the label, the text, the closing "||".
  EXPECT_EQ(Line(0, 1, 1), "||\\!Ge 1:1 \\! " + plain + "||");
  EXPECT_EQ(Line(0, 1, 4), "||" + plain + "||");  // a leading "|| " loses its blank
  const std::string unlabelled = Line(0, 1, 4);
  EXPECT_EQ(unlabelled.find("\\!"), std::string::npos) << unlabelled;
  struct Case {
    int style;
    const char* label;
  };
  for (const Case& c : {Case{0, "\\!1 \\!"}, Case{1, "\\!Ge 1:1 \\!"}, Case{2, "\\!Ge 1:1 \\!"},
                        Case{3, "\\!Genesis 1:1 \\!"}, Case{10, "\\!1:1 \\!"}, Case{6, "\\!1 \\! \\!(Fix)\\!"},
                        Case{7, "\\!Ge 1:1 \\! \\!(Fix)\\!"}, Case{8, "\\!Ge 1:1 \\!"},
                        Case{9, "\\!Genesis 1:1 \\! \\!(Fix)\\!"}}) {
    const std::string line = Line(0, 1, c.style, &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(line.find(c.label), std::string::npos) << c.style << ": " << line;
    EXPECT_NE(line.find("beginning"), std::string::npos) << c.style << ": " << line;
  }
  EXPECT_EQ(Line(0, 1, 8).find("(Fix)"), std::string::npos);
  // Styles above 10 (and below 0) have no label of their own but still get what every style
  // but 4 and 5 gets: the note mark (none here) and the blank.
  for (int style : {11, 12, -1}) {
    const std::string line = Line(0, 1, style, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(line, "||\\! \\! " + plain + "||") << style;
  }
}

TEST_F(CallLayer, ParagraphSignOnlyOutsideScreenReaderMode) {
  gParagraphMap.assign(kParagraphMapSize, 0);
  gParagraphMap[0] = 0x80;  // verse 1
  const std::string sign = Line(1, 1, 1);
  EXPECT_NE(sign.find("\\!Ge 1:1 \x14 \\!"), std::string::npos) << sign;
  EXPECT_EQ(Line(1, 2, 1).find('\x14'), std::string::npos);
  EXPECT_EQ(Line(1, 1, 5).find('\x14'), std::string::npos);
  gConfigScreenReader = true;
  EXPECT_EQ(Line(1, 1, 1).find('\x14'), std::string::npos);
}

TEST_F(CallLayer, DamagedModuleGivesFailureAndEmptyText) {
  reftest::FixtureModule damaged;
  damaged.header.VersionExt.ModuleShortTitle = "Bad";
  reftest::ModuleFiles files = damaged.Files();
  files["Text.Dat"].resize(5);  // verse 1 runs past the end of the file
  const std::string folder = sandbox.Dir("modules/Bad");
  ASSERT_TRUE(reftest::WriteFolder(folder, files));
  Add("Bad", 0, folder, 1);  // note pointer 2
  // The open finds the verse index reaching past Text.Dat: the version does not open, so no
  // verse of it is read.
  int result = -1;
  EXPECT_THROW(Line(2, 3, 1, &result), std::exception);
  EXPECT_EQ(result, -1);
}

}  // namespace
