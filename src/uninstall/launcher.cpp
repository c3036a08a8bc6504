#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/config/installplace.h"
#include "foundation/files/iolib.h"
#include "foundation/files/lzcopy.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/inistore.h"
#include "platform/testsandbox.h"
#include "uninstall/vrndel.h"

namespace vrndel {

namespace {

TVrnDelServices gDefault;
TVrnDelServices* gServices = &gDefault;
// A failure box was shown in this run of the launcher.
bool gFailed = false;

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool Exists(const std::string& path) { return File_Exists(path); }

bool Older(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(plat::ResolvePath(a).c_str(), &sa) == 0 && ::stat(plat::ResolvePath(b).c_str(), &sb) == 0 &&
         sa.st_mtim.tv_sec < sb.st_mtim.tv_sec;
}

// The module archives of a source for the installed program: first volumes (".101" or
// ".801"), no install archive.
std::vector<std::string> ModuleArchives(const std::string& source) {
  std::vector<std::string> found;
  for (const plat::DirEntry& e : plat::ListFolder(source)) {
    const std::string n = Tools::FoldLower(e.name);
    if (e.isDir || n.empty() || n[0] == '.' || n.size() < 5) continue;
    const std::string ext = n.substr(n.size() - 4);
    if (ext != ".101" && ext != ".801") continue;
    if (n == "install.801" || n == "betaeng.801" || n.rfind("common", 0) == 0 || n.rfind("lang", 0) == 0) continue;
    found.push_back(source + e.name);
  }
  return found;
}

int StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder) {
  const int rc = services().Start(program, args, folder);
  if (rc < 32) {
    gFailed = true;
    services().Box("Failed to run " + program + ". Error code: " + std::to_string(rc), "WinExec", true);
  }
  return rc;
}

// Writes AutoLoad.Lst for the installed program and starts it.
bool ModuleAutoLoad(const std::string& source, const std::string& installFolder) {
  std::string target = GetUninstallUserDataPath();
  if (target.empty() || ::access(target.c_str(), W_OK | X_OK) != 0) target = installFolder;
  const std::vector<std::string> archives = ModuleArchives(source);
  plat::GuardChange(target + "AutoLoad.Lst");
  FileDelete(target + "AutoLoad.Lst");
  if (!archives.empty()) {
    TStringList lines(archives.begin(), archives.end());
    lines.push_back("Setup 2.0");
    if (!SaveToFile(lines, target + "AutoLoad.Lst", false)) {
      ShowStartupError("Unable to Auto Install modules");
      return false;
    }
  }
  SetPath(installFolder);
  return StartProgram(installFolder + "Vrn", {}, installFolder) > 31;
}

// The registry store of a root can be read: missing (no installation) or a readable file.
bool StoreReadable(plat::StoreRoot root) {
  const std::string file = plat::RegistryFile(root);
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return file.empty() || errno == ENOENT;
  return S_ISREG(st.st_mode) && ::access(file.c_str(), R_OK) == 0;
}

}  // namespace

void TVrnDelServices::Box(const std::string& text, const std::string& caption, bool error) {
  MessageDialogRtn(text, caption, "", error ? kMsgError : kMsgInformation);
}

bool TVrnDelServices::Ask(const std::string& text, const std::string& caption, const std::string& details, bool,
                          bool) {
  return MessageDialogRtn(details.empty() ? text : text + "\n\n" + details, caption, "", kMsgQuestion) == 6;
}

bool TVrnDelServices::Trash(const std::string& path) {
  plat::GuardChange(path);
  return SendToRecycleBin(path);
}

int TVrnDelServices::RunAndWait(const std::string& program, const std::vector<std::string>& args) {
  return WinExecuteWaitCode(program, args, "");
}

int TVrnDelServices::Start(const std::string& program, const std::vector<std::string>& args,
                           const std::string& folder) {
  return SysWinExec(program, args, 1, folder);
}

TVrnDelServices& services() { return *gServices; }
void SetServices(TVrnDelServices* s) { gServices = s ? s : &gDefault; }

bool IsUninstallerName(const std::string& programPath) {
  return Tools::FoldLower(FileNameOf(programPath)).rfind("vrndel", 0) == 0;
}

