// labels: unit editor
// The editor's key and mouse rules that need no window: tab stops, Enter with indentation,
// wrapping while typing, Alt entry, click-to-move and Shift-click lower-casing.
#include "editor/window/keyrules.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyRules, TabStops) {
  struct Case {
    const char* line;
    int column, size;
    bool back, insert;
    int target;
    const char* after;
  };
  const Case cases[] = {
      {"abcdefghijklmnop", 1, 8, false, true, 9, "abcdefghijklmnop"},
      {"abcdefghijklmnop", 5, 8, true, true, 1, "abcdefghijklmnop"},
      {"abcdefghijklmnop", 12, 8, true, true, 1, "abcdefghijklmnop"},  // c 11 - 8 = 3: stop 1
      {"abcdefghijklmnop", 12, 4, true, true, 5, "abcdefghijklmnop"},
      {"abc", 2, 8, false, true, 9, "abc     "},  // insert pads so that the column exists
      {"abc", 2, 8, false, false, 4, "abc"},      // overwrite stops at the line's end
      {"", 1, 0, false, true, 2, " "},            // a size below 1 counts as 1
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(TabKey(line, c.column, c.size, c.back, c.insert), c.target) << c.line << " " << c.column;
    EXPECT_EQ(line, c.after) << c.line << " " << c.column;
  }
}

TEST(KeyRules, EnterWithIndentation) {
  struct Case {
    const char* what;
    TStringList lines;
    int row, column;
    bool insert, handled;
    TStringList after;
    int row2, column2;
  };
  const Case cases[] = {
      {"overwrite pads a short next line", {"    text", "ab"}, 0, 3, false, true, {"    text", "ab   "}, 1, 5},
      {"overwrite leaves a long next line", {"    text", "abcdefgh"}, 0, 3, false, true, {"    text", "abcdefgh"}, 1, 5},
      {"overwrite fills a blank next line", {"  x", "   "}, 0, 1, false, true, {"  x", "   "}, 1, 3},
      {"overwrite adds a line at the end", {"  x"}, 0, 4, false, true, {"  x", "   "}, 1, 3},
      {"insert splits at the caret", {"  one  two"}, 0, 7, true, true, {"  one", "  two "}, 1, 3},
      {"insert past the last line's end", {"  one"}, 0, 9, true, true, {"  one", "   "}, 1, 3},
      {"insert without indentation: the box's own", {"one two"}, 0, 4, true, false, {"one two"}, 0, 4},
  };
  for (const Case& c : cases) {
    TStringList lines = c.lines;
    int row = c.row, column = c.column;
    EXPECT_EQ(EnterKey(lines, row, column, c.insert), c.handled) << c.what;
    EXPECT_EQ(lines, c.after) << c.what;
    EXPECT_EQ(row, c.row2) << c.what;
    EXPECT_EQ(column, c.column2) << c.what;
  }
}

TEST(KeyRules, WrapOnBlank) {
  const std::string eighty = "  " + std::string(70, 'a') + " lastword";  // 81 characters
  struct Case {
    const char* what;
    TStringList lines;
    int column, margin;
    bool wrapped;
    TStringList after;
    int row2, column2;
  };
  const Case cases[] = {
      {"at the end: the last word moves", {eighty}, 82, 75, true, {"  " + std::string(70, 'a'), "  lastword "}, 1, 12},
      {"inside the line: broken at the caret", {"  aaaa bbbb cccc  "}, 8, 10, true, {"  aaaa ", "  bbbb cccc"}, 1, 3},
      {"short of the margin", {"  abc"}, 6, 75, false, {"  abc"}, 0, 6},
      {"no blank to break at", {std::string(80, 'x')}, 81, 75, false, {std::string(80, 'x')}, 0, 81},
  };
  for (const Case& c : cases) {
    TStringList lines = c.lines;
    int row = 0, column = c.column;
    EXPECT_EQ(WrapOnBlank(lines, row, column, c.margin), c.wrapped) << c.what;
    EXPECT_EQ(lines, c.after) << c.what;
    EXPECT_EQ(row, c.row2) << c.what;
    EXPECT_EQ(column, c.column2) << c.what;
  }
}

TEST(KeyRules, AltEntry) {
  struct Case {
    const char* digits;
    int byte;
    bool insertable;
  };
  const Case cases[] = {
      {"0065", 65, true},   // keypad 0, 6, 5 after the "0" Alt starts with
      {"0233", 233, true},  // the last three digits count
      {"0256", 0, false},   // byte 0
      {"0", 0, false},
      {"0013", 13, false},  // a line end would break the line model
      {"0010", 10, false},
      {"0001", 1, false},
      {"0031", 31, false},
      {"0032", 32, true},
      {"0127", 127, false},
      {"12345", 89, true},  // "345" as a byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AltDigitsByte(c.digits), c.byte) << c.digits;
    EXPECT_EQ(AltByteInsertable(AltDigitsByte(c.digits)), c.insertable) << c.digits;
  }
}

TEST(KeyRules, ClickToMove) {
  struct Case {
    const char* what;
    const char* text;
    int start, end, click;
    bool moved;
    const char* after;
  };
  const Case cases[] = {
      {"a word to the end, with its blank", "one two three", 4, 7, 13, true, "one three two"},
      {"part of a word widens to the word", "one two three", 5, 6, 13, true, "one three two"},
      {"to the front: a blank put in front", "one two three", 4, 7, 0, true, " twoone three"},
      {"the line's first word", "one two\r\nthree", 0, 3, 14, true, " two\r\nthree one"},
      {"a click inside the widened range", "one two three", 4, 7, 5, false, "one two three"},
      {"a click on its end", "one two three", 4, 7, 7, false, "one two three"},
      {"a click on its leading blank", "one two three", 4, 7, 3, false, "one two three"},
      {"an empty range", "one two", 3, 3, 7, false, "one two"},
      {"a range past the text", "one", 1, 9, 0, false, "one"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(MoveRange(text, c.start, c.end, c.click), c.moved) << c.what;
    EXPECT_EQ(text, c.after) << c.what;
  }
}

TEST(KeyRules, ShiftClickLowersTheWordStart) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  struct Case {
    const char* text;
    int offset;
    bool done;
    const char* after;
  };
  const Case cases[] = {{"The Word here", 7, true, "The word here"},
                        {"The Word here", 4, true, "The word here"},  // on its first letter
                        {"The Word here", 3, true, "the Word here"},
                        {"  ..", 3, false, "  .."},
                        {"", 0, false, ""}};
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(LowerWordStart(text, c.offset, lower), c.done) << c.text << " " << c.offset;
    EXPECT_EQ(text, c.after) << c.text << " " << c.offset;
  }
}

}  // namespace
