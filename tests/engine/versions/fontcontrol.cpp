// labels: unit engine dataset
#include "engine/versions/fontcontrol.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/text/associatedversion.h"
#include "engine/enginelinks.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "support/enginefakes.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/raised.h"
#include "support/sandbox.h"

namespace {

using vrntest::RaisedText;

using vrntest::FakeModule;

FakeModule Module(TNoteType noteType, TNotePtr notePtr, const std::string& abr, const std::string& folder,
                  const std::string& title = "", const std::string& association = "") {
  FakeModule m;
  m.noteType = noteType;
  m.notePtr = notePtr;
  m.abr = abr;
  m.folder = folder;
  m.title = title;
  m.association = association;
  return m;
}

class CharTables : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::EngineLinksScope links;
  std::string savedFont = gOpt.FontName;
  TFontCharSet savedCharSet = gOpt.FontCharSet;
  TNotePtr savedMain = gMainVersion;

  CharTables() {
    InitialDLLTypes();
    FreeFontControlList();
    gOpt.FontName = "Option Font";
    gOpt.FontCharSet = 1;
    gMainVersion = 0;
  }
  ~CharTables() override {
    gOpt.FontName = savedFont;
    gOpt.FontCharSet = savedCharSet;
    gMainVersion = savedMain;
    for (std::string& name : gFontNames) name.clear();
  }

  // A folder holding a Fonts.Map with the given lines (CR LF).
  std::string MapFolder(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    sandbox.Write(name + "/Fonts.Map", text);
    return sandbox.root() + name + "/";
  }
  // Loads the lines as the map of module (4, 1) with code page 0.
  TFontControl& LoadMap(const std::vector<std::string>& lines, std::uint8_t codePage = 0, TNoteType noteType = 4) {
    LoadTrTables(noteType, 1, codePage, MapFolder("map", lines), 1);
    return *GetTranslateTable(noteType, 1, 0);
  }
  std::string MapFile() const { return sandbox.root() + "map/Fonts.Map"; }
};

