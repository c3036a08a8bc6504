// The catalogue's locations: where the program's folders are, the program CD, and the
// stored paths of the current entry with their placeholders.
#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/adminfolder.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/notes/notes.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/reporter.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/swapjournal.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/leftovers.h"
#include "platform/hooks.h"

namespace {

std::string NoTrailingDelimiter(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// The part of a path after a location folder it lies in, without a trailing delimiter.
std::string RestAfter(const std::string& path, const std::string& folder) {
  const std::string withSlash = path.back() == '/' ? path : path + "/";
  return NoTrailingDelimiter(withSlash.substr(folder.size()));
}

// Makes the folder and its parents; quiet, since a failure shows up when the folder is used.
void ForceFolder(const std::string& folder) {
  std::string path;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    path += folder[i];
    if (folder[i] == '/' && path.size() > 1) ::mkdir(path.c_str(), 0777);
  }
}

bool BeginsWithCdPlaceholder(const std::string& stored) {
  return stored.size() >= 4 && (stored[0] == '&') && (stored[1] == 'c' || stored[1] == 'C') &&
         (stored[2] == 'd' || stored[2] == 'D') && stored[3] == '\\';
}

}  // namespace

// ---- Stored paths of the current entry ----------------------------------------------------------

std::string TBibleCtl::GetModulePath() const { return ResolveStoredPath(Text("ModulePath").ModulePath); }

void TBibleCtl::SetModulePath(const std::string& path) {
  RangeCheck("ModulePath");
  std::string cdPath = GetModuleCDPath();
  std::string stored = path;
  if (path != "*" && !path.empty()) {
    stored = NoTrailingDelimiter(path);
    if (stored.find('/') == std::string::npos) stored = CurDir() + stored;
    if (IsOnCDRom(stored)) {
      stored = kCdPlaceholder + RestAfter(stored, gCDPath);
      cdPath = stored;
    } else if (IsOnHardDrive(stored)) {
      stored = kHdPlaceholder + RestAfter(stored, gProgramPath);
    } else if (IsOnUserHardDrive(stored)) {
      stored = kUdPlaceholder + RestAfter(stored, gUserDataPath);
    } else if (IsOnSharedHardDrive(stored)) {
      stored = kSdPlaceholder + RestAfter(stored, gSharedPath);
    }
  }
  if (stored != Strings[ModuleHandle].ModulePath) {
    Strings[ModuleHandle].ModulePath = stored;
    Dirty = true;
    SetModuleAlias(GetModuleAlias());
  }
  SetModuleCDPath(cdPath);
}

std::string TBibleCtl::GetModuleCDPath() const {
  const std::string& stored = Text("ModuleCDPath").ModuleCDPath;
  return stored == "*" ? std::string() : ResolveStoredPath(stored);
}

void TBibleCtl::SetModuleCDPath(const std::string& path) {
  RangeCheck("ModuleCDPath");
  std::string value = path.empty() ? std::string("*") : NoTrailingDelimiter(path);
  if (value != "*") {
    if (IsOnCDRom(value)) value = kCdPlaceholder + RestAfter(value, gCDPath);
    const std::string own = GetModulePath();
    if (!gProgramPath.empty() &&
        (IsOnHardDrive(value) || (value.compare(0, 4, kCdPlaceholder) != 0 && !IsOnHardDrive(own))))
      value = "*";
    if (!gUserDataPath.empty() &&
        (IsOnUserHardDrive(value) || (value.compare(0, 4, kCdPlaceholder) != 0 && !IsOnUserHardDrive(own))))
      value = "*";
  }
  SetField(Strings[ModuleHandle].ModuleCDPath, value);
}

std::string TBibleCtl::GetModuleAlias() const {
  const std::string path = GetModulePath();
  return path.empty() || path == "*" ? std::string() : StoredPathPrefix(path);
}

void TBibleCtl::SetModuleAlias(const std::string& alias) {
  RangeCheck("ModuleAlias");
  const TInt handle = ModuleHandle;
  if (!IsValidAlias(Strings[handle].ModuleAbr, alias)) return;
  // Only a module that can be looked up gets a second name to be looked up by.
  if (Entries[handle].ModuleHeader != 1) return;
  const bool known = FindModule(alias);
  Select(handle);
  if (known) return;
  AbbreviationInsert(alias, handle);
  Dirty = true;
}

std::string TBibleCtl::GetModuleNoteControlPath() const {
  const std::string path = GetModulePath();
  if (path.empty() || path == "*") return "";
  switch (Entry("ModuleNoteControlPath").ModuleDBCode) {
    case 0: return MakePath(NoTrailingDelimiter(path) + "00");
    case 1: return MakePath(path);
    default: return "";
  }
}

std::string TBibleCtl::GetModuleNoteControlFile(TNoteType noteType) const {
  const std::string folder = GetModuleNoteControlPath();
  return folder.empty() ? "" : folder + ::GetModuleSuffix(noteType) + "03000";
}

