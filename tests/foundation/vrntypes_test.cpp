// labels: unit foundation
// Shared globals, the option record's font defaults, the power-user level and the
// temperature conversion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

static_assert(miUndefined == 0 && mimnuFile == 1 && miFileExit == 19 && mimnuTools == 66);
static_assert(miReserved76 == 76 && miToolsPDASync == 77 && miReserved102 == 102);
static_assert(miHelpAbout == 106 && miHypertext == 107 && miUnknown == 108 && kMenuItemsCount == 109);
static_assert(IsMenuItemsSubSet(1) && IsMenuItemsSubSet(106) && !IsMenuItemsSubSet(0) && !IsMenuItemsSubSet(107));

class VrnTypes : public ::testing::Test {
 protected:
  void SetUp() override { ResetVrnTypes(); }
  void TearDown() override { ResetVrnTypes(); }
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
};

struct FontCase {
  int width;
  const char* defaultFont;
  int text, editor, standard;
};

TEST_F(VrnTypes, SetDefaultFontsBySceenWidth) {
  const FontCase cases[] = {
      {639, "MS Sans Serif", 22, 26, 13},    {640, "MS Sans Serif", 10, 9, 8},
      {799, "MS Sans Serif", 10, 9, 8},      {800, "MS Sans Serif", 10, 12, 8},
      {1023, "MS Sans Serif", 10, 12, 8},    {1024, "Times New Roman", 16, 18, 11},
      {1279, "Times New Roman", 16, 18, 11}, {1280, "Times New Roman", 18, 20, 12},
      {1599, "Times New Roman", 18, 20, 12}, {1600, "Times New Roman", 22, 26, 13},
  };
  for (const FontCase& c : cases) {
    gOpt = TOpt{};
    hooks.screen.width = c.width;
    SetDefaultFonts();
    SCOPED_TRACE(c.width);
    EXPECT_EQ(gDefaultFontName, c.defaultFont);
    EXPECT_EQ(gOpt.StandardFontName, c.defaultFont);
    EXPECT_EQ(gOpt.FontName, c.defaultFont);
    EXPECT_EQ(gOpt.PrinterFontName, c.defaultFont);
    EXPECT_EQ(gOpt.PersonalNotesFontName, c.defaultFont);
    EXPECT_EQ(gOpt.FontSize, c.text);
    EXPECT_EQ(gOpt.FixedFontSize, c.text);
    EXPECT_EQ(gOpt.EditorFontSize, c.editor);
    EXPECT_EQ(gOpt.StandardFontSize, c.standard);
  }
}

TEST_F(VrnTypes, SetDefaultFontsResetsEveryOtherFontField) {
  gOpt.FixedFontName = gOpt.PrinterFixedFontName = gOpt.EditorFontName = gOpt.StandardFixedFont = "Arial";
  gOpt.FontCharSet = gOpt.FixedFontCharSet = gOpt.PrinterFontCharSet = 177;
  gOpt.PrinterFixedFontCharSet = gOpt.EditorFontCharSet = gOpt.PersonalNotesFontCharSet = 177;
  gOpt.StandardFontCharSet = 177;
  gOpt.FontStyle = gOpt.PrinterFontStyle = gOpt.StandardFontStyle = kFontItalic;
  gOpt.EditorFontStyle = 0;
  gOpt.PrinterFontSize = gOpt.PrinterFixedFontSize = 30;
  SetDefaultFonts();
  for (const std::string* s : {&gOpt.FixedFontName, &gOpt.PrinterFixedFontName, &gOpt.EditorFontName,
                               &gOpt.StandardFixedFont})
    EXPECT_EQ(*s, "Courier New");
  for (TFontCharSet c : {gOpt.FontCharSet, gOpt.FixedFontCharSet, gOpt.PrinterFontCharSet,
                         gOpt.PrinterFixedFontCharSet, gOpt.EditorFontCharSet, gOpt.PersonalNotesFontCharSet,
                         gOpt.StandardFontCharSet})
    EXPECT_EQ(c, 1);
  EXPECT_EQ(gOpt.FontStyle, 0);
  EXPECT_EQ(gOpt.PrinterFontStyle, 0);
  EXPECT_EQ(gOpt.StandardFontStyle, 0);
  EXPECT_EQ(gOpt.EditorFontStyle, kFontBold);
  EXPECT_EQ(gOpt.PrinterFontSize, 11);
  EXPECT_EQ(gOpt.PrinterFixedFontSize, 10);
}

TEST_F(VrnTypes, AChosenStandardFontKeepsNameCharsetAndStyleButNotSize) {
  hooks.screen.width = 1024;
  SetDefaultFonts();  // the default font name is decided while nothing is chosen
  gOpt.StandardFontChosen = 1;
  gOpt.StandardFontName = "Gentium";
  gOpt.StandardFixedFont = "Mono";
  gOpt.StandardFontCharSet = 161;
  gOpt.StandardFontStyle = kFontBold | kFontItalic;
  gOpt.StandardFontSize = 40;
  gOpt.FontName = "Other";
  hooks.screen.width = 800;
  SetDefaultFonts();
  EXPECT_EQ(gOpt.StandardFontName, "Gentium");
  EXPECT_EQ(gOpt.StandardFixedFont, "Mono");
  EXPECT_EQ(gOpt.StandardFontCharSet, 161);
  EXPECT_EQ(gOpt.StandardFontStyle, kFontBold | kFontItalic);
  EXPECT_EQ(gOpt.StandardFontSize, 8);           // sizes always follow the screen
  EXPECT_EQ(gDefaultFontName, "Times New Roman");  // not re-decided while chosen
  EXPECT_EQ(gOpt.FontName, "Times New Roman");
  EXPECT_EQ(gOpt.FontSize, 10);
}

