// Line and word routines of multi-line text boxes, on the box's lines as a string list. "The
// text" is each line followed by CR LF; offsets index it from 0, rows count from 0 and columns
// from 1.
#pragma once

#include <string>
#include <vector>

// Character offset of a column of a row; 0 without lines or for a negative row. A row at or past
// the end is the last line's end; a column past a line's end gives the next line's start (the
// line's own start when it is empty).
int MapColumnRow2SelStart(const std::vector<std::string>& lines, int column, int row);
// Row and column of an offset; an offset on a line's CR or LF gives the column after its last
// character; one past the text gives the last row. True when the offset starts its line.
bool MapSelStart2ColumnRow(const std::vector<std::string>& lines, int offset, int& column, int& row);
// With a length, that many characters of the text from the offset; otherwise the word (between
// blanks, CRs and LFs) at the offset.
void MemoGetWord(const std::vector<std::string>& lines, int offset, int length, std::string& word);
