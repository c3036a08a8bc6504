// The Backup and Restore dialogs' rules, without Qt: what they list, which controls are
// enabled, and what OK and Exit do. The forms in setup/ui only show this state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/catalogue/vocabulary.h"
#include "foundation/basetypes.h"
#include "setup/archives/archive.h"

namespace archiveforms {

inline constexpr int kBackupSection = 150;
inline constexpr int kRestoreSection = 224;
inline constexpr int kFolderHistory = 21;
inline constexpr int kBackupHelpTopic = 9;
inline constexpr int kRestoreHelpTopic = 90;

// What the dialogs need of the shell and of the search dialogs: the input histories, the
// range dialog and the folder picker. Each default never blocks (no history, Cancel).
class TArchiveFormServices {
 public:
  virtual ~TArchiveFormServices() = default;
  virtual std::vector<std::string> History(int kind) { return {}; }
  virtual void PushHistory(const std::string& text, int kind) {}
  // The range dialog over the notes module; true with the range text changed.
  virtual bool SetRanges(TNoteType noteType, TNotePtr notePtr, std::string& range) { return false; }
  // Whether the main window shows its System Tools menu item.
  virtual bool SystemToolsVisible() { return false; }
  // Repaints the child windows after a restore.
  virtual void UpdateChildren() {}
  // Free kilobytes of the folder's drive (the file system's, unless a test says otherwise).
  virtual std::int64_t FreeKb(const std::string& folder);
};
TArchiveFormServices& formServices();
void SetArchiveFormServices(TArchiveFormServices* services);  // nullptr: the default

// The backup compression setting (0 on, 1 off, 2 Internet format): the desktop's own field
// once the main window binds it, so the choice is saved with the desktop and a loaded
// desktop's is the one the dialog offers.
int& BackupCompression();
void BindBackupCompression(int* store);  // nullptr: a setting of the dialog's own

struct TBackupForm {
  std::string caption;
  // NotesTitle, BK_DirectoryLab, RangeTitle, CompressTitle, Compressoff, CompressOK,
  // CmdSetRange, InternetFormat, ShowTextModules.
  std::vector<std::string> labels;
  std::string spellSysText, spellUsrText;
  std::vector<std::string> noteNames;  // sorted
  int selected = -1;
  std::string directory;
  std::vector<std::string> history;
  std::string range;
  int compression = 0;
  bool showTextModules = false;
  bool rangeEnabled = false, setRangeEnabled = false, okEnabled = false, controlsEnabled = true;
  bool cancel = false;
};

void BackupFormShow(TBackupForm& form);
void BackupSelectModules(TBackupForm& form);
void BackupInit(TBackupForm& form, TNoteType noteType);
void BackupInitSpellingDictionaries(TBackupForm& form);
void BackupNoteNamesClick(TBackupForm& form, int index);
void BackupDirectoryChange(TBackupForm& form, const std::string& folder);
void BackupCmdSetRangeClick(TBackupForm& form);
// Runs the backup of the selected entry; the controls are disabled meanwhile and enabled
// again however it ends.
bool BackupCmdOKClick(TBackupForm& form, arc::TArchiveEvents& events);
void BackupExit(TBackupForm& form);

struct TRestoreForm {
  std::string caption, directoryLabel, fileLabel, freeSpaceText;
  std::string directory;
  std::vector<std::string> history;
  std::vector<std::string> names, titles;  // archives listed, and their titles
  int selected = -1;
  std::string status;
  bool okEnabled = false, controlsEnabled = true;
  std::string savedCurrentFolder;
};

// Closes every module database first, so that the files a restore replaces are not open.
void RestoreFormShow(TRestoreForm& form);
void RestoreDirectoryChange(TRestoreForm& form, const std::string& folder, arc::TArchiveEvents& events);
void RestoreTitleClick(TRestoreForm& form, int index);
bool RestoreCmdOKClick(TRestoreForm& form, arc::TArchiveEvents& events);
void RestoreExit(TRestoreForm& form);

}  // namespace archiveforms
