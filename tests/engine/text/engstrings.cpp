// labels: unit engine dataset
#include "engine/text/engstrings.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/versions/fontcontrol.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"
#include "foundation/text/tools.h"
#include "platform/hooks.h"
#include "support/enginefakes.h"
#include "support/recorders.h"
#include "support/raised.h"
#include "support/sandbox.h"

namespace {

using vrntest::RaisedText;

const std::string kQuoted = "alpha \"beta gamma\" delta";

TEST(EngineTokens, TokenAndTokenPos) {
  struct Case {
    std::string text;
    int n;
    const char* token;
    int pos;
  } cases[] = {
      {kQuoted, 1, "alpha", 1},
      {kQuoted, 2, "beta gamma", 8},
      {kQuoted, 3, "delta", 20},
      {kQuoted, 4, "", -1},
      {"  ab", 1, "ab", 3},
      {"\"ab\"", 1, "ab", 2},
      {"", 1, "", -1},
      {"\"ab\"cd", 2, "cd", 5},
      {"x\"y z", 1, "x\"y", 1},
      {"x\"y z", 2, "z", 5},
      {"a\r\nb\tc", 2, "b\tc", 4},
      {"a \"\" b", 2, "", 4},
      {"a \"\" b", 3, "b", 6},
      {"a \"open end", 2, "open end", 4},
      {"a \"", 2, "", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DllMisc::Token(c.text, c.n), c.token) << c.text << " / " << c.n;
    EXPECT_EQ(TokenPos(c.text, c.n), c.pos) << c.text << " / " << c.n;
    // The foundation's reader shares the scanner and differs only below 1.
    EXPECT_EQ(Tools::Token(c.text, c.n), c.token);
  }
  EXPECT_EQ(RaisedText([] { DllMisc::Token(kQuoted, 0); }), "DllMisc:Token - Token - Tokenid < 1");
  EXPECT_EQ(RaisedText([] { TokenPos(kQuoted, -1); }), "DllMisc:TokenPos - Token - Tokenid < 1");
  EXPECT_EQ(RaisedText([] { TokenInt("1 2", 0); }), "DllMisc:Token - Token - Tokenid < 1");
  EXPECT_EQ(Tools::Token(kQuoted, 0), "");
}

TEST(EngineTokens, TokenInt) {
  EXPECT_EQ(TokenInt("a 42 -7", 2), 42);
  EXPECT_EQ(TokenInt("a 42 -7", 3), -7);
  EXPECT_EQ(RaisedText([] { TokenInt("a 4x2", 2); }), "DllMisc:TokenInt - '4x2' is not a valid integer value");
  EXPECT_EQ(RaisedText([] { TokenInt("a", 2); }), "DllMisc:TokenInt - '' is not a valid integer value");
  EXPECT_EQ(RaisedText([] { TokenInt("99999999999", 1); }),
            "DllMisc:TokenInt - '99999999999' is not a valid integer value");
}

TEST(EngineStrings, TranslateAndVerify) {
  EXPECT_EQ(DllMisc::Translate("a:b", "_", ":"), "a_b");
  EXPECT_EQ(DllMisc::Translate("abca", "xyx", "aba"), "xyc" "x");  // first occurrence in the from-set
  EXPECT_EQ(DllMisc::Translate("ab", "ba", "ab"), "ba");            // each character once
  EXPECT_EQ(RaisedText([] { DllMisc::Translate("x", "ab", "abc"); }),
            "DllMisc:Translate - Invalid Translate Lengths *ab**abc*");
  EXPECT_EQ(Verify("123a", "0123456789"), 4);
  EXPECT_EQ(Verify("123", "0123456789"), 0);
  EXPECT_EQ(Verify("", "0123456789"), 0);
  EXPECT_EQ(Verify("x", ""), 1);
}

TEST(EngineStrings, EditingRoutines) {
  struct Case {
    const char* text;
    const char* insert;
    int position;
    const char* result;
  } replaces[] = {
      {"abcdef", "XY", 3, "abXYef"}, {"abc", "XYZ", 3, "abXYZ"}, {"abc", "XY", 4, "abcXY"},
      {"abc", "XY", 9, "abcXY"},     {"abc", "XY", 0, "XYabc"},   {"abc", "", 2, "abc"},
  };
  for (const Case& c : replaces) EXPECT_EQ(Replace(c.text, c.insert, c.position), c.result) << c.position;
  EXPECT_EQ(ReverseString("ab\xE9"), "\xE9" "ba");
  EXPECT_EQ(ReverseString(""), "");
  EXPECT_EQ(RemoveCharacters("a-b_c-d", "-_"), "abcd");
  EXPECT_EQ(DeleteChar("&File&&", '&'), "File");
  EXPECT_EQ(CountCharacters("a,b,,c", ','), 3);
  EXPECT_EQ(CountCharacters("", ','), 0);
}

TEST(EngineStrings, FmtDec) {
  const std::pair<int, const char*> cases[] = {{7, "00007"}, {0, "00000"}, {99999, "99999"}, {123456, "23456"},
                                               {-5, "9995"},  {-200000, "10000"}, {2147483647, "14758"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(FmtDec(n), text) << n;
}

TEST(EngineStrings, FmtMacNotes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"See #John 3:16|text", "See \\\\#John 3:16\\\\text"},
      {"a #x|y #z|w", "a \\\\#x\\\\y \\\\#z\\\\w"},
      {"#at start|x", "#at start|x"},       // "#" in position 1
      {"a|b #c", "a|b #c"},                 // "#" after the first "|"
      {"no marks", "no marks"},
      {"a #b", "a #b"},                     // no "|"
      {"(x #a)b|c", "(x #a)b|c"},           // the closing bracket of the first character inside
      {"{x #ab|c}", "{x \\\\#ab\\\\c}"},    // "}" only after the "|"
      {"x #a|b|c", "x \\\\#a\\\\b|c"},      // one pair per "#"
  };
  for (const Case& c : cases) EXPECT_EQ(FmtMacNotes(c.in), c.out) << c.in;
}

TEST(EngineStrings, ChkStrng) {
  struct Case {
    int number, hebrew;
    bool ok;
  } cases[] = {{0, 0, true},     {5999, 0, true},  {6000, 0, false}, {2717, 0, false}, {2716, 0, true},
               {3202, 0, true},  {3203, 0, false}, {3250, 0, false}, {3302, 0, false}, {3303, 0, true},
               {-1, 0, false},   {8853, 1, true},  {8854, 1, false}, {0, 1, true},     {-1, 1, false},
               {5, 2, false},    {5, -1, false}};
  for (const Case& c : cases) EXPECT_EQ(ChkStrng(c.number, c.hebrew), c.ok) << c.number << "/" << c.hebrew;
}

TEST(EngineStrings, RomanNumerals) {
  struct Case {
    const char* text;
    bool numeral;
    const char* arabic;
  } cases[] = {
      {"XIV", true, "14"},   {"xiv", true, "14"},   {"XiV", false, "XiV"}, {"cli", false, "cli"},
      {"cl", true, "150"},   {"CXLIX", true, "149"}, {"i", true, "1"},     {"iiii", false, "iiii"},
      {"", false, ""},       {"mc", false, "mc"},   {"XC", true, "90"},    {"xl", true, "40"},
      {"12", false, "12"},   {"Iv", false, "Iv"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRomanNumeral(c.text), c.numeral) << c.text;
    EXPECT_EQ(RomanNumeralsToArabic(c.text), c.arabic) << c.text;
  }
  EXPECT_EQ(CovertRomanNumeralToLowercase("\xC9TAT"), "\xE9tat");  // the program's fold, not the locale
  EXPECT_EQ(CovertRomanNumeralToLowercase("Xi"), "Xi");
}

// --- Class routines over a module with its own case pairs -----------------------------

class ModuleCharacters : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::EngineLinksScope links;

