// labels: unit forms
#include "foundation/messages/mbcntrl.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(MapColumnRow2SelStart, Cases) {
  struct Row {
    Lines lines;
    int column, row, offset;
  };
  const Row rows[] = {
      {{"ab", "cd"}, 2, 1, 5},
      {{"ab", "cd"}, 9, 0, 4},    // past the line's end: the next line's start
      {{"", "cd"}, 5, 0, 0},      // an empty line: its own start
      {{"ab", "cd"}, 1, 0, 0},
      {{"ab", "cd"}, 0, 1, 3},    // column 0: one before the line's start
      {{"ab", "cd"}, 1, 7, 8},    // a row past the end: the last line's end
      {{"ab", "cd"}, 1, -1, 0},
      {{}, 3, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "column " << r.column << " row " << r.row);
    EXPECT_EQ(MapColumnRow2SelStart(r.lines, r.column, r.row), r.offset);
  }
}

TEST(MapSelStart2ColumnRow, Cases) {
  struct Row {
    Lines lines;
    int offset, column, row;
    bool lineStart;
  };
  const Row rows[] = {
      {{"ab", "cd"}, 5, 2, 1, false},
      {{"ab", "cd"}, 4, 1, 1, true},
      {{"ab", "cd"}, 0, 1, 0, true},
      {{"ab", "cd"}, 2, 3, 0, false},   // on the CR: after the last character
      {{"ab", "cd"}, 3, 3, 0, false},   // on the LF
      {{"ab", "cd"}, 8, 5, 1, true},    // past the text: last row, its length + 3
      {{"ab", "cd"}, 20, 5, 1, false},
      {{"ab", "cd"}, -1, 5, 1, false},
      {{}, 3, 1, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "offset " << r.offset);
    int column = -9, row = -9;
    EXPECT_EQ(MapSelStart2ColumnRow(r.lines, r.offset, column, row), r.lineStart);
    EXPECT_EQ(column, r.column);
    EXPECT_EQ(row, r.row);
  }
}

// Every offset of a text maps to a row and column that map back to it; the CR and LF of a line
// end map to the column after the line, which maps to the next line's start.
TEST(MapSelStart2ColumnRow, RoundTripsWithMapColumnRow2SelStart) {
  const Lines lines = {"In the", "", "beginning was", "x"};
  int total = 0;
  for (const auto& l : lines) total += static_cast<int>(l.size()) + 2;
  for (int offset = 0; offset < total; ++offset) {
    int column = 0, row = 0;
    MapSelStart2ColumnRow(lines, offset, column, row);
    const int back = MapColumnRow2SelStart(lines, column, row);
    const int lineEnd = MapColumnRow2SelStart(lines, static_cast<int>(lines[row].size()) + 1, row);
    if (column == static_cast<int>(lines[row].size()) + 1)
      EXPECT_EQ(back, lineEnd) << offset;  // CR and LF: where the line's end maps
    else
      EXPECT_EQ(back, offset) << offset;
  }
}

TEST(MemoGetWord, WordsAndPieces) {
  const Lines lines = {"one two three", "four"};
  struct Row {
    int offset, length;
    const char* word;
  };
  const Row rows[] = {
      {5, 0, "two"},       // inside the middle word
      {4, 0, "two"},       // its first letter
      {6, 0, "two"},       // its last letter
      {3, 0, "two"},       // on the blank: the word after it
      {0, 0, "one"},
      {15, 0, "four"},     // the next line, after CR LF
      {12, 0, "three"},
      {200, 0, ""},        // past the text: the last character is the LF
      {4, 3, "two"},       // a length: exactly that many characters
      {11, 4, "ee\r\n"},
      {17, 50, "ur\r\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "offset " << r.offset << " length " << r.length);
    std::string word = "junk";
    MemoGetWord(lines, r.offset, r.length, word);
    EXPECT_EQ(word, r.word);
  }
}

}  // namespace
