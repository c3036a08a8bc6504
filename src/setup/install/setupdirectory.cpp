#include "setup/install/setupdirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/catalogue/modulepaths.h"
#include "engine/text/callayer.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/testsandbox.h"
#include "foundation/config/installplace.h"
#include "setup/archives/restore.h"
#include "setup/install/setup.h"
#include "setup/install/setupui.h"

namespace setup {

namespace {

std::string Msg(int n) { return n < static_cast<int>(gSetupMessages.size()) ? gSetupMessages[n] : std::string(); }

bool IsFolder(const std::string& path) { return Directory_Exists(path); }
bool Exists(const std::string& path) { return EntryExists(path); }

void ErrorBox(int message, const std::string& folder) {
  setupUi().Box(Msg(message) + " <" + folder + ">", gProductName, TBoxKind::Error);
}

TInstallPlace Place() {
  TSetupSession& s = session();
  return s.place.programFolder.empty() ? ThisRunsPlace() : s.place;
}

}  // namespace

bool IsValidPath(const std::string& path) {
  const std::string p = NoSlash(VBTrim(path));
  if (IsRefusedFolder(p)) return false;
  // It exists and can be written, or the nearest folder above it that exists can.
  std::string probe = p;
  while (!Exists(probe)) probe = std::filesystem::path(probe).parent_path().string();
  return IsFolder(probe) && ::access(probe.c_str(), W_OK | X_OK) == 0;
}

bool IsAcceptableProgramFolder(const std::string& path) {
  const std::string p = NoSlash(path);
  if (!Exists(p)) return true;
  if (!IsFolder(p)) return false;
  if (IsMarkedOurs(p)) return true;
  for (const plat::DirEntry& e : plat::ListFolder(p + "/")) {
    (void)e;
    return false;
  }
  return true;
}

void SetupDirectoryFormCreate(TSetupDirectoryState& s) {
  s.Caption = Msg(13);
  s.InstallMessage = Msg(0);
  s.DirectoryNameLab = Msg(1);
  s.DataDirectoryNameLab = Msg(23);
  s.SharedDirectoryNameLab = Msg(26);
  s.Browse = Msg(10);
  s.ExitMessage = Msg(2);
  s.OK = Msg(3);
  s.Exit = Msg(4);
  s.Default = Msg(20);
  SetupDirectoryCmdDefaultClick(s);
}

void SetupDirectoryCmdDefaultClick(TSetupDirectoryState& s) {
  const TInstallPlace place = Place();
  std::string program = GetInstallPath();
  if (program.empty()) program = place.programFolder;
  gProgramPath = MakePath(program);
  s.DirectoryName = NoSlash(gProgramPath);
  s.defaultUserData = MakePath(GetUDPath(gProgramPath));
  s.DataDirectoryName = NoSlash(s.defaultUserData);
  s.SharedDirectoryName =
      NoSlash(place.scope == TScope::System ? place.prefix + "share/vorlan-bible/" : MakePath(GetSDPath()));
  s.SharedEnabled = IsAdministrator();
  s.CmdDefaultEnabled = false;
}

void SetupDirectoryEditChanged(TSetupDirectoryState& s) { s.CmdDefaultEnabled = true; }

bool SetupDirectoryBrowse(TSetupDirectoryState& s, int which) {
  std::string* edit = which == 1 ? &s.DirectoryName : which == 2 ? &s.DataDirectoryName : &s.SharedDirectoryName;
  std::string folder = NoSlash(VBTrim(*edit));
  if (!BrowseInstallDirectories(folder)) return false;
  *edit = NoSlash(folder);
  if (which != 3) SetupDirectoryEditChanged(s);
  return true;
}

bool SetupDirectoryCmdOKClick(TSetupDirectoryState& s) {
  // 1. The three folders, shown again without their trailing '/'.
  gProgramPath = MakePath(VBTrim(s.DirectoryName));
  gUserDataPath = MakePath(VBTrim(s.DataDirectoryName));
  gSharedPath = MakePath(VBTrim(s.SharedDirectoryName));
  s.DirectoryName = NoSlash(gProgramPath);
  s.DataDirectoryName = NoSlash(gUserDataPath);
  s.SharedDirectoryName = NoSlash(gSharedPath);
  // 2. The program folder.
  if (gProgramPath.size() <= 3) {
    ErrorBox(12, gProgramPath);
    return false;
  }
  if (!IsFolder(NoSlash(gProgramPath)) &&
      !setupUi().Box(Msg(22) + " <" + gProgramPath + ">", gProductName, TBoxKind::Question))
    return false;
  if (CompareFileName(gProgramPath, gUserDataPath) == 0) {
    ErrorBox(24, gProgramPath);
    return false;
  }
  if (!IsValidPath(gProgramPath) || !IsAcceptableProgramFolder(gProgramPath)) {
    ErrorBox(12, gProgramPath);
    return false;
  }
  // 3. A user data folder typed in place of an existing default takes the default with it.
  const std::string chosen = NoSlash(gUserDataPath), standard = NoSlash(s.defaultUserData);
  if (CompareFileName(chosen, standard) != 0 && IsFolder(standard) && !Exists(chosen) && IsValidPath(chosen)) {
    plat::GuardChange(standard);
    plat::GuardChange(chosen);
    if (!DirectoryRename(standard, chosen)) {
      setupUi().Box(Msg(12) + " <" + gUserDataPath + ">. " + Msg(21), gProductName, TBoxKind::Error);
      return false;
    }
  }
  // 4. The other two folders.
  if (!IsValidPath(gUserDataPath)) {
    ErrorBox(12, gUserDataPath);
    return false;
  }
  if (!IsValidPath(gSharedPath)) {
    ErrorBox(12, gSharedPath);
    return false;
  }
  // 5. The program folder is not touched before the commit: its preparation and its stale
  //    files wait for it. The user data folder is the log's from now on.
  TSetupSession& session = setup::session();
  session.programFolderExisted = IsFolder(NoSlash(gProgramPath));
  session.SetAside("Startup.Log");
  session.SetAside("Zuvur.Evu");
  plat::GuardChange(gUserDataPath);
  MakeDir(gUserDataPath);
  FileDelete(gUserDataPath + "Startup.Log");
  SetStartupLogPath(gUserDataPath, true);
  StartupLog("Installing program to directory: <" + gProgramPath + ">");
  StartupLog("Installing user files to directory: <" + gUserDataPath + ">");
  StartupLog("Installing user shared files to directory: <" + gSharedPath + ">");
  StartupLog("Installing program from directory: <" + gCDPath + ">");
  StartupLog(std::string("VRN Registry Path: ") + RegistryVRNPath);
  // 6-7. The settings and the catalogue wait for the commit: a setup that fails leaves the
  //      working installation's as they were.
  session.copyAdministratorConfiguration = true;
  return true;
}

bool HasDefaultDesktop() {
  std::string product = gProductName;
  if (const std::size_t dash = product.find('-'); dash != std::string::npos) product.erase(dash);
  struct stat st {};
  const std::string file = gUserDataPath + "Desktops/" + VBTrim(product) + " DeskTop.Usr";
  return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void SetupDirectoryCommitSettings() {
  // 5. The catalogue is rebuilt at the first start.
  if (File_Exists(gUserDataPath + "Zuvur.Evu")) TrashSetupFile(plat::ResolvePath(gUserDataPath + "Zuvur.Evu"));
  // 6. The administrator's first start shows the default desktop and looks for the CD. The
  //    default desktop is made only where the user has none: rebuilding it would write over
  //    the user's own, its windows, Quick Study panel and histories, at every update.
  if (IsVrnAdministrator()) {
    IniRegistryWrite("LoadDefaultDesktop", HasDefaultDesktop() ? "false" : "true");
    IniRegistryWrite("ScanForVrnCD", "true");
    LoadUserConfiguration();
    gConfigDoNotShowSplashMenu = false;
    SaveUserConfiguration();
  }
  // 7. The system library and dictionary are rebuilt; the administrator copy follows.
  IniRegistryWrite("RebuildSystemLibrary", "true");
  IniRegistryWrite("RebuildSystemDictionary", "true");
  SetUserRunNumber(0);
}

void SetupDirectoryCmdExitClick(TSetupDirectoryState&) { gSetupOK = false; }

void PrepareDirectory(const std::string& hd) {
  const std::string base = MakePath(hd);
  const auto rename = [&](const std::string& from, const std::string& to, bool folder) {
    if (from == to) return;
    if (Exists(base + to)) {
      StartupLog("PrepareDirectory: " + base + from + " not renamed, " + to + " exists");
      return;
    }
    plat::GuardChange(base + to);
    const bool ok = folder ? DirectoryRename(base + from, base + to) : FileRename(base + from, base + to);
    StartupLog("PrepareDirectory: " + base + from + (ok ? " renamed to " : " not renamed to ") + to);
  };
  for (const plat::DirEntry& e : plat::ListFolder(base)) {
    if (e.isSymlink || plat::IsHiddenName(e.name)) continue;
    if (e.isDir) {
      std::string name = e.name;
      const std::size_t dot = name.rfind('.');
      if (dot != std::string::npos && name.size() - dot == 4 &&
          std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                      [](char c) { return c >= '0' && c <= '9'; }))
        name = CreateNoteDirectory(name.substr(0, dot), std::stoi(name.substr(dot + 1, 2)));
      std::replace(name.begin(), name.end(), '-', '_');
      rename(e.name, name, true);
      continue;
    }
    // A plain file: its owner may write it.
    const std::string file = base + e.name;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!(st.st_mode & S_IWUSR)) {
      plat::GuardChange(file);
      ::chmod(file.c_str(), (st.st_mode & 07777) | S_IWUSR);
    }
    // A module's batch file: "$" + folder name for an installed version, "_" + it otherwise.
    if (e.name.size() <= 5 || (e.name[0] != '$' && e.name[0] != '_') ||
        plat::FoldName(e.name.substr(e.name.size() - 4)) != ".bat")
      continue;
    const bool valid = IsValidVersion(base + e.name.substr(1, e.name.size() - 5) + "/");
    std::string name = e.name;
    if (valid && name[0] == '$') {
      std::replace(name.begin(), name.end(), '$', '_');
      std::replace(name.begin(), name.end(), '-', '_');
    } else if (!valid && name[0] == '_') {
      name = "$" + name.substr(1);
    }
    rename(e.name, name, false);
  }
}

}  // namespace setup
