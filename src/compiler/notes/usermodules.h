// The headless core of user module creation: the cleaned module name, the radix choices and
// the re-index of a verse-notes module's files for another radix.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

// The typed name trimmed, every character but "&", "_", digits and ASCII letters made "_".
std::string GetModuleName(const std::string& typed);

// The radix buttons in their order (250, 50, 25, 12, 5, 4); checked is the index of the
// checked one, -1 for none (50).
TInt GetUserRadix(int checked);
// The radix's decimal digits read as a hexadecimal number (250 -> 592, 50 -> 80).
TInt GetUserRadixInHex(TInt radix);

// Re-packs the note files of the verse-notes module abbreviation into files of `radix` notes
// each, in the folders they are in (or, when the radix changes the span of the note folders,
// in the folders the notes are read from under it). The new files are made and read back in
// a staging folder inside the note folder they go to, then swapped in with the control file
// and the catalogue (saved to userDataFolder) with the new radix as one journaled set; a
// failure or a kill at any step leaves everything as it was. Refused (false, nothing changed)
// for a module that is no text verse-notes module, whose headers do not rise, with text
// before its first header, or beside a staging or backup folder an interrupted run left.
// status gets each file's name.
bool ReIndexNote(const std::string& abbreviation, TInt radix, const std::function<void(const std::string&)>& status,
                 const std::string& userDataFolder);

// Gives the text module oldName the abbreviation newName: every note folder 00 to 99, the
// verse-note map and the document file renamed, then the catalogue entry (abbreviation and
// path), the control file and the fast index, the catalogue saved to userDataFolder, then the
// tool-bar commands (gRenameToolBarCommands). The new name must pass ValidateModuleAbr and
// its targets be free, unless only the letter case changes; any failure undoes what was done.
bool RenameNoteModule(const std::string& oldName, const std::string& newName, const std::string& userDataFolder);
// Rewrites the first " old " of every tool-bar button's command to " new "; set by the
// shell, empty (nothing to rewrite) by default.
extern std::function<void(const std::string& oldName, const std::string& newName)> gRenameToolBarCommands;

// The 15 languages a user module may be in, in the dialog's order.
std::vector<std::string> LoadLanguages();
// Whether the last component of path (trailing delimiters ignored) is name: ".../MyNotes"
// does not end in "Notes".
bool PathEndsInName(const std::string& path, const std::string& name);
// Rebuilds the system configuration when the administrator made a module in the shared folder.
void Config(const std::string& path);
// Rebuild: the active text verse-notes module, writable where it lies, re-indexed when radix
// differs from its own, then its note map rebuilt. 0 when done, else message 53's number.
int RebuildNoteModule(const std::string& abbreviation, TInt radix, const std::string& userDataFolder);

// The folder of an interrupted re-index beside the module or in one of its note folders
// ("" when there is none).
std::string LeftoverReIndexFolder(const std::string& modulePath);
