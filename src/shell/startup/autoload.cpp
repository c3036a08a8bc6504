#include "shell/startup/autoload.h"

#include "editor/spelling/spelldict.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/swapjournal.h"
#include "foundation/files/trashentry.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "setup/archives/archive.h"
#include "foundation/config/installplace.h"
#include "setup/archives/restore.h"
#include "setup/archives/restorefind.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/startup/upkeep.h"

TInstallArchive gInstallArchive = [](const std::string& a, const std::string& t, int f) {
  return InstallArchive(ExtractFilePrefix(a), t, f, true, a.substr(0, a.find_last_of('/') + 1));
};
TStringList gAutoLoadedModules;
std::string gAutoLoadListWritten;

namespace {

constexpr int kProgressInstall = 6;
constexpr int kMsgModulesAdded = 316;
constexpr std::uint8_t kLibraryModuleCode = 19;

std::string Folded(const std::string& s) { return plat::FoldName(s); }

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string TempFolder() {
  const char* t = std::getenv("TMPDIR");
  std::string folder = t && *t ? t : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string ListText(const TStringList& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Deletes the volumes of one archive (folder + abbr + ".1??" ... ".8??") and the named file,
// each only when it is a regular file, and only in the folders the program keeps archives in:
// an install source, a CD or a download folder keeps its archives.
bool OwnArchiveFolder(const std::string& folder) {
  bool own = false;
  for (const std::string& f : {gUserDataPath, gProgramPath, TempFolder(), WindowsTempDirectory()})
    own = own || (!f.empty() && CompareFileName(folder, f) == 0);
  return own;
}
void DeleteArchiveVolumes(const std::string& folder, const std::string& abbr, const std::string& named) {
  if (!OwnArchiveFolder(folder)) return;
  for (const std::string& v : arc::ExistingVolumes(folder, abbr)) FileDelete(v);
  FileDelete(named);
}
// A refused archive goes to the trash (from the same folders only), so that it is not tried
// again at every start and the user can still take it back.
void TrashArchiveVolumes(const std::string& folder, const std::string& abbr, const std::string& named) {
  if (!OwnArchiveFolder(folder)) return;
  for (const std::string& v : arc::ExistingVolumes(folder, abbr))
    if (!SendToRecycleBin(v)) StartupLog("AutoLoad: " + v + " could not go to the trash");
  if (File_Exists(named) && !SendToRecycleBin(named)) StartupLog("AutoLoad: " + named + " could not go to the trash");
}

// Puts every entry the restore made in staging into the install folder in one journaled swap
// (each replacing the entry of its name whole, the old one going to the trash); `moved` gets
// every file and folder put in place. The module is registered by the caller afterwards, so
// the catalogue never names the staging folder.
bool MoveStagedInstall(swapj::TSwap& swap, const std::string& staging, const std::string& installTo,
                       std::vector<std::string>& moved) {
  std::vector<std::string> targets;
  for (const plat::DirEntry& e : plat::ListFolder(staging + "/"))
    if (!e.name.empty() && e.name[0] != '.') {
      targets.push_back(plat::ResolvePath(installTo + e.name));
      swap.Replace(staging + "/" + e.name, targets.back());
    }
  std::string failed;
  auto trashReplaced = [&] {
    for (const std::string& to : targets) {
      const std::string old = swap.Replaced(to);
      if (!old.empty() && !SendToRecycleBinAs(old, to)) StartupLog("AutoLoad: " + to + " could not go to the trash");
    }
  };
  if (!swap.Commit(failed, trashReplaced)) {
    StartupLog("AutoLoad: unable to replace " + failed);
    return false;
  }
  for (const std::string& to : targets) {
    std::error_code ec;
    const bool dir = std::filesystem::is_directory(to, ec);
    moved.push_back(dir ? to + "/" : to);
    if (dir)
      for (const auto& f : std::filesystem::recursive_directory_iterator(to, ec))
        moved.push_back(f.path().string() + (f.is_directory() ? "/" : ""));
  }
  return true;
}

// An install medium: the program CD, or a folder that holds an install set's language list.
// A module archive lying anywhere else (a backup the user saved) is restored only by the
// Restore dialog.
bool IsInstallMedium(const std::string& folder) {
  if (folder.empty()) return false;
  if (!gCDPath.empty() && CompareFileName(folder, gCDPath) == 0) return true;
  return File_Exists(folder + "Install.Msg");
}

// The archive restore of the setup: the archive's abbreviation from its folder into target.
bool RestoreInstallArchive(const std::string& archive, const std::string& target, int flag) {
  return InstallArchive(ExtractFilePrefix(archive), target, flag, true, FolderOfPath(archive));
}

}  // namespace

void ResetAutoLoad() {
  gInstallArchive = RestoreInstallArchive;
  gAutoLoadedModules.clear();
  gAutoLoadListWritten.clear();
}

bool AutoLoadListWaiting() {
  const std::string list = AutoLoadListPath();
  if (!File_Exists(list)) return false;
  if (gAutoLoadListWritten.empty()) return true;
  TStringList lines;
  if (!LoadFromFile(lines, list, false)) return true;
  return ListText(lines) != gAutoLoadListWritten;
}

TInt AutoLoadModule() {
  plat::Hooks& h = plat::hooks();
  // What the launcher or the setup listed before this start; the folder scan's additions are
  // installed only where no module of their name is installed.
  std::set<std::string> foundOnly;
  for (const std::string& folder : {TempFolder(), gProgramPath, gUserDataPath})
    for (const std::string& line : FindRestoreArchiveFiles(IsInstallMedium(folder) ? folder : std::string(), true))
      foundOnly.insert(Folded(line));

  const std::string installTo = ReadWriteAccess(gProgramPath) ? gProgramPath : gUserDataPath;
  const std::string list = AutoLoadListPath();
  gAutoLoadListWritten.clear();
  if (!File_Exists(list)) return 0;

  TStringList lines;
  LoadFromFile(lines, list, false);
  FileDelete(list);
  gSetupPath.clear();
  if (lines.empty()) return 0;

  h.progress->Begin(kProgressInstall, "");
  if (lines.back() == "Setup 2.0") lines.pop_back();

  TInt count = 0;
  std::string announced;
  TStringList keep;  // listed lines that are not done, written back for the next start
  std::size_t i = 0;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    const bool listed = foundOnly.count(Folded(line)) == 0;
    const std::string folder = FolderOfPath(line);
    const std::string abbr = ExtractFilePrefix(line);
    gSetupPath = line;
    if (arc::GetModuleTitle(line).empty()) {
      StartupLog("AutoLoad Skipped (No Archive) for: " + line);
      continue;
    }
    h.progress->Status(line);
    gSetupPath = folder;
    if (!ValidateModuleAbr(abbr)) {
      StartupLog("AutoLoad Skipped (Invalid Name) for: " + folder + abbr);
      DeleteArchiveVolumes(folder, abbr, line);
      continue;
    }
    if (!listed && gBibleCtl && gBibleCtl->FindActiveModule(abbr)) {
      gBibleCtl->EndAccess();
      StartupLog("AutoLoad Skipped (Module Installed) for: " + folder + abbr);
      continue;
    }
    // The archive is restored into a hidden folder in the install folder; only a whole
    // restore replaces what is installed.
    StartupLog("AutoLoading: " + folder + abbr);
    bool installed = false;
    std::vector<std::string> moved;
    try {
      swapj::TSwap swap;
      const std::string staging = swap.Area(installTo, "." + abbr + ".autoload.");
      installed = !staging.empty() && gInstallArchive(line, staging + "/" + abbr + "/", restore::kInstallStaged) &&
                  MoveStagedInstall(swap, staging, installTo, moved);
      if (installed) restore::RegisterInstalled(line, installTo);
    } catch (const std::exception&) {
      StartupLog("AutoLoad Failed for: " + folder + abbr);
      if (listed) keep.push_back(line);
      continue;
    }
    if (!installed) {
      // The installed module is kept; the refused archive leaves the list (and goes to the
      // trash where the program keeps archives), the lines after it wait for the next start.
      StartupLog("AutoLoad Failed for: " + folder + abbr + " (installed module kept, archive refused)");
      TrashArchiveVolumes(folder, abbr, line);
      ++i;
      break;
    }
    std::string name = abbr;
    bool library = false;
    if (gBibleCtl && gBibleCtl->FindModule(abbr)) {
      name = gBibleCtl->GetModuleAbr();
      library = gBibleCtl->GetModuleCode() == kLibraryModuleCode;
      gBibleCtl->EndAccess();
    }
    gAutoLoadedModules.push_back(name);
    // The desktop marks this run's new modules selected: the dialogs then offer them.
    if (MdiForm) MdiForm->f.NewModules.push_back(name);
    AddWindowTabModule(name, false);
    if (!Spell::IsSpellingArchive(name) && Folded(name) != Folded("Latin") && !library)
      announced += (announced.empty() ? "" : " ") + name;
    ++count;
    StartupLog("AutoLoad Complete for " + name);
    // What the setup's own install source brings into the program folder is the setup's, for
    // the uninstaller to remove.
    if (installTo == gProgramPath) setup::AppendToManifest(gProgramPath, folder, moved);
    DeleteArchiveVolumes(folder, abbr, line);
  }
  // A failed install ends the loop: it and the listed lines after it wait for the next start.
  for (; i < lines.size(); ++i)
    if (!lines[i].empty() && foundOnly.count(Folded(lines[i])) == 0) keep.push_back(lines[i]);
  if (!keep.empty() && SaveToFile(keep, list, false)) gAutoLoadListWritten = ListText(keep);

  if (!announced.empty()) {
    std::string shown;
    ErrMsgRtn(kMsgModulesAdded, announced, shown);
  }
  h.progress->End(kProgressInstall);
  return count;
}
