// Unit DLLMisc: the engine's small text routines: the token reader, REXX-style translation
// and verification, character counting and removal, fixed-width numbers, the case and class
// routines that follow a module's own character tables (fontcontrol.h), the Strong's number
// test, the sound-alike key of the word wheel and lower-case Roman numerals; and the class
// look-ups IsCharType and IsType of the compiler unit.
//
// Token and Translate live in namespace DllMisc: unit Tools has routines of the same names
// (Tools::Token, Tools::Translate) that answer quietly where these raise. Both token readers
// share one scanner (Tools::TokenSpan). Positions are 1-based.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

namespace DllMisc {

// The n-th token: separators blank, CR and LF; a double quote outside a token opens a quoted
// token running to the next double quote (or the end). n below 1 raises
// "DllMisc:Token - Token - Tokenid < 1".
std::string Token(const std::string& text, int n);
// Each character of the text found in fromSet becomes the character at the position of its
// first occurrence there in toSet. Sets of different lengths raise
// "DllMisc:Translate - Invalid Translate Lengths *<to>**<from>*".
std::string Translate(const std::string& text, const std::string& toSet, const std::string& fromSet);

}  // namespace DllMisc

// Token read as a decimal integer; a token that is not one raises VrnError
// "DllMisc:TokenInt - '<token>' is not a valid integer value".
TInt TokenInt(const std::string& text, int n);
// Where the n-th token starts (for a quoted token the character after the quote); -1 when
// there is none. n below 1 raises "DllMisc:TokenPos - Token - Tokenid < 1".
TInt TokenPos(const std::string& text, int n);

// Position of the first character of the text that is not in the set; 0 when all are.
TInt Verify(const std::string& text, const std::string& set);
// newText written over the text from position: Length(newText) characters are deleted there
// and newText inserted (a position past the end appends, one below 1 inserts in front).
std::string Replace(const std::string& text, const std::string& newText, TInt position);
std::string ReverseString(const std::string& text);
std::string RemoveCharacters(const std::string& text, const std::string& characters);
std::string DeleteChar(const std::string& text, char character);
TInt CountCharacters(const std::string& text, char character);
// The decimal text of n + 100000 from its second character, at most five characters.
std::string FmtDec(TInt n);
// The numbers FmtDec gives as their own five digits; any other number would name another
// entry's file (100007 gives "00007"), so callers making file names refuse it.
inline bool FmtDecFits(TInt n) { return n >= 0 && n <= 99999; }
// The notes-module builder's conversion of "#...|" links to backslash codes.
std::string FmtMacNotes(const std::string& text);

// Case and class routines through the module's tables (GetTranslateTable with load 1).
std::string Upper(TNoteType noteType, TNotePtr notePtr, const std::string& text);
std::string Lower(TNoteType noteType, TNotePtr notePtr, const std::string& text);
char ToUpper(TNoteType noteType, TNotePtr notePtr, char character);
char ToLower(TNoteType noteType, TNotePtr notePtr, char character);
bool IsUpper(TNoteType noteType, TNotePtr notePtr, char character);
bool IsLower(TNoteType noteType, TNotePtr notePtr, char character);
bool IsAlpha(TNoteType noteType, TNotePtr notePtr, char character);         // classes 1, 2
bool IsAlphaNumeric(TNoteType noteType, TNotePtr notePtr, char character);  // 1, 2, 4
// Selects the module's data set first (caller 75), then classes 1, 2, 4 and 16.
bool IsTokenCharacter(TNoteType noteType, TNotePtr notePtr, char character);
// The current data set's header has code page 4 (Greek) or 5 (Hebrew).
bool IsGreek();
bool IsHebrew();

// The character's class in the module's ClassTable.
std::uint8_t IsCharType(char character, TNoteType noteType, TNotePtr notePtr);
// The OR of the classes of all characters of the text; 8 for an empty text.
std::uint8_t IsType(const std::string& text, TNoteType noteType, TNotePtr notePtr);

// Strong's number range: hebrew 0 Greek (0..5999 without 2717 and 3203..3302), 1 Hebrew
// (0..8853); any other flag false.
bool ChkStrng(TInt number, TInt hebrew);
// The word wheel's sound-alike key: the first letter's number (a = 1) times 512 plus three
// octal digits; 0 when the word has none. Lowered through the current data set's tables.
TInt Soundex(const std::string& word);

// The text in lower case when it is entirely upper case, else unchanged (program fold).
std::string CovertRomanNumeralToLowercase(const std::string& text);
// One of the lower-case numerals 1..150 after that lowering.
bool IsRomanNumeral(const std::string& text);
// The numeral's decimal digits, or the text unchanged.
std::string RomanNumeralsToArabic(const std::string& text);

// Makes the module text services of platform/hooks.h answer from the modules' tables:
// Lower through the module's LowerTable, Reverse for modules shown right to left.
void InstallEngineModuleTextServices();
