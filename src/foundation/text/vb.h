// Unit VB: Basic-style text helpers with 1-based positions.
#pragma once

#include <string>

// The character at a 1-based position; a blank below 1 or beyond the end.
char Character(const std::string& text, int position);
// n blanks; empty for n below 1.
std::string Space(int n);
// The text from position `from` (1-based; below 1 reads as 1) to its end.
std::string VBMid(const std::string& text, int from);
// The last n characters; the whole text when n is at least its length, empty for n < 1.
std::string VBRight(const std::string& text, int n);
// The text without the control characters and blanks (bytes up to ' ') at its ends (Basic's
// Trim); TrimRight at its end only, TrimLeft at its start only.
std::string VBTrim(const std::string& text);
std::string VBTrimRight(const std::string& text);
std::string VBTrimLeft(const std::string& text);
// The text without the blanks (' ' only) at its ends; tabs and control bytes stay.
std::string TrimBlanks(const std::string& text);
std::string TrimBlanksRight(const std::string& text);
// The text without the blanks, tabs, CRs and LFs at its ends; other control bytes stay.
std::string TrimWhite(const std::string& text);
std::string TrimWhiteRight(const std::string& text);
std::string TrimWhiteLeft(const std::string& text);
// The current working folder, ending in '/'; empty when it cannot be read.
std::string CurDir();