TEST_F(CharTables, MappingLines) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(const TFontControl&)> check;
  };
  const std::vector<Case> cases = {
      {"single characters",
       {"a b c B"},
       [](const TFontControl& t) {
         EXPECT_EQ(t.UpperTable['b'], 'B');
         EXPECT_EQ(t.LowerTable['B'], 'b');
         EXPECT_EQ(t.UpperTable['B'], 'B');
         EXPECT_EQ(t.ClassTable['b'], kClassSmall);
         EXPECT_EQ(t.ClassTable['B'], kClassCapital);
         EXPECT_EQ(t.ModuleToWindows['b'], 'c');
         EXPECT_EQ(t.WindowsToModule['c'], 'b');
         EXPECT_EQ(t.KeyboardTable['a'], 'c');
       }},
      {"three-digit fields and the class codes",
       {"065 200 201 995", "000 201 202 996", "066 202 203 997", "067 203 204 998", "068 204 205 999",
        "069 205 206 *", "070 206 207"},
       [](const TFontControl& t) {
         EXPECT_EQ(t.ModuleToWindows[200], 201);
         EXPECT_EQ(t.WindowsToModule[201], 200);
         EXPECT_EQ(t.KeyboardTable[65], 201);
         EXPECT_EQ(t.KeyboardTable[0], 0);  // key 0 maps nothing
         EXPECT_EQ(t.ClassTable[200], kClassCapital);
         EXPECT_EQ(t.ClassTable[201], kClassWordChar);
         EXPECT_EQ(t.ClassTable[202], kClassSmall);
         EXPECT_EQ(t.ClassTable[203], kClassOther);
         EXPECT_EQ(t.ClassTable[204], kClassDigit);
         EXPECT_EQ(t.ClassTable[205], kClassCapital);  // "*" in the fourth field
         EXPECT_EQ(t.ClassTable[206], kClassCapital);  // absent fourth field
       }},
      {"comments, blank lines, high bytes and a double quote",
       {"* a comment line", "", "   ", "\t", "\xE9 \xE9 \xE9 \xC9", "\" 034 147 998"},
       [](const TFontControl& t) {
         EXPECT_EQ(t.UpperTable[0xE9], 0xC9);
         EXPECT_EQ(t.LowerTable[0xC9], 0xE9);
         EXPECT_EQ(t.KeyboardTable['"'], 147);
         EXPECT_EQ(t.ModuleToWindows['"'], 147);
         EXPECT_EQ(t.ClassTable['*'], kClassOther);
       }},
      {"fonts and character sets",
       {"DefaultFont \"VRN Greek Sans\"", "DefaultFontCharSet Greek"},
       [](const TFontControl& t) {
         EXPECT_EQ(t.FontName, "VRN Greek Sans");
         EXPECT_EQ(t.FontCharSet, 161);
       }},
      {"European defaults",
       {"SetEuropeanDefaults"},
       [](const TFontControl& t) {
         EXPECT_EQ(t.FontName, "Option Font");
         EXPECT_EQ(t.LowerTable['Q'], 'q');
         EXPECT_EQ(t.ClassTable['q'], kClassSmall);
         EXPECT_EQ(t.ModuleToWindows[20], 182);
         EXPECT_EQ(t.WindowsToModule[182], 20);
         EXPECT_EQ(t.ClassTable[20], kClassOther);
         EXPECT_EQ(t.FontCharSet, 1);  // no charset line: the code page's
       }},
      {"an empty map replaces the code-page defaults",
       {},
       [](const TFontControl& t) {
         EXPECT_EQ(t.LowerTable['A'], 'A');
         EXPECT_EQ(t.ClassTable['A'], kClassOther);
         EXPECT_EQ(t.ClassTable['7'], kClassDigit);
         EXPECT_EQ(t.ModuleToWindows[20], 20);
         EXPECT_EQ(t.FontName, "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(LoadMap(c.lines));
    EXPECT_EQ(GetTranslateTable(4, 1, 0)->MapFolder, sandbox.root() + "map/");
  }
}

TEST_F(CharTables, BadMapLinesRaiseAndCloseTheMap) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;  // "<file>" stands for the map's path
  };
  const std::vector<Case> cases = {
      {{"097 097 097 997", "* comment", "098 097 098 997"},
       "DllVrsn:LoadTrTables - Duplicate Font Mapping at line 3 for Internal Code 97 for File <file>"},
      {{"a a a a", "b a b b"}, "DllVrsn:LoadTrTables - Duplicate Font Mapping at line 2 for Internal Code 97 for File <file>"},
      {{"SetEuropeanDefaults", "000 020 020 998"},
       "DllVrsn:LoadTrTables - Duplicate Font Mapping at line 2 for Internal Code 20 for File <file>"},
      {{"1000 065 065 000"}, "DllVrsn:GetArg2 - Invalid Font Entry *1000 065 065 000*1000*"},
      {{"065 065 065 12"}, "DllVrsn:GetArg2 - Invalid Font Entry *065 065 065 12*12*"},
      {{"300 065 065 000"}, "DllVrsn:GetArg1 - Invalid Font Entry *300 065 065 000<300> from path: <file>"},
      {{"065 x1y 065 000"}, "DllVrsn:GetArg1 - Invalid Font Entry *065 x1y 065 000<x1y> from path: <file>"},
      {{"065 065 065 994"}, "DllVrsn:GetArg1 - Invalid Font Entry *065 065 065 994<994> from path: <file>"},
      {{"* ok", "996 065 065 000"}, "DllVrsn:LoadTrTables - Range Error 996 at line 2 for File <file>"},
      {{"065 999 065 000"}, "DllVrsn:LoadTrTables - Range Error 999 at line 1 for File <file>"},
      {{"065 065 995 000"}, "DllVrsn:LoadTrTables - Range Error 995 at line 1 for File <file>"},
      {{"DefaultFontCharSet thai"}, "DllVrsn:GetFontCharSet - Invalid CharSet Value thai in File <file>"},
  };
  for (const Case& c : cases) {
    std::string expected = c.text;
    const std::size_t at = expected.find("<file>");
    if (at != std::string::npos) expected.replace(at, 6, MapFile());
    EXPECT_EQ(RaisedText([&] { LoadMap(c.lines); }), expected);
    EXPECT_TRUE(gOpenFiles.empty()) << c.text;
  }
}

