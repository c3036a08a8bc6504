// labels: unit compiler modtools
// The text converters on bytes and on a sandboxed installation: the DOS text clean-up, the
// fixes of source-version text by code page, the theme-index conversion on a folder standing
// for drive R (and its range error writing nothing), and a DOS note set converted to Windows
// text, with one unreadable file changing nothing at all.
#include "compiler/maintenance/converters.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "compiler/driver/systemtools.h"
#include "engine/catalogue/notesctl.h"
#include "engine/links/modresources.h"
#include "engine/notes/notetext.h"
#include "foundation/dlltypes.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "support/librarysandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

class ConvertersTest : public vrntest::LibrarySandbox {
 protected:
  TSystemTools tools;
  void SetUp() override {
    LibrarySandbox::SetUp();
    gSystemTools = &tools;
    tools.Caption = "Convert";
  }
  void TearDown() override {
    ResetSystemTools();
    plat::ResetMountsFile();
    LibrarySandbox::TearDown();
  }
  bool Logged(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }
};

TEST_F(ConvertersTest, DosTextBecomesWindowsTextAndEllipsesCloseUp) {
  const std::string e = std::string(1, static_cast<char>(gDosToWinMap[0x82]));
  ASSERT_NE(e, "\x82");
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain ascii, no ellipsis\r\n", "plain ascii, no ellipsis\r\n"},
      {"caf\x82", "caf" + e},
      {"wait . . . and see", "wait...and see"},
      {"so ... then", "so...then"},
      {"line one\r\n ... goes on", "line one\r\n ...goes on"},
      {"line one\n...goes on", "line one\n ...goes on"},
      {" ... the first line keeps its blank", " ...the first line keeps its blank"},
      {". . . . . .", " ......"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertString2Ansi(c.in), c.out) << c.in;
}

TEST_F(ConvertersTest, SourceVersionTextIsFixedByCodePage) {
  EXPECT_EQ(FixEnglishText("In <7225> the beginning"), "In \\!<7225>\\! the beginning");
  EXPECT_EQ(FixEnglishText("created <1254> <8804>"), "created \\!<1254>\\! \\!<8804>\\!");
  EXPECT_EQ(FixEnglishText("God<430><853>"), "God\\!<430><853>\\!");
  EXPECT_EQ(FixEnglishText("(5) and (a)"), "\\!(5)\\! and (a)");
  EXPECT_EQ(FixEnglishText("a {note <12>} <3>"), "a {note <12>} \\!<3>\\!");  // not in footnotes
  EXPECT_EQ(FixHebrewText("one\\two ^three"), "\r\n \\^three\\^ \r\n \\^two\\^ \r\n \\^one\\^ ");
  EXPECT_EQ(FixHebrewText("<1> word"), "\r\n \\^word\\^ \r\n <1> ");
}

TEST_F(ConvertersTest, ThemeIndexOnDriveR) {
  const std::string r = sandbox.Dir("r");
  sandbox.Write("r/Themeindex.txt", "0001   Abraham\r\n0002   Covenant\r\n");
  sandbox.Write("r/_ThemeIndex.Exp",
                "Intro {\\\\See Themes x 2}\r\n"
                "\\\\bold start\r\n"
                "{brace\r\n"
                "1200 BC\r\n"
                "about 1200 BC here\r\n"
                "plain line\r\n");
  ASSERT_TRUE(ConvertThemeIndex(r));
  EXPECT_EQ(Sandbox::Read(r + "_ThemeIndex.New"),
            "Covenant    ==> ThemesIty x 2\r\n"
            "\\\\bold start ???\r\n"
            "{brace ???\r\n"
            "1200 BC\r\n"
            "about 1200 BC here ???\r\n"
            "plain line\r\n"
            "3\r\n");

  fs::remove(r + "_ThemeIndex.New");
  sandbox.Write("r/_ThemeIndex.Exp", "fine\r\n{\\\\See Themes x 3}\r\n");
  EXPECT_FALSE(ConvertThemeIndex(r));
  EXPECT_TRUE(Logged("Range Error 1 <= Index <= 4288 Index = 3"));
  EXPECT_FALSE(fs::exists(r + "_ThemeIndex.New"));

  // No drive R in the mount table: logged, nothing written.
  plat::SetMountsFile(sandbox.Write("mounts", "/dev/sda1 / ext4 rw 0 0\n"));
  EXPECT_EQ(ConvertText(), 0);
  EXPECT_TRUE(Logged("Unable to Open r:\\Themeindex.txt"));
}

