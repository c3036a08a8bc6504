// labels: unit compiler
#include "compiler/checkverses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "compiler/systemtools.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

// A two-book module of its own versification: book One (Aa) 2 chapters of 4 and 2 verses,
// book Two (Bb) 1 chapter of 3 verses.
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
    TVersionStd& v = header.VersionStd;
    v.ModuleCode = 1;  // NonStdBible
    v.NumberOfBooks = 2;
    v.NumberOfChapters = 3;
    v.NumberOfVerses = 9;
    header.VersionInit();
    header.SetBooks(0, "One");
    header.SetBookAbr(0, "Aa");
    header.SetBooks(1, "Two");
    header.SetBookAbr(1, "Bb");
    const TInt firstVerse[] = {1, 7, 10}, firstChapter[] = {1, 3, 4};
    for (int b = 0; b <= 2; ++b) {
      header.SetBookIndex(b, firstVerse[b]);
      header.SetBookChapterIndex(b, firstChapter[b]);
    }
    header.SetVersesPerChapter(1, 4);
    header.SetVersesPerChapter(2, 2);
    header.SetVersesPerChapter(3, 3);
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
    if (!c.status.empty()) EXPECT_EQ(Status(), c.status);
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
  EXPECT_FALSE(CheckVerses(header));  // the open "[" of Bb 1:2
  EXPECT_TRUE(Logged("CheckVerses Started"));
  EXPECT_TRUE(Logged("CheckVerses Completed"));
  sandbox.Write("source/Bb", "1:1 a\r\n1:2 b [x]\r\n1:3 c\r\n");
  EXPECT_TRUE(CheckVerses(header)) << tools.RunStatus;
  // A list in books.inp names the files; the list is only read.
  const std::string list = sandbox.Write("control/books.inp", sandbox.root() + "source/Aa\r\n" +
                                                                  sandbox.root() + "source/Aa\r\n");
  EXPECT_FALSE(CheckVerses(header));
  EXPECT_TRUE(std::filesystem::exists(list));
  // A cancelled check fails.
  std::filesystem::remove(list);
  tools.Cancelled = true;
  EXPECT_FALSE(CheckVerses(header));
}

}  // namespace
