// The module walkers of a backup: which files of a lexicon, topic, notes or whole-folder
// module go into its archive, and the run that writes them (the Backup dialog's OK).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/catalogue/vocabulary.h"
#include "foundation/basetypes.h"
#include "foundation/files/spellfolders.h"
#include "setup/archives/archive.h"

namespace backup {

inline constexpr int kMsgInvalidDefinitionRange = 77;
inline constexpr int kMsgInvalidModuleRange = 82;
inline constexpr int kMsgInvalidTopicRange = 92;
inline constexpr int kMsgNoRadix = 119;
inline constexpr TInt kBibleVerses = 31102;
inline constexpr TInt kNewTestamentStart = 23146;

// One file to store: its folder (with trailing "/") and name.
struct TPick {
  std::string folder, name;
  bool operator==(const TPick&) const = default;
};

// The files of a Greek (0) or Hebrew (1) lexicon in base + "00/", "03/", ... up to the top
// folder: g????? or h????? numbered first..last, and the control file 03000 of folder 00.
// 0 on success, else the message that refuses (119 for a radix or span of 0).
int SelectLexFiles(const std::string& base, int noteType, TInt radix, TInt span, TInt first, TInt last,
                   std::vector<TPick>& picks);
// A topic module: folders step span div 1000; never t02999.
int SelectTopicFiles(const std::string& base, TInt radix, TInt span, TInt first, TInt last, std::vector<TPick>& picks);
// A notes module: first..last are note numbers.
int SelectNoteFiles(const std::string& base, TInt radix, TInt span, TInt first, TInt last, std::vector<TPick>& picks);
// Verse numbers of the main version to note numbers (the New Testament comes first): 0, or
// 82 for a range that runs from one Testament into the other.
int VersesToNotes(TInt& first, TInt& last);
// Every file of the folder (no sub-folders); ".Ctl" files left out when asked. A link is
// taken only when it leads to a file inside root, the module folder (folder when empty).
std::vector<TPick> SelectFolderFiles(const std::string& folder, bool skipCtl, const std::string& root = "");

// Whether either spelling-dictionary folder (foundation/spellfolders.h) holds a ".Dct".
bool SpellingDictionariesExist();
// The system annotation module: note type 4, "SysMrk".
bool IsSystemMarkup(const std::string& abbreviation, TNoteType noteType);

// One backup as the dialog's OK starts it.
struct TBackupJob {
  std::string target;        // the folder the volumes go to
  std::string abbreviation;  // a catalogue module, or "SpellSys" / "SpellUsr"
  std::string title;         // the archive title (a spelling entry's list text)
  TNoteType noteType = 5;    // 12 for a spelling-dictionary entry
  TNotePtr notePtr = -1;
  bool internetFormat = false;
  bool compress = true;
  std::string range;
};

// Runs the walker of the job's note type; false (after its message) when nothing was backed
// up. The title comes from the catalogue when the job has none.
bool RunBackup(TBackupJob job, arc::TArchiveEvents& events);
bool BackupLex(const TBackupJob& job, arc::TArchiveEvents& events);
bool BackupTpc(const TBackupJob& job, arc::TArchiveEvents& events);
bool BackupNts(const TBackupJob& job, arc::TArchiveEvents& events);
bool BackUpVsn(const TBackupJob& job, arc::TArchiveEvents& events);

}  // namespace backup