class Ascii2AnsiTest : public ConvertersTest {
 protected:
  std::string control;
  void SetUp() override {
    ConvertersTest::SetUp();
    AddTextModule({"DosNotes", 5, "DOS notes", "Me", {100}, 0, 0,
                   {{0, {"Title"}}, {1, {"caf\x82 . . . ok"}}, {60, {"na\x8bve"}}, {61, {"plain"}}}});
    NoteTextReset();
    ASSERT_TRUE(ctl().FindModule("DosNotes"));
    control = ctl().GetModuleNoteControlFile(ctl().GetModuleNoteType());
    ctl().SetModuleFontTranslate(1);
    ctl().EndAccess();
    TNoteControl record;
    ASSERT_TRUE(LoadNotesCtl(control, record));
    record.FontTranslate = 1;
    ASSERT_TRUE(SaveNotesCtl(control, record));
    tools.SourcePath = "DosNotes/";
  }
  std::uint8_t CatalogueMode() {
    EXPECT_TRUE(ctl().FindModule("DosNotes"));
    const std::uint8_t mode = ctl().GetModuleFontTranslate();
    ctl().EndAccess();
    return mode;
  }
};

TEST_F(Ascii2AnsiTest, EveryNoteFileIsMappedThenTheTextFormatSwitches) {
  EXPECT_EQ(ConvertAscii2Ansi(), 1);
  NoteTextReset();
  EXPECT_EQ(ReadNote("DosNotes", 1), TStringList{"caf" + std::string(1, static_cast<char>(gDosToWinMap[0x82])) + "...ok"});
  EXPECT_EQ(ReadNote("DosNotes", 60), TStringList{"na" + std::string(1, static_cast<char>(gDosToWinMap[0x8B])) + "ve"});
  TNoteControl record;
  ASSERT_TRUE(LoadNotesCtl(control, record));
  EXPECT_EQ(record.FontTranslate, 2);
  EXPECT_EQ(CatalogueMode(), 2);
  EXPECT_TRUE(Logged("Convert - Ended"));
}

TEST_F(Ascii2AnsiTest, OneUnreadableFileChangesNothing) {
  const std::string first = NoteFile("DosNotes", 1), second = NoteFile("DosNotes", 60);
  ASSERT_NE(first, second);
  const std::string firstBefore = Sandbox::Read(first), secondBefore = Sandbox::Read(second),
                    controlBefore = Sandbox::Read(control);
  const int fd = plat::OpenLocked(second, O_RDONLY, plat::Share::Exclusive);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ConvertAscii2Ansi(), 0);
  ::close(fd);
  EXPECT_TRUE(Logged("Unable to Open " + second));
  EXPECT_FALSE(Logged("Convert - Ended"));
  EXPECT_EQ(Sandbox::Read(first), firstBefore);
  EXPECT_EQ(Sandbox::Read(second), secondBefore);
  EXPECT_EQ(Sandbox::Read(control), controlBefore);
  EXPECT_EQ(CatalogueMode(), 1);
}

TEST_F(ConvertersTest, ConvertersRefuseModulesOfTheWrongKind) {
  AddStandardModules();
  struct Case {
    int (*tool)();
    const char* source;
    const char* destination;
    const char* error;
  } cases[] = {
      {ConvertAscii2Ansi, "Nothing", "", "Note Module not defined: Nothing"},
      {ConvertAscii2Ansi, "Comp", "", "Module not in text format Comp"},
      {ConvertBibleText, "", "Nothing", "Note Module not defined: Nothing"},
      {ConvertBibleText, "", "VNotes", "Note Module not defined as \"BibleText\" or NonStdBibleText <VNotes>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    tools.SystemLog.clear();
    tools.SourcePath = c.source;
    tools.DestinationPath = c.destination;
    EXPECT_EQ(c.tool(), 0);
    EXPECT_TRUE(Logged(c.error)) << ::testing::PrintToString(tools.SystemLog);
  }
}

TEST_F(ConvertersTest, RevertNamesAnUnusableFolder) {
  AddTextModule({"Txt", 20, "Bible text", "Me", {5}, 0, 0, {}});
  sandbox.Write("afile", "x");
  tools.SourcePath = "Txt/";
  tools.DestinationPath = sandbox.root() + "afile/sub/";
  EXPECT_EQ(RevertBibleText(), 0);
  ASSERT_FALSE(hooks.messages.shown.empty());
  EXPECT_NE(hooks.messages.shown.back().text.find("<" + sandbox.root() + "afile/sub/>"), std::string::npos)
      << hooks.messages.shown.back().text;
}

}  // namespace
