// The copy page's run: the program folder's stale files, the install archives, the program,
// the uninstaller, the manuals and the help pages, made in the staging folder and checked
// there; the commit; then the uninstall entry, the module archives for the first start, the
// old desktops and the shortcuts.
#pragma once

#include <array>
#include <string>

namespace setup {

// The setup file table; "?" and "*" are wildcards, "~" marks a row that is not deleted.
extern const std::array<const char*, 22> kSetupFileTable;
// The desktops of old program versions, removed from the user's desktop folder.
extern const std::array<const char*, 6> kOldDesktopNames;

// TSetUpFileCopy's activation: the whole run.
void SetUpFileCopyRun();
// Rows 12, 13, 15-17 and 19-21 must be in `folder` (the staging folder; the boxes name the
// program folder). False after the first box.
bool CheckInstalledFiles(const std::string& folder);
// Sets the program folder's old files aside, renames the staged entries in, writes the
// markers and the manifest, removes what was set aside. A failure puts everything back.
bool CommitInstall();
void CopyDeskTops();
// A desktop file an earlier program version wrote: it has no "ProgramVersion=" line of this
// version.
bool IsOldVersionDesktop(const std::string& file);
// The uninstall entry: each root's key replaced whole, in one write of that root; a root that
// cannot be written keeps its old entry.
void RegisterVorlanBible();
std::string GetStartupCdPath();
// FileCopy or FileRename; on failure gSetupOK false and the box (setup messages 16 and 21).
// The copy keeps the source's permission bits.
bool InstallFileCopy(const std::string& source, const std::string& target);
bool InstallFileRename(const std::string& source, const std::string& target);

// The uninstall entry's display name: setup message 14, a blank, and the version with its
// first digit raised by 8 ("2.00.04" gives "10.00.04").
std::string UninstallDisplayName();
// The program folder + "VrnDel" and its four quoted arguments.
std::string UninstallString(const std::string& hd);

// Installs RegisterVorlanBible behind plat::hooksExt().install (re-registration after a
// reconfiguration).
void InstallSetupServices();

}  // namespace setup
