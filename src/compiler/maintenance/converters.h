// The text converters of the System Tools: Bible text between old-format book files and
// verse-keyed text modules, DOS note sets to Windows text, and the one-off theme-index
// conversion. Each reads the dialog's fields from gSystemTools and logs through SysLog; 1 when
// it did its job, 0 when it did not.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

// Tool 11: ConvertThemeIndex.
int ConvertText();
// "r:\Themeindex.txt" and "r:\_ThemeIndex.Exp" into "r:\_ThemeIndex.New", drive R through
// the mount table. A theme number outside the list stops it and nothing is written.
bool ConvertThemeIndex();
// The same with drive R's folder given; "" for a drive that is not there (logged).
bool ConvertThemeIndex(const std::string& driveRoot);

// Tool 13: book files (source folder + book abbreviation) or source versions (the source
// field's names of active Bible versions) into the destination text module's verse notes.
// Each verse is written once, when its text ends; text before a book's first key and under
// a key that names no verse is reported and written nowhere.
int ConvertBibleText();
// Tool 19: a verse-keyed text module back into one book file per book.
int RevertBibleText();
// Tool 15: every note file of a DOS text module through ConvertString2Ansi; all files are
// converted into staged copies first, so an unreadable one changes nothing; then the files,
// then the control file's and the catalogue's text format.
int ConvertAscii2Ansi();

// Source-version text fixes by code page: bracketed Strong's numbers of English text become
// "\!" runs; Greek small-letter words "\~" runs one a line; Hebrew words "\^" runs in
// reverse order.
std::string FixEnglishText(const std::string& text);
std::string FixGreekText(const std::string& text, std::uint8_t noteType, TNotePtr notePtr);
std::string FixHebrewText(const std::string& text);
