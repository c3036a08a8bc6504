// labels: unit importer
// Auto-format: the line passes one by one (indentation, verse text in bold, "$$$" headers,
// "#" lines, footnote detection), climate reports against a fixed clock, the topical index
// through a chain index, the "_Interlinear" pairing with its "_AV" entry, and the whole of
// Style 0 over a sandboxed library: the lines before the caret kept byte for byte, question
// 299, message 320, verse-note references, the replacement list and an HTML text imported.
#include "editor/autoformat/autoformat.h"

#include <gtest/gtest.h>

#include "editor/editorshell.h"
#include "editor/importer/html2vrn.h"
#include "editor/text/textoperations.h"
#include "foundation/config/inifile.h"
#include "foundation/config/configur.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/winsys_files.h"
#include "platform/hooks.h"
#include "support/calendarsupport.h"
#include "support/formtests.h"
#include "support/librarysandbox.h"
#include "support/recorders.h"

namespace {

std::string Show(const TStringList& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "|";
  return out;
}

struct Rows {
  const char* what;
  TStringList in, out;
};

TEST(AutoFormatLines, StripLinesAndIndent) {
  const Rows strip[] = {
      {"common indent, trailing blanks, runs of empty lines, none at the ends",
       {"", "   ", "    one  ", "      two", "", "  ", "", "    three", "", ""},
       {"one", "  two", "", "three"}},
      {"a line in column 1 keeps the rest", {"a", "   b"}, {"a", "   b"}},
      {"nothing", {}, {}},
  };
  for (const Rows& r : strip) {
    TStringList lines = r.in;
    StripLines(lines);
    EXPECT_EQ(Show(lines), Show(r.out)) << r.what;
  }
  const Rows indent[] = {
      {"blank lines become empty, the common indent goes, the rest stays",
       {"  ", "    one  ", "      two", "", "    three"},
       {"", "one  ", "  two", "", "three"}},
      {"one line in column 1: nothing", {"x", "  y"}, {"x", "  y"}},
  };
  for (const Rows& r : indent) {
    TStringList lines = r.in;
    DeleteExtraneousIndent(lines);
    EXPECT_EQ(Show(lines), Show(r.out)) << r.what;
  }
}

TEST(AutoFormatLines, BoldVerseText) {
  const Rows rows[] = {
      {"\"[]\" around Verse, a number and text inside a paragraph: Ver., the number, the text in bold",
       {"The psalmist sings", "of the law []Verse 105 Thy word is a lamp[] and more"},
       {"The psalmist sings", "of the law", "", R"(Ver. 105 \\Thy word is a lamp\\ and more)"}},
      {"\"??\" marks the same; toggles inside are dropped; VERSE in any case",
       {"Intro", "text ??verse 3 \\@Let\\@ there be light?? after"},
       {"Intro", "text", "", R"(Ver. 3 \\Let there be light\\ after)"}},
      {"at a line start one break, after an empty line none",
       {"Intro", "[]Verse 1 In the beginning[]", "", "[]Verse 2 And the earth[]"},
       {"Intro", "", R"(Ver. 1 \\In the beginning\\)", "", R"(Ver. 2 \\And the earth\\)"}},
      {"within the first line no breaks", {"[]In the beginning[] God"}, {R"(\\In the beginning\\ God)"}},
      {"\"???\" is removed; an odd count of markers leaves them", {"a??? b [] c"}, {"a b [] c"}},
      {"a blank line after a line code goes; one leading blank goes, two stay",
       {"\\=", "", " one", "  two", "   {a} note", "  \\\\bold  ", "  \\@italic"},
       {"\\=", "one", "  two", "{a} note", "\\\\bold", "  \\@italic"}},
  };
  for (const Rows& r : rows) {
    TStringList lines = r.in;
    BoldVerseText(lines);
    EXPECT_EQ(Show(lines), Show(r.out)) << r.what;
  }
}

// Only the blanks protected in "$$$" lines come back: 0xFF is a letter in Windows-1252 ("ÿ")
// and in Windows-1251 ("я"), in headers and in the text.
TEST(AutoFormatLines, HeaderBlanksRoundTrip) {
  const TStringList original = {"text with \xFF here", "$$$ Na\xEFve \xFF\xFF word", "body \xFF", "$$$\xFF\xFF"};
  TStringList lines = original;
  const THeaderBlanks headers = InsertBlankLinesAroundHeader(lines);
  EXPECT_EQ(Show(lines), Show({"text with \xFF here", "", "$$$\xFFNa\xEFve\xFF\xFF\xFF\xFFword", "", "body \xFF", "",
                               "$$$\xFF\xFF"}));
  DeleteBlankLinesAroundHeader(lines, headers);
  EXPECT_EQ(Show(lines), Show(original));

  // A "$$$" line made later (by the importer) keeps its letters; an empty first line goes.
  TStringList made = {"", "$$$ 1 \xFF\xFF\xFF", "", "x"};
  DeleteBlankLinesAroundHeader(made, THeaderBlanks{});
  EXPECT_EQ(Show(made), Show({"$$$ 1 \xFF\xFF\xFF", "x"}));
}

TEST(AutoFormatLines, IndexAndVerseLinks) {
  TStringList index = {"entry", "", "&&& 1 2", "", "", "&&&"};
  FormatIndex(index);
  EXPECT_EQ(Show(index), Show({"entry", "&&& 1 2", "", "&&&"}));

  const Rows links[] = {
      {"\"#\" lines below a paragraph line become one group at its end",
       {"A paragraph line   ", "  # Gen 1:1", "#Exo 2:3 #Lev 4:5", "next line"},
       {R"(A paragraph line {\\#Gen 1:1; Exo 2:3  Lev 4:5\\})", "next line"}},
      {"at the very top a line of its own", {"# Ps 23:1", "text"}, {R"( {\\#Ps 23:1\\})", "text"}},
      {"no \"#\" lines: one empty first line goes", {"", "a", "b"}, {"", "a", "b"}},
  };
  for (const Rows& r : links) {
    TStringList lines = r.in;
    FormatVerseLinks(lines);
    EXPECT_EQ(Show(lines), Show(r.out)) << r.what;
  }
}

TEST(AutoFormatLines, EmbeddedFootnotes) {
  struct Case {
    const char* what;
    TStringList lines;
    bool embedded;
    std::string first;
  };
  const Case cases[] = {
      {"footnotes at the end", {"Text", "", "{a} One.", "   more of it", "{b} Two."}, false, "{a} One."},
      {"text after a footnote", {"Text", "", "{a} One.", "Back in the text."}, true, "{a} One."},
      {"a second footnote after an empty line", {"Text", "", "{a} One.", "", "{b} Two."}, true, "{a} One."},
      {"a first line is not looked at", {"{a} x", "plain"}, false, ""},
      {"no footnote", {"Text", "", "More."}, false, ""},
  };
  for (const Case& c : cases) {
    std::string first = "stale";
    EXPECT_EQ(CheckForImbeddedFootNotes(c.lines, first), c.embedded) << c.what;
    EXPECT_EQ(first, c.first) << c.what;
  }
}

TEST(AutoFormatWeather, Readings) {
  const std::pair<std::string, std::string> temperatures[] = {
      {"20.0\xB0" "C", "68.0"}, {"-5\xB0" "C", "23.0"}, {"-", "*"}, {"7", "*"}, {"", "*"},
      {"abC", "*"},  // not a number: no "*ERR" in the summary
      {"1.25xC", "*"}, {"XX\xB0" "C", "*"},
  };
  for (const auto& [token, f] : temperatures) EXPECT_EQ(GetTemperature("T " + token, 2), f) << token;
  const std::pair<std::string, std::string> times[] = {
      {"15:30", "3:30"}, {"12:05", "12:05"}, {"09:00", "09:00"}, {"23:59", "11:59"}, {"noon", "noon"}, {"x:10", "x:10"}};
  for (const auto& [t, twelve] : times) EXPECT_EQ(Convert24To12HourClock(t), twelve) << t;
}

TEST(AutoFormatWeather, Blocks) {
  struct Case {
    const char* what;
    TLocalTime today;
    TStringList in, out;
  };
  const std::string max = "MAXIMUM 25.0\xB0" "C 20.0\xB0" "C 30.5\xB0" "C (1998) JUN-01 14:30";
  const std::string min = "MINIMUM 10.0\xB0" "C 12.0\xB0" "C -2.0\xB0" "C (1987) X";
  const std::string pre = "PRECIPI 0.00 T 1.20 R 3.05 S (2001) N";
  const std::string summary = " JUN-01 2:30 68.0/77.0 53.6/50.0 1.20/0.00 Sunny and warm";
  const std::string extremes = "*Extremes 86.9/1998 28.4/1987 3.05/2001";
  const Case cases[] = {
      {"dated this year; a time after noon in its 12-hour form",
       {2026, 6, 2, 8, 0, 0},
       {"Weather", max, min, pre, "Sunny and warm"},
       {"Weather", "*2026" + summary}},
      {"on 1 January the previous year", {2027, 1, 1, 0, 5, 0}, {max, min, pre, "Sunny and warm"}, {"*2026" + summary}},
      {"2 January is this year", {2027, 1, 2, 0, 5, 0}, {max, min, pre, "Sunny and warm"}, {"*2027" + summary}},
      {"the extremes line goes before the first line that is not one",
       {2026, 6, 2, 8, 0, 0},
       {"Report", "Station", "*Extremes 1/1 1/1 1/1", "old line", max, min, pre, "Sunny and warm"},
       {"Report", "Station", "*Extremes 1/1 1/1 1/1", extremes, "old line", "*2026" + summary}},
      {"an equal extremes line is not added again",
       {2026, 6, 2, 8, 0, 0},
       {"Report", "Station", extremes, "old line", max, min, pre, "Sunny and warm"},
       {"Report", "Station", extremes, "old line", "*2026" + summary}},
  };
  vrntest::FixedClockScope clock;
  for (const Case& c : cases) {
    clock.clock.now = c.today;
    TStringList lines = c.in;
    EXPECT_TRUE(AutoFormatWeather(lines)) << c.what;
    EXPECT_EQ(Show(lines), Show(c.out)) << c.what;
  }
  TStringList partial = {max, min, "Sunny"};
  EXPECT_FALSE(AutoFormatWeather(partial));
  EXPECT_EQ(partial.size(), 3u);
}

// ---- over a library ------------------------------------------------------------------------

class AutoFormatLibrary : public vrntest::LibrarySandbox {
 protected:
  void SetUp() override {
    LibrarySandbox::SetUp();
    TMessageBodies bodies = SandboxMessageBodies();
    for (int id : {144, 299, 320}) bodies[id] = vrntest::ShippedSection(MessageSectionName(id));
    LoadSandboxMessages(bodies);
    EditorShell::SetShell(nullptr);
    EditorShell::shell().SetRightMargin(75);
    WorkSpaceInit(ws);
    ws.AssociatedVersion = kjv;
  }
  void TearDown() override {
    EditorShell::SetShell(nullptr);
    LibrarySandbox::TearDown();
  }
  bool Run(TStringList& lines, TStringList& problems) { return RunAutoFormat(ws, lines, problems); }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& m : hooks.messages.shown) out.push_back(m.caption);
    return out;
  }
  void WriteFile(const std::string& path, const TStringList& lines) { ASSERT_TRUE(SaveToFile(lines, path, false)); }

  vrntest::RecordingHooks hooks;
  TWorkSpace ws;
};

