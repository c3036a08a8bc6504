// Unit Fonts: the program's own TrueType fonts. Loose "*.ttf" files and the archive
// "Fonts.Win" (entries of a 96-byte header and their data) are unpacked into the user data
// folder, copied into the program's font folder, registered, and listed in "Fonts.Reg",
// which the uninstaller reads to remove them again.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/basetypes.h"

// The program folder followed by "Fonts/".
std::string GetVRNFontDirectory();
// A zero-ended, blank-padded text field of an archive header.
std::string StrFPas(const char* field, std::size_t length);

// Installs the loose fonts beside the archive and the archive itself; true when everything
// was installed. Raises for a damaged archive or an unwritable user data folder.
bool FontLoad(const std::string& archive);
bool InstallTrueTypeFont(const std::string& path);
// Installs a font whose file lies in the user data folder.
bool FontInstaller(const std::string& fileName, const std::string& faceName);
// Looks for old copies of a font outside the program's font folder; they are never deleted
// (nothing there is ours), only logged. True when a copy was removed.
bool FontCleanup(const std::string& fileName);
// Repairs "Fonts.Reg" and the program's font folder; true when old copies or duplicate
// lines were found. Then adds the listed fonts to the running program's font database.
bool FontsCleanup();
// Adds every font "Fonts.Reg" lists inside the program's font folder to the running
// program's font database.
void LoadProgramFonts();

// Archive entry names that may become a file of the user data folder, and face names that
// may become a registry value name and a "Fonts.Reg" token.
bool IsAcceptableFontEntryName(const std::string& name);
bool IsAcceptableFaceName(const std::string& face);

// "Fonts.Reg" line of a face and its file, and the list order (without case, then bytes).
std::string FontRegLine(const std::string& face, const std::string& file);
void SortFontRegLines(TStringList& lines);

// Puts FontLoad behind the compiler's font hook (a module build installs its fonts).
void InstallFontArchive();
