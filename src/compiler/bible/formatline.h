// Source-line formatting of the compiler: marks and padding that make the tokeniser see
// reference numbers, hyphenated words and punctuation as tokens of their own. Character
// classes come from the tables of the module being compiled (note type 12, pointer -1).
// Each routine rebuilds the line in one pass.
#pragma once

#include <cstdint>
#include <string>

class TDBControl;

// Marks put between blanks by the formatting.
inline constexpr char kSoftSpaceMark = '\x1D';     // Thai word break
inline constexpr char kPadPlaceholder = '\x02';    // stands for a padded target meanwhile
inline constexpr const char* kVariantMark = "\\\\II\\\\";

// The whole formatting of one source line, by the compiled header's code page and
// Windows-character-set flag.
void FormatLine(const TDBControl& header, std::string& line);

// Every occurrence of target becomes placeholder (the target's length) when it stands at a
// word edge, or " <join> placeholder <join> " when a letter or digit (class 7 or below)
// lies on both sides within the blank-delimited word.
void FormatLineData(std::string& line, const std::string& target, const std::string& placeholder);

// Alternate readings: "| main | other |" groups, possibly spread over lines. pending and
// state (the "|" count of the open group) carry from one line to the next; the line keeps
// only what is complete.
void FormatVariantLine(std::string& line, std::string& pending, std::uint8_t& state);

// With the MixedCaseTokens option (bit 4 of options): a join mark between a small letter or
// digit and a following capital, so McDonald is two tokens joined.
void ProcessMixedCaseTokens(std::string& line, std::uint8_t options);

// Code page Thai (11) only: each "/" becomes the soft-space mark between blanks.
void InsertThaiSoftSpaces(const TDBControl& header, std::string& line);