TEST_F(CharTables, BibleVersionMapSetsTheCodePageFont) {
  LoadMap({"DefaultFont VRN Hebrew", "a a a a"}, 3, 5);
  EXPECT_EQ(gFontNames[3], "VRN Hebrew");
  EXPECT_EQ(GetTranslateTable(5, 1, 0)->FontCharSet, 136);  // no charset line: code page 3's
  LoadMap({"DefaultFont Other"}, 0, 4);
  EXPECT_EQ(gFontNames[0], "");  // only Bible versions set it
}

TEST_F(CharTables, GreekAndHebrewNeverReadTheirMap) {
  const std::string folder = MapFolder("grk", {"DefaultFont Mapped", "065 065 066 997"});
  LoadTrTables(0, 3, 4, folder, 1);
  const TFontControl& greek = *GetTranslateTable(0, 3, 0);
  EXPECT_EQ(greek.FontName, "VRNGrk");
  EXPECT_EQ(greek.FontCharSet, 1);
  EXPECT_EQ(greek.ModuleToWindows['A'], 'A');
  EXPECT_EQ(greek.LowerTable['A'], 'a');
  LoadTrTables(1, 3, 5, folder, 1);
  const TFontControl& hebrew = *GetTranslateTable(1, 3, 0);
  EXPECT_EQ(hebrew.FontName, "VRNHeb");
  for (char c : std::string("KMNPUSV")) {
    EXPECT_EQ(hebrew.LowerTable[static_cast<std::uint8_t>(c)], c);
    EXPECT_EQ(hebrew.ClassTable[static_cast<std::uint8_t>(c)], kClassSmall);
  }
  EXPECT_EQ(hebrew.LowerTable['B'], 'b');
}

TEST_F(CharTables, CodePageDefaults) {
  struct Case {
    std::uint8_t codePage, windowsCharSet;
    const char* font;
    TFontCharSet charSet;
    std::function<void(const TFontControl&)> check;
  };
  const std::vector<Case> cases = {
      {0, 1, "", 1,
       [](const TFontControl& t) {
         // 8A/9A makes 9A small, then 9A/9C makes it a capital again.
         EXPECT_EQ(t.ClassTable[0x9A], kClassCapital);
         EXPECT_EQ(t.LowerTable[0x9A], 0x9C);
         EXPECT_EQ(t.UpperTable[0x9A], 0x8A);
         EXPECT_EQ(t.ClassTable[0x9C], kClassSmall);
         EXPECT_EQ(t.LowerTable[0xC4], 0xE4);
         EXPECT_EQ(t.UpperTable[0xE4], 0xC4);
         EXPECT_EQ(t.ClassTable[0xC4], kClassCapital);
         EXPECT_EQ(t.ClassTable[0xE4], kClassSmall);
         EXPECT_EQ(t.ClassTable[0xDF], kClassSmall);   // DF DF after the 192..223 loop
         EXPECT_EQ(t.ClassTable[0xB0], kClassCapital);
         EXPECT_EQ(t.ClassTable[0xA0], kClassOther);
         EXPECT_EQ(t.ClassTable['&'], kClassSmall);    // 26 26
         EXPECT_EQ(t.ClassTable['#'], kClassCapital);
         EXPECT_EQ(t.ModuleToWindows[20], 182);
         EXPECT_EQ(t.WindowsToModule[182], 20);
         EXPECT_EQ(t.KeyboardTable[0x80], 0x80);
       }},
      {0, 0, "", 1,
       [](const TFontControl& t) {
         EXPECT_EQ(t.ModuleToWindows, gDosToWinMap);
         EXPECT_EQ(t.KeyboardTable, gDosToWinMap);
         EXPECT_EQ(t.WindowsToModule, gWinToDosMap);
         EXPECT_EQ(t.LowerTable[0x80], 0x87);
         EXPECT_EQ(t.UpperTable[0x87], 0x80);
         EXPECT_EQ(t.ClassTable[0x80], kClassCapital);
         EXPECT_EQ(t.ClassTable[0x87], kClassSmall);
         EXPECT_EQ(t.LowerTable[0x87], 0x87);
         EXPECT_EQ(t.ClassTable[0xE1], kClassSmall);
         EXPECT_EQ(t.ClassTable[0xA8], kClassOther);
         EXPECT_EQ(t.ClassTable[0x9A], kClassCapital);
         EXPECT_EQ(t.UpperTable[0x81], 0x9A);
       }},
      {1, 1, "Option Font", 178,
       [](const TFontControl& t) {
         EXPECT_EQ(t.ModuleToWindows[20], 182);
         EXPECT_EQ(t.ClassTable['A'], kClassOther);
       }},
      {3, 1, "Option Font", 136, [](const TFontControl& t) { EXPECT_EQ(t.ModuleToWindows[20], 20); }},
      {10, 1, "Option Font", 129, [](const TFontControl& t) { EXPECT_EQ(t.LowerTable['A'], 'A'); }},
      {11, 1, "Option Font", 222, [](const TFontControl& t) { EXPECT_EQ(t.ClassTable['5'], kClassDigit); }},
      {7, 1, "", 1, [](const TFontControl& t) { EXPECT_EQ(t.ClassTable['a'], kClassOther); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.codePage) * 10 + c.windowsCharSet);
    LoadTrTables(2, 9, c.codePage, "", c.windowsCharSet);
    const TFontControl& t = *GetTranslateTable(2, 9, 0);
    EXPECT_EQ(t.FontName, c.font);
    EXPECT_EQ(t.FontCharSet, c.charSet);
    EXPECT_EQ(t.MapFolder, "");
    c.check(t);
  }
}