TEST_F(AutoFormatLibrary, LinesBeforeTheCaretStayByteForByte) {
  const TStringList kept = {"  # Gen 1:1  ", "[]Verse 1 kept[]", "$$$ Kept \xFF header", "", "   ", "\xFF  tail  "};
  TStringList lines = kept;
  lines.insert(lines.end(), {"   formatted   text   here", "# Exo 2:3"});
  ws.GotoLine = static_cast<int>(kept.size());
  TStringList problems;
  ASSERT_TRUE(Run(lines, problems));
  TStringList expected = kept;
  expected.push_back(R"(formatted text here {\\#Ex 2:3\\})");
  EXPECT_EQ(Show(lines), Show(expected));
  EXPECT_TRUE(problems.empty());
}

TEST_F(AutoFormatLibrary, ParagraphsHeadersAndFootnotes) {
  TStringList lines = {"   $$$ 12 An Entry", "   First   paragraph of the entry, see Gen 1:1.", "",
                       "   Second paragraph []Verse 16 For God so loved the world[] and so on.",
                       "", "   {a} A footnote text", "   that goes on."};
  TStringList problems;
  ASSERT_TRUE(Run(lines, problems));
  EXPECT_EQ(Show(lines), Show({"$$$ 12 An Entry", R"(First paragraph of the entry, see \\#Ge 1:1\\.)", "",
                               "Second paragraph", "", R"(Ver. 16 \\For God so loved the world\\ and so on.)", "",
                               R"({a} \!A footnote text that goes on.\!)"}));
}

