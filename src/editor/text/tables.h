// Text tables drawn with plain characters: "+" at corners and crossings, a rule character for
// horizontal lines and "|" for vertical ones. Module files keep them in the internal form (rules
// of "="), the editor shows and edits them in the editor form (rules of "-"), and for display a
// table in the internal form becomes rich text with the box-drawing characters.
//
// A table's first line holds the marker "+" and the rule character; the marker's first
// occurrence fixes the table column k. Each following line belongs to it while its first k - 1
// characters are blanks and column k holds the marker or "|". A table has at least three lines.
// Rule lines are the table lines whose first non-blank character is "+".
#pragma once

#include <string>

#include "foundation/basetypes.h"

// The first table with rule character R found from line `from` on (0-based indices of its first
// and last line). A run shorter than three lines is no table; the search goes on after it.
bool FindTable(const TStringList& lines, char rule, int& first, int& last, int from = 0);
// In every rule line from first to last, after its first "+", each oldChar up to the first blank
// becomes newChar.
void ConvertTableFormat(TStringList& lines, int first, int last, char newChar, char oldChar);
// Every table's rules from "=" to "-" (and back); true when a table was converted. Each search
// resumes after the table just converted, so a table whose first line is no rule line (and
// keeps its marker) is not found again.
bool ConvertTablesToEditorFormat(TStringList& lines);
bool ConvertTablesToInternalFormat(TStringList& lines);
// Every table with rule "=" to rich text with box-drawing escapes, line by line: first line with
// (2, 9, 0), last with (3, 10, 1), the lines between with (8, 6, 7).
void ConvertTableToRTFUnicode(TStringList& lines);

// The box-drawing characters by index: 0 U+2510, 1 U+2518, 2 U+250C, 3 U+2514, 4 U+2500,
// 5 U+2502, 6 U+253C, 7 U+2524, 8 U+251C, 9 U+252C, 10 U+2534.
char16_t BoxCharacter(int index);
// The rich-text escape of a character above 255: byte 0x05, "u0", the decimal code point and two
// blanks. The note converter turns 0x05 "u0" into "\u0" once the rest of the text is escaped.
std::string UnicodeEscape(char16_t character);
// One table line: its leading blanks as they are; from the first non-blank character to the last
// "|" or "+" (what follows is dropped) the first character becomes box character F ("+") or 5,
// the last L ("+") or 5, and in between "+" M, "=" 4, "|" 5, any other character itself.
void ConvertTableLineToRtfUnicode(const std::string& line, int firstIndex, int middleIndex, std::string& result,
                                  int lastIndex);
// Characters below 256 as themselves, others as their escapes.
void ConvertWideStringToUniCodeRTF(const std::u16string& wide, std::string& result);
// The 16-bit character page * 256 + low.
char16_t ConvertCharToWideChar(std::uint8_t low, std::uint8_t page);

// The two hooks of the engine this fills: a loaded entry's tables into the editor form
// (EditTableBlocksHook) and a note's tables into rich text (NoteRichHooks).
void InstallTableHooks();