  ModuleCharacters() {
    InitialDLLTypes();
    FreeFontControlList();
    // Latin letters, then pairs of its own: 0xE1 small of 0xC1, 0xB5 small of 0xA4 (neither
    // is a letter in Windows text), "-" and "'" word characters, 0xB2 a digit, "a" no letter.
    sandbox.Write("own/Fonts.Map",
                  "SetEuropeanDefaults\r\n"
                  "\xE1 \xE1 \xE1 \xC1\r\n"
                  "\xB5 \xB5 \xB5 \xA4\r\n"
                  "- - - 996\r\n"
                  "' ' ' 996\r\n"
                  "\xB2 \xB2 \xB2 999\r\n"
                  "a a a 998\r\n");
    vrntest::FakeModule module;
    module.noteType = 4;
    module.notePtr = 0;
    module.abr = "Own";
    module.folder = sandbox.root() + "own/";
    links.catalogue.modules.push_back(module);
  }
};

TEST_F(ModuleCharacters, CaseMapping) {
  EXPECT_EQ(Upper(4, 0, "b\xE1\xB5q-1"), "B\xC1\xA4Q-1");
  EXPECT_EQ(Lower(4, 0, "B\xC1\xA4Q-1"), "b\xE1\xB5q-1");
  EXPECT_EQ(ToUpper(4, 0, '\xE1'), '\xC1');
  EXPECT_EQ(ToLower(4, 0, '\xC1'), '\xE1');
  EXPECT_EQ(ToLower(4, 0, '\xA4'), '\xB5');
  EXPECT_EQ(ToUpper(4, 0, '\xFF'), '\xFF');
  // The same text in a module without a map: code-page 0 Windows defaults.
  EXPECT_EQ(Upper(4, 9, "b\xE1\xB5q"), "B\xC1\xB5Q");
}