// The importer is the oracle: the text reaches it as pasted (nothing before it changes this
// one) and comes back unreflowed, with its problems.
TEST_F(AutoFormatLibrary, HtmlIsImportedNotReflowed) {
  const TStringList html = {"<html>", "<body>", "<p>In the <b>beginning</b> God created the heaven and the earth, "
                            "and the earth was without form and void.</p>", "<dd>odd</dd>", "</body>", "</html>"};
  TStringList expected = html, expectedProblems;
  ConvertHtml2VrnRoutine(expected, expectedProblems, kjv);
  if (!expected.empty() && expected.front().empty()) expected.erase(expected.begin());
  TStringList lines = html, problems = {"old"};
  ASSERT_TRUE(Run(lines, problems));
  EXPECT_EQ(Show(lines), Show(expected));
  EXPECT_EQ(Show(problems), "Undefined Command - dd|");
  EXPECT_EQ(problems, expectedProblems);
}

TEST_F(AutoFormatLibrary, PoetryLinesAreLinkedOneByOne) {
  TStringList lines = {"Intro text.", "", "\\=", "Gen 1:1 is a line", "and Gen 1:2 another"};
  TStringList problems;
  ASSERT_TRUE(Run(lines, problems));
  EXPECT_EQ(Show(lines), Show({"Intro text.", "", "\\=", R"(\\#Ge 1:1\\ is a line)", R"(and \\#Ge 1:2\\ another)"}));
}

