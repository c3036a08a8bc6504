// labels: unit notes
// Note text to rich text: a golden table of conversions derived by hand from the layout
// rules, labels, the paragraph rule, markup registration, verse lists and hostile input.
#include <gtest/gtest.h>

#include "engine/enginestate.h"
#include "engine/text/markup.h"
#include "engine/notes/noterich.h"
#include "support/recorders.h"

namespace {

TVerseStringList L(std::initializer_list<std::string> lines) {
  TVerseStringList out;
  for (const std::string& l : lines) out.Add(l);
  return out;
}

class NoteRich : public ::testing::Test {
 protected:
  vrntest::RecordingHooks hooks;
  void SetUp() override {
    HTClr();
    HTSelect(0);
    ResetNoteRichHooks();
  }
  void TearDown() override {
    HTClr();
    ResetNoteRichHooks();
  }
  static TStringList Convert(TVerseStringList lines, int mode) {
    NoteConvertToRTF(lines, mode, 4, 0);
    return lines.Strings();
  }
};

TEST_F(NoteRich, GoldenConversions) {
  const std::string ten(10, ' ');
  struct Row {
    const char* step;
    TVerseStringList in;
    int mode;
    TStringList out;
  } rows[] = {
      {"4: empty line ends a paragraph and shows as one", L({" a", "", " b"}), 1,
       {"\\fi0 \\li0 a ", "\\par ", "\\par \\fi0 \\li0 b \\par "}},
      {"8c: label a) hangs by its width", L({" a) first item", " continues"}), 1,
       {"\\li240\\fi-240 a) first item continues \\par "}},
      {"8c: 1999. is no label, XII. is", L({" 1999. was a year", " XII. twelve"}), 1,
       {"\\fi0 \\li0 1999. was a year ", "\\par \\li400\\fi-400 XII. twelve \\par "}},
      {"8a: +++ ends with a paragraph break", L({" +++ heading", " text"}), 1,
       {"\\fi0 \\li0 +++ heading\\par text \\par "}},
      {"NoteFormatType: first-line indent", L({"    indented first", " next"}), 1,
       {"\\fi0 \\li0    indented first next \\par "}},
      {"NoteFormatType: hanging indent", L({" first", "    second"}), 1, {"\\li240\\fi-240 first second \\par "}},
      {"1: &&& block disappears", L({" text", " &&&", " 1 foot", " 2 foot", "", " more"}), 1,
       {"\\fi0 \\li0 text ", "\\par ", "\\par \\fi0 \\li0 more \\par "}},
      {"1: three # lines combine", L({" #Gen 1:1", " #Exo 2:1", " #Lev 3:1"}), 1,
       {"\\fi0 \\li560 #Gen 1:1       #Exo 2:1 Lev 3:1 \\par "}},
      {"1+7: temporary poetry mode", L({" a", "", " " + ten + "x", " " + ten + "y", " " + ten + "z", "", " b"}), 1,
       {"\\fi0 \\li0 a ",
        "\\par \\fi0\\li0 \\par \\li1200 \\fi-320 x\\par \\li1200 \\fi-320 y\\par \\li1200 \\fi-320 z",
        "\\par \\fi0\\li0 ", "\\par \\fi0 \\li0 b \\par "}},
      {"1: no temporary poetry when the note holds \\page",
       L({" a", "", " " + ten + "x", " " + ten + "y", " " + ten + "z", "", " b \\page"}), 1,
       {"\\fi0 \\li0 a ", "\\par ", "\\par \\fi0 \\li800 x y z ", "\\par ", "\\par \\fi0 \\li0 b \\page \\par "}},
      {"1+7: mode 0 hangs from the first line", L({" one", " two"}), 0,
       {"\\fi0\\li0 \\li400 \\fi-320 one\\par \\li400 \\fi-320 two"}},
      {"5+6: kept lines", L({" intro", " \\-", "  line one", " line two", " \\+", " after"}), 1,
       {"\\fi0 \\li0 intro ", "\\par \\fi0\\li0 \\par  line one\\par line two", "\\par \\fi0\\li0 ",
        "\\par \\fi0 \\li0 after \\par "}},
      {"3: lines without their blank get one", L({"plain", "text"}), 1, {"\\fi0 \\li0 plain text \\par "}},
  };
  for (const Row& r : rows) EXPECT_EQ(Convert(r.in, r.mode), r.out) << r.step;
}

TEST_F(NoteRich, LabelsAndParagraphRule) {
  struct Label {
    const char* word;
    bool label;
  } labels[] = {{"1)", true},     {"12.", true},   {"a)", true},    {"1a)", true},  {"a1)", true},
                {"a1b.", true},   {"XII.", true},  {"IV.", true},   {"1999.", false}, {"100.", false},
                {"XIII.", false}, {"ab)", false},  {"A)", false},   {"a", false},   {")", false}};
  for (const Label& l : labels) EXPECT_EQ(NoteHangingIndentCheck(l.word), l.label) << l.word;

  // One list walked line by line through the states.
  const TVerseStringList list =
      L({" {Title}", " {Sub} more", " prose", " \\=", " hang", " \\-", " kept", " \\+", " text", " a) item",
         " #Gen 1:1", " after", " ''", " ``Quote", " \\break"});
  struct Step {
    int place;
    std::uint8_t stateIn;
    bool paragraph;
    std::uint8_t stateOut;
  } steps[] = {{1, 2, true, 0}, {2, 0, true, 0}, {2, 0, false, 0}, {2, 0, true, 1}, {2, 1, true, 1},
               {2, 1, true, 4}, {2, 4, true, 4}, {2, 4, true, 2}, {3, 2, false, 2}, {2, 2, true, 2},
               {2, 2, true, 5}, {2, 5, true, 2}, {3, 2, false, 2}, {2, 2, true, 3}, {2, 3, true, 2}};
  for (int i = 0; i < list.Count(); ++i) {
    std::uint8_t state = steps[i].stateIn;
    EXPECT_EQ(IsParagraph(list, steps[i].place, i, state, 1), steps[i].paragraph) << i << list[i];
    EXPECT_EQ(state, steps[i].stateOut) << i << list[i];
  }
  std::uint8_t state = 2;
  EXPECT_TRUE(IsParagraph(L({"$Index", " x"}), 2, 1, state, 1));  // dictionary text: every line
}

TEST_F(NoteRich, MarkupTableRegistrationAndVerseLists) {
  std::vector<bool> registered;
  NoteRichHooks().HTStrings = [&](TNoteType, TNotePtr, bool poetry) {
    registered.push_back(poetry);
    HTClr();
    HTRep(0, "\\@", "\\b1 ", "\\b0 ", 0);
    HTRep(0, "{", "\\{", "\\{", 0);
  };
  NoteRichHooks().HTStrings(4, 0, false);
  registered.clear();
  TVerseStringList lines = L({" \\@bold\\@ {x", " \\-", "  kept", " \\+", " #Gen 1:1", " end"});
  lines.SetObject(4, {2, 1, 2});
  lines.SetObject(5, {1, 7});
  NoteConvertToRTF(lines, 1, 4, 0);
  EXPECT_EQ(registered, (std::vector<bool>{true, false}));
  ASSERT_GE(lines.Count(), 1);
  EXPECT_EQ(lines[0], "\\fi0 \\li0 \\b1 bold\\b0  \\{x ");
  // The cross-reference line and the line after it are paragraphs of their own, each with its list.
  ASSERT_EQ(lines.Count(), 5);
  EXPECT_EQ(lines.Object(3), (TVerseListArray{2, 1, 2}));
  EXPECT_EQ(lines.Object(4), (TVerseListArray{1, 7}));
  EXPECT_EQ(HTSelect(0) & 0x300, 0x100);
}

TEST_F(NoteRich, TablesAndUnicodeEscapes) {
  NoteRichHooks().ConvertTableToRTFUnicode = [](TVerseStringList& l) {
    for (int i = 0; i < l.Count(); ++i)
      if (l[i] == " +=+") l[i] = std::string(" \x05u09484  \x05u09488  ");
  };
  TVerseStringList lines = L({" +=+", " \x05u0 typed"});
  NoteConvertToRTF(lines, 1, 4, 0);
  EXPECT_EQ(lines.Strings(), (TStringList{"\\fi0 \\li0 \\u09484  \\u09488   u0 typed \\par "}));
}

TEST_F(NoteRich, HostileLinesStayInTheSubset) {
  TVerseStringList lines = L({" \x01par \x02 ]] \x05u0 {\\field{\\*\\fldinst x}}", " \\object \\u0 \\'e9 }}{",
                              "\\pard\\plain", "", " \\"});
  NoteConvertToRTF(lines, 1, 4, 0);
  for (int i = 0; i < lines.Count(); ++i) EXPECT_TRUE(IsInNoteRtfSubset(lines[i])) << lines[i];
  EXPECT_NE(lines[0].find("\\\\field"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("\\par \\par"), std::string::npos);
  // A removed control symbol never joins what follows to the word before it; \u needs a number.
  TVerseStringList joined = L({" \\b1\\&x \\u\\&y \\fi0\\&5"});
  NoteConvertToRTF(joined, 1, 4, 0);
  EXPECT_EQ(joined.Strings(), (TStringList{"\\fi0 \\li0 \\b1 x \\\\uy \\fi0 5 \\par "}));
  EXPECT_FALSE(IsInNoteRtfSubset("\\u x"));
  EXPECT_FALSE(IsInNoteRtfSubset("\\field"));
  EXPECT_FALSE(IsInNoteRtfSubset("{x}"));
  EXPECT_TRUE(IsInNoteRtfSubset("\\par \\li80\\fi-80 \\b1 \\{\\\\\\} \\u9472  \\cf17 \\page"));
}

TEST_F(NoteRich, LongNotesReportProgressAndFormatCodesWrapLines) {
  TVerseStringList lines;
  for (int i = 0; i < 2500; ++i) lines.Add(" line");
  NoteConvertToRTF(lines, 1, 4, 0);
  EXPECT_EQ(hooks.progress.events,
            (std::vector<std::string>{"begin 18 ", "status 1000/2500", "status 2000/2500", "end 18"}));
  TVerseStringList shown = L({" a]b", "\x01x"});
  NoteInsertFormatCodes(shown);
  EXPECT_EQ(shown.Strings(), (TStringList{"|| a]b||", "||x||"}));
}

}  // namespace
