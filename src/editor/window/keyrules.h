// The editor's key and mouse rules that need no window: tab stops, Enter with indentation,
// wrapping at the margin while typing, the character of an Alt entry, click-to-move of a
// mouse range, and Shift-click lower-casing. Rows count from 0, columns from 1.
#pragma once

#include <string>

#include "foundation/basetypes.h"

// The run of leading blanks of a line; empty for a blank line.
std::string LineIndentation(const std::string& line);

// Tab (back: Shift+Tab) from a column: (max(c +- size, 0) div size) x size + 1 with c the
// column counted from 0. At or beyond the line end insert mode pads the line with blanks so
// that the column exists; overwrite mode goes to the line's end instead. Answers the column.
int TabKey(std::string& line, int column, int tabSize, bool back, bool insertMode);

// Enter on a row. Overwrite mode never splits the line: the next line is made at least as long
// as the indentation plus one (a blank next line becomes the indentation and a blank), a new
// one is added at the end. Insert mode with an indentation splits at the caret (the part before
// right-trimmed; the new line the indentation, the rest left-trimmed and a blank). The caret
// goes after the indentation on the next line. False (nothing changed) in insert mode without
// indentation: the box's own Enter applies.
bool EnterKey(TStringList& lines, int& row, int& column, bool insertMode);

// A blank typed at the column while wrapping is on: when the line with it reaches the margin,
// it is wrapped at the caret (caret inside the line) or at the last blank before it (caret at
// the end), the new line taking the indentation, and the caret placed on the new line; the
// typed blank does not reach the box. False when nothing wraps (the blank is typed normally).
bool WrapOnBlank(TStringList& lines, int& row, int& column, int margin);

// The character an Alt entry's digits give: the number of its last three characters as a byte
// (0 when no number). Only a printable character is inserted: not 0, not 1 to 31 (CR and LF
// among them would break the line model), not 127.
int AltDigitsByte(const std::string& digits);
bool AltByteInsertable(int byte);

// Click-to-move: the range widened backwards from its start to the blank before it (or the line
// start) and forwards from its end to the end of its word is removed and put in at the click
// (one blank in front when it has none). A click inside the widened range moves nothing (false).
bool MoveRange(std::string& text, int rangeStart, int rangeEnd, int click);

// Shift-click: the first letter of the word (A to Z, a to z) before the offset, lowered
// through the function given; false when there is none.
bool LowerWordStart(std::string& text, int offset, char (*lower)(char));
