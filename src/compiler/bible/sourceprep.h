// Source-line preparation shared by the tokeniser and the text maker. Both passes read the
// same sources and must split every line into the same tokens: a token the text maker sees
// that the tokeniser did not write was never indexed and fails as "Token Not Found".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/basetypes.h"

class TDBControl;

namespace SourcePrep {

// Stands for a double quote while a line is split, so no run of it reads as quoted; also the
// open, close and variant character of modules that have none (never met in a line).
inline constexpr char kQuoteStandIn = '\x01';
inline constexpr std::size_t kLongestToken = 31;

bool IsDigit(char c);
bool AllDigits(std::string_view s);

// Text modules (sources are notes) and, among them, the notes-note-type ones.
bool IsTextModule(const TDBControl& header);
bool IsNotesModule(const TDBControl& header);
// Chinese and Korean code pages: tokens are not split by Stripper.
bool Unsplit(const TDBControl& header);

// Stripper's open and close characters and the variant character of the module.
struct TMarkChars {
  char open, close, variant;
};
TMarkChars MarkChars(const TDBControl& header);

// A note header: at least five characters, not starting with a blank, 0x1C or 0xFF, whose
// first five characters are a whole number (a leading "-", blanks around the digits), or the
// line "@@@@@" (number 0).
bool IsNoteHeader(const std::string& line, TInt& number);

// The verse of key "c:v" in the book; 0 when there is none.
TInt KeyVerse(const TDBControl& header, TInt book, const std::string& key);

// The source file's name without folder and extension.
std::string SourceFileName(const std::string& path);

// What the variant formatting carries from one line to the next.
struct TVariantCarry {
  std::string pending;
  std::uint8_t state = 0;
};

struct TPreparedLine {
  bool skip = false;         // an empty Bible-version line: no tokens, no verse
  bool starts = false;       // a note header or verse key starts a verse
  bool noteHeader = false;   // it was a note header (the line is then empty)
  TInt note = 0;             // the note header's number
  std::string key;           // the verse key; it stays the line's first token
  std::size_t firstToken = 0;  // tokens before it are not text (the verse key)
  std::string deleteLine;    // a Bible-version line holding 0x7F, as it stood before mapping
};

// Prepares one source line in place: Thai soft spaces, mixed-case joins, quotes to the
// stand-in, note headers (text modules) or verse keys (Bible versions, whose first ":" becomes
// "0" so the key stays one token; DOS sources mapped, 0xFF to 0x7F), variant readings and
// FormatLine where the module kind has them. A note header yields no tokens.
TPreparedLine PrepareLine(const TDBControl& header, std::uint8_t options, std::string& line, TVariantCarry& carry);

// Blank, CR and LF separate tokens.
std::vector<std::string_view> SplitTokens(const std::string& line);

// One token of a prepared line into prefix, word and suffix: the quote stand-in back to '"',
// then Stripper unless the module's tokens are not split. Nothing is cut. The number mark "#"
// that the line formatting put before a digit run stays at the head of the word ("#17"), where
// verse decoding drops it; split off as punctuation it would show ("#17:# 17").
void StripToken(std::string_view token, bool unsplit, const TMarkChars& chars, std::string& word,
                std::string& prefix, std::string& suffix);
// A word the number mark heads: "#" and a digit.
bool IsMarkedNumber(const std::string& word);

// The internal verse number "(1-1)" of Strong's modules: a numeric word with prefix " -(", no
// suffix and the join mark as the next token starts it (state 5); every other token lowers
// the state. While it runs the pieces must follow the pattern.
struct TVerseNumberPattern {
  int state = 0;
  // Advances over one token; answers 0, or the step (5, 3, 2 or 1) whose check failed, which
  // ends the pattern.
  int Advance(const std::string& word, const std::string& prefix, const std::string& suffix, bool joinNext);
  // A word of digits outside the pattern is a Strong's number; reference numbers keep their "#".
  bool StrongsNumber(const std::string& word, const std::string& prefix) const;
};

// A source saved as UTF-8 (valid throughout, with letters beyond ASCII, a leading byte-order
// mark allowed) into the Windows code page given, in place. Left as it is, its letters would
// compile as the code page's reading of their bytes. Any other source is the code page's own
// bytes and stays. False when a letter is not in the code page: error then names it with the
// file and line, and the lines are as they were.
bool SourceIntoCodePage(const std::string& file, int codePage, std::vector<std::string>& lines, std::string& error);
// The same for one book of a Bible version, in its character set's Windows code page. Text
// modules read what the notes builder already wrote in the code page; a source read as DOS
// text is the DOS code page's bytes.
bool BookSourceIntoCodePage(const TDBControl& header, std::uint8_t options, const std::string& file,
                            std::vector<std::string>& lines, std::string& error);

// The pattern check at one state; false when the token breaks it.
bool FollowsVerseNumberPattern(int state, const std::string& word, const std::string& prefix,
                               const std::string& suffix);

}  // namespace SourcePrep
