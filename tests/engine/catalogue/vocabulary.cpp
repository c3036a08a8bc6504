// labels: unit engine codecs
#include "engine/catalogue/vocabulary.h"

#include <gtest/gtest.h>

#include "engine/versions/charsetnames.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "support/sandbox.h"
#include "support/raised.h"

namespace {

using vrntest::RaisedText;

TEST(Vocabulary, NoteTypes) {
  struct Case {
    TNoteType type;
    const char* name;
    const char* suffix;
  } cases[] = {{0, "ntGRK", "g"}, {1, "ntHEB", "h"}, {2, "ntTPC", "t"}, {3, "ntIMG", "i"}, {4, "ntNTS", "v"},
               {5, "ntVSN", "*"}, {6, "ntMMP", "*"}, {7, "ntSSP", "*"}, {8, "ntWWW", "*"}, {9, "ntDoc", "*"},
               {10, "ntLAT", "*"}, {12, "nt???", "*"}};
  for (const auto& c : cases) {
    EXPECT_EQ(NoteTypeToStr(c.type), c.name);
    EXPECT_EQ(StrToNoteType(c.name), c.type);
    EXPECT_EQ(GetModuleSuffix(c.type), c.suffix);
  }
  EXPECT_EQ(NoteTypeToStr(11), "nt???");
  EXPECT_EQ(NoteTypeToStr(13), "nt???");
  EXPECT_EQ(NoteTypeToStr(200), "nt???");
  EXPECT_EQ(StrToNoteType("ntvsn"), 12);
  EXPECT_EQ(StrToNoteType(""), 12);
}

TEST(Vocabulary, ModuleCodes) {
  struct Case {
    int code;
    const char* name;
    TNoteType noteType;
  } cases[] = {{0, "Bible", 5},         {1, "NonStdBible", 5},    {2, "Greek", 0},          {3, "Hebrew", 1},
               {5, "Book", 2},          {6, "Notes", 4},          {7, "Xrefs", 4},          {8, "Dictionary", 2},
               {9, "Undefined", 12},    {10, "Image", 3},         {11, "Apocrypha", 5},     {12, "&Control", 12},
               {14, "Koran", 5},        {15, "MMPlayer", 6},      {16, "SPlayer", 7},       {17, "Explorer", 8},
               {18, "Document", 9},     {19, "LibraryIndex", 2},  {20, "BibleText", 4},     {21, "Themes", 4},
               {22, "NonStdBibleText", 4}, {23, "ApocryphaText", 4}, {24, "KoranText", 4},  {25, "Latin", 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertFromModuleCode(c.code), c.name);
    EXPECT_EQ(ConvertToModuleCode(c.name), c.code);
    EXPECT_EQ(ModuleCodeToNoteType(c.code), c.noteType) << c.code;
  }
  EXPECT_EQ(ConvertFromModuleCode(4), "Topics");
  EXPECT_EQ(ConvertToModuleCode("Topics"), 5);
  EXPECT_EQ(ConvertToModuleCode("topics"), 9);
  EXPECT_EQ(ConvertToModuleCode(""), 9);
  EXPECT_EQ(ModuleCodeToNoteType(4), 2);
  EXPECT_EQ(ModuleCodeToNoteType(140), 12);  // low seven bits: 12
  EXPECT_EQ(ModuleCodeToNoteType(128 + 21), 4);
  EXPECT_EQ(ModuleCodeToNoteType(26), 12);
  EXPECT_EQ(ModuleCodeToNoteType(127), 12);

  struct Text {
    int in, out;
  } texts[] = {{4, 5}, {20, 0}, {22, 1}, {23, 11}, {24, 14}, {21, 21}, {0, 0}, {5, 5}, {200, 200}};
  for (const auto& t : texts) EXPECT_EQ(ConvertTextModuleCodeToModuleCode(t.in), t.out) << t.in;
}

TEST(Vocabulary, UndefinedModuleCodeLogsOnce) {
  vrntest::Sandbox sandbox;
  gStartupLogPath = sandbox.Dir("log");
  gStartupLogList.clear();
  EXPECT_EQ(ConvertFromModuleCode(30), "Undefined");
  ASSERT_EQ(gStartupLogList.size(), 1u);
  EXPECT_EQ(gStartupLogList[0], "ConvertFromModuleCode - Undefined Module Code: 30");
  EXPECT_EQ(ConvertFromModuleCode(25), "Latin");
  EXPECT_EQ(gStartupLogList.size(), 1u);
  gStartupLogPath.clear();
  gStartupLogList.clear();
}

TEST(Vocabulary, TablesAndRangeErrors) {
  EXPECT_EQ(ConvertFromModuleHeader(0), "??");
  EXPECT_EQ(ConvertFromModuleHeader(1), "&&");
  EXPECT_EQ(ConvertFromModuleHeader(2), "**");
  EXPECT_EQ(ConvertFromModuleDBCode(0), "Text");
  EXPECT_EQ(ConvertFromModuleDBCode(1), "Binary");
  EXPECT_EQ(ConvertFromModuleDBCode(2), "*");
  EXPECT_EQ(ConvertFromModuleDBCode(3), "Virtual");
  EXPECT_EQ(ConvertFromModuleFontTranslate(0), "*");
  EXPECT_EQ(ConvertFromModuleFontTranslate(3), "XlateFM");
  EXPECT_EQ(ConvertFromLanguageCode(0), "English");
  EXPECT_EQ(ConvertFromLanguageCode(15), "Undefined");
  EXPECT_EQ(ConvertFromLanguageCodeAbr(14), "POL");
  EXPECT_EQ(ConvertFromLanguageCodeAbr(15), "");

  const char* pages[] = {"English", "Arabic", "*", "Chinese", "Greek", "Hebrew", "Viet",
                         "Special", "*",      "*", "Korean",  "Thai",  "Koran"};
  for (int cp = 0; cp < 13; ++cp) EXPECT_EQ(ConvertFromCodePage(cp), pages[cp]);
  EXPECT_EQ(ConvertToCodePage("*"), 2);
  EXPECT_EQ(ConvertToCodePage("Koran"), 12);
  EXPECT_EQ(ConvertToCodePage("Thai"), 11);
  EXPECT_EQ(RaisedText([] { ConvertToCodePage("thai"); }), "BibleCtl: ConvertToCodePage - Invalid Code Page <thai>");

  EXPECT_EQ(RaisedText([] { ConvertFromCodePage(13); }), "BibleCtl:ConvertFromCodePage - Range Error 13");
  EXPECT_EQ(RaisedText([] { ConvertFromLanguageCode(16); }), "BibleCtl:ConvertFromLanguageCode - Range Error 16");
  EXPECT_EQ(RaisedText([] { ConvertFromModuleHeader(3); }), "BibleCtl:ConvertFromModuleHeader - Range Error 3");
  EXPECT_EQ(RaisedText([] { ConvertFromModuleDBCode(4); }), "BibleCtl:ConvertFromModuleDBCode - Range Error 4");
}

TEST(Vocabulary, FontStyleAndBoolean) {
  struct Case {
    int style;
    const char* text;
  } cases[] = {{0, "N"}, {1, "B"}, {2, "I"}, {3, "BI"}, {4, "U"}, {8, "S"}, {15, "BIUS"}, {10, "IS"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FontStyleToStr(c.style), c.text);
    EXPECT_EQ(StrToFontStyle(c.text), c.style);
  }
  EXPECT_EQ(StrToFontStyle("IB"), 3);
  EXPECT_EQ(StrToFontStyle(""), 0);
  EXPECT_EQ(StrToFontStyle("bius"), 0);
  EXPECT_EQ(StrToFontStyle("xxSxxB"), 9);

  EXPECT_EQ(BoolToStr(true), "1");
  EXPECT_EQ(BoolToStr(false), "0");
  for (const char* t : {"1", "T", "t", "true", "10"}) EXPECT_TRUE(StrToBool(t)) << t;
  for (const char* t : {"", "0", "y", "Y", "F", " 1"}) EXPECT_FALSE(StrToBool(t)) << t;
}

TEST(Vocabulary, NoteFileType) {
  struct Case {
    const char* name;
    int kind;
  } cases[] = {
      {"n12345", 4},          {"N12345", 4},           {"n12345.x", 0},         {"v12345", 0},
      {"I12345.jpg", 5},      {"i00007", 5},           {"M0-1-2.wav", 6},       {"g00001", 1},
      {"h00001", 2},          {"T99999", 3},           {"t99999.txt", 0},       {"n1234", 0},
      {"n123456", 0},         {"n12a45", 0},           {"Fonts.Map", 7},        {"FONTS.MAP", 7},
      {"fonts.map", 7},       {"Replace.Lst", 8},      {"Fonts.Win", 9},        {"/x/y/n12345", 4},
      {"/x/y/Fonts.Map", 7},  {"readme.txt", 0},       {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NoteFileType(c.name), c.kind) << c.name;
}

TEST(CharSetNames, Table) {
  ASSERT_EQ(gCharSetNames.size(), 20u);
  struct Case {
    const char* name;
    int value;
  } rows[] = {{"Ansi", 0},        {"Default", 1},    {"Symbol", 2},      {"Mac", 77},     {"Shiftjis", 128},
              {"Hangeul", 129},   {"Johab", 130},    {"Gb2312", 134},    {"ChineseBig5", 136}, {"Greek", 161},
              {"Turkish", 162},   {"Vietnamese", 163}, {"Hebrew", 177},  {"Arabic", 178},  {"Baltic", 186},
              {"Russian", 204},   {"Thai", 222},     {"EastEurope", 238}, {"OEM", 255}};
  for (const auto& r : rows) {
    EXPECT_EQ(GetFontCharSet(r.name, "f"), r.value) << r.name;
    EXPECT_EQ(GetFontCharSetStr(r.value), r.name) << r.value;
  }
  EXPECT_EQ(GetFontCharSet("", "f"), 1);
  EXPECT_EQ(GetFontCharSet("7", "f"), 7);
  EXPECT_EQ(GetFontCharSet("255", "f"), 255);
  EXPECT_EQ(GetFontCharSet("0", "f"), 0);
  EXPECT_EQ(GetFontCharSetStr(1), "Default");  // the first row with the value
  EXPECT_EQ(GetFontCharSetStr(5), "5");
  EXPECT_EQ(GetFontCharSetStr(200), "200");
  for (const char* bad : {"thai", "256", "-1", "12x", "ANSI"})
    EXPECT_EQ(RaisedText([&] { GetFontCharSet(bad, "/m/Fonts.Map"); }),
              std::string("DllVrsn:GetFontCharSet - Invalid CharSet Value ") + bad + " in File /m/Fonts.Map");
}

}  // namespace
