// Restore and install from archives. A restore is staged: every file is written into a private
// folder beside its destination, checked by its CRC, and only when the whole archive has
// passed are the staged files renamed into place (a replaced file is kept until its successor
// is in place, so a failed commit is undone). Then the note map, the fonts and the catalogue
// entry follow. On any failure or stop nothing in the restore folder or the catalogue changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/catalogue/vocabulary.h"
#include "foundation/basetypes.h"
#include "setup/archives/archive.h"

namespace restore {

inline constexpr int kMsgObsoleteModule = 124;
inline constexpr int kMsgFontsAdded = 324;

// What the restore needs of parts that are not here: fonts and the range dialog. Each has a
// default that never blocks.
class TRestoreServices {
 public:
  virtual ~TRestoreServices() = default;
  // Installs the fonts of a "Fonts.Win" (and the loose fonts beside it); the default installs
  // nothing and answers false.
  virtual bool FontLoad(const std::string& archivePath) { return false; }
  // Moves a text module's note folders (and the map of a notes module) into the folder and
  // points its catalogue entry there; the default moves nothing and answers false.
  virtual bool MoveTextFiles(const std::string& abbreviation, std::uint8_t noteType, const std::string& folder) {
    return false;
  }
};
TRestoreServices& services();
void SetRestoreServices(TRestoreServices* services);  // nullptr: the default

// The folder number of a numbered file for a span: (n div span) * (span div 1000) for spans
// of 1000 and more, else (n div span) * (span div 100); two digits at least.
std::string ArcFolderNumber(TInt number, TInt span);
// restoreFolder + module + folder number + "/" + name; names beginning with "i" or "m" go
// into folder 00 unless the archive holds images (note type 3). A span of 0 stands for 1000
// (a module beginning with "4tp") or 3000.
std::string ArcPath(const std::string& restoreFolder, const std::string& module, TInt span,
                    const std::string& name, TNoteType noteType);
// g03000, h03000, t03000, v03000 (any case).
bool IsControlFileName(const std::string& name);

// One restore.
struct TRestoreJob {
  std::string archive;        // the first volume (".101" or ".801")
  std::string restoreFolder;  // ArcRestore's folder, or FormInstall's restore folder
  bool accounting = false;    // a "$" archive: every file into UD + prefix + ".acc"
  bool install = false;       // FormInstall's routing of versions
  std::string installTarget;  // FormInstall's target folder
  bool registerModule = true; // ArcUpdate after success
  std::int64_t maxEntryLength = 0;  // a bound on one file's length (the fuzz target's); 0: none
};

struct TRestoreResult {
  bool ok = false;
  std::string moduleName;   // the archive's file-name prefix
  TNoteType noteType = 12;  // of the first entry
  TInt radix = 0;
  std::string restoreFolder;  // as the run ended up using it
  std::vector<std::string> written;  // final paths, in the order they were put in place
};

// ArcLoad: reads the whole archive into staging, then commits, builds the note map, installs
// the fonts of a version's Fonts.Win and registers the module (ArcUpdate).
TRestoreResult ArcLoad(const TRestoreJob& job, arc::TArchiveEvents& events);

// ArcRestore: the restore folder of the module (its catalogue folder, the program folder for
// the administrator, else the user data folder), then ArcLoad; a failure shows setup message
// 12 with the folder.
TRestoreResult ArcRestore(const std::string& archive, arc::TArchiveEvents& events);
// ArcRestoreAccounting: a "$" title; the module named by its first token must be a valid
// module abbreviation.
TRestoreResult ArcRestoreAccounting(const std::string& archive, const std::string& title,
                                    arc::TArchiveEvents& events);
// The Restore dialog's OK on the chosen archive (37 when none).
TRestoreResult RestoreSelected(const std::string& archive, arc::TArchiveEvents& events);

// Registers the module an install archive put into the folder (its own folder named by the
// archive's prefix, or its note folders), as ArcUpdate after FormInstall does: for a caller that
// installed into staging and swapped the result in, so that the catalogue saved never names
// the staging folder. False when the archive's first entry cannot be read.
bool RegisterInstalled(const std::string& archive, const std::string& folder);

// ArcUpdate: registers the restored module in the catalogue and saves it.
void ArcUpdate(const TRestoreResult& restored, bool installing, arc::TArchiveEvents& events);

// The names of a folder that the Restore dialog lists: first volumes of archives, no
// installation pseudo-modules, below the power-user level no install archives, none of the
// modules the program CD provides (each dropped with message 124).
void FilePurge(std::vector<std::string>& names, arc::TArchiveEvents& events);
// The titles of the names, read in the folder.
std::vector<std::string> UpdateTitleBox(const std::string& folder, const std::vector<std::string>& names);

// FormInstall: restores sourceFolder + name + ".101" (else ".801") into the target; flag 0
// also registers the module (1, the setup's, and kInstallStaged do not). Result: true when
// every file passed and is in place.
inline constexpr int kInstallStaged = 2;  // into a staging folder the caller swaps in, then registers
bool FormInstall(const std::string& sourceFolder, const std::string& name, const std::string& target, int flag,
                 arc::TArchiveEvents& events, std::vector<std::string>* written = nullptr);

}  // namespace restore

// The setup's result flag: a failed install step clears it.
extern bool gSetupOK;

// The title of an archive's first volume (see arc::GetModuleTitle).
std::string GetModuleTitle(const std::string& fileName);

// Installs the install archive sourceFolder + name (".101" or ".801") into the target folder.
// Without replace (an archive the auto-load found only by its folder scan) a module of that
// abbreviation already in the catalogue is left alone: logged, false. Nothing in the source
// folder is deleted. On failure: the error box, the log line, gSetupOK false.
bool InstallArchive(const std::string& name, const std::string& target, int flag, bool replace,
                    const std::string& sourceFolder);
bool InstallArchive(const std::string& name, const std::string& target, int flag, bool replace = true);
