#include "engine/catalogue/modulepaths.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/catalogue/adminfolder.h"
#include "foundation/config/cmdline.h"
#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/config/installplace.h"
#include "foundation/files/iolib.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/inistore.h"

const std::array<std::string_view, kCdEditionCount> gCdEditionNames = {
    "Win32-Vrn", "Win32-VrnCap", "Win32-Setup2", "Full", "Basic", "Win16", "OlderWin", "DOS", "NoCD"};

const std::array<std::string_view, kCdEditionCount> gCdMarkerFiles = {
    "win32/vrn.ex_",       "Win32/vrn.ex_",        "win32/setup2.ex_",
    "winstall/setup2.ex_", "winstall/setup2.ex_", "winstall/setup1.ex_",
    "pellacor.ex_",        "bible/bible.exe",     "bible/bible.exe"};

std::function<std::vector<std::string>()> gCdScanFoldersOverride;

namespace {

constexpr int kDriveRootMarker = 6;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.empty() || text.size() < prefix.size()) return false;
  return plat::FoldName(text.substr(0, prefix.size())) == plat::FoldName(prefix);
}

bool SameFolder(const std::string& a, const std::string& b) { return plat::FoldName(a) == plat::FoldName(b); }

// The name as a folder to test against a location: with a trailing '/', or the current
// folder for a name without a folder part.
std::string Candidate(const std::string& name) {
  if (name.find('/') == std::string::npos) return CurDir();
  return name.back() == '/' ? name : name + "/";
}

bool IsPlaceholderForm(const std::string& stored) {
  return stored.size() >= 4 && stored[0] == '&' && (stored[3] == '\\' || stored[3] == '/');
}