TEST_F(VrnTypes, InitialVRNTypesForAnOrdinaryUser) {
  gDisplayOptions = kDisplayStrongs;
  gAltVersions = {3};
  gFontsAdded = 1;
  gVerseList = {2, 5, 6};
  InitialVRNTypes();
  EXPECT_EQ(gProgramVersion, "2.00.04");
  EXPECT_EQ(gProgramVersionNumber, 200040000);
  EXPECT_EQ(gProductName, "Vorlan Bible");
  EXPECT_EQ(gOpt.TranslateNotes, 1);
  EXPECT_EQ(gOpt.Language, "***");
  EXPECT_TRUE(gAltVersions.empty());
  EXPECT_EQ(gDisplayOptions, 0);
  EXPECT_EQ(gFontsAdded, 0);
  EXPECT_EQ(gVerseList, TVerseListArray{0});
  EXPECT_EQ(gUserVerseList, TVerseListArray{0});
  EXPECT_FALSE(gPowerUser);
  EXPECT_TRUE(Userlevel(0));
  EXPECT_FALSE(Userlevel(1));
  EXPECT_EQ(gPrintVerseLimit, 200);
  EXPECT_EQ(gCopyVerseLimit, 200);
  EXPECT_EQ(gVerseListLimit, 200);
  EXPECT_EQ(gOpt.FontName, "Times New Roman");  // the recorder's screen is 1280 wide
  EXPECT_EQ(gOpt.FontSize, 18);

  std::string documents = WindowsUserDataFilesDirectory();
  if (documents.back() != '/') documents += '/';
  EXPECT_EQ(gLocalPath, documents + "VRN/");
}

TEST_F(VrnTypes, TheMarkerFileMakesAPowerUser) {
  const std::string system = WindowsSystemDirectory();
  ASSERT_EQ(system.rfind(sandbox.root(), 0), 0u) << system;  // never the real user's folder
  sandbox.Write(system.substr(sandbox.root().size()) + "Kel27.dll", "");
  InitialVRNTypes();
  EXPECT_TRUE(gPowerUser);
  EXPECT_TRUE(Userlevel(1));
  EXPECT_FALSE(Userlevel(0));
  EXPECT_EQ(gPrintVerseLimit, 31102);
  EXPECT_EQ(gCopyVerseLimit, 31102);
  EXPECT_EQ(gVerseListLimit, 31102);
}

TEST_F(VrnTypes, SetDefaultUserLanguageFromTheLocale) {
  struct Case {
    const char* locale;
    const char* code;
  };
  const char* saved = std::getenv("LC_ALL");
  const std::string keep = saved ? saved : "";
  for (const Case& c : {Case{"de_DE.UTF-8", "GER"}, Case{"fr_FR.UTF-8", "FRE"}, Case{"C", "ENG"}}) {
    setenv("LC_ALL", c.locale, 1);
    std::string code;
    SetDefaultUserLanguage(code);
    EXPECT_EQ(code, c.code) << c.locale;
  }
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST(ConvertToFahrenheit, Cases) {
  const std::pair<const char*, const char*> cases[] = {
      {"1995", "1995"},      // a year comes back unchanged
      {"2001", "2001"},
      {"1895", "3443.0"},    // not a year: 1895 degrees
      {"19.5", "67.1"},
      {"-40", "-40.0"},
      {"100.0", "212.0"},
      {"20.0", "68.0"},
      {"37", "98.6"},
      {"0.1", "32.2"},       // 32.18 rounds up
      {"-0.5", "31.1"},
      {"-17.5", "0.5"},      // results between -0.9 and 0.9 keep their leading zero
      {"-17.9", "-0.2"},
      {"-17.8", "0.0"},
      {"-17.2", "1.0"},
      {"-18.3", "-0.9"},
      {"abc", "abc0*ERR"},
      {"1.2.3", "1.23*ERR"},
      {"", "32.0"},
  };
  for (const auto& [celsius, fahrenheit] : cases) EXPECT_EQ(ConvertToFahrenheit(celsius), fahrenheit) << celsius;
}

TEST(VrnTypesMisc, BreakPointAndConstants) {
  EXPECT_TRUE(BreakPoint());
  EXPECT_EQ(gImageExtensions[0], ".Jpg");
  EXPECT_EQ(gImageExtensions[1], ".Jpeg");
  const TOpt opt;
  EXPECT_EQ(opt.Printer, "PRN");
  EXPECT_EQ(opt.PrinterIndex, -1);
  EXPECT_EQ(opt.BackgroundColour[4], 0xFFFFFFu);
  EXPECT_EQ(opt.BackgroundColour[5], 0xE6FFE6u);
  EXPECT_EQ(opt.HighlightColour[0], 0x008000u);
}

TEST(VrnTypesMisc, ResetPutsTheStartStateBack) {
  gPowerUser = true;
  gOpt.Language = "ENG";
  gVerseList = {1, 9};
  gProgramPath = "/x/";
  FinalVRNTypes();
  EXPECT_TRUE(gVerseList.empty());
  EXPECT_TRUE(gOpt.Language.empty());
  ResetVrnTypes();
  EXPECT_FALSE(gPowerUser);
  EXPECT_EQ(gOpt.Language, "***");
  EXPECT_EQ(gVerseList, TVerseListArray{0});
  EXPECT_TRUE(gProgramPath.empty());
  EXPECT_EQ(gProgramVersion, "2.00.04");
}

}  // namespace
