// labels: integration compiler modtools
// The converters and word lists over the whole KJV as our tools build it: Genesis 1-3 and
// Exodus 1 as old-format book files (a verse skipped, a key naming no verse, text before the
// first key) into a verse-keyed text module and back, the module's copyright note untouched;
// both KJV versions into one text module; the word lists by the case of the first letter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "compiler/maintenance/converters.h"
#include "compiler/maintenance/moduletools.h"
#include "compiler/driver/systemtools.h"
#include "engine/catalogue/notesctl.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/versions/versification.h"
#include "foundation/dlltypes.h"
#include "support/kjv_support.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

class ModToolsKjv : public kjvtest::KjvTest {
 protected:
  TSystemTools tools;
  std::string user;

  void SetUp() override {
    KjvTest::SetUp();
    InitialDLLTypes();
    InitialDLLNotes();
    user = sandbox.Dir("ud");
    gUserDataPath = user;
    gMainVersion = 0;
    gSystemTools = &tools;
  }
  void TearDown() override {
    NoteTextReset();
    ResetNotes();
    ResetSystemTools();
    gUserDataPath.clear();
    KjvTest::TearDown();
  }

  TNotePtr AddBibleText(const std::string& abr) {
    TNoteControl record;
    InitNotesCtl(record);
    record.ModuleAbr = abr;
    record.ModuleCode = 20;
    record.NoteType = ntNTS;
    record.Title = abr + " text";
    record.AssociatedBibleVersion = "KJV";
    record.FontTranslate = 2;
    ctl().AddModuleFromNoteControlData(record, sandbox.Dir("ud/" + abr) + abr);
    ctl().EndAccess();
    EXPECT_TRUE(ctl().FindModule(abr));
    ctl().SetModuleSelected(true);
    const TNotePtr p = ctl().GetModuleNotePtr();
    const std::string control = ctl().GetModuleNoteControlFile(ntNTS);
    ctl().EndAccess();
    EXPECT_TRUE(SaveNotesCtl(control, record));
    return p;
  }

  TStringList Note(TNotePtr p, TInt verse) {
    std::string stamp;
    TVerseStringList lines;
    EXPECT_TRUE(NoteTextRead(ntNTS, p, verse == 0 ? 0 : NoteMap(ntNTS, p, verse), stamp, lines));
    return lines.Strings();
  }

  bool Logged(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }
  bool LoggedStart(const std::string& start) const {
    return std::any_of(tools.SystemLog.begin(), tools.SystemLog.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }

  static constexpr TInt kExodus = 1534;  // Exodus 1:1
};

TEST_F(ModToolsKjv, BookFilesIntoATextModuleAndBack) {
  const TNotePtr txt = AddBibleText("KjvTxt");
  // Note 0, the copyright text, shares its file with the first verses.
  const std::string copyright = sandbox.Write("ud/KjvTxt/KjvTxt00/v00000", "00000\r\n Copyright line\r\n");
  const auto& verses = Plain().verses;
  const int perChapter[] = {31, 25, 24};
  std::string genesis, exodus = "stray words before the first key\r\n";
  TInt v = 1;
  for (int c = 1; c <= 3; ++c)
    for (int n = 1; n <= perChapter[c - 1]; ++n, ++v) {
      if (c == 1 && n == 5) continue;  // Genesis 1:5 skipped
      genesis += std::to_string(c) + ":" + std::to_string(n) + " " + verses[static_cast<std::size_t>(v - 1)] + "\r\n";
      if (c == 2 && n == 3) genesis += "  a second line of 2:3  \r\n\r\n";
    }
  genesis += "9:99 a key naming no verse\r\nits second line\r\n";
  for (int n = 1; n <= 22; ++n)
    exodus += "1:" + std::to_string(n) + " " + verses[static_cast<std::size_t>(kExodus + n - 2)] + "\r\n";
  const std::string src = sandbox.Dir("old");
  sandbox.Write("old/" + std::string(gBibleBooks[0].BookAbr), genesis);
  sandbox.Write("old/" + std::string(gBibleBooks[1].BookAbr), exodus);

  tools.SourcePath = src;
  tools.DestinationPath = "KjvTxt/";
  ConvertBibleText();
  const std::string gen = std::string(gBibleBooks[0].BookAbr), exo = std::string(gBibleBooks[1].BookAbr);
  EXPECT_TRUE(Logged("Missing Verse at: " + gen + " 1:6 (5) Previous: " + gen + " 1:4 (4)"))
      << ::testing::PrintToString(tools.SystemLog);
  EXPECT_TRUE(LoggedStart("Invalid Verse Reference: " + gen + " 9:99 ("));
  EXPECT_TRUE(LoggedStart("Missing Bible File: "));
  EXPECT_TRUE(Logged("Bible Conversion Text Ended"));
  NoteTextReset();
  EXPECT_EQ(Sandbox::Read(copyright).rfind("00000\r\n Copyright line\r\n", 0), 0u);
  EXPECT_EQ(Note(txt, 0), TStringList{"Copyright line"});
  EXPECT_EQ(Note(txt, 1), TStringList{verses[0]});
  EXPECT_TRUE(Note(txt, 5).empty());
  EXPECT_EQ(Note(txt, 31 + 3), (TStringList{verses[33], "a second line of 2:3"}));
  EXPECT_EQ(Note(txt, 80), TStringList{verses[79]});  // nothing of the bad key, nor of Exodus's stray words
  EXPECT_EQ(Note(txt, kExodus), TStringList{verses[kExodus - 1]});
  EXPECT_EQ(Note(txt, kExodus + 21), TStringList{verses[kExodus + 20]});

  const std::string dst = sandbox.root() + "back/";
  tools.SourcePath = "KjvTxt/";
  tools.DestinationPath = dst;
  EXPECT_EQ(RevertBibleText(), 1);
  std::istringstream in(Sandbox::Read(dst + gen));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - (!l.empty() && l.back() == '\r')));
  ASSERT_GE(lines.size(), 81u);
  EXPECT_EQ(lines[0], "1:1 " + verses[0]);
  EXPECT_EQ(lines[4], "1:5");  // the skipped verse: a bare key
  EXPECT_EQ(lines[5], "1:6 " + verses[5]);
  EXPECT_EQ(lines[33], "2:3 " + verses[33]);
  EXPECT_EQ(lines[34], "a second line of 2:3");
  EXPECT_EQ(lines[80], "3:24 " + verses[79]);
  EXPECT_EQ(lines[81], "4:1");
  const std::string back = Sandbox::Read(dst + exo);
  EXPECT_EQ(back.rfind("1:1 " + verses[kExodus - 1] + "\r\n", 0), 0u);
  EXPECT_NE(back.find("1:22 " + verses[kExodus + 20] + "\r\n"), std::string::npos);
  EXPECT_EQ(back.find("stray"), std::string::npos);
}

