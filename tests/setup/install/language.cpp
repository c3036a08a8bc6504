// labels: unit startup
// The language table: which entries are offered, which is selected, what the choice sets.
#include "setup/install/language.h"

#include <gtest/gtest.h>

#include "foundation/dlltypes.h"
#include "foundation/files/iolib.h"
#include "foundation/vrntypes.h"
#include "support/raised.h"
#include "support/sandbox.h"

namespace {

std::string Entry(const std::string& header, const std::string& tag) {
  std::string text = header + "\r\n";
  for (int i = 0; i < 27; ++i) text += "    " + tag + " message " + std::to_string(i) + "\r\n";
  return text;
}

class LanguageTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  void SetUp() override {
    ResetVrnTypes();
    InitialDLLTypes();
    gProgramPath = box.Dir("pgm");
    gSetupPath.clear();
    gSetupMessages.clear();
    gDefaultFontName = "DejaVu Sans";
  }
  void TearDown() override {
    gSetupMessages.clear();
    ResetVrnTypes();
  }
  void Offer(const std::string& code) { box.Write("pgm/messages." + code, "x"); }
};

TEST_F(LanguageTest, ShippedTableHoldsEnglish) {
  box.Write("pgm/Install.Msg", vrntest::Sandbox::Read(std::string(VRN_SOURCE_DIR) + "/data/Install.Msg"));
  Offer("ENG");
  TLanguageTable table;
  ASSERT_EQ(table.Count(), 1);
  table.CmdOKClick();
  EXPECT_EQ(gLanguageFormValue, "KJV");
  EXPECT_EQ(gOpt.Language, "ENG");
  EXPECT_EQ(gOpt.StandardFontName, "DejaVu Sans");  // "MS Sans Serif" is the default font
  EXPECT_EQ(gOpt.StandardFixedFont, "Courier New");
  EXPECT_EQ(gOpt.StandardFontChosen, 0);            // one language prescribes nothing
  ASSERT_EQ(gSetupMessages.size(), 27u);
  EXPECT_EQ(gSetupMessages[14], "Vorlan Bible");
  EXPECT_EQ(gSetupMessages[15], "Vorlan Bible");
  EXPECT_EQ(gSetupMessages[13], "Vorlan Bible Setup");
  EXPECT_EQ(gProductName, "Vorlan Bible");
  EXPECT_TRUE(table.Done());
}

TEST_F(LanguageTest, OnlyAvailableLanguagesAreOfferedAndOneIsTakenUnshown) {
  box.Write("pgm/Install.Msg", "// languages\r\n" + Entry("ENG KJV English Arial Courier 0", "E") +
                                   Entry("GER LUT Deutsch Arial \"New Courier\" 0", "G"));
  Offer("GER");
  TLanguageTable table;
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.Selected(), 0);
  table.CmdOKClick();
  EXPECT_EQ(gOpt.Language, "GER");
  EXPECT_EQ(gOpt.StandardFixedFont, "Courier New");
  EXPECT_EQ(gSetupMessages[0], "G message 0");
}

TEST_F(LanguageTest, UserLanguageIsFoundAlsoAsTheFirstEntry) {
  // The system language is English, the user's German, and German comes first.
  ::setenv("LC_ALL", "en_GB.UTF-8", 1);
  box.Write("pgm/Install.Msg", Entry("GER LUT Deutsch Arial Courier 0", "G") + Entry("ENG KJV English Arial Courier 0", "E"));
  Offer("ENG");
  Offer("GER");
  const struct {
    const char* user;
    const char* selected;
  } rows[] = {{"ger", "GER"}, {"ENG", "ENG"}, {"***", "ENG"}, {"FRE", "ENG"}};
  for (const auto& r : rows) {
    gOpt.Language = r.user;
    TLanguageTable table;
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Codes()[table.Selected()], r.selected) << r.user;
  }
  ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
  gOpt.Language = "***";
  EXPECT_EQ(TLanguageTable().Selected(), 0);  // neither language known: the first
  ::unsetenv("LC_ALL");
  gOpt.Language = "GER";
  TLanguageTable table;
  table.CmdOKClick();
  EXPECT_EQ(gOpt.StandardFontChosen, 1);  // a chosen language brings its fonts
  EXPECT_EQ(gLanguageFormValue, "LUT");
}

TEST_F(LanguageTest, DosEntryIsReadInWindowsCharacters) {
  // 0x81 is u-umlaut in the DOS character set, 0xFC in Windows.
  box.Write("pgm/Install.Msg", Entry("GER LUT Deutsch\x81 Arial Courier 0 TranslateDosToWindows", "Gr\x81"));
  Offer("GER");
  TLanguageTable table;
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.DisplayNames()[0], "Deutsch\xFC");
  table.CmdOKClick();
  EXPECT_EQ(gSetupMessages[1], "Gr\xFC message 1");
}

TEST_F(LanguageTest, DamagedTablesRaise) {
  EXPECT_EQ(vrntest::RaisedText([] { TLanguageTable t; }),
            "Language:FormCreate1 - Installation Error, Missing File: " + gProgramPath +
                "Install.Msg, Reinstall Program.\"");
  std::string text = Entry("ENG KJV English Arial Courier 0", "E") + Entry("GER LUT Deutsch Arial Courier 0", "G");
  text.resize(text.rfind("    G message 26"));  // 55 lines
  box.Write("pgm/Install.Msg", text);
  EXPECT_EQ(vrntest::RaisedText([] { TLanguageTable t; }),
            "Language:FormCreate3 - Damaged Install.Msg file. Each entry must have 27 lines plus a header");
  std::string noBlank = Entry("ENG KJV English Arial Courier 0", "E");
  noBlank.replace(noBlank.find("    E message 5"), 4, "xxxx");
  box.Write("pgm/Install.Msg", noBlank);
  Offer("ENG");
  TLanguageTable table;
  EXPECT_EQ(vrntest::RaisedText([&] { table.CmdOKClick(); }),
            "Language:Loadmsg - Damaged Install.Msg file. Each entry must have 27 lines plus a header");
}

}  // namespace
