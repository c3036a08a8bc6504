// Unit BibleCtl, vocabulary half: the small codes that describe a module (note type, module
// code, header byte, code page, language, database kind, font-translate mode, font style)
// with their printable names and conversions. The names are written into catalogue,
// control, definition and desktop files and read back by exact comparison, so they are
// part of those formats. The language tables are the foundation's (common.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using TNoteType = std::uint8_t;

inline constexpr TNoteType ntGRK = 0;   // Greek lexicon
inline constexpr TNoteType ntHEB = 1;   // Hebrew lexicon
inline constexpr TNoteType ntTPC = 2;   // topics, books, dictionaries, library indexes
inline constexpr TNoteType ntIMG = 3;   // pictures
inline constexpr TNoteType ntNTS = 4;   // verse notes, cross references, text and theme modules
inline constexpr TNoteType ntVSN = 5;   // Bible version
inline constexpr TNoteType ntMMP = 6;   // multimedia player
inline constexpr TNoteType ntSSP = 7;   // sound player
inline constexpr TNoteType ntWWW = 8;   // file explorer
inline constexpr TNoteType ntDoc = 9;   // document reader
inline constexpr TNoteType ntLAT = 10;  // Latin
inline constexpr TNoteType ntUnassigned = 12;  // "nt???"

inline constexpr int kModuleCodeCount = 26;
extern const std::array<std::string_view, kModuleCodeCount> gModuleCodeNames;
extern const std::array<TNoteType, kModuleCodeCount> gModuleCodeNoteTypes;
extern const std::array<std::string_view, 3> gModuleHeaderNames;   // "??", "&&", "**"
extern const std::array<std::string_view, 13> gCodePageNames;
extern const std::array<std::string_view, 4> gModuleDBCodeNames;   // "Text", "Binary", "*", "Virtual"
extern const std::array<std::string_view, 4> gFontTranslateNames;  // "*", "XlateOn", "XlateOff", "XlateFM"

// Module codes that the Parts name by number.
inline constexpr std::uint8_t kModuleCodeBible = 0;
inline constexpr std::uint8_t kModuleCodeBook = 5;
inline constexpr std::uint8_t kModuleCodeUndefined = 9;
inline constexpr std::uint8_t kModuleCodeControl = 12;

// Names of the note types as desktop files write them; a value without a name gives "nt???".
std::string NoteTypeToStr(TNoteType noteType);
// Exact comparison with the names; 12 for any other text.
TNoteType StrToNoteType(const std::string& name);
// First letter of a note module's file names: g h t i v, "*" from note type 5 on.
std::string GetModuleSuffix(TNoteType noteType);

// Note type of a module code (low seven bits; codes 26..127 give 12).
TNoteType ModuleCodeToNoteType(std::uint8_t moduleCode);
// 4 -> 5, 20 -> 0, 22 -> 1, 23 -> 11, 24 -> 14; others unchanged.
std::uint8_t ConvertTextModuleCodeToModuleCode(std::uint8_t moduleCode);
// The code's name; above 25 "Undefined" and a start-up log line.
std::string ConvertFromModuleCode(std::uint8_t moduleCode);
// Exact comparison with the 26 names; "Topics" gives 5 (Book), no match 9.
std::uint8_t ConvertToModuleCode(const std::string& name);

// Table look-ups; a value outside the table raises "BibleCtl:<routine> - Range Error <n>".
std::string ConvertFromModuleHeader(std::uint8_t header);
std::string ConvertFromModuleDBCode(std::uint8_t dbCode);
std::string ConvertFromCodePage(std::uint8_t codePage);
std::string ConvertFromModuleFontTranslate(std::uint8_t mode);
std::string ConvertFromLanguageCode(std::uint8_t languageCode);     // the language name
std::string ConvertFromLanguageCodeAbr(std::uint8_t languageCode);  // the abbreviation
// Exact comparison with the 13 names ("*" gives 2); no match raises
// "BibleCtl: ConvertToCodePage - Invalid Code Page <name>".
std::uint8_t ConvertToCodePage(const std::string& name);

// Font style bits 1 B, 2 I, 4 U, 8 S: the letters of the set bits in that order, "N" for none.
std::string FontStyleToStr(std::uint8_t style);
// Every bit whose letter occurs anywhere in the text (case-sensitive).
std::uint8_t StrToFontStyle(const std::string& text);

// "1" or "0"; true when the text begins with "1", "T" or "t".
std::string BoolToStr(bool value);
bool StrToBool(const std::string& text);

// Kind of a file in a note-module folder: 1-6 for G, H, T, N, I, M plus five digits or minus
// signs (1-4 only without an extension), 7 Fonts.Map, 8 Replace.Lst, 9 Fonts.Win, else 0.
int NoteFileType(const std::string& fileName);
