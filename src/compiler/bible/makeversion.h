// The version definition file (<module>.def in the control path): keyword lines that fill
// the header of the module being compiled, then an optional book list; NewBkNms.Lst
// replaces book names.
#pragma once

#include "engine/catalogue/listfiles.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/versions/dbcontrol.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
using TDefLines = std::vector<std::string>;

// The header-format numbers, book count and verse total a definition may give.
inline constexpr TInt kMaxVersionId = 255;
inline constexpr TInt kMaxDefinedVerses = 99999;  // the verse field of the sort records
inline constexpr TInt kMaxDefinedBooks = 255;      // a book number is one byte
inline constexpr TInt kMaxDefinedChapters = kMaxDefinedVerses;
inline constexpr TInt kMaxStrongsNumber = 8853;    // the highest Strong's number a text holds

// Loads controlPath + name + ".def" and makes the header of gSystemTools' run with it.
bool CreateVersionFile(TDBControl& header, const std::string& controlPath, const std::string& moduleName);
// Fills the header from the definition lines; true when it is complete. Options, the
// reference version and the control path (NewBkNms.Lst, the character tables) come from
// the run.
bool MakeVersion(const TDefLines& lines, TDBControl& header, std::uint8_t& options, bool compileDialogRun,
                 bool batchRun, std::int32_t& referenceVersion, const std::string& controlPath);
// Whether the list names the module (abbreviations compared as the catalogue compares them);
// such a module gets the smart-scrolling flag whatever its definition says.
bool IsOnSmartScrollingList(const std::string& abbreviation, std::span<const std::string_view> list);
// Reads the book list from lines[index] on; true when it is consistent. dosCharSet maps each
// line from the DOS to the Windows character set first.
bool LoadBooks(TDBControl& header, const TDefLines& lines, std::size_t& index, bool dosCharSet);
// Applies the book-name file, or the associated version's own names; true unless an error.
bool UpdateBookNames(TDBControl& header, const std::string& bookNamesPath);
// Whether the abbreviation may name book i (0-based); logs why not.
bool CheckAbbreviation(const TDBControl& header, const std::string& abbreviation, TInt bookIndex);
// The token as a decimal integer (optional sign); false when it is not one.
bool GetNumber(const std::string& token, std::int64_t& value);
// The next usable line from lines[index] on (0xFF read as 0x7F, comment cut, trailing blanks
// cut, empty lines and lines of invalid bytes skipped); false at the end.
bool ReadLine(const TDefLines& lines, std::size_t& index, std::string& line);
// Every byte printable ASCII (32..126).
bool ValidASCII(const std::string& line);
// The line's tokens: blank separated, a double-quoted run one token (without its quotes).
std::vector<std::string> DefTokens(const std::string& line);

// The lines of a text file, any of CR LF, LF or CR ending a line; ok is false when it cannot be read.
std::vector<std::string> ReadTextLines(const std::string& path, bool& ok);