TEST_F(CharTables, EmptyFolderDoesNotReadAMapInTheWorkingFolder) {
  const std::string folder = MapFolder("cwd", {"065 065 066 997"});
  const std::string saved = CurDir();
  ASSERT_TRUE(SetPath(folder));
  LoadTrTables(2, 9, 0, "", 1);
  SetPath(saved);
  EXPECT_EQ(GetTranslateTable(2, 9, 0)->ModuleToWindows['A'], 'A');
  EXPECT_EQ(GetTranslateTable(2, 9, 0)->LowerTable['A'], 'a');
}

TEST_F(CharTables, ReloadGivesTheSameTables) {
  const std::string folder = MapFolder("m", {"SetEuropeanDefaults", "\xE9 \xE9 \xE9 \xC9"});
  LoadTrTables(5, 2, 0, folder, 1);
  const TFontControl first = *GetTranslateTable(5, 2, 0);
  LoadTrTables(5, 2, 0, folder, 1);
  const TFontControl& second = *GetTranslateTable(5, 2, 0);
  EXPECT_EQ(first.LowerTable, second.LowerTable);
  EXPECT_EQ(first.UpperTable, second.UpperTable);
  EXPECT_EQ(first.ClassTable, second.ClassTable);
  EXPECT_EQ(first.ModuleToWindows, second.ModuleToWindows);
  EXPECT_EQ(first.FontName, second.FontName);
}

TEST_F(CharTables, MostRecentlyUsedList) {
  auto order = [] {
    std::vector<std::pair<int, int>> keys;
    for (const TFontControl* r = gFontControlList; r != nullptr; r = r->Next) keys.emplace_back(r->NoteType, r->NotePtr);
    return keys;
  };
  TFontControl* a = GetTranslateTable(5, 0, 0);
  EXPECT_EQ(GetTranslateTable(5, 0, 0), a);
  TFontControl* b = GetTranslateTable(5, 1, 0);
  TFontControl* c = GetTranslateTable(4, 0, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{4, 0}, {5, 1}, {5, 0}}));
  EXPECT_EQ(GetTranslateTable(5, 1, 0), b);  // from the middle
  EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{5, 1}, {4, 0}, {5, 0}}));
  EXPECT_EQ(GetTranslateTable(5, 0, 0), a);  // from the tail
  EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{5, 0}, {5, 1}, {4, 0}}));
  EXPECT_EQ(GetTranslateTable(4, 0, 1), c);  // found records are not reloaded
  EXPECT_EQ(c->ClassTable['A'], 0);
  FreeFontControlList();
  EXPECT_EQ(gFontControlList, nullptr);
}