TEST_F(AutoFormatLibrary, QuestionAndWarning) {
  const TStringList text = {"Text", "", "{a} One.", "Back in the text."};
  TStringList lines = text, problems = {"old"};
  hooks.messages.answers = {plat::kAnswerNo};
  EXPECT_FALSE(Run(lines, problems));
  EXPECT_EQ(Show(lines), Show(text));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].text.find("{a} One."), std::string::npos) << hooks.messages.shown[0].text;

  // Yes goes on; without an Apocrypha module message 320 warns and formatting goes on.
  hooks.messages.shown.clear();
  hooks.messages.answers = {plat::kAnswerYes};
  EXPECT_TRUE(Run(lines, problems));
  EXPECT_TRUE(problems.empty());
  const std::vector<std::string> expected = {"Question [QueryEmbeddedFootnotes]",
                                             "No Apocrypha Module [WarningAutoFormatApocrypha]"};
  EXPECT_EQ(Shown(), expected);
  EXPECT_FALSE(AutoFormatApocryphaCheck());
}

TEST_F(AutoFormatLibrary, VerseNoteReferencesAndLists) {
  const TNotePtr notes = AddTextModule({"VNotes", 6, "Verse Notes", "Henry", {100}, 0, 0, {}});
  ws.NoteType = 4;
  ws.NotePtr = notes;
  ws.NoteNumber = 3;  // Genesis 1:3
  // The module's lists: its replacements and the book names it writes.
  const std::string folder = userData;
  WriteFile(folder + "Replace.Lst", {"colour color", "\"the the\" the", "a aa"});
  WriteFile(folder + "BookName.Lst", {"Gn Gen"});
  EditorShell::shell().SetRightMargin(100);
  TStringList lines = {"On v. 4 and (vv. 5 the the colour) see chap. 2.", "Also Gn 2:4."};
  TStringList problems;
  ASSERT_TRUE(Run(lines, problems));
  EXPECT_EQ(Show(lines), Show({R"(On \\#Ge 1:4\\ and (\\#Ge 1:5\\ the color) see Ge. 2. Also \\#Ge 2:4\\.)"}));
}

