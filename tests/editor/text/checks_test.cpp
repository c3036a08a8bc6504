// labels: unit editortext
// The Check command over small documents: one row per message with the caret the error leaves
// (offset and a two-character selection), the clean document's caret, the token and character
// tests, and the placing routines.
#include "editor/text/checks.h"

#include <gtest/gtest.h>

#include "editor/editorshell.h"
#include "editor/text/textoperations.h"
#include "foundation/messages/msgs.h"
#include "support/msgfixture.h"
#include "support/recorders.h"

namespace {

struct CheckFixture : ::testing::Test {
  vrntest::RecordingHooks hooks;
  TTextOperations ops;
  void SetUp() override { ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0); }
  TWorkSpace Doc(const TStringList& lines) {
    TWorkSpace ws;
    WorkSpaceInit(ws);
    *ws.Lines = lines;
    ws.CaretOffset = 0;
    return ws;
  }
  std::string Captions() {
    std::string out;
    for (const auto& m : hooks.messages.shown) out += m.caption + "|";
    return out;
  }
};

class GrammarShell : public EditorShell::TShell {
 public:
  bool EnglishGrammarCheck() override { return true; }
};

TEST_F(CheckFixture, EachMessageStopsOnItsPlace) {
  struct Case {
    const char* what;
    TStringList lines;
    const char* caption;  // the message's caption
    const char* insert;   // found in the message text
    int offset;
  };
  const Case cases[] = {
      {"detached comma", {"In the beginning ,God created"}, "Invalid Punctuation", ",God", 17},
      {"words joined by a colon", {"first line", "heaven:earth and"}, "Invalid Punctuation", "heaven:earth", 12},
      {"final sigma inside a Greek word", {"a \\~lovgo\\~ b"}, "Invalid Script Character", "v", 6},
      {"unpaired italics", {"a \\@word and", "more \\@b\\@ end"}, "Unmatched Formatting Codes", "\\@", 22},
      {"two ( and one )", {"a (b (c) d"}, "Unmatched Formatting Codes", " ( ... ) ", 2},
      {"open square", {"a [b c"}, "Unmatched Formatting Codes", " [ ... ] ", 2},
      {"open angle", {"a <b c"}, "Unmatched Formatting Codes", " < ... > ", 2},
      {"back-quotes without apostrophes", {"said ``yes and"}, "Unmatched Formatting Codes", " `` ... '' ", 5},
      {"odd plain quote", {"said \"yes and"}, "Unmatched Formatting Codes", " < \" > ", 5},
      {"brace in a brace group", {"text {a {b} c}"}, "Missing Closing Brace", "", 8},
      {"closing brace alone", {"text } b { c"}, "Missing Opening Brace", "", 5},
      {"braces unbalanced in a paragraph", {"text b} c"}, "Unmatched Formatting Codes", " { ... } ", 0},
      {"footnote used once", {"word{a} more", "", "last"}, "Footnote Mark Used Once", "{a}", 4},
      {"footnote used three times", {"one{b}", "two{b}", "", "{b} three"}, "Footnote Used Too Often", "{b}", 11},
      {"bad link", {"see \\\\#Zzz 99:99\\\\ here"}, "Invalid Verse Reference", "", 7},
  };
  for (const Case& c : cases) {
    hooks.messages.shown.clear();
    TWorkSpace ws = Doc(c.lines);
    ops.Edit_FormCheck(ws);
    ASSERT_FALSE(hooks.messages.shown.empty()) << c.what;
    EXPECT_EQ(hooks.messages.shown.back().caption.find(c.caption), 0u) << c.what << ": " << Captions();
    EXPECT_NE(hooks.messages.shown.back().text.find(c.insert), std::string::npos)
        << c.what << ": " << hooks.messages.shown.back().text;
    EXPECT_EQ(ws.CaretOffset, c.offset) << c.what;
    EXPECT_EQ(ws.SelLength, 2) << c.what;
  }
}

TEST_F(CheckFixture, HyphenRunIsAWarningAndTheCheckGoesOn) {
  TWorkSpace ws = Doc({"a word --- and more", "next???"});
  ops.Edit_FormCheck(ws);
  ASSERT_EQ(hooks.messages.shown.size(), 1u) << Captions();
  EXPECT_EQ(hooks.messages.shown[0].caption.find("Odd Number of Dashes"), 0u);
  EXPECT_NE(hooks.messages.shown[0].text.find("a word --- and more"), std::string::npos);
  EXPECT_EQ(ws.CaretOffset, 20 + 5);  // the first "???"
  EXPECT_EQ(ws.SelLength, 0);
  hooks.messages.shown.clear();
  for (const char* line : {"a -- b", "a ---- b", "--- begins", "a --- b !!x"}) {
    TWorkSpace clean = Doc({line});
    ops.Edit_FormCheck(clean);
    EXPECT_TRUE(hooks.messages.shown.empty()) << line << ": " << Captions();
  }
}