TEST_F(CharTables, LoadFromTheCatalogue) {
  const std::string ownMap = MapFolder("own", {"DefaultFont Own", "a b c B"});
  const std::string bibleMap = MapFolder("kjv", {"DefaultFont Cyrillic", "DefaultFontCharSet Russian", "x y z Y"});
  const std::string plain = sandbox.Dir("plain");
  links.catalogue.modules = {Module(5, 0, "KJV", bibleMap), Module(4, 0, "Notes", ownMap),
                             Module(4, 1, "Study", plain), Module(2, 0, "Dict", plain), Module(2, 1, "Dos", plain)};
  links.catalogue.modules[0].codePage = 1;
  links.catalogue.modules[2].association = "KJV";
  links.catalogue.modules[3].fontName = "Catalogue Font";
  links.catalogue.modules[3].fontCharSet = 161;
  links.catalogue.modules[4].fontTranslate = 1;
  const TFontControl& own = *GetTranslateTable(4, 0, 1);
  EXPECT_EQ(own.ModuleAbr, "Notes");
  EXPECT_EQ(own.MapFolder, ownMap);
  EXPECT_EQ(own.FontName, "Own");
  EXPECT_EQ(own.UpperTable['b'], 'B');

  // No map of its own: the associated version's map and code page.
  const TFontControl& borrowed = *GetTranslateTable(4, 1, 1);
  EXPECT_EQ(borrowed.MapFolder, bibleMap);
  EXPECT_EQ(borrowed.UpperTable['y'], 'Y');
  EXPECT_EQ(borrowed.FontCharSet, 204);
  EXPECT_EQ(borrowed.FontName, "Cyrillic");

  // No map anywhere: the catalogue's font survives the load.
  const TFontControl& dict = *GetTranslateTable(2, 0, 1);
  EXPECT_EQ(dict.MapFolder, "");
  EXPECT_EQ(dict.FontName, "Catalogue Font");
  EXPECT_EQ(dict.FontCharSet, 161);
  EXPECT_EQ(dict.LowerTable[0xC0], 0xE0);

  // Font-translate mode 1: the DOS defaults.
  EXPECT_EQ(GetTranslateTable(2, 1, 1)->ModuleToWindows, gDosToWinMap);

  // Not in the catalogue: the option font and the code-page 0 tables.
  const TFontControl& unknown = *GetTranslateTable(12, -1, 1);
  EXPECT_EQ(unknown.FontName, "Option Font");
  EXPECT_EQ(unknown.ModuleAbr, "");
  EXPECT_EQ(unknown.LowerTable['A'], 'a');
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_TRUE(links.dataSets.calls.empty());
}

TEST_F(CharTables, CompiledModuleTablesComeFromItsDataSet) {
  const std::string folder = MapFolder("heb", {"065 065 066 997"});
  links.catalogue.modules = {Module(5, 0, "KJV", sandbox.Dir("kjv")), Module(5, 1, "WLC", folder),
                             Module(5, 2, "Broken", sandbox.Dir("broken"))};
  for (FakeModule& m : links.catalogue.modules) m.dbCode = 1;
  links.catalogue.modules[1].fontName = "Unused";
  links.catalogue.modules[1].headerCodePage = 5;
  const TFontControl& wlc = *GetTranslateTable(5, 1, 1);
  ASSERT_EQ(links.dataSets.calls.size(), 1u);
  EXPECT_EQ(links.dataSets.calls[0].caller, 34);
  EXPECT_EQ(links.dataSets.calls[0].options, 0);
  EXPECT_EQ(wlc.FontName, "VRNHeb");  // the header's code page 5: the map is not read
  EXPECT_EQ(wlc.ModuleToWindows['A'], 'A');
  EXPECT_EQ(links.catalogue.current, -1);

  // A data set that cannot be opened still leaves usable tables.
  links.dataSets.refuse = true;
  const TFontControl& broken = *GetTranslateTable(5, 2, 1);
  EXPECT_EQ(broken.LowerTable['A'], 'a');
  EXPECT_EQ(broken.FontName, "Option Font");
  links.dataSets.refuse = false;
  links.dataSets.raise = true;
  EXPECT_EQ(RaisedText([] { GetTranslateTable(5, 0, 1); }), "SetMdsPtr Error (1) 34");
  EXPECT_EQ(GetTranslateTable(5, 0, 1)->LowerTable['Z'], 'z');
}

TEST_F(CharTables, SetCharSetByCodePage) {
  TFontControl rec;
  const std::pair<int, int> cases[] = {{0, 1}, {1, 178}, {2, 1}, {3, 136}, {4, 1}, {10, 129}, {11, 222}, {12, 1}, {255, 1}};
  for (const auto& [codePage, charSet] : cases) {
    SetCharSet(static_cast<std::uint8_t>(codePage), &rec);
    EXPECT_EQ(rec.FontCharSet, charSet) << codePage;
  }
}

