// Copy CD Files to Disk: the modules the catalogue finds on the program CD, the Bible stories
// and the audio Bible copied into the program folder, the dialog's rules without Qt.
//
// Every copy is made beside its target (a hidden staging folder, a temporary file) and put in
// place whole once all of it is there; a failure removes what was staged and the module keeps
// its CD path. Old folders a copy replaces go to the trash afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/catalogue/vocabulary.h"
#include "foundation/basetypes.h"
#include "setup/maintenance/maintenancehooks.h"

namespace copy2hd {

inline constexpr int kSection = 162;
inline constexpr int kHelpTopic = 24;
inline constexpr int kMsgAudioNoSpace = 41, kMsgAudioCopyFailed = 42, kMsgStoriesFailed = 43;
inline constexpr int kMsgVersionFailed = 44, kMsgFileFailed = 45, kMsgImagesFailed = 46, kMsgLexiconFailed = 47;
inline constexpr int kMsgNotesFailed = 48, kMsgTopicsFailed = 49, kMsgMapFailed = 119, kMsgNoSpace = 129;
inline constexpr std::int64_t kEstimateBelowKb = 200 * 1024;   // a text module's copy is estimated first
inline constexpr std::int64_t kStoriesEstimateKb = 10 * 1024;
inline constexpr std::int64_t kAudioNeedsKb = 350 * 1024;
inline constexpr std::int64_t kClusterBytes = 32 * 1024;

struct TCopyCDForm {
  std::string caption;
  std::string selectionLabel, copyAllCaption, copyCaption, copyCDCaption, selectCaption, copyingText,
      freeSpaceCaption, storiesText, audioText;
  std::vector<std::string> items;
  int selected = -1;
  bool copyEverything = false;  // FormInit's mode
  bool copyAllTicked = false, copyEnabled = false;
  bool stop = false, estimate = false;
  std::int64_t freeKb = 0;
  std::string freeSpace, status;
  bool postEnter = false;  // the form presses Enter once it is shown
  bool closed = false;
  int failures = 0;
  TMaintenanceEvents* events = nullptr;  // the dialog's status line and stop flag
};

void FormInit(TCopyCDForm& form, bool copyAll);
void FormShow(TCopyCDForm& form);
void SelectMaterial(TCopyCDForm& form, TNoteType noteType);
// Copies one item of the list (it leaves the list however the copy ends); true when copied.
bool CmdCopyItem(TCopyCDForm& form, int index);
void CmdCopyClick(TCopyCDForm& form);
// "Copy all items for selected language groups": copy-everything mode, the list again.
void CmdCopyCDClick(TCopyCDForm& form);
// Closes and opens the library selection preferences.
void CmdSelectClick(TCopyCDForm& form);
void CmdExitClick(TCopyCDForm& form);

// A module from its CD folder into the program folder, by its kind's folder layout.
bool CopyModule(TCopyCDForm& form, const std::string& abbreviation, int step, int message, int highest);
bool CopyLex(TCopyCDForm& form, const std::string& abbreviation);
bool CopyTopics(TCopyCDForm& form, const std::string& abbreviation);
bool CopyImages(TCopyCDForm& form, const std::string& abbreviation);
bool CopyNotes(TCopyCDForm& form, const std::string& abbreviation);
bool CopyVersion(TCopyCDForm& form, const std::string& abbreviation);
// A text module's numbered folders name + 00, + step, ... up to highest from cdFolder into the
// program folder, all staged first.
bool CopyDirs(TCopyCDForm& form, const std::string& cdFolder, const std::string& name, int step, int highest,
              bool notes);
// The estimate of those folders (or, with form.estimate off, their copy into place).
bool CopyDirectories(TCopyCDForm& form, const std::string& cdFolder, const std::string& name, int step, int highest);
// The files of one folder: estimated against form.freeKb (32 KB clusters), or copied.
bool CopyDir(TCopyCDForm& form, const std::string& from, const std::string& to);
// The old numbered folders of a module in the program folder, to the trash.
void DeleteDirs(const std::string& name, int step, int highest);
bool CopyBibleStories(TCopyCDForm& form);
bool CopyAudioFiles(TCopyCDForm& form);

// The dialog, modal, as the shell's start-up opens it after a CD install: the installed form,
// else (copy-all mode only) the same run without a window.
void RunCopyCD(bool copyAll);

}  // namespace copy2hd
