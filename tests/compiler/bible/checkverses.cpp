// labels: unit compiler compilergaps
#include "compiler/bible/checkverses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "compiler/bible/makeversion.h"
#include "compiler/bible/refs.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/dlltypes.h"
#include "support/enginefakes.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/twobookmodule.h"

namespace {

// The two-book module of its own versification (Aa: 4 and 2 verses, Bb: 3 verses).
class CheckVersesTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  TSystemTools tools;
  TDBControl header;

  CheckVersesTest() {
    gSystemTools = &tools;
    tools.SourceDir = sandbox.Dir("source");
    tools.ControlDir = sandbox.Dir("control");
    tools.WorkingDir = sandbox.Dir("work");
    header = vrntest::TwoBookModule();
  }
  ~CheckVersesTest() override { gSystemTools = nullptr; }

  bool Logged(const std::string& text) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), text) != tools.SystemLog.end();
  }
  // Messages beginning with "~" go to the status line and the files, not the log box; they
  // are checked through the last status text.
  std::string Status() const {
    const std::size_t blank = tools.RunStatus.find(' ');
    return blank == std::string::npos ? tools.RunStatus : tools.RunStatus.substr(blank + 1);
  }
  bool Book(const std::string& text, TInt book = 0) {
    TBracketCounters counters{};
    return CheckBook(header, sandbox.Write("source/book", text), book, counters);
  }
};

TEST(CheckVerse, Keys) {
  struct Case {
    std::string line;
    bool key;
    std::string normalised;
  } cases[] = {
      {"3:16 For God", true, "3:16"}, {"3:16. For", true, "3:16"}, {"1:2:3 x", true, "1:2:3"},
      {":5 text", false, ""},         {"5: text", false, ""},      {"3-16 x", false, ""},
      {"a:1 x", false, ""},           {"", false, ""},             {"   12:1", true, "12:1"},
  };
  for (const auto& c : cases) {
    std::string key;
    EXPECT_EQ(CheckVerse(key, c.line), c.key) << c.line;
    EXPECT_EQ(key, c.normalised) << c.line;
  }
}