TEST_F(CharTables, DefaultCaseTableLeavesTheCodeMaps) {
  TFontControl& rec = *GetTranslateTable(3, 3, 0);
  rec.ModuleToWindows.fill(7);
  SetDefaultCaseTable(3, 3);
  for (int c = 0; c < 256; ++c) {
    const bool capital = c >= 'A' && c <= 'Z', small = c >= 'a' && c <= 'z';
    EXPECT_EQ(rec.LowerTable[c], capital ? c + 32 : c) << c;
    EXPECT_EQ(rec.UpperTable[c], small ? c - 32 : c) << c;
    const int cls = capital || c == '#' || c == '&' ? 1 : small ? 2 : (c >= '0' && c <= '9') ? 4 : 8;
    EXPECT_EQ(rec.ClassTable[c], cls) << c;
  }
  EXPECT_EQ(rec.ModuleToWindows[65], 7);
}

// --- Replace.Lst -----------------------------------------------------------------------

class ReplaceList : public CharTables {
 protected:
  TMds set;
  ReplaceList() { gCurrentMds = &set; }
  static std::string Replaced(const std::string& word, int flag) {
    std::string result = "(untouched)";
    ReplaceWord(word, flag, result);
    return result;
  }
};

TEST_F(ReplaceList, SortedInMemoryAndTheFileKeepsItsBytesAndTime) {
  const std::string bytes = "zeta Z\r\nalpha A\r\n";
  const std::string file = sandbox.Write("rep/Replace.Lst", bytes);
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  LoadReplaceList(sandbox.root() + "rep/");
  ASSERT_NE(set.ReplaceList, nullptr);
  EXPECT_EQ(*set.ReplaceList, (TStringList{"alpha A", "zeta Z"}));
  struct {
    const char* word;
    const char* result;
  } cases[] = {{"alpha", "A"}, {"zeta", "Z"}, {"beta", "beta"}, {"alphabet", "alphabet"}, {"", ""}, {"zz", "zz"}};
  for (const auto& c : cases) EXPECT_EQ(Replaced(c.word, 1), c.result) << c.word;
  EXPECT_EQ(vrntest::Sandbox::Read(file), bytes);
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(ReplaceList, BinarySearchOverManyLines) {
  std::string text;
  for (char c = 'y'; c >= 'a'; --c)
    if (c != 'm') text += std::string(3, c) + " " + std::string(1, static_cast<char>(c - 32)) + "\n";
  text += "mmm\n";  // a matching line without a replacement
  sandbox.Write("rep/Replace.Lst", text);
  LoadReplaceList(sandbox.root() + "rep/");
  for (char c = 'a'; c <= 'y'; ++c) {
    if (c == 'm') continue;
    EXPECT_EQ(Replaced(std::string(3, c), 0), std::string(1, static_cast<char>(c - 32))) << c;
  }
  for (const char* word : {"mmm", "zzz", "aa", "mm", "mmmm"}) EXPECT_EQ(Replaced(word, 1), word);
}

TEST_F(ReplaceList, StarLineMarksEveryWord) {
  sandbox.Write("rep/Replace.Lst", "beta B\n*\n");
  LoadReplaceList(sandbox.root() + "rep/");
  ASSERT_NE(set.ReplaceList, nullptr);
  EXPECT_EQ(set.ReplaceList->front(), "*");
  EXPECT_EQ(Replaced("beta", 1), "B*");
  EXPECT_EQ(Replaced("gamma", 1), "gamma*");
  EXPECT_EQ(Replaced("gamma", 0), "gamma");
}

TEST_F(ReplaceList, MissingFileOrNoDataSet) {
  sandbox.Write("rep/Replace.Lst", "a b\n");
  LoadReplaceList(sandbox.root() + "rep/");
  ASSERT_NE(set.ReplaceList, nullptr);
  LoadReplaceList(sandbox.Dir("none"));  // the old list goes
  EXPECT_EQ(set.ReplaceList, nullptr);
  EXPECT_EQ(Replaced("a", 1), "a");
  gCurrentMds = nullptr;
  EXPECT_EQ(Replaced("a", 1), "a");
  LoadReplaceList(sandbox.root() + "rep/");  // no data set: nothing to load into
  EXPECT_EQ(set.ReplaceList, nullptr);
}

TEST(SortCompare, BlankPaddedUnsignedBytes) {
  const TStringList list = {"ab", "ab  ", "abc", "ab!", "a\xE9", "a\x7F", ""};
  EXPECT_EQ(SortCompare(list, 0, 1), 0);
  EXPECT_EQ(SortCompare(list, 0, 2), ' ' - 'c');
  EXPECT_EQ(SortCompare(list, 2, 0), 'c' - ' ');
  EXPECT_EQ(SortCompare(list, 0, 3), ' ' - '!');
  EXPECT_EQ(SortCompare(list, 4, 5), 0xE9 - 0x7F);
  EXPECT_EQ(SortCompare(list, 6, 6), 0);
  EXPECT_EQ(SortCompare(list, 6, 0), ' ' - 'a');
}

// --- Associated Bible version -----------------------------------------------------------

class AssociatedVersion : public CharTables {
 protected:
  AssociatedVersion() {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[33] = {"Associated Bible Not Found", "The associated Bible version %1 is not installed."};
    EXPECT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(bodies))),
              0);
    gStartupLogPath = sandbox.Dir("log");
    gStartupLogList.clear();
    gMainVersion = 7;
    links.catalogue.modules = {Module(5, 3, "KJV", "", "King James"), Module(5, 4, "ASV", "", "American", "Lost"),
                               Module(4, 0, "Plain", "", "Plain Notes"),
                               Module(4, 1, "Study", "", "Study Notes", "kjv"),
                               Module(4, 2, "Orphan", "", "Orphan Notes", "NIV")};
  }
  ~AssociatedVersion() override {
    gStartupLogPath.clear();
    gStartupLogList.clear();
    ResetMsgs();
  }
};

