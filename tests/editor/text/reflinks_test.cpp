// labels: unit editortext
// Verse reference linking over the sample KJV, with the small Apocrypha as "RAPC": word
// types, book names, the link text, undoing links, and whole paragraphs linked.
#include "editor/text/reflinks.h"

#include <gtest/gtest.h>

#include <fstream>

#include "editor/editorshell.h"
#include "editor/text/paragraph.h"
#include "foundation/vrntypes.h"
#include "engine/notes/notecalls.h"
#include "engine/text/passagelist.h"
#include "support/compiledkjvsandbox.h"
#include "support/sandbox.h"
#include "support/smallapocrypha.h"

namespace {

class RefLinks : public vrntest::CompiledKjvSandbox {
 protected:
  static const std::string& Apocrypha() {
    static vrntest::Sandbox box;
    static const std::string folder = vrntest::BuildSmallApocrypha(box.root(), "RAPC", "1Esdras");
    return folder;
  }
  static void SetUpTestSuite() {
    CompiledKjvSandbox::SetUpTestSuite();
    Apocrypha();
  }
  void SetUp() override {
    CompiledKjvSandbox::SetUp();
    ASSERT_FALSE(Apocrypha().empty());
    rapc = Add("RAPC", 0, Apocrypha(), 1);
    EditorShell::SetShell(nullptr);
  }
  void TearDown() override {
    EditorShell::SetShell(nullptr);
    CompiledKjvSandbox::TearDown();
  }
  std::string Link(const std::string& text, TNoteType type = 5, TInt note = 0) {
    return HyperTextVerses(text, kjv, type, kjv, note);
  }
  TNotePtr rapc = -1;
  TBookNameReplacements none;
};

struct Row {
  const char* what;
  std::string in, out;
};

TEST_F(RefLinks, HyperTextVerses) {
  AddStandardModules();
  const Row rows[] = {
      {"a lower-case word stays outside", "see Gen 3:16 here", R"(see \\#Ge 3:16\\ here)"},
      {"brackets become a group", "(Gen 1:1)", R"({\\#Ge 1:1\\})"},
      {"full name and range", "read Genesis 1:1-3 today", R"(read \\#Ge 1:1-3\\ today)"},
      {"full stops", "cf. Rom. 8.28", R"(cf. \\#Ro 8:28\\)"},
      {"Roman book number", "I Cor 13:4", R"(\\#1Co 13:4\\)"},
      {"digit book number", "1 John 3:16", R"(\\#1Jo 3:16\\)"},
      {"Roman chapter", "Psalm CXIX 105", R"(\\#Ps 119:105\\)"},
      {"a list of passages is one link", "see Gen 1:1; Exo 2:3, 5 and", R"(see \\#Ge 1:1; Ex 2:3,5\\ and)"},
      {"a dash is no range", "Gen 1:1--the end", R"(\\#Ge 1:1\\--the end)"},
      {"four digits are no chapter", "1999 was a year", "1999 was a year"},
      {"above 176 is no chapter", "Gen 200:1 x", "Gen 200:1 x"},
      {"zero is no chapter", "Gen 0:1 x", "Gen 0:1 x"},
      {"a book without a number", "in Genesis we read", "in Genesis we read"},
      {"a book and a bare number", "Gen 3 x", "Gen 3 x"},
      {"an existing link is linked again, normalised", R"(\\#Genesis 1.1\\ and more)", R"(\\#Ge 1:1\\ and more)"},
      {"the old bar form", "#Gen 1:1| text", R"(\\#Ge 1:1\\ text)"},
      {"a link that is no reference becomes plain", R"(\\#no such thing 5\\)", "no such thing 5"},
      {"a bare # drops the candidate", "a # Gen 1:1", "a #Gen 1:1"},
      {"a note link stays", R"(x \\#see Dict1 1\\ y)", R"(x \\#see Dict1 1\\ y)"},
      {"a topic link stays", R"(x \\#see topic 5\\ y)", R"(x \\#see topic 5\\ y)"},
      {"a module link stays", R"(x \\#/Image 3\\ y)", R"(x \\#/Image 3\\ y)"},
      {"a library link stays", R"(\\#==> MyLib 0\\)", R"(\\#==> MyLib 0\\)"},
      {"the Apocrypha name once", "1 Esdras 1:2; 1Es 1:3", R"(\\#/RAPC 1Es 1:2; 1Es 1:3\\)"},
      {"an old Apocrypha name is not doubled", R"(\\#/RAPC 1Es 1:4\\)", R"(\\#/RAPC 1Es 1:4\\)"},
      {"a reference that does not resolve is marked", "Gen 50:99 x", R"(\\#Ge 50:99???\\ x)"},
      {"the full stop after a reference's group stays after it", "word (Gen 1:1-3; 2:4).",
       R"(word {\\#Ge 1:1-3; 2:4\\}.)"},
      {"a reference in bold: the bold's toggles are the link's", R"(read \\John 3:16\\ now)", R"(read \\#Joh 3:16\\ now)"},
      {"a reference inside a longer bold run: the run parts around the link", R"(\\see John 3:16 now\\)",
       R"(\\see \\\\#Joh 3:16\\\\ now\\)"},
      {"a reference in italics keeps its toggles outside the link", R"(so \@John 3:16\@.)", R"(so \@\\#Joh 3:16\\\@.)"},
      {"a link after a bold word is no link in bold", R"(\\Note\\ John 3:16 x)", R"(\\Note\\ \\#Joh 3:16\\ x)"},
      {"empty text", "", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(Link(r.in), r.out) << r.what;
}

TEST_F(RefLinks, VerseNoteBareNumbers) {
  // In a note on Genesis 3:5 (verse 61): a verse alone takes the note's book and chapter, a
  // chapter and verse the book.
  EXPECT_EQ(Link(R"(see \\#5\\ and \\#4:2\\ or \\#6-7\\)", 4, 61), R"(see \\#Ge 3:5\\ and \\#Ge 4:2\\ or \\#Ge 3:6-7\\)");
  // Anywhere else the bare number is no reference.
  EXPECT_EQ(Link(R"(see \\#5\\)"), "see 5");
}

class VerseStyleShell : public EditorShell::TShell {
 public:
  int style = 0;
  int VerseStyle() override { return style; }
};

TEST_F(RefLinks, VerseStyles) {
  VerseStyleShell shell;
  EditorShell::SetShell(&shell);
  struct Case {
    int style;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {0, "Gen 3.16", "#Ge 3:16"},         {0, "Gen 3.16-18", "#Ge 3:16-18"},
      {1, "Gen 3.16", "#Ge 3:16"},         {1, "Gen 3:16.18", "#Ge 3:16;18"},
      {2, "Gen 3,16.18", "#Ge 3:16,18"},   {2, "Gen 3:16", "#Ge 3:16"},
  };
  for (const Case& c : cases) {
    shell.style = c.style;
    EXPECT_EQ(FormatPassage(c.in, kjv, rapc, none), c.out) << c.style << " " << c.in;
  }
  shell.style = 2;
  EXPECT_EQ(Link("see Gen 3,16.18 here"), R"(see \\#Ge 3:16,18\\ here)");
}

TEST_F(RefLinks, FormatPassage) {
  const Row rows[] = {
      {"plain", "Gen 3:16", "#Ge 3:16"},
      {"book only", "Gen", ""},
      {"numbers only", "3:16", ""},
      {"digits and full stops", "12.5", ""},
      {"a page", "Gen p 5", ""},
      {"a first number of two digits", "12 Gen 3", ""},
      {"Roman numerals", "II Kings IV 2", "#2Ki 4:2"},
      {"book full stop", "Gen. 3", "#Ge 3"},
      {"en dash and ampersand", "Gen 1:1\x96" "3&5", "#Ge 1:1-3,5"},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatPassage(r.in, kjv, rapc, none), r.out) << r.what;
}

TEST_F(RefLinks, WordsAndBooks) {
  TBookNameReplacements moses{{"Moses1"}, {"Gen"}};
  struct Case {
    const char* word;
    std::uint8_t type;
  };
  const Case cases[] = {{"3", kWordNumber},   {"176", kWordNumber}, {"177", kWordNone},  {"0", kWordNone},
                        {"03", kWordNone},    {"1000", kWordNone},  {"III", kWordRoman}, {"iv", kWordRoman},
                        {"Gen", kWordBook},   {R"(\@Gen)", kWordBook}, {"", kWordEmpty}, {R"(\@\%)", kWordEmpty},
                        {"xyzzy", kWordNone}, {"Tobit", kWordBook}, {"Moses1", kWordBook}};
  for (const Case& c : cases) EXPECT_EQ(WordType(c.word, kjv, rapc, moses), c.type) << c.word;

  bool joins = false, apocrypha = false;
  EXPECT_EQ(GetBookName("1", "Cor", kjv, joins, apocrypha), "1Co");
  EXPECT_TRUE(joins);
  EXPECT_FALSE(apocrypha);
  EXPECT_EQ(GetBookName("1", "Gen", kjv, joins, apocrypha), "Ge");
  EXPECT_FALSE(joins);
  EXPECT_EQ(GetBookName("x", "Macc", kjv, joins, apocrypha), "");
  EXPECT_EQ(GetBookName("2", "Macc", kjv, joins, apocrypha), "2Ma");
  EXPECT_TRUE(joins && apocrypha);

  const Row abr[] = {{"", "Eccl", "Sir"},      {"", " ecclesiasticus ", "Sir"}, {"", "tob", "Tob"},
                     {"", "1esdras", "1Es"},   {"", "1maccabees", "1Ma"},      {"", "Jud", "Jdt"},
                     {"", "ju", ""},           {"", "xyz", ""},                {"", "Bel", "Bel"},
                     {"", "2ps", "2Ps"},       {"", "SIRACH", "Sir"}};
  for (const Row& r : abr) EXPECT_EQ(GetApocryphaBookAbr(r.in), r.out) << r.in;

  EXPECT_EQ(GetAssociatedApocrypha(), rapc);
  EXPECT_EQ(GetAssociatedApocryphaName(rapc), "/RAPC");
  EXPECT_EQ(GetAssociatedApocryphaName(-1), "/RAPC");
}

TEST_F(RefLinks, BookNameList) {
  TBookNameReplacements r;
  LoadBookNameReplacments(5, kjv, r);
  EXPECT_TRUE(r.Names.empty() && r.Replacements.empty());
  std::ofstream(userData + "BookName.Lst", std::ios::binary) << "Erste Gen\r\n\"Zweite Buch\" Exo\r\nalone\r\n";
  LoadBookNameReplacments(5, kjv, r);
  EXPECT_EQ(r.Names, (std::vector<std::string>{"Erste", "Zweite Buch"}));
  EXPECT_EQ(r.Replacements, (std::vector<std::string>{"Gen", "Exo"}));
  EXPECT_EQ(BookNameReplacments("Erste", r), "Gen");
  EXPECT_EQ(BookNameReplacments("erste", r), "erste");
  EXPECT_EQ(Link("see Erste 1:1 now"), R"(see \\#Ge 1:1\\ now)");
}

TEST_F(RefLinks, ParagraphLinkedAndWrapped) {
  TStringList lines;
  std::string error;
  EXPECT_TRUE(FormatParagraph("As written in Gen 1:1 and (Exo 3:14), so it is; see also Rom. 8.28 today.", "   ",
                              lines, 0, error, 40, kjv, 1, 5, kjv, 0));
  // The comma after the reference's group stays after it: only a footnote mark's group takes
  // what follows it to the word in front.
  EXPECT_EQ(lines, (TStringList{R"(As written in \\#Ge 1:1\\ and {\\#Ex)", R"(   3:14\\}, so it is; see also \\#Ro)",
                                R"(   8:28\\ today.)"}));
}

}  // namespace
