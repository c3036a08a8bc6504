// The Directory Backup dialog's rules without Qt, and the executor of its command file.
//
// The command file is run by the program itself, never by a command interpreter. A line is a
// known verb followed by one or two double-quoted paths (a copy may end in "{Damaged}");
// anything else on a line, a wildcard, or a path that leaves the two folders of the dialog is
// refused with message 74 and nothing is touched. Files are deleted into the trash; a file a
// copy replaces goes there too, under its own name, before the new one takes its place.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/maintenance/vrnbkup.h"

namespace dirbkup {

inline constexpr int kSection = 175;
inline constexpr int kSourceHistory = 17, kTargetHistory = 18;
inline constexpr int kHelpTopic = 31;
inline constexpr int kMsgCopyFailed = 45, kMsgCreateFolder = 50, kMsgDeleteFailed = 60, kMsgInvalidCommand = 74;

// The user data folder's Backup.Bat.
std::string CommandFile();

// One line of the command file, read.
struct TBackupCommand {
  std::string verb;                // as written
  std::vector<std::string> paths;  // native
  bool damaged = false;
};
// Splits a line: false when it is not a verb, one or two quoted paths and, for a copy, an
// optional "{Damaged}" (the verb is filled as far as it was read).
bool ParseCommand(const std::string& line, TBackupCommand& command);
// The native path when it lies inside one of the roots (after "." and ".." are taken out and
// without a link leading out); "" otherwise, and for a root itself.
std::string ConfinedToRoots(const std::string& path, const std::vector<std::string>& roots);

struct TExecuteResult {
  int lines = 0, failed = 0, refused = 0;
};
// Runs the sorted command file's lines; each failing line shows its message and the run goes
// on. The roots are the dialog's two folders (native).
TExecuteResult ExecuteCommands(const TStringList& lines, const std::vector<std::string>& roots,
                               vrnbkup::TBackupEvents& events);

// The dialog's state: texts in the program's code page.
struct TDirectoryBackupForm {
  std::string caption;
  // SourceDirectoryLab, TargetDirectoryLab, SetTarget, SetSource, QuickCheck, CmdStart,
  // CmdEdit, CmdExec.
  std::vector<std::string> labels;
  std::string source, target;
  std::vector<std::string> sourceHistory, targetHistory;
  bool quick = false;
  bool startEnabled = true, editEnabled = false, execEnabled = false, cancelEnabled = true;
  std::string status;
  bool closed = false;
  vrnbkup::TBackupPlan lastPlan;
};

void FormShow(TDirectoryBackupForm& form);
// Start: the comparison; nothing when the source folder does not exist.
void CmdStartClick(TDirectoryBackupForm& form, vrnbkup::TBackupEvents& events);
// Edit: closes and opens the command file in the editor.
void CmdEditClick(TDirectoryBackupForm& form);
// Execute: runs the command file, deletes it and closes.
void CmdExecClick(TDirectoryBackupForm& form, vrnbkup::TBackupEvents& events);
void CmdCancelClick(TDirectoryBackupForm& form);
// The folder picker for one box.
void SetFolderClick(TDirectoryBackupForm& form, bool source);

}  // namespace dirbkup

// Deletes a command file left from an earlier run (the unit's start).
void InitialDirectoryBackup();