TEST_F(CheckVersesTest, VerseOrderAndCounts) {
  struct Case {
    std::string text;
    bool passed;
    std::string status;
  } cases[] = {
      {"1:1 a\r\n1:2 b\r\n1:3 c\r\n1:4 d\r\n2:1 e\r\n2:2 f\r\n", true, "Correct Verse Count for Aa"},
      {"1:1 a\r\n1:2 b\r\n1:4 d\r\n2:1 e\r\n2:2 f\r\n", false, "Missing Before Verse Aa 1:4"},
      {"1:1 a\r\n1:2 b\r\n1:3 c\r\n1:9 d\r\n2:1 e\r\n", false, "Invalid Verse Aa 1:9"},
      {"1:1 a\r\n1:2 b\r\n1:3 c\r\n1:4 d\r\n2:1 e\r\n", false, "Incorrect Total Verse Count Aa 6 5"},
      // a heading before the first verse; a line without a key continues a verse
      {"Heading\r\n1:1 a\r\n1:2 b\r\n1:3 c\r\n1:4 d\r\n2:1 e\r\n2:2 f\r\n", false, ""},
      {"1:1 a\r\n:5 still verse one\r\n1:2 b\r\n1:3 c\r\n1:4 d\r\n2:1 e\r\n2:2 f\r\n", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    tools.RunStatus.clear();
    EXPECT_EQ(Book(c.text), c.passed);
    if (!c.status.empty()) {
      EXPECT_EQ(Status(), c.status);
    }
  }
  tools.RunStatus.clear();
  EXPECT_FALSE(Book("Heading\r\n1:1 a\r\n"));
  EXPECT_FALSE(CheckBook(header, sandbox.root() + "absent", 0, *std::make_unique<TBracketCounters>()));
  EXPECT_TRUE(Logged("File Not Found - <" + sandbox.root() + "absent>"));
}

TEST_F(CheckVersesTest, Brackets) {
  const std::string square = "~Unmatched Punctuation/Brackets [...] Before Chapter: ";
  TBracketCounters counters{};
  // "[" without "]" is reported at the next key, at the verse that opened it.
  CheckBrackets(header, counters, "", "[open", "");
  EXPECT_TRUE(CheckBrackets(header, counters, "1:2", "", "Aa 1:1"));
  EXPECT_EQ(Status(), square.substr(1) + "Aa 1:1");
  // "(" is left open until the chapter starts, and then only warned about.
  tools.RunStatus.clear();
  CheckBrackets(header, counters, "", "(open", "");
  EXPECT_FALSE(CheckBrackets(header, counters, "1:3", "", "Aa 1:2"));
  EXPECT_EQ(Status(), "");
  EXPECT_FALSE(CheckBrackets(header, counters, "2:1", "", "Aa 1:3"));
  EXPECT_EQ(Status(), "Unmatched Punctuation/Brackets (...) Before Chapter: Aa 1:3");
  EXPECT_EQ(counters, TBracketCounters{});
  // List labels inside an open footnote are not closing brackets.
  CheckBrackets(header, counters, "", "text {note 1) one a) two}", "");
  EXPECT_EQ(counters[7], 0);
  EXPECT_EQ(counters[10], 1);
  CheckBrackets(header, counters, "", "x2) y", "");
  EXPECT_EQ(counters[7], 1);
  // Bars come in threes.
  counters.fill(0);
  CheckBrackets(header, counters, "", "|a|b", "");
  EXPECT_TRUE(CheckBrackets(header, counters, "1:2", "", "Aa 1:1"));
  EXPECT_EQ(Status(), "Unmatched | ... | ... | at: Aa 1:1");
  // Never in a Chinese-code-page module.
  header.VersionStd.CodePage = 3;
  tools.RunStatus.clear();
  CheckBrackets(header, counters, "", "[|", "");
  EXPECT_FALSE(CheckBrackets(header, counters, "1:2", "", "Aa 1:1"));
  EXPECT_EQ(Status(), "");
}

TEST_F(CheckVersesTest, WholeModule) {
  sandbox.Write("source/Aa", "1:1 a\r\n1:2 b\r\n1:3 c\r\n1:4 d\r\n2:1 e\r\n2:2 f\r\n");
  sandbox.Write("source/Bb", "1:1 a\r\n1:2 b [x\r\n1:3 c\r\n");
  // The open "[" of Bb 1:2 is reported and fails nothing, at a verse key and at the book's end.
  struct Statuses : compiler::StatusLine {
    std::vector<std::string> shown;
    void Set(const std::string& text) override { shown.push_back(text.substr(text.find(' ') + 1)); }
  };
  auto* statuses = new Statuses;
  compiler::toolHooks().statusLine.reset(statuses);
  const auto shown = [statuses](const std::string& text) {
    return std::find(statuses->shown.begin(), statuses->shown.end(), text) != statuses->shown.end();
  };
  EXPECT_TRUE(CheckVerses(header));
  EXPECT_TRUE(shown("Unmatched Punctuation/Brackets [...] Before Chapter: Bb 1:2"));
  sandbox.Write("source/Bb", "1:1 a\r\n1:2 b\r\n1:3 c [x\r\n");
  EXPECT_TRUE(CheckVerses(header));
  EXPECT_TRUE(shown("Unmatched Punctuation/Brackets [...] Before Chapter: Bb 1:3"));
  compiler::ResetToolHooks();
  sandbox.Write("source/Bb", "1:1 a\r\n1:3 c\r\n");  // a missing verse still fails the book
  EXPECT_FALSE(CheckVerses(header));
  EXPECT_TRUE(Logged("CheckVerses Started"));
  EXPECT_TRUE(Logged("CheckVerses Completed"));
  sandbox.Write("source/Bb", "1:1 a\r\n1:2 b [x]\r\n1:3 c\r\n");
  EXPECT_TRUE(CheckVerses(header)) << tools.RunStatus;
  // A list in books.inp names the files; the list is only read.
  const std::string list = sandbox.Write("control/books.inp", sandbox.root() + "source/Aa\r\n" +
                                                                  sandbox.root() + "source/Aa\r\n");
  EXPECT_FALSE(CheckVerses(header));
  EXPECT_TRUE(std::filesystem::exists(list));
  // The run's own list in the work folder comes first.
  const std::string own = sandbox.Write("work/books.inp", sandbox.root() + "source/Aa\r\n" + sandbox.root() +
                                                               "source/Bb\r\n");
  EXPECT_EQ(BooksInputPath(), own);
  EXPECT_TRUE(CheckVerses(header)) << tools.RunStatus;
  std::filesystem::remove(own);
  EXPECT_EQ(BooksInputPath(), list);
  // A cancelled check fails.
  std::filesystem::remove(list);
  EXPECT_EQ(BooksInputPath(), "");
  tools.Cancelled = true;
  EXPECT_FALSE(CheckVerses(header));
}

// A BibleText module: its sources are notes numbered New Testament first, checked against the
// reference version (here the standard Bible, as no catalogue gives another).
class NoteCheckTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  TSystemTools tools;
  TDBControl header;

  NoteCheckTest() {
    InitialDLLTypes();
    FreeFontControlList();
    compiler::ResetReferences();
    gSystemTools = &tools;
    tools.SourceDir = sandbox.Dir("source");
    tools.ControlDir = sandbox.Dir("control");
    tools.WorkingDir = sandbox.Dir("work");
    tools.ModuleName = "Nts";
    header.VersionStd.ModuleCode = 20;  // BibleText
    header.VersionStd.NumberOfBooks = 66;
    header.VersionStd.NumberOfVerses = 31102;
  }
  ~NoteCheckTest() override {
    gSystemTools = nullptr;
    compiler::ResetReferences();
    FreeFontControlList();
  }
  std::string Status() const {
    const std::size_t blank = tools.RunStatus.find(' ');
    return blank == std::string::npos ? tools.RunStatus : tools.RunStatus.substr(blank + 1);
  }
};