TEST_F(AutoFormatLibrary, TopicalIndex) {
  const std::string chain = userData + "ThemeChain.Idx";
  WriteFile(chain, {"00001 Abraham, his call  ", "00002 Faith", "00003 Grace"});
  const Rows themes[] = {
      {"topics, capitals, see and the first line",
       {"\\=", "Title - with - dashes", "1", "2 ", "SEE ABRAHAM KING II \\\\(x)\\\\", "0", "x7", "9", "\\\\bold", "", "z"},
       {"Title -- with -- dashes", "Abraham, his call {\\\\See 1\\\\}", "Faith {\\\\See 2\\\\}",
        "See Abraham King II x)", "0", "x7", "9 *** Index Too Large", "\\\\bold", "z"}},
  };
  for (const Rows& r : themes) {
    TStringList lines = r.in;
    FormatTopicalIndex("_Themes", lines);
    EXPECT_EQ(Show(lines), Show(r.out)) << r.what;
  }
  TStringList index = {"3", "# Gen 1:1", "cf Faith", "plain"};
  FormatTopicalIndex("_ThemeIndex", index);
  EXPECT_EQ(Show(index), Show({"\\=", "Grace {\\\\See Themes on 3\\\\}", "\\!cf.\\! {\\\\# Gen 1:1\\\\}",
                               "\\!cf.\\! Faith", "plain"}));
  TStringList other = {"3"};
  FormatTopicalIndex("Topics", other);
  EXPECT_EQ(Show(other), "3|");

  // The setting names another file; a missing one leaves the numbers alone.
  ASSERT_TRUE(TIniFile(UserConfigurationFileName()).WriteString("Configure", "ThemeChainIndex", userData + "Missing.Idx"));
  EXPECT_EQ(ThemeChainIndexFileName(), userData + "Missing.Idx");
  TStringList missing = {"\\=", "2"};
  FormatTopicalIndex("_ThemeIndex", missing);
  EXPECT_EQ(Show(missing), "\\=|2|");
}

TEST_F(AutoFormatLibrary, Interlinear) {
  // The "_AV" entry of verse 1: Strong's numbers, a 0 marking the one before it.
  AddTextModule({"_AV", 6, "Authorized", "", {100}, 0, 0, {{1, {"In the beginning 7225 God 430 0", "created 1254 8804"}}}});
  const TStringList first = {"in the beginning 7225 shall", "God 430 \\~qeos\\~ created 1254"};
  TStringList lines = first;
  ASSERT_TRUE(AutoFormatInterlinear(lines, 1));
  EXPECT_EQ(Show(lines), Show({"in the beginning 7225 shall*", "God 430 \\~qeos\\~ created 1254"}));

  ASSERT_TRUE(AutoFormatInterlinear(lines, 1));
  // 430 is marked in the entry already; 1254 stands in no first run of digits.
  EXPECT_EQ(Show(lines), Show({"in the beginning shall 7225", "God \\~qeos\\~ created 1254 430", "\\&\\&",
                               "In the beginning 7225 shall", "God 430  created 1254", "***  1254 8804"}));
  // Formatted once: nothing more.
  const TStringList done = lines;
  EXPECT_FALSE(AutoFormatInterlinear(lines, 1));
  EXPECT_EQ(lines, done);

  // Three script codes or more: the line is marked for the user.
  TStringList scripts = {"\\~a\\~ \\^b\\^ 12"};
  ASSERT_TRUE(AutoFormatInterlinear(scripts, 7));
  EXPECT_EQ(Show(scripts), Show({"\\~a\\~ \\^b\\^ 12 ***", "\\&\\&", "\\~a\\~ \\^b\\^ 12 *** ***"}));
}

}  // namespace
