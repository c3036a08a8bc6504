// Desktop files on disk: the Desktops folder, titles and their file names, saving (replacing
// the old file only once the new one is complete), loading with the steps around EnvLoad,
// the start-up choice, the daily desktop "Daily.DTP" and the default desktop rebuilt from
// the template "Desktop.Idt". Window-free.
#pragma once

#include <string>
#include <vector>

#include "foundation/basetypes.h"

// One desktop file found in the Desktops folder.
struct TDesktop {
  std::string Title;
  TInt RunNumber = -1;
  std::string File;  // its file name (in the Desktops folder)
};

inline constexpr const char* kDailyDesktopFile = "Daily.DTP";
inline constexpr const char* kDesktopTemplate = "Desktop.Idt";
// Tried in order for the commentary window of the default desktop.
extern const std::vector<std::string> kPreferredCommentaries;

std::string DesktopFolder();
// "Vorlan Bible DeskTop": the product name up to its first "-", trimmed, and " DeskTop".
std::string EnvDeskTopDefaults();
bool IsDefaultDesktop(const std::string& title);
// A title as a file name: the invalid file-name characters, "/", "\", "*", "?", NUL and
// control characters become "_", a leading "." too, blanks trimmed. Empty when nothing is
// left; refused (false) for "Daily.DTP" and for names over 255 bytes.
bool DesktopTitleName(const std::string& title, std::string& name);
// The file of a desktop title (".Usr" added unless present), "Daily.DTP" or the "*.Usr" mask,
// always inside the Desktops folder; "" for a title that names no file.
std::string GetDeskTopPath(const std::string& name);
bool IsValidDeskTopFileName(const std::string& name);

// The run number of a desktop file (line 1) and its title (line 2 when it names this file,
// else the file's name without ".Usr"); -1 when it cannot be read or parsed.
TInt EnvDeskTopTitle(const std::string& path, std::string& title);
// Replaces line 2 with "DeskTop=" and the title; errors are ignored.
void EnvDeskTopSetTitle(const std::string& path, const std::string& title);
// The valid desktops of the folder in file-name order.
std::vector<TDesktop> ListDesktops();

// Writes the current desktop; false (message 61 with the path) when the file is locked or
// cannot be written, the old file then left as it was.
bool EnvDeskTopSave(const std::string& path);
// Reads a desktop; merge keeps the open windows. False when the file could not be read or
// applied (a damaged file goes to the trash and the windows made up to the error stay).
bool EnvDeskTopLoad(const std::string& path, bool merge);
void EnvDeskTopSetUp(bool atStartup);
void EnvConfig(bool atStartup);
void EnvConfigDefaults();
// Asks question 296 when the current desktop is the default one; Yes opens the dialog's
// Create page. True when the current desktop is the default one.
bool CreateNewDesktop();
// The dialog's load: saves the current desktop first, asks 297 for a locked one.
bool LoadDesktop(const std::string& title, bool merge);
void RestoreDefaultDesktop(bool saveFirst);

// The daily desktop: line 1 the title, line 2 "yyyy/mm/dd".
bool ReadDailyDesktop(std::string& title, std::string& date);
bool WriteDailyDesktop(const std::string& title, const std::string& date);

// Writes lines with CR LF through a temporary file renamed over the target; false (errno
// set) when anything failed, the old file then untouched.
bool WriteLinesAtomically(const std::string& path, const TStringList& lines);

// The Desktops dialog opened on a page (the Qt side installs it; the default logs and does
// nothing).
using TDeskTopsDialogFn = void (*)(int page);
TDeskTopsDialogFn& DeskTopsDialog();