TEST_F(ModuleCharacters, ClassTests) {
  struct Case {
    char c;
    bool upper, lower, alpha, alnum, token;
    std::uint8_t cls;
  } cases[] = {
      {'B', true, false, true, true, true, 1},      {'b', false, true, true, true, true, 2},
      {'\xC1', true, false, true, true, true, 1},   {'\xE1', false, true, true, true, true, 2},
      {'\xA4', true, false, true, true, true, 1},   {'\xB5', false, true, true, true, true, 2},
      {'7', false, false, false, true, true, 4},    {'\xB2', false, false, false, true, true, 4},
      {'-', false, false, false, false, true, 16},  {'\'', false, false, false, false, true, 16},
      {'a', false, true, false, false, false, 8},   {' ', false, false, false, false, false, 8},
      {'#', false, false, true, true, true, 1},     {'\xE9', false, false, false, false, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
    EXPECT_EQ(IsUpper(4, 0, c.c), c.upper);
    EXPECT_EQ(IsLower(4, 0, c.c), c.lower);
    EXPECT_EQ(IsAlpha(4, 0, c.c), c.alpha);
    EXPECT_EQ(IsAlphaNumeric(4, 0, c.c), c.alnum);
    EXPECT_EQ(IsTokenCharacter(4, 0, c.c), c.token);
    EXPECT_EQ(IsCharType(c.c, 4, 0), c.cls);
    EXPECT_EQ(IsType(std::string(1, c.c), 4, 0), c.cls);
  }
  EXPECT_EQ(IsType("Bb7", 4, 0), 1 | 2 | 4);
  EXPECT_EQ(IsType("b-", 4, 0), 2 | 16);
  EXPECT_EQ(IsType("", 4, 0), 8);
  // IsTokenCharacter selects the module's data set first, with caller 75.
  ASSERT_FALSE(links.dataSets.calls.empty());
  EXPECT_EQ(links.dataSets.calls.back().caller, 75);
  EXPECT_EQ(links.dataSets.calls.back().noteType, 4);
}

TEST_F(ModuleCharacters, GreekAndHebrewOfTheCurrentDataSet) {
  EXPECT_FALSE(IsGreek());
  EXPECT_FALSE(IsHebrew());
  TMds set;
  gCurrentMds = &set;
  set.DBControl->VersionStd.CodePage = 4;
  EXPECT_TRUE(IsGreek());
  EXPECT_FALSE(IsHebrew());
  set.DBControl->VersionStd.CodePage = 5;
  EXPECT_TRUE(IsHebrew());
  gCurrentMds = nullptr;
}

TEST_F(ModuleCharacters, Soundex) {
  const int robert = 18 * 512 + 1 * 64 + 6 * 8 + 3;
  struct Case {
    const char* word;
    int key;
  } cases[] = {
      {"robert", robert}, {"rupert", robert}, {"Robert", robert}, {"12robert", robert},
      {"12", 0},          {"", 0},            {"lee", 12 * 512},  {"pfister", 16 * 512 + 2 * 64 + 3 * 8 + 6},
      {"tymczak", 20 * 512 + 5 * 64 + 2 * 8 + 2},  // c and z code alike and count once
      {"a2b", 1 * 512 + 1 * 64},                   // a digit of the word is no code
      {"ashcraft", 1 * 512 + 2 * 64 + 2 * 8 + 6},  // h between two s-class codes separates them
  };
  for (const Case& c : cases) EXPECT_EQ(Soundex(c.word), c.key) << c.word;

  // Lowered through the current data set's module: an empty map lowers nothing, so a
  // capital stays below "a".
  sandbox.Write("bare/Fonts.Map", "");
  vrntest::FakeModule bare;
  bare.noteType = 4;
  bare.notePtr = 1;
  bare.folder = sandbox.root() + "bare/";
  bare.dbCode = 1;
  links.catalogue.modules.push_back(bare);
  ASSERT_TRUE(links.dataSets.SetMdsPtr(4, 1, 0, 1));
  EXPECT_EQ(Soundex("Robert"), 0);
  EXPECT_EQ(Soundex("robert"), robert);
  gCurrentMds = nullptr;
}

TEST_F(ModuleCharacters, ModuleTextServices) {
  vrntest::FakeModule rtl;
  rtl.noteType = 5;
  rtl.notePtr = 1;
  rtl.abr = "Rtl";
  rtl.dbCode = 1;
  rtl.reverseDisplay = 1;
  links.catalogue.modules.push_back(rtl);
  plat::ModuleTextServices* before = plat::hooks().moduleText;
  InstallEngineModuleTextServices();
  InstallEngineModuleTextServices();  // installing twice keeps the first predecessor
  plat::ModuleTextServices& text = *plat::hooks().moduleText;
  EXPECT_NE(&text, before);
  EXPECT_EQ(text.Lower("B\xC1\xA4Q", 4, 0), "b\xE1\xB5q");
  EXPECT_EQ(text.Reverse("abc", 5, 1), "cba");
  EXPECT_EQ(text.Reverse("abc", 4, 0), "abc");  // no data set: unchanged
  EXPECT_EQ(text.IsSystemDictionary(2, 0), before->IsSystemDictionary(2, 0));
  EXPECT_EQ(text.SystemDictionaryForm("x y"), before->SystemDictionaryForm("x y"));
  gCurrentMds = nullptr;
  plat::hooks().moduleText = before;
}

}  // namespace
