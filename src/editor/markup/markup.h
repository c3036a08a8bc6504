// Module source markup: the one definition of the codes that notes, topic, dictionary and
// library sources and Bible-version sources carry. Two-character codes begin with a backslash
// (stored form: "\\" is two backslashes); a scanner that meets a backslash takes it and the
// character after it as one code and moves two characters on, so "\\\$" is bold then large.
// The script-letter tests, the hyphen-run test, the "!!" exemption and the token-check switch
// are the engine's (engine/text/scripttext.h); the word-boundary tests are there too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/scripttext.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// The nine toggles in report order: bold, italics, underline, bold underline, Greek, Hebrew,
// Latin, small font, large font (the character after the backslash).
inline constexpr std::array<char, 9> kToggleCodes = {'\\', '@', '%', '_', '~', '^', ';', '!', '$'};
inline constexpr int kToggleGreek = 4, kToggleHebrew = 5, kToggleLatin = 6;
// The toggle's stored code ("\\" and its character); empty outside 0..8.
std::string ToggleCode(int index);
// The toggle index of the character after a backslash; -1 for none.
int ToggleIndex(char c);
// How often each toggle occurs, by the scanning rule.
std::array<int, 9> CountToggles(const std::string& text);
// True when the two-character toggle occurs an even number of times in the text, counted by the
// scanning rule (after every backslash the scan moves two characters on).
bool CheckCode(const std::string& text, const std::string& code);
// The first toggle in report order that the paragraph holds an odd number of times; -1 when all
// are paired.
int FirstUnpairedToggle(const std::string& paragraph);
// A character that after a backslash makes a markup code: a toggle or a line code's ("+", "=",
// "-", "&"). Such a code takes no display width.
bool IsMarkupCodeCharacter(char c);

// Line codes, as a line's first token: the layout mode they set (1 poetry "\=", 4 tabular "\-",
// 2 for "\+", "\&", "\break" and "++++"); -1 for any other token.
int LineCodeMode(const std::string& token);

// "{" ... "}" groups of a text in order ("}" closes the open group; a "{" inside one is text).
// Each entry is the whole group with its braces.
std::vector<std::string> BraceGroups(const std::string& text);
// A footnote mark: a group whose inner text is one to three characters, each a lower-case letter
// or a digit by the module's character classes.
bool IsFootNoteMark(const std::string& group, TNoteType noteType, TNotePtr notePtr);
// Every footnote mark of the lines occurs exactly twice; otherwise false with the first mark
// (in text order) that does not.
bool FootNoteMarksPaired(const TStringList& lines, TNoteType noteType, TNotePtr notePtr, std::string& mark);

// An arrow at the (0-based) position: "<" followed by "==" or "-", or ">" preceded by "==" or "-".
bool IsArrowAt(const std::string& text, std::size_t position);
// The angle brackets of the text that are no arrow.
void CountAngleBrackets(const std::string& text, int& opening, int& closing);

// The character at the (1-based) position is valid in the script of the toggle (Greek, Hebrew or
// Latin); other toggles accept every character.
bool IsScriptCharacter(int toggle, const std::string& text, int position);
