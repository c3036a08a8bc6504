// Small tests and conversions of module source text shared by the editor's checks, its
// auto-format and the notes-module builder: the script-letter tests of Greek, Hebrew and Latin
// runs, the hyphen-run test, the "!!" exemption, the token-check switch, French punctuation and
// the verse-text markers. Positions are 1-based.
#pragma once

#include <cstdint>
#include <string>

// Line ends, the blank to "@", "[" to the grave accent and "{" to "~": valid in every script.
bool IsNonAlphaCharacter(unsigned char c);
// A word end: a non-alpha character other than the apostrophe.
bool IsLastLetter(char c);
// A word boundary: any non-letter (letters are A-Z, a-z and bytes 127 and above) other than the
// apostrophe; '\0' stands for an end of the text.
bool IsWordBoundary(char c);
// The letter stands alone between two toggles of its script ('~' Greek, '^' Hebrew).
bool OnlyOneLetter(char next, char previous, char scriptChar);
// A character valid in a Greek run, with the characters after and before it ('\0' at an end).
bool IsGreekCharacter(char c, char next, char previous);
// A character valid in a Hebrew run, with the characters before and after it.
bool IsHebrewCharacter(char c, char previous, char next);
// The character at position of the text is valid Latin ("J" is refused at the power-user
// level); an invalid letter passes when "!!" stands in its word or the text there begins "Kalend".
bool IsLatinCharacter(const std::string& text, int position);
// The line, having a "-" and no "!!", holds a run of three or more hyphens of odd length with
// another character in front of it.
bool Edit_FormCheckHyphens(const std::string& line);
// Every "!!" and what follows it up to the next blank become blanks (same length).
std::string Edit_SkipTokens(const std::string& text);
// The token-check switch after the line: 0 when it holds "\-", 1 when it holds "\+" or "\=",
// else the flag unchanged.
std::uint8_t SetOrphanCheck(std::uint8_t flag, const std::string& line);
// The line begins with a verse key: token 1 as "c:v" (digits and colons, a character on each side
// of the first colon, an optional trailing "." removed), which goes to key.
bool VerseKeyToken(const std::string& line, std::string& key);
// Blanks in front of "?", ";", ":", "!" and inside the guillemets go, unless the text holds "!!";
// a leading blank stays.
std::string ConvertFrenchPunctuation(const std::string& text);
// The text holds "[]" or "??".
bool IsVerseTextMarker(const std::string& text);