void ShowStartupError(const std::string& text) {
  gFailed = true;
  StartupLog(text);
  services().Box(text + ". Download latest program from " + kDownloadAddress + " and reinstall.", "Check Startup",
                 true);
}

bool HasInstallFiles(const std::string& folder) {
  return (Exists(folder + "Vrn.Ex_") || Exists(folder + "Vrn")) && Exists(folder + "Install.Msg") &&
         Exists(folder + "Common.801") && !plat::ListFolder(folder, "Lang*.*").empty();
}

bool SkipAutorunSetup(const std::string& cdProgramFile, const std::string& argument) {
  if (CompareFileName(argument, "autorun") != 0) return false;
  const std::string installed = GetInstallPath();
  return !installed.empty() && Older(cdProgramFile, installed + "Vrn");
}

std::string GetUninstallUserDataPath() {
  const std::string uninstall = RegistryRead("UninstallString");
  const std::string folder = GetInstallPath();
  if (folder.empty() || uninstall.compare(0, folder.size(), folder) != 0) return "";
  return Tools::Token(uninstall.substr(folder.size()), 4);
}

long long DisplayNameVersion(const std::string& displayName) {
  std::string last;
  for (int n = 1; !Tools::Token(displayName, n).empty(); ++n) last = Tools::Token(displayName, n);
  std::string digits;
  for (char c : last)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty() || digits.size() > 12) return 0;
  while (digits.size() <= 6) digits += "00";
  return digits.size() > 12 ? 0 : std::stoll(digits);
}

bool CheckInstalledVersion(const std::string& source) {
  // An unreadable store is said, and the launcher goes on as without an installation.
  std::string displayName, installFolder;
  if (StoreReadable(plat::StoreRoot::User) && StoreReadable(plat::StoreRoot::Machine)) {
    displayName = RegistryRead("DisplayName");
    installFolder = GetInstallPath();
  } else {
    services().Box("Error accessing VRN Windows' Registry", "Setup Error", true);
  }
  const bool files = HasInstallFiles(source);
  if (displayName.empty()) {
    if (files) return true;
    ShowStartupError("Program install files missing (2) <" + displayName + "> <" + installFolder);
    return false;
  }
  const long long n = DisplayNameVersion(displayName);
  if (n >= 7000001 && n <= 8999999) {
    if (files) return true;
    ShowStartupError("Current Vorlan Bible Program too old to install modules");
    return false;
  }
  const bool installed = !installFolder.empty() && Exists(installFolder + "Vrn");
  if (files) return true;
  if (installed) {
    ModuleAutoLoad(source, installFolder);
    return false;
  }
  ShowStartupError("Program not properly installed");
  return false;
}

int RunSetupLauncher(const std::string& ownProgram, const std::string& argument) {
  std::string source = FolderOf(ownProgram);
  if (const std::string win32 = plat::ResolvePath(source + "vrn/win32/vrn.ex_"); !win32.empty() && Exists(win32))
    source = FolderOf(win32);
  gFailed = false;
  if (!CheckInstalledVersion(source)) return gFailed ? 1 : 0;
  if (!HasInstallFiles(source)) {
    ShowStartupError("Program install files missing. (1)");
    return 1;
  }
  std::string program, folder;
  if (Exists(source + "Vrn")) {
    program = plat::ResolvePath(source + "Vrn");
    if (SkipAutorunSetup(program, argument)) return 0;
    folder = source;
  } else {
    const std::string packed = plat::ResolvePath(source + "Vrn.Ex_");
    if (SkipAutorunSetup(packed, argument)) return 0;
    // The program is expanded into a fresh folder of its own in the user's private temporary
    // folder, never a fixed name another user could have prepared.
    const std::string temp = WindowsTempDirectory();
    std::string made = (temp.empty() ? std::string("/tmp/") : temp) + setup::kLauncherFolderPrefix + "XXXXXX";
    plat::GuardChange(made);
    if (!::mkdtemp(made.data())) {
      ShowStartupError("Unable to make a folder for the setup program in " + temp);
      return 1;
    }
    folder = made + "/";
    if (!CopyFile(packed, folder + "Vrn", 0700)) return 1;
    program = folder + "Vrn";
  }
  StartupLog("Setup launched from: " + source);
  SetPath(folder);
  return StartProgram(program, {source}, folder) > 31 ? 0 : 1;
}

}  // namespace vrndel
