// Unit common: small routines on the shared array types and the program's string helpers.
//
// PosText here folds case with the file-name rules; unit Tools has one of the same
// signature (Tools::PosText). Both use the same Windows-1252 fold, so either serves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/basetypes.h"

// --- Dynamic-array routines of the shared types ---------------------------------------
void AssignAltVersion(TAltVersion& target, const TAltVersion& source);
// Removes element `index` (0-based); an index outside the array changes nothing.
void DeleteArrayItem(TAltVersion& list, int index);
// A non-empty array grows by one element (0); an empty one gets `length` elements.
void GrowArray(TAltVersion& list, int length);
// Appends source[1..] after the target's last element and adds the counts in element 0.
void ConcatenateVerseList(TVerseListArray& target, const TVerseListArray& source);

// --- Comparisons -----------------------------------------------------------------------
// -1, 0 or 1 comparing text with pattern without case; a pattern ending in "*" compares
// only as many leading characters as precede the "*".
int CompareString(const std::string& text, const std::string& pattern);
// 0 when the text matches the pattern ("?" any character, "*" ends the compare, blanks
// beyond either end); otherwise pattern character minus text character at the mismatch.
int WildStringCompare(const std::string& pattern, const std::string& text);
// WildStringCompare after lower-casing both with the file-name rules.
int WildStringCompareText(const std::string& pattern, const std::string& text);
// Position (1-based) of sub in text ignoring case with the file-name rules; 0 when absent.
int PosText(const std::string& sub, const std::string& text);

// --- Editing ---------------------------------------------------------------------------
// Every occurrence of find, left to right without overlap; case-sensitive. An empty find
// leaves the text unchanged.
std::string ReplaceString(const std::string& text, const std::string& find, const std::string& replacement);
// Runs of blanks become one blank; ends are not trimmed.
std::string DeleteSpaces(const std::string& text);
// Trimmed at both ends, runs of blanks collapsed.
std::string RemoveExcessBlanks(const std::string& text);
// The caption without any "&".
std::string DeleteShortCutKey(const std::string& caption);

// --- Numbers ---------------------------------------------------------------------------
// Reads the whole text as a decimal 32-bit integer the way the class library converts:
// leading blanks, an optional sign, at least one digit, nothing after the digits.
bool ReadInt32(const std::string& text, std::int32_t& value);
// Not empty, only "0123456789-", and reads as a 32-bit integer.
bool IsNumeric(const std::string& text);
bool IsNumber(char c);
// "name-number": name before the first "-" (trimmed), number after it (0 when unreadable);
// without "-": name is the trimmed text and number 0.
void SetLineNumber(const std::string& text, std::int32_t& number, std::string& name);

// --- Line breaking ---------------------------------------------------------------------
// Length of the next line when the buffer is broken near `count` characters, looking
// forward no further than position `limit`.
int BufBreak(const std::string& buffer, int count, int limit);
// Cuts the next line (up to and including a first CR within it) off the buffer's front.
void BufChop(std::string& buffer, int count, int limit, std::string& line);
// Joins the lines of the list into paragraphs (see the rules in common.cpp).
void WrapLines(TStringList& list);

// --- Module-related helpers ------------------------------------------------------------
// Trims the text and, when something is left, reverses it for a right-to-left module.
void Reverser(std::string& text, int noteType, TNotePtr notePtr);
bool QualityCheck(const std::string& text, int length);

// The language vocabulary of modules: abbreviation and name by language code 0..15
// (15 = no language, empty abbreviation).
inline constexpr std::array<std::string_view, 16> gLanguageAbbreviations = {
    "ENG", "DUT", "GER", "FRE", "ITY", "SPA", "POR", "RUS",
    "SPC", "UKR", "ROM", "AFR", "DNK", "SWE", "POL", ""};
inline constexpr std::array<std::string_view, 16> gLanguageNames = {
    "English", "Dutch",    "German",    "French", "Italian", "Spanish", "Portuguese", "Russian",
    "Special", "Ukraine", "Romanian", "Afrikaans", "Danish", "Swedish", "Polish",   "Undefined"};
inline constexpr std::uint8_t kNoLanguage = 15;
// The language code of an abbreviation or a name, without case; 15 when neither matches.
std::uint8_t GetLanguageCode(const std::string& text);

bool IsGoTo(const std::string& line);
// True when the path starts with drive A: or B: (either case).
bool IsFloppyDrive(const std::string& path);
bool IsUserCompiledTextModuleName(const std::string& name);
std::string CreateUserCompiledTextModuleName(const std::string& name);

// --- Sorting and look-up ---------------------------------------------------------------
// Sorts without case; answers the new index of the entry that was at `index` (its first
// case-sensitive copy), -1 for -1 or an index outside the list.
int SortStrings(TStringList& list, int index);
// Right-trims, sorts without case, drops adjacent exact duplicates.
void SortStringArray(TStringArray& array);
// Index of the first line of the entry holding line n (continuation lines begin with a blank).
int LocateItem(const TStringList& list, int n);
// Binary search of a key in a module's sorted entry list: the first line of the matching
// entry, else minus the nearest position (at most 0).
int LocateString(int noteType, TNotePtr notePtr, const TStringList& list, const std::string& key);

// The current local date and time in a strftime format.
std::string LocalTimeText(const char* format);
