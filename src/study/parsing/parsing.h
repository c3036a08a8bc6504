// Unit Parsing: the meaning of a Greek New Testament parsing code in words, one line per
// element, from the 77 code texts of message 15 (so it follows the user's language), and the
// tidying of the outside Latin parser's output, whose upper-case grammar abbreviations become
// capitalised words.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

// The groups of message 15 in the order its lines come.
enum class TParseGroup {
  PartOfSpeech,  // 14: the first token of a code
  PersonNumber,  // 7: the third token of a finite verb
  Case,          // 5: the first character of a case-number-gender token
  Number,        // 2: its second character
  Gender,        // 3: its third character
  Suffix,        // 8: a last token
  Tense,         // 11: the first character, or the first two after a "2"
  Voice,         // 9: the next character
  Mood,          // 6: the next character; "P" is the participle
  Undeclined,    // 4: undeclined words matched as whole codes
  UndeclinedWord // 8: undeclined words matched by their first token
};
inline constexpr std::array<int, 11> kParseGroupSizes = {14, 7, 5, 2, 3, 8, 11, 9, 6, 4, 8};
inline constexpr int kParseCodeCount = 77;

// One code element: its code and its description.
using TParseCode = std::pair<std::string, std::string>;

// Fills the table from message 15 (line 1 skipped, lines 2 to 78 in group order), then
// reports a section with lines to spare (CheckExcessMessageLines).
void InitaliseGreekParsingsCodes();
// The table's entries of a group (empty before InitaliseGreekParsingsCodes).
const std::vector<TParseCode>& ParseCodes(TParseGroup group);

// The first blank-separated token of a line, and the rest of the line after it, trimmed.
std::string ParseCode(const std::string& line);
std::string ParseDescription(const std::string& line);

// The description lines of a code (CR LF between them) and the longest of them, with "XX"
// before it when there are several; both empty when the code is not recognised (a code not
// entirely in upper case, or whose first token is no part of speech).
void ParseGreek(const std::string& code, std::string& widestLine, std::string& text);

// The Latin replacement table applied pair after pair, each abbreviation replaced where it
// stands as a whole token (letters, digits and "_").
void ParseLatin(const std::string& text, std::string& result);
// The 56 pairs in the order they apply.
const std::vector<std::pair<std::string, std::string>>& LatinReplacements();

// Empties the table (tests).
void ResetParsing();
