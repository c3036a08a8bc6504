// labels: unit editor
// Text tables: finding them, the two form conversions and the rich text with box characters.
#include "editor/text/tables.h"

#include <gtest/gtest.h>

#include "engine/notes/editload.h"
#include "engine/notes/noterich.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

std::string Esc(int code) { return "\x05u0" + std::to_string(code) + "  "; }
constexpr int kTopLeft = 9484, kTopRight = 9488, kBottomLeft = 9492, kBottomRight = 9496, kHorizontal = 9472,
              kVertical = 9474, kCross = 9532, kLeftT = 9500, kRightT = 9508, kTopT = 9516, kBottomT = 9524;
std::string H4() { return Esc(kHorizontal) + Esc(kHorizontal) + Esc(kHorizontal) + Esc(kHorizontal); }

TEST(TextTables, FindTable) {
  struct Case {
    const char* what;
    TStringList lines;
    char rule;
    bool found;
    int first, last;
  };
  const Case cases[] = {
      {"three lines", {"text", "+==+", "|ab|", "+==+", "after"}, '=', true, 1, 3},
      {"two lines are no table", {"+==+", "+==+", "text"}, '=', false, 0, 0},
      {"indented at column 3", {"  +==+", "  |a |", "  +==+"}, '=', true, 0, 2},
      {"prefix not blank ends it, then too short", {"  +==+", "  |a |", "x |b |", "  +==+"}, '=', false, 0, 0},
      {"blank line ends it", {"+==+", "|a |", "", "+==+"}, '=', false, 0, 0},
      {"other rule character", {"+==+", "|a |", "+==+"}, '-', false, 0, 0},
      {"editor form", {"+--+", "|a |", "+--+", "|b |"}, '-', true, 0, 3},
      {"short run skipped, next found", {"+==+", "|a |", "x", "+==+", "|b |", "+==+"}, '=', true, 3, 5},
  };
  for (const Case& c : cases) {
    int first = -1, last = -1;
    EXPECT_EQ(FindTable(c.lines, c.rule, first, last), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(first, c.first) << c.what;
      EXPECT_EQ(last, c.last) << c.what;
    }
  }
}

TEST(TextTables, FormConversions) {
  TStringList lines = {"+----+", "| a-b|", "+--- word-x", "+----+ tail-", "x-y"};
  EXPECT_TRUE(ConvertTablesToInternalFormat(lines));
  // Rules converted up to their first blank; content lines, text after a blank and lines outside
  // keep their hyphens.
  EXPECT_EQ(lines, (TStringList{"+====+", "| a-b|", "+=== word-x", "+====+ tail-", "x-y"}));
  EXPECT_TRUE(ConvertTablesToEditorFormat(lines));
  EXPECT_EQ(lines, (TStringList{"+----+", "| a-b|", "+--- word-x", "+----+ tail-", "x-y"}));
  TStringList plain = {"+==+", "+==+", "a = b"};
  EXPECT_FALSE(ConvertTablesToEditorFormat(plain));
  EXPECT_EQ(plain, (TStringList{"+==+", "+==+", "a = b"}));
}

TEST(TextTables, FirstLineNoRuleLineIsConvertedOnce) {
  // The first line holds the marker but starts with text, so it keeps its "=" and would be found
  // again at every search from the top.
  TStringList lines = {"a +==+", "  |  |", "  +==+", "", "+==+", "|b |", "+==+"};
  EXPECT_TRUE(ConvertTablesToEditorFormat(lines));
  EXPECT_EQ(lines, (TStringList{"a +==+", "  |  |", "  +--+", "", "+--+", "|b |", "+--+"}));
  ConvertTableToRTFUnicode(lines = {"a +==+", "  |  |", "  +==+"});
  EXPECT_EQ(lines[2], "  " + Esc(kBottomLeft) + Esc(kHorizontal) + Esc(kHorizontal) + Esc(kBottomRight));
}

TEST(TextTables, RichText) {
  TStringList lines = {"before", "+====+====+", "| ab | cd | after", "+====+====+", "| ef | gh |", "+====+====+",
                       "after"};
  ConvertTableToRTFUnicode(lines);
  const std::string row = Esc(kVertical) + " ab " + Esc(kVertical) + " cd " + Esc(kVertical);
  EXPECT_EQ(lines, (TStringList{"before", Esc(kTopLeft) + H4() + Esc(kTopT) + H4() + Esc(kTopRight), row,
                                Esc(kLeftT) + H4() + Esc(kCross) + H4() + Esc(kRightT),
                                Esc(kVertical) + " ef " + Esc(kVertical) + " gh " + Esc(kVertical),
                                Esc(kBottomLeft) + H4() + Esc(kBottomT) + H4() + Esc(kBottomRight), "after"}));
  // Leading blanks stay; a line with no "|" or "+" keeps only them.
  std::string out;
  ConvertTableLineToRtfUnicode("   x|", 8, 6, out, 7);
  EXPECT_EQ(out, "   " + Esc(kVertical) + Esc(kVertical));
  ConvertTableLineToRtfUnicode("  abc", 8, 6, out, 7);
  EXPECT_EQ(out, "  ");
}

TEST(TextTables, WideCharacters) {
  EXPECT_EQ(ConvertCharToWideChar(0x41, 0x04), 0x0441);
  EXPECT_EQ(ConvertCharToWideChar(0xFF, 0x00), 0x00FF);
  std::string out;
  ConvertWideStringToUniCodeRTF(u"a\u00E9\u2500z", out);
  EXPECT_EQ(out, "a\xE9" + Esc(kHorizontal) + "z");
  ConvertWideStringToUniCodeRTF(u"", out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(BoxCharacter(2), 0x250C);
  EXPECT_EQ(BoxCharacter(10), 0x2534);
}

class TableHooks : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  void SetUp() override { InstallTableHooks(); }
  void TearDown() override {
    ResetEditLoad();
    ResetNoteRichHooks();
  }
};

TEST_F(TableHooks, LoadedFileAndNoteRichText) {
  // A text file loaded into the editor shows its tables in the editor form.
  sandbox.Write("t.txt", "Table:\r\n+==+\r\n|a |\r\n+==+\r\n");
  TVerseStringList lines;
  ASSERT_TRUE(Edit_FormLoadTextFile(lines, sandbox.root() + "t.txt", true, 2, 0, 0, 2));
  EXPECT_EQ(lines.Strings(), (TStringList{"Table:", "+--+", "|a |", "+--+"}));
  // A note shown as rich text gets box characters; the lines keep their verse lists.
  TVerseStringList note(TStringList{"+==+", "|a |", "+==+"});
  note.Add("text", {1, 42});
  ASSERT_TRUE(NoteRichHooks().ConvertTableToRTFUnicode);
  NoteRichHooks().ConvertTableToRTFUnicode(note);
  EXPECT_EQ(note.Strings(), (TStringList{Esc(kTopLeft) + Esc(kHorizontal) + Esc(kHorizontal) + Esc(kTopRight),
                                         Esc(kVertical) + "a " + Esc(kVertical),
                                         Esc(kBottomLeft) + Esc(kHorizontal) + Esc(kHorizontal) + Esc(kBottomRight),
                                         "text"}));
  EXPECT_EQ(note.Object(3), (TVerseListArray{1, 42}));
}

}  // namespace
