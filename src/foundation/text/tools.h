// Unit Tools: the token reader of the compiler and backup tools, character translation
// and case-insensitive search, for the Windows layer.
//
// These live in namespace Tools because the engine's string unit has routines of the same
// names and signatures that behave differently (its Token and Translate raise on bad
// arguments), and unit common has a global PosText of its own.
#pragma once

#include <cstddef>
#include <string>

namespace Tools {

// The n-th token (n from 1) of the text. Separators are blank, CR and LF; a token that
// begins with a double quote runs to the next double quote (or the end), quotes removed.
// Empty when n < 1 or there are fewer than n tokens.
std::string Token(const std::string& text, int n);
// The scanner behind Token, shared with the engine's token routines: where the n-th token's
// text starts (0-based; after the opening quote of a quoted token) and how long it is.
// False when n < 1 or there are fewer than n tokens.
bool TokenSpan(const std::string& text, int n, std::size_t& start, std::size_t& length);

// Every character of the text found in fromSet becomes the character at the position of
// its first occurrence there in toSet; each character is looked at once.
std::string Translate(const std::string& text, const std::string& toSet, const std::string& fromSet);

// 1-based position of sub in text ignoring case; 0 when absent (or sub is empty).
int PosText(const std::string& sub, const std::string& text);

// The program's fixed Windows-1252 case fold (ASCII and the Latin-1, S/Z/OE caron letters).
// Used wherever text is compared "without case"; never the C locale.
char FoldLowerChar(char c);
char FoldUpperChar(char c);
std::string FoldLower(const std::string& text);
std::string FoldUpper(const std::string& text);

}  // namespace Tools
