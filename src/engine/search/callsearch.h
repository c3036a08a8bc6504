// Unit DLLCalls, the search half of the engine's call layer: the search entry points (caller
// numbers 21 to 30), the default and module fonts for controls, the codec entry points and
// the system string routines with one fixed case fold.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// ---- Search ---------------------------------------------------------------------------------

inline constexpr int kVerseSchMatch = 0, kVerseSchInvalid = 1, kVerseSchNoMatch = 2, kVerseSchTextFailed = 999;

int SearchWd(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, const std::string& query,
             TVerseListArray& list);  // caller 23
int SearchPh(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, const std::string& query,
             TVerseListArray& list);  // caller 22
// The search range from a range text or the first letters of one of three keywords (whole
// module, Old Testament, New Testament); false for a text the range parser refuses.
bool SearchRg(TNoteType noteType, TNotePtr notePtr, const std::string& rangeText, const std::string& keywords,
              TInt& first, TInt& last);  // caller 21
// Tests the verse against the saved search of a result list: 0 a hit (mode 1: text holds the
// verse with its hits marked), 1 invalid verse, 2 no hit or a damaged saved search, 999 the
// verse could not be read or its text built (a damaged module: the damage text is shown and
// logged, once while the same text repeats).
int VerseSch(TNoteType noteType, TNotePtr notePtr, TInt verse, std::uint8_t options, std::string& text,
             const TVerseListArray& search, int style, int mode, bool noMarkup);  // callers 25, 26
int VerseHit(TNoteType noteType, TNotePtr notePtr, TInt verse, const TVerseListArray& search, std::uint8_t options);
// Sound-alike words of the word wheel: first true starts at the word (0); then each call
// gives the next word of the same first letter and Soundex key (0), 1 past the last word,
// 2 at the first word of another first letter.
int WordSX(TNoteType noteType, TNotePtr notePtr, std::string& word, bool first);  // caller 30

// ---- Fonts ----------------------------------------------------------------------------------

// A font the shell applies to a Qt font.
struct TEngineFont {
  std::string Name;
  TFontCharSet CharSet = 1;
};
void GetDefaultFontName(std::uint8_t codePage, std::string& name);
TFontCharSet GetDefaultFontCharSet(std::uint8_t codePage);
void SetDefaultFont(std::uint8_t codePage, TEngineFont& font);
void SetFontForControl(TNoteType noteType, TNotePtr notePtr, TEngineFont& font);

// ---- Codecs and utilities -------------------------------------------------------------------

// The compressor and expander keep their own work records: a search held in the search work
// area survives a compression.
void Crush_I();
// One piece; both lengths must be below 65,536 (else -1).
int Crush_W(const std::uint8_t* source, int& sourceLength, std::uint8_t* dest, bool final, int& destLength);
void Expand_I();
int Expand_W(const std::uint8_t* source, int& sourceLength, std::uint8_t* dest, bool final, int& destLength);
// CRC-16 of a buffer shorter than 65,536 bytes (0 for another length).
TWord VBCRC(const void* buffer, int length, TWord start);
// Free space of the file system holding the folder, in kilobytes; -1 when it cannot be read.
std::int64_t FreeSpace(const std::string& folder);
// Comparison and case of program text with the fixed Windows-1252 fold, never the locale.
int SysCompare(const std::string& a, const std::string& b);
std::string SysLower(const std::string& text);
std::string SysUpper(const std::string& text);

// Puts the word-wheel and codec state back (tests).
void ResetCallSearch();