std::string TBibleCtl::GetModuleIndexPath() const {
  const std::uint8_t db = Entry("ModuleIndexPath").ModuleDBCode;
  const std::string& abbreviation = Strings[ModuleHandle].ModuleAbr;
  const bool pseudo = IsInstallationModule(abbreviation);
  const std::string path = NoTrailingDelimiter(GetModulePath());
  if (db == 1 && !pseudo) return path + "/" + "Index.Dat";
  if (db != 0 && !pseudo) return "";
  const std::size_t slash = path.find_last_of('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + abbreviation + ".Map";
}

bool TBibleCtl::ModuleOnCDRom(TNoteType noteType, TNotePtr notePtr) {
  if (gCDPath.empty()) return false;
  const TInt saved = ModuleHandle;
  if (!(noteType == ntUnassigned && notePtr == -1)) FindModuleType(noteType, notePtr);
  // A module on an absent CD is selected although it is not usable.
  const bool on = ModuleHandle >= 0 && ModuleHandle < Count && IsOnCDRom(GetModulePath());
  Restore(saved);
  return on;
}

// ---- Start-up: folders and the program CD -----------------------------------------------------

void TBibleCtl::GetHDPath() {
  if (!File_Exists(CurDir() + "Vrn")) {
    StartupLog("Startup Path Changed to: " + StartupPath());
    SetPath(StartupPath());
  }
  std::string program;
  if (IsDebugMode()) {
    program = DeveloperFolder();
  } else {
    program = StartupPath();
    if (program.size() < 4) program = CurDir();
  }
  gProgramPath = MakePath(program);
  SetPath(gProgramPath);
  gProgramDriveFlag = ReadWriteAccess(gProgramPath) ? 1 : 0;
  gUserDataPath = GetUDPath(gProgramPath);
  ForceFolder(gUserDataPath);
  gExceptionLogFile = gUserDataPath + "Startup.Log";
  SetStartupLogPath(gUserDataPath, true);
  // A damaged user copy of User.Ini is set aside before anything reads or writes it.
  CheckUserConfigurationFile();
  if (const std::string refused = RefusedAdministratorFolder(); !refused.empty()) StartupLog(refused);
  gSharedPath = GetSDPath();
  // A swap a kill interrupted (a restore, a module update or rebuild, a re-index with its
  // catalogue) is finished or undone before anything reads what it replaces.
  // So are the temporary files of saves a kill cut short, there and in the note folders.
  std::set<std::string> swept;
  for (const std::string& folder : {gProgramPath, gUserDataPath, gSharedPath})
    if (!folder.empty() && swept.insert(MakePath(folder)).second) {
      swapj::Sweep(folder);
      plat::RemoveLeftoverTempFiles(folder, plat::ProcessStart());
    }
  FileLoad(gUserDataPath);
  std::vector<std::string> noteFolders;
  for (TInt h = -1; GetNextModuleHandle(h);) {
    std::string path = GetModulePath();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || IsOnCDRom(path)) continue;
    const std::string parent = path.substr(0, slash + 1);
    if (swept.insert(parent).second) swapj::Sweep(parent);
    const std::string alias = GetModuleAlias();
    if (GetModuleDBCode() == 0 && GetModuleNoteType() <= 4 && PlainPathName(alias)) noteFolders.push_back(parent + alias);
  }
  EndAccess();
  for (const std::string& prefix : noteFolders) SweepNoteFolders(prefix);
}

void TBibleCtl::GetCdPath() {
  gCDPath = MakePath(GetCdRomPath());
  TInt edition = kNoProgramCd;
  if (!gCDPath.empty()) {
    edition = GetCDRomType();
    if (edition != 0 && edition != kNoProgramCd) {
      // An older edition is reported and the start goes on without it.
      SignalContinue("CD format too old to update reliably. Please ask your supplier for a current CD. CDPath " +
                     gCDPath);
      edition = kNoProgramCd;
    }
  }
  if (IniRegistryBool(IniRegistryRead("ScanForVrnCD", 1)) && edition == kNoProgramCd) {
    SysSetErrorMode(true);
    plat::hooks().progress->Begin(1, "");
    for (const std::string& folder : CdScanFolders()) {
      gCDPath = folder;
      plat::hooks().progress->Status(gCDPath);
      edition = GetCDRomType();
      if (edition != kNoProgramCd) break;
    }
    plat::hooks().progress->End(1);
    SysSetErrorMode(false);
  }
  if (edition == kNoProgramCd) {
    gCDPath.clear();
    for (TInt h = 0; h < Count; ++h)
      if (Entries[h].ModuleHeader == 1 && BeginsWithCdPlaceholder(Strings[h].ModulePath)) {
        Entries[h].ModuleHeader = 2;
        Dirty = true;
      }
    return;
  }
  if (GetCDDate() != GetCdRomDate() || GetCdType() != edition) {
    DeleteControlFile();
    return;
  }
  for (TInt h = 0; h < Count; ++h)
    if (Entries[h].ModuleHeader == 2 && IsOnCDRom(ResolveStoredPath(Strings[h].ModulePath))) {
      Entries[h].ModuleHeader = 1;
      Dirty = true;
    }
  SetCdRomPath(gCDPath);
}