TEST_F(NoteCheckTest, NoteNumbersCountTheNewTestamentFirst) {
  struct Case {
    TInt note, verse;
  } cases[] = {{1, 23146}, {7957, 31102}, {7958, 1}, {31102, 23145}, {0, 0}, {31103, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(NoteToVerse(c.note), c.verse) << c.note;
}

TEST_F(NoteCheckTest, NoteNumbersFollowTheReferenceVersion) {
  // A reference version of nine verses whose New Testament begins at verse 7.
  vrntest::EngineLinksScope links;
  TDBControl version = vrntest::TwoBookModule();
  version.VersionStd.FirstNTVerse = 7;
  ASSERT_TRUE(vrntest::CatalogueVersion(links, version, sandbox.Dir("version"), 2));
  tools.ReferenceVersion = 2;
  struct Case {
    TInt note, verse;
    std::string key;
  } cases[] = {{1, 7, "1:1"}, {3, 9, "1:3"}, {4, 1, "1:1"}, {9, 6, "2:2"}, {10, 0, "00010"}};
  const compiler::CompileHeaderScope compiling(header);
  for (const auto& c : cases) {
    EXPECT_EQ(NoteToVerse(c.note), c.verse) << c.note;
    std::string key;
    const std::string digits = std::to_string(100000 + c.note).substr(1);
    EXPECT_TRUE(CheckVerse(key, digits));
    EXPECT_EQ(key, c.key) << c.note;
  }
}

TEST_F(NoteCheckTest, NoteKeys) {
  struct Case {
    std::string line;
    bool key;
    std::string normalised;
  } cases[] = {
      {"00001", true, "1:1"},       {"07957 text", true, "22:21"}, {"07958", true, "1:1"},
      {"31102", true, "4:6"},       {"00000", true, "00000"},      {"99999", true, "99999"},
      {"1234 x", false, ""},        {"3:16 text", false, ""},      {" 00001", false, ""},
  };
  const compiler::CompileHeaderScope compiling(header);
  for (const auto& c : cases) {
    std::string key;
    EXPECT_EQ(CheckVerse(key, c.line), c.key) << c.line;
    EXPECT_EQ(key, c.normalised) << c.line;
  }
  // Bible versions keep the chapter-and-verse form.
  TDBControl bible;
  const compiler::CompileHeaderScope version(bible);
  std::string key;
  EXPECT_FALSE(CheckVerse(key, "00001"));
  EXPECT_TRUE(CheckVerse(key, "3:16 text"));
}

TEST_F(NoteCheckTest, BuildInputFileListsTheNoteFilesInFolderOrder) {
  const std::string a = sandbox.Write("source/Nts00/v00001", "00001\r\n text\r\n");
  const std::string b = sandbox.Write("source/Nts03/v07958", "07958\r\n text\r\n");
  sandbox.Write("source/Nts03/x00001", "not a note file\r\n");
  // Every existing numbered folder is visited in order, not only every third one.
  const std::string between = sandbox.Write("source/Nts01/v00002", "00002\r\n text\r\n");
  sandbox.Write("source/Ntsxy/v00003", "not a numbered note folder\r\n");
  ASSERT_TRUE(BuildInputFile(header));
  bool ok = false;
  EXPECT_EQ(ReadTextLines(tools.WorkingDir + "books.inp", ok), (std::vector<std::string>{a, between, b}));
  // Bible versions need none.
  std::filesystem::remove(tools.WorkingDir + "books.inp");
  TDBControl bible;
  EXPECT_TRUE(BuildInputFile(bible));
  EXPECT_FALSE(std::filesystem::exists(tools.WorkingDir + "books.inp"));
  // Without a work folder the list cannot be made.
  tools.WorkingDir.clear();
  EXPECT_FALSE(BuildInputFile(header));
}

TEST_F(NoteCheckTest, CheckVersesOverTheNoteFiles) {
  sandbox.Write("source/Nts00/v00001", "00001\r\n a [b]\r\n00002\r\n c\r\n");
  const std::string last = sandbox.Write("source/Nts03/v31102", "31102\r\n d\r\n");
  const std::string own = sandbox.Write("work/books.inp", tools.WorkingDir + "Nts\r\n");
  const std::string user = sandbox.Write("control/books.inp", "user's list\r\n");
  EXPECT_TRUE(CheckVerses(header)) << tools.RunStatus;
  // The build's own list is back, the user's untouched.
  bool ok = false;
  EXPECT_EQ(ReadTextLines(own, ok), (std::vector<std::string>{tools.WorkingDir + "Nts"}));
  EXPECT_EQ(ReadTextLines(user, ok), (std::vector<std::string>{"user's list"}));
  EXPECT_FALSE(std::filesystem::exists(tools.WorkingDir + "books.tmp"));

  // "[" left open in note 1 is reported at the next note, by note 1's reference.
  // It is reported and fails nothing: only the closing comparison decides.
  sandbox.Write("source/Nts00/v00001", "00001\r\n a [b\r\n00002\r\n c\r\n");
  EXPECT_TRUE(CheckVerses(header));
  EXPECT_EQ(Status(), "Unmatched Punctuation/Brackets [...] Before Chapter: Mt 1:1");
  // In the last note it is found by the closing comparison.
  sandbox.Write("source/Nts00/v00001", "00001\r\n a [b]\r\n00002\r\n c\r\n");
  sandbox.Write("source/Nts03/v31102", "31102\r\n d [\r\n");
  std::filesystem::remove(own);
  tools.RunStatus.clear();
  EXPECT_FALSE(CheckVerses(header));
  EXPECT_EQ(Status(), "Unmatched Punctuation/Brackets [...] Before Chapter: Mal 4:6");
  // Without a list of its own the build is left with none.
  EXPECT_FALSE(std::filesystem::exists(own));
  // A note file starting with text fails.
  sandbox.Write("source/Nts03/v31102", "heading\r\n31102\r\n d\r\n");
  EXPECT_FALSE(CheckVerses(header));
  EXPECT_EQ(Status(), "Invalid text before first verse in Book " + last);
}

}  // namespace