TEST_F(AssociatedVersion, Answers) {
  TMds current;
  current.DBControl->VersionExt.AssociatedBibleVersion = "KJV";
  struct Case {
    TNoteType noteType;
    TNotePtr notePtr;
    TMds* currentSet;
    TNotePtr result;
    bool substituted;
  } cases[] = {
      {4, 0, nullptr, 7, true},    // no association
      {4, 1, nullptr, 3, false},   // an active one, found without case
      {5, 4, nullptr, 7, true},    // a Bible version's missing one: quietly the main version
      {12, -1, &current, 3, false},
      {12, -1, nullptr, 7, true},
      {3, 9, nullptr, 7, true},
  };
  for (const Case& c : cases) {
    gCurrentMds = c.currentSet;
    bool substituted = !c.substituted;
    EXPECT_EQ(GetAssociatedBibleVersion(c.noteType, c.notePtr, substituted), c.result) << int(c.noteType);
    EXPECT_EQ(substituted, c.substituted) << int(c.noteType);
  }
  current.DBControl->VersionExt.AssociatedBibleVersion = "Gone";
  gCurrentMds = &current;
  bool substituted = false;
  EXPECT_EQ(GetAssociatedBibleVersion(12, -1, substituted), 7);
  EXPECT_TRUE(substituted);
  gCurrentMds = nullptr;
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_TRUE(gStartupLogList.empty());
}

TEST_F(AssociatedVersion, MissingOneIsReportedOncePerRun) {
  bool substituted = false;
  EXPECT_EQ(GetAssociatedBibleVersion(4, 2, substituted), 7);
  EXPECT_TRUE(substituted);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "The associated Bible version [NIV] / Orphan Notes is not installed.");
  ASSERT_EQ(gStartupLogList.size(), 1u);
  EXPECT_EQ(gStartupLogList[0], "Misc:GetAssociatedBibleVersion - [NIV] / Orphan Notes ntNTS Orphan 2");
  EXPECT_EQ(GetAssociatedBibleVersion(4, 2, substituted), 7);
  EXPECT_EQ(hooks.messages.shown.size(), 1u);

  // A module the catalogue does not know names no version: the main version, no report.
  EXPECT_EQ(GetAssociatedBibleVersion(2, 5, substituted), 7);
  EXPECT_TRUE(substituted);
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(gStartupLogList.size(), 1u);
}

}  // namespace