TEST_F(ModToolsKjv, TwoVersionsIntoOneTextModule) {
  const TNotePtr txt = AddBibleText("Both");
  tools.SourcePath = "KJV KJVS NoSuch";
  tools.DestinationPath = "Both/";
  EXPECT_EQ(ConvertBibleText(), 1) << ::testing::PrintToString(tools.SystemLog);
  NoteTextReset();
  const TStringList first = Note(txt, 1);
  const auto blank = std::find(first.begin(), first.end(), "");  // the blank line, as stored
  ASSERT_NE(blank, first.end()) << ::testing::PrintToString(first);
  EXPECT_NE(first.front().find("In the beginning"), std::string::npos) << first.front();
  EXPECT_NE((blank + 1)->find("In the beginning"), std::string::npos);
  for (const std::string& line : first) EXPECT_LE(line.size(), 80u);
  EXPECT_FALSE(Note(txt, 31102).empty());
}

TEST_F(ModToolsKjv, WordListsByTheCaseOfTheFirstLetter) {
  const std::string dst = sandbox.Dir("words");
  tools.SourcePath = "KJV/";
  tools.DestinationPath = dst;
  ASSERT_EQ(CreateUniqueWordList(), 1) << ::testing::PrintToString(tools.SystemLog);
  auto lines = [](const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(Sandbox::Read(path));
    for (std::string l; std::getline(in, l);) out.push_back(l.substr(0, l.size() - 1));
    return out;
  };
  const auto upper = lines(dst + "KJV.Upr"), lower = lines(dst + "KJV.Lwr");
  // The test's own split: the distinct words of the verses, without case (the index keeps one
  // form of each word).
  auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0; };
  std::set<std::string> own;
  for (const std::string& verse : Plain().verses) {
    std::string word;
    for (std::size_t i = 0; i <= verse.size(); ++i) {
      const unsigned char c = i < verse.size() ? static_cast<unsigned char>(verse[i]) : ' ';
      if (letter(c)) {
        word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c >= 0xC0 && c <= 0xDE ? c + 0x20 : c);
        continue;
      }
      if (!word.empty()) own.insert(word);
      word.clear();
    }
  }
  EXPECT_TRUE(std::find(upper.begin(), upper.end(), "Aaron") != upper.end());
  EXPECT_TRUE(std::find(lower.begin(), lower.end(), "beginning") != lower.end());
  for (const std::string& w : upper) {
    const auto c = static_cast<unsigned char>(w[0]);
    EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE)) << w;
  }
  for (const std::string& w : lower) EXPECT_TRUE(w[0] >= 'a' && w[0] <= 'z') << w;
  EXPECT_TRUE(Logged("Uppercase Word Count: " + std::to_string(upper.size())));
  EXPECT_TRUE(Logged("Lowercase Word Count: " + std::to_string(lower.size())));
  EXPECT_EQ(upper.size() + lower.size(), own.size());
}

// The tools run headless from the command-line System Tools, over the catalogue the KJV was
// compiled into.
TEST_F(ModToolsKjv, ToolsRunFromTheCommandLine) {
  const std::string tool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrn-tools").string();
  const std::string userCopy = sandbox.root() + "cli-user/", dst = sandbox.Dir("cli-words");
  fs::copy(Plain().user, userCopy, fs::copy_options::recursive);
  const std::string out = sandbox.root() + "cli.txt";
  EXPECT_EQ(vrntest::RunWithOutput({tool, "CreateUniqueWordList", "--source", "KJV", "--destination", dst,
                                    "--user-data", userCopy},
                                   out, true),
            0)
      << Sandbox::Read(out);
  EXPECT_NE(Sandbox::Read(out).find("Create Unique Word List - Ended"), std::string::npos) << Sandbox::Read(out);
  EXPECT_NE(Sandbox::Read(dst + "KJV.Lwr").find("beginning\r\n"), std::string::npos);
  for (const char* name : {"ConvertBibleText", "ConvertASCII2ANSI", "BuildDictionaryIndex", "MoveNoteSet", "RevertBibleText"}) {
    SCOPED_TRACE(name);
    const int code = vrntest::RunWithOutput({tool, name, "--source", "NoSuch", "--destination", "NoSuch",
                                             "--user-data", userCopy},
                                            out, true);
    const std::string printed = Sandbox::Read(out);
    EXPECT_EQ(printed.find(" - this tool has no routine"), std::string::npos) << printed;
    EXPECT_EQ(code, 1) << printed;
  }
}

}  // namespace