bool HasParentComponent(const std::string& rest) {
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find_first_of("/\\", start);
    if (end == std::string::npos) end = rest.size();
    if (rest.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

// The first marker that exists below the CD folder: its row, or -1.
int FirstMarker(std::string* found) {
  if (gCDPath.empty()) return -1;
  for (int row = 0; row < kCdEditionCount; ++row) {
    const std::string base = row == kDriveRootMarker ? CdDriveRoot(gCDPath) : gCDPath;
    if (base.empty()) continue;
    const std::string marker = base + std::string(gCdMarkerFiles[row]);
    if (File_Exists(marker)) {
      if (found) *found = marker;
      return row;
    }
  }
  return -1;
}

// "?" stands for a blank on the command line.
std::string Blanked(std::string text) {
  std::replace(text.begin(), text.end(), '?', ' ');
  return text;
}

bool IsPseudoFileSystem(const std::string& fs) {
  static const char* const kPseudo[] = {"proc",     "sysfs",   "devtmpfs", "devpts",    "cgroup",
                                        "cgroup2",  "securityfs", "debugfs", "tracefs", "pstore",
                                        "bpf",      "autofs",  "mqueue",   "hugetlbfs", "configfs",
                                        "fusectl",  "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs"};
  return std::any_of(std::begin(kPseudo), std::end(kPseudo), [&](const char* p) { return fs == p; });
}

}  // namespace

// ---- Command line ---------------------------------------------------------------------------

void GetSPPath() {
  // A folder whose name holds blanks is one install source, not its first word.
  const std::string argument = Blanked(ParamStr(1));
  gSetupPath = MakePath(!argument.empty() && Directory_Exists(argument) ? argument : Tools::Token(argument, 1));
  if (!gSetupPath.empty()) SetPath(gSetupPath);
}

std::string StartupPath() { return plat::ProgramFolder(); }

std::string StartupDeskTop() {
  const std::string second = ParamStr(2);
  if (!second.empty()) return second;
  return TrimBlanks(Blanked(ParamStr(1)));
}

bool IsDebugMode() { return !DeveloperFolder().empty(); }

std::string DeveloperFolder() {
  const char* folder = std::getenv(kDeveloperFolderVariable);
  if (!folder || folder[0] != '/') return "";
  return MakePath(folder);
}

// ---- Folders --------------------------------------------------------------------------------

std::string GetUDPath(const std::string& programFolder) {
  if (IsDebugMode() && gPowerUser) return DeveloperFolder() + "Data/";
  const std::string administrator = GetAdministratorDirectoryPath();
  if (!administrator.empty() && IsAdministrator()) {
    std::string why;
    const std::string usable = UsableAdministratorFolder(administrator, why);
    if (!usable.empty()) return usable;
  }
  std::string folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string last = folder.substr(folder.find_last_of('/') + 1);
  return MakePath(MakePath(WindowsUserDataFilesDirectory()) + last);
}

std::string GetSDPath() {
  // The folder the setup chose is every user's shared folder; without one, the whole
  // system's is under its share folder.
  const std::string chosen = TIniFile(AdministratorConfigurationFileName()).ReadString("RunNumber", "SharedDirectory", "");
  if (!chosen.empty()) return MakePath(chosen);
  if (IsAdministrator()) {
    const setup::TInstallPlace place = setup::PlaceOfProgramFolder(gProgramPath);
    if (place.scope == setup::TScope::System) return place.share + "vorlan-bible/";
    return MakePath(WindowsCommonDataFilesDirectory()) + "Vorlan Bible/";
  }
  return MakePath(GetSharedDirectoryPath());
}

// ---- The program CD ----------------------------------------------------------------------------

TInt GetCDRomType() {
  if (!IniRegistryBool(IniRegistryRead("ScanForVrnCD", 1))) return kNoProgramCd;
  const int row = FirstMarker(nullptr);
  if (row < 0) return kNoProgramCd;
  return File_Exists(gCDPath + "Basic.CD") ? kBasicCd : row;
}

std::string GetCdRomDate() {
  std::string marker;
  if (FirstMarker(&marker) < 0) return "1980/01/01";
  const std::string day = FileCreationDate(marker);
  return day.substr(0, 4) + "/" + day.substr(4, 2) + "/" + day.substr(6, 2);
}

std::string CdDriveRoot(const std::string& folder) {
  const char letter = plat::DriveOfPath(folder);
  if (letter == 0) return "";
  for (const plat::Drive& d : plat::DriveTable())
    if (d.letter == letter) return d.mountPoint;
  return "";
}

std::vector<std::string> CdScanFolders() {
  if (gCdScanFoldersOverride) return gCdScanFoldersOverride();
  std::vector<std::string> folders;
  for (const plat::Drive& d : plat::DriveTable())
    if (plat::IsUsableDriveType(d.type) && !IsPseudoFileSystem(d.fsType)) folders.push_back(d.mountPoint + "vrn/");
  return folders;
}

// ---- Location tests ------------------------------------------------------------------------------

bool IsOnCDRom(const std::string& name) {
  return !gCDPath.empty() && !name.empty() && StartsWithNoCase(name.back() == '/' ? name : name + "/", gCDPath);
}

bool IsOnHardDrive(const std::string& name) {
  if (gProgramPath.empty() || name.empty()) return false;
  if (SameFolder(gUserDataPath, gProgramPath)) return false;
  const std::string candidate = Candidate(name);
  if (!StartsWithNoCase(candidate, gProgramPath)) return false;
  return !StartsWithNoCase(candidate, gUserDataPath);
}

bool IsOnUserHardDrive(const std::string& name) {
  if (gUserDataPath.empty() || gUserDataPath == gProgramPath || name.empty()) return false;
  return StartsWithNoCase(Candidate(name), gUserDataPath);
}

bool IsOnSharedHardDrive(const std::string& name) {
  if (gSharedPath.empty() || gSharedPath == gProgramPath || name.empty()) return false;
  return StartsWithNoCase(Candidate(name), gSharedPath);
}

// ---- Stored paths ------------------------------------------------------------------------------------

bool IsValidStoredPath(const std::string& stored) {
  return !IsPlaceholderForm(stored) || !HasParentComponent(stored.substr(4));
}

std::string ResolveStoredPath(const std::string& stored) {
  if (stored.empty() || stored == "*") return stored;
  if (!IsValidStoredPath(stored)) return "";
  const std::pair<const char*, const std::string*> places[] = {
      {kCdPlaceholder, &gCDPath}, {kHdPlaceholder, &gProgramPath}, {kUdPlaceholder, &gUserDataPath},
      {kSdPlaceholder, &gSharedPath}};
  for (const auto& [placeholder, folder] : places) {
    if (folder->empty() || stored.compare(0, 4, placeholder) != 0) continue;
    std::string rest = stored.substr(4);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return MakePath(*folder) + rest;
  }
  if (plat::HasDrivePrefix(stored)) return plat::MapDrivePath(stored);
  return stored;
}

std::string StoredPathPrefix(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
