// The folder page of the setup without its widgets: the three folders, the Default button and
// the checks of OK. The form (setup/ui) binds its edits to the state and calls the handlers.
#pragma once

#include <string>

namespace setup {

struct TSetupDirectoryState {
  // Captions: the form's and those of its controls, from the setup messages.
  std::string Caption, InstallMessage, DirectoryNameLab, DataDirectoryNameLab, SharedDirectoryNameLab, Browse,
      ExitMessage, OK, Exit, Default;
  // The three edits, shown without a trailing '/'.
  std::string DirectoryName, DataDirectoryName, SharedDirectoryName;
  bool CmdDefaultEnabled = false;
  bool SharedEnabled = true;  // the shared folder's edit, label and browse button
  std::string defaultUserData;  // what CmdDefaultClick computed, with a trailing '/'
};

// The form's creation: the captions, then CmdDefaultClick.
void SetupDirectoryFormCreate(TSetupDirectoryState& s);
// The scope's defaults: the installed program's folder from the uninstall entry, else the
// place's program folder; GetUDPath of it; the scope's shared folder.
void SetupDirectoryCmdDefaultClick(TSetupDirectoryState& s);
// A change of the program or user data edit.
void SetupDirectoryEditChanged(TSetupDirectoryState& s);
// Browse for edit 1, 2 or 3 from the nearest existing parent; true when a folder was picked
// (the edit then holds it).
bool SetupDirectoryBrowse(TSetupDirectoryState& s, int which);
// OK: the checks in order; true when the page may close (the folders are then set).
bool SetupDirectoryCmdOKClick(TSetupDirectoryState& s);
// What OK decided for the settings, written once the copy has committed: the user data
// folder's catalogue to the trash, the first start's flags, the run number.
void SetupDirectoryCommitSettings();
// The user's default desktop is there: the program's "<product> DeskTop" in the user data
// folder, the name exactly as the program writes it. The first start rebuilds the default
// desktop (over the user's own) when it is asked to or finds no desktop template in the user
// data folder: an update asks neither where the user has one.
bool HasDefaultDesktop();
// Exit: the setup is cancelled.
void SetupDirectoryCmdExitClick(TSetupDirectoryState& s);

// A folder the setup may write to: absolute and normalised; not "/", HOME, one of its
// ancestors, an XDG base or user folder; not in a system folder (/bin /boot /dev /etc /lib*
// /proc /run /sbin /sys /var, /usr but /usr/local/...); not the temporary folder, /opt, /srv,
// /media or /mnt themselves; it exists and can be written, or it can be made below the
// nearest folder that exists (nothing is made here).
bool IsValidPath(const std::string& path);
// A program folder the setup may fill: missing, empty or marked ours.
bool IsAcceptableProgramFolder(const std::string& path);

// Queues the name changes of the program folder's module batch files and old-style folders
// into the session's renames (a rename onto an existing name is skipped and logged).
void PrepareDirectory(const std::string& hd);

}  // namespace setup