TEST_F(CheckFixture, CleanDocumentsPass) {
  const TStringList passing[] = {
      {"In the beginning God created the heaven and the earth.", "See John 3:16 and 3:17-18."},
      {"a,b and up/down, to-day and so...on; e.g. \"quoted words\" here."},
      {"\\=", "poetry \\\\bold", "closed\\\\ later", "\\+", "prose"},
      {"\\~lo/gov\\~ and \\~vo\\~ pass"},
      {"arrows ==> and -> leave <angles> alone"},
      {"a note{a}", "", "{a} its footnote"},
      {"trailing   "},
      {"1) first item", "2) second item"},
  };
  for (const TStringList& lines : passing) {
    hooks.messages.shown.clear();
    TWorkSpace ws = Doc(lines);
    ops.Edit_FormCheck(ws);
    EXPECT_TRUE(hooks.messages.shown.empty()) << lines[0] << ": " << Captions() << " "
                                              << (hooks.messages.shown.empty() ? "" : hooks.messages.shown[0].text);
    EXPECT_EQ(ws.CaretOffset, static_cast<int>(DocumentText(*ws.Lines).size())) << lines[0];
    EXPECT_EQ(ws.SelLength, 0);
  }
  TWorkSpace trailing = Doc({"trailing   ", "x"});
  ops.Edit_FormCheck(trailing);
  EXPECT_EQ(*trailing.Lines, (TStringList{"trailing", "x"}));
}

TEST_F(CheckFixture, GrammarWhenThePreferenceIsOn) {
  GrammarShell shell;
  EditorShell::SetShell(&shell);
  TWorkSpace ws = Doc({"He saw a apple there."});
  ops.Edit_FormCheck(ws);
  EditorShell::SetShell(nullptr);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].caption.find("A or An"), 0u);
  EXPECT_EQ(ws.SelLength, 2);
}

TEST_F(CheckFixture, TokenRules) {
  struct Case {
    const char* token;
    bool valid;
  };
  const Case cases[] = {
      {"word", true},       {"3:16", true},       {"heaven:earth", false}, {"end:", true},
      {"i.e", true},        {"IV.12", true},      {"a-b", true},           {"-ab", true},
      {"don't", true},      {"****", true},       {"www.x.org", true},     {"_x:y", true},
      {"a->b:c", true},     {"#/x:y", true},      {"\\+", true},           {"x==>", true},
      {"A:B", true},        {"1:2:3", true},      {"a:b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidToken(c.token, c.token, 0), c.valid) << c.token;
  EXPECT_TRUE(IsValidToken("a:b", "DOCUMENT a:b", 0));
  EXPECT_EQ(ClosingBracket('('), ')');
  EXPECT_EQ(ClosingBracket('<'), '>');
  EXPECT_EQ(ClosingBracket('x'), 'x');
  EXPECT_FALSE(IsJournalReference("a:b"));
  EXPECT_TRUE(IsJournalReference("a:"));
  EXPECT_TRUE(IsWebSite("http://x"));
}

TEST_F(CheckFixture, PlacingRoutines) {
  TWorkSpace ws = Doc({"abc", "de", "fgh"});
  EXPECT_EQ(Edit_FindErrorPosition(ws, 2, 0), 1);
  EXPECT_EQ(Edit_FindErrorPosition(ws, 5, 0), 5);   // "d"
  EXPECT_EQ(Edit_FindErrorPosition(ws, 8, 0), 9);   // "f"
  EXPECT_EQ(Edit_FindErrorPosition(ws, 1, 1), 5);
  EXPECT_EQ(Edit_FindHypertextErrorPosition(ws, "g", 0, 2), 10);
  EXPECT_EQ(Edit_FindHypertextErrorPosition(ws, "z", 0, 2), -1);
  TWorkSpace q = Doc({"say \"a\" and \"b", "c"});
  EXPECT_EQ(Edit_FormCheckFind(q, 0, 1, "\"", "\""), 12);
}

TEST_F(CheckFixture, DictionaryTextRunsOnlyTheConversion) {
  TWorkSpace ws = Doc({"$Index", "good entry", "more"});
  ops.Edit_FormCheck(ws);
  EXPECT_EQ(ws.SelLength, 0);
  EXPECT_TRUE(ops.Edit_DictionaryCheck(ws));
  TWorkSpace plain = Doc({"text"});
  EXPECT_FALSE(ops.Edit_DictionaryCheck(plain));
}

TEST_F(CheckFixture, InsertCodes) {
  TWorkSpace ws = Doc({"one two three"});
  ws.CaretOffset = 4;
  ws.SelLength = 3;
  ops.Edit_FormatInsertCode(ws, "\\@", true);
  EXPECT_EQ((*ws.Lines)[0], "one \\@two\\@ three");
  ws.SelLength = 0;
  ops.Edit_FormatInsertCode(ws, "\\@", true);
  EXPECT_EQ((*ws.Lines)[0], "one \\@two\\@ three");
  TWorkSpace g = Doc({"lo*gos"});
  g.SelLength = 6;
  ops.Edit_FormatInsertCode(g, "\\~", true);
  EXPECT_EQ((*g.Lines)[0], "lo*gos");
  ASSERT_FALSE(hooks.messages.shown.empty());
  EXPECT_EQ(hooks.messages.shown.back().caption.find("Invalid Script Character"), 0u);
  TWorkSpace lines = Doc({"a", "b", "c"});
  lines.CaretOffset = 0;
  lines.SelLength = 4;  // "a" CR LF "b"
  ops.Edit_FormatInsertCode(lines, "\\=", false);
  EXPECT_EQ(*lines.Lines, (TStringList{"\\=", "a", "\\+", "b", "c"}));
  TWorkSpace amp = Doc({"a", "b"});
  amp.CaretOffset = 3;
  ops.Edit_FormatInsertCode(amp, "\\&", false);
  EXPECT_EQ(*amp.Lines, (TStringList{"a", "\\&b"}));
}

}  // namespace
