#include "foundation/system/winsys_system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/files/winsys_files.h"
#include "platform/drives.h"
#include "platform/inistore.h"

const char* const RegistryVRNPath = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VorlanBible";
bool gIsWinNT = true, gIsAdministrator = false, gIsWin2000 = false, gIsWinXP = false;
int gOSMajorVersion = 6, gOSMinorVersion = 0;
unsigned gErrorMode = 0, gSavedErrorMode = 0;

namespace {

const char* const kShellFolders = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const kObsoleteKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\VorlanBible";

plat::StoreRoot Root(RegRoot root) {
  return root == RegRoot::LocalMachine ? plat::StoreRoot::Machine : plat::StoreRoot::User;
}

std::string Slashed(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string HomeFolder() {
  const char* h = std::getenv("HOME");
  if (h && *h == '/') return Slashed(h);
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return Slashed(pw->pw_dir);
  return "";
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + the default.
std::string XdgBase(const char* variable, const char* underHome) {
  const char* v = std::getenv(variable);
  if (v && *v == '/') return Slashed(v);
  std::string home = HomeFolder();
  return home.empty() ? "" : home + underHome;
}

std::string DataHome() { return XdgBase("XDG_DATA_HOME", ".local/share/"); }
std::string ConfigHome() { return XdgBase("XDG_CONFIG_HOME", ".config/"); }

// An XDG user folder ("DOCUMENTS", "DESKTOP"): the environment, then user-dirs.dirs, then
// HOME + the usual name.
std::string XdgUserFolder(const std::string& which, const char* usual) {
  std::string variable = "XDG_" + which + "_DIR";
  if (const char* v = std::getenv(variable.c_str()); v && *v == '/') return Slashed(v);
  std::string home = HomeFolder();
  std::string config = ConfigHome();
  if (!config.empty()) {
    std::ifstream in(config + "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
      if (line.compare(0, variable.size() + 1, variable + "=") != 0) continue;
      std::string value = line.substr(variable.size() + 1);
      while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      if (value.compare(0, 5, "$HOME") == 0 && !home.empty()) value = home + value.substr(value[5] == '/' ? 6 : 5);
      if (!value.empty() && value[0] == '/') return Slashed(value);
    }
  }
  return home.empty() ? "" : home + usual;
}

// A shell folder from the store's "Shell Folders" key, with a trailing '/'.
std::string ShellFolder(const std::string& name, RegRoot root) {
  std::string v = RegistryReadA(name, kShellFolders, root);
  return v.empty() ? "" : MakePath(v);
}

// An empty answer of a folder query is reported like a failed system call.
std::string Reported(const std::string& folder, const char* callName) {
  if (folder.empty()) {
    if (errno == 0) errno = ENOENT;
    ProcessWindowsErrorMessage(callName);
  }
  return folder;
}

// Makes a folder that only this user can enter; refuses a link or someone else's folder.
bool PrivateFolder(const std::string& folder) {
  std::string path = folder.substr(0, folder.size() - 1);
  for (std::size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
    mkdir(path.substr(0, p).c_str(), 0700);
  mkdir(path.c_str(), 0700);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace

// ---- registry ----

std::string RegistryRead(const std::string& valueName) {
  std::string value = RegistryReadA(valueName, RegistryVRNPath, RegRoot::CurrentUser);
  if (value.empty()) value = RegistryReadA(valueName, RegistryVRNPath, RegRoot::LocalMachine);
  return value;
}

std::string RegistryReadA(const std::string& valueName, const std::string& key, RegRoot root) {
  std::string value;
  if (!plat::RegReadValue(Root(root), key, valueName, value)) {
    StartupLog("Registry Open Failed for Key: " + valueName);
    return "";
  }
  return value;
}

RegRoot RegistryRootKey() { return gIsWinNT && !gIsAdministrator ? RegRoot::CurrentUser : RegRoot::LocalMachine; }

bool RegistryWrite(const std::string& valueName, const std::string& value, bool useRoot) {
  return RegistryWriteA(valueName, value, RegistryVRNPath, useRoot ? RegistryRootKey() : RegRoot::CurrentUser);
}

bool RegistryWriteA(const std::string& valueName, const std::string& value, const std::string& key, RegRoot root) {
  const std::string what = valueName + " Value: \"" + value + "\"";
  bool written = false;
  try {
    if (plat::RegOpenForWrite(Root(root))) {
      if (plat::RegWriteValue(Root(root), key, valueName, value)) {
        StartupLog("Registry Updated for Key: " + what);
        written = true;
      }
    } else if (root == RegRoot::LocalMachine) {
      StartupLog("Registry Update Open Failed for Key: " + what);
    }
  } catch (...) {
  }
  if (!written) SysMessageBox("Registry Write Failed for Key: " + what, "RegistryWrite", 0);
  return written;
}

bool RegistryDelete(const std::string& key, bool machine) {
  return plat::RegDeleteKey(machine ? plat::StoreRoot::Machine : plat::StoreRoot::User,
                            key.empty() ? std::string(RegistryVRNPath) : key);
}

namespace {

// Length of the uninstaller's file name ("VrnDel", "VrnDel.Exe", without case) at `at` when it
// ends there (end of text, a blank or a quote follows), else 0.
std::size_t UninstallerNameAt(const std::string& text, std::size_t at) {
  const auto matches = [&](std::size_t from, const char* word) {
    const std::size_t n = std::char_traits<char>::length(word);
    return text.size() - from >= n && Tools::FoldLower(text.substr(from, n)) == word;
  };
  const auto endsAt = [&](std::size_t end) { return end == text.size() || text[end] == ' ' || text[end] == '"'; };
  if (!matches(at, "vrndel")) return 0;
  if (endsAt(at + 6)) return 6;
  return matches(at + 6, ".exe") && endsAt(at + 10) ? 10 : 0;
}

}  // namespace

std::string GetInstallPath() {
  const std::string uninstall = RegistryRead("UninstallString");
  // The uninstaller's full name is quoted when its folder holds blanks, and may stand
  // unquoted with blanks in it; its arguments follow. The folder is the part before the
  // first file name that is the uninstaller's, blanks kept, quote dropped.
  std::string program = uninstall;
  if (!program.empty() && program[0] == '"') {
    const std::size_t close = program.find('"', 1);
    program = program.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  for (std::size_t i = 0; i < program.size(); ++i) {
    if (program[i] != '/' && program[i] != '\\') continue;
    const std::size_t length = UninstallerNameAt(program, i + 1);
    if (length == 0) continue;
    // Inside quotes the name must end the quoted text.
    if (uninstall[0] == '"' && i + 1 + length != program.size()) continue;
    return program.substr(0, i + 1);
  }
  return "";
}

std::string GetFontRegistryKey() {
  return gIsWinNT ? "\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
                  : "\\Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";
}

bool IsFontInstalled(const std::string& fontName, const std::string& fileName) {
  std::string file = RegistryReadA(fontName, GetFontRegistryKey(), RegRoot::LocalMachine);
  return !file.empty() && Tools::FoldLower(file) == Tools::FoldLower(fileName);
}

bool AddFontToRegistry(const std::string& fontName, const std::string& fileName) {
  if (IsFontInstalled(fontName, fileName)) return true;
  return RegistryWriteA(fontName, fileName, GetFontRegistryKey(), RegRoot::LocalMachine);
}

// ---- system and user ----

bool IsNTSystem() {
  TOSVersionInfo info;
  info.dwOSVersionInfoSize = sizeof info;
  SysGetVersionEx(info);
  gOSMajorVersion = static_cast<int>(info.dwMajorVersion);
  gOSMinorVersion = static_cast<int>(info.dwMinorVersion);
  gIsWin2000 = gOSMajorVersion == 5 && gOSMinorVersion == 0;
  gIsWinXP = gOSMajorVersion == 5 && gOSMinorVersion > 0;
  return info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool IsWinNT() { return gIsWinNT; }
bool IsWin2000() { return gIsWin2000; }
bool IsWinXP() { return gIsWinXP; }
bool IsLinux() { return false; }
bool IsWin9x() { return !gIsWinNT; }

bool Is_Administrator() { return plat::MachineRootWritable(); }
bool IsAdministrator() { return gIsAdministrator; }

std::string GetLogonUserName() {
  // The account name, not a folder name: the program administrator is recognised by it.
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  return "User";
}

bool SysGetDriveType(char driveLetter) {
  return plat::IsUsableDriveType(plat::DriveType(driveLetter));
}

int SysGetLanguageId() {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) {
      locale = v;
      break;
    }
  std::string lang = Tools::FoldLower(locale.substr(0, locale.find_first_of("_.@")));
  if (lang.empty() || lang == "c" || lang == "posix") return 9;
  static const struct {
    const char* code;
    int id;
  } kIds[] = {{"de", 7},  {"en", 9},  {"es", 10}, {"fr", 12}, {"it", 16}, {"nl", 19},
              {"pt", 22}, {"ro", 24}, {"ru", 25}, {"uk", 34}, {"af", 54}};
  for (const auto& k : kIds)
    if (lang == k.code) return k.id;
  return 0;  // a language the program has no code for
}

void SysSetErrorMode(bool on) {
  errno = 0;
  if (on) {
    gSavedErrorMode = gErrorMode;
    gErrorMode = kSemFailCriticalErrors | kSemNoOpenFileErrorBox;
  } else {
    gErrorMode = gSavedErrorMode;
  }
  ProcessWindowsErrorMessage("SetErrorMode");
}

// ---- special folders ----

std::string WindowsDirectory() { return Reported(DataHome(), "GetWindowsDirectory"); }

std::string WindowsSystemDirectory() {
  std::string config = ConfigHome();
  return Reported(config.empty() ? "" : config + "vorlan-bible/system/", "GetSystemDirectory");
}

std::string WindowsTempDirectory() {
  // Private to this user: the log copied here holds the user's settings and paths.
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/') {
    std::string folder = Slashed(run) + "vorlan-bible/";
    if (PrivateFolder(folder)) return folder;
  }
  std::string cache = XdgBase("XDG_CACHE_HOME", ".cache/");
  if (!cache.empty()) {
    std::string folder = cache + "vorlan-bible/tmp/";
    if (PrivateFolder(folder)) return folder;
  }
  return Reported("", "GetTempPath");
}

std::string WindowsFontDirectory() {
  if (gIsWinNT && gOSMajorVersion < 5) return WindowsSystemDirectory();
  std::string windows = WindowsDirectory();
  return windows.empty() ? "" : windows + "fonts/";
}

std::string WindowsProgramFilesDirectory() {
  std::string folder = RegistryReadA("ProgramFilesDir", "\\Software\\Microsoft\\Windows\\CurrentVersion",
                                     RegRoot::LocalMachine);
  return folder.empty() ? "/opt/" : MakePath(folder);
}

std::string WindowsCommonDataFilesDirectory() {
  std::string folder = ShellFolder("Common Documents", RegRoot::LocalMachine);
  if (folder.empty()) folder = ShellFolder("Common AppData", RegRoot::LocalMachine);
  if (folder.empty()) folder = XdgUserFolder("DOCUMENTS", "Documents/");
  return folder.empty() ? WindowsProgramFilesDirectory() : folder;
}

std::string WindowsDeskTopDirectory() {
  std::string folder = ShellFolder("Common Desktop", RegRoot::LocalMachine);
  if (folder.empty()) folder = XdgUserFolder("DESKTOP", "Desktop/");
  return folder.empty() ? WindowsDirectory() + "desktop/" : folder;
}

std::string WindowsProgramLinkDirectory() {
  std::string folder;
  if (gIsWinNT) {
    std::string startup = ShellFolder("Common Startup", RegRoot::LocalMachine);
    if (startup.size() > 1) {
      startup.pop_back();
      folder = startup.substr(0, startup.rfind('/') + 1);
    }
  } else {
    folder = ShellFolder("Programs", RegRoot::CurrentUser);
  }
  if (folder.empty()) {
    std::string data = DataHome();
    if (!data.empty()) folder = data + "applications/";
  }
  return folder.empty() ? WindowsDirectory() + "Start Menu/Programs/" : folder;
}

std::string WindowsUserApplicationDataFilesDirectory() {
  std::string folder = ShellFolder("AppData", RegRoot::CurrentUser);
  if (folder.empty()) folder = ConfigHome();
  return folder.empty() ? WindowsProgramFilesDirectory() : folder;
}

std::string WindowsUserDataFilesDirectory() {
  std::string folder = ShellFolder("Personal", RegRoot::CurrentUser);
  if (folder.empty()) folder = XdgUserFolder("DOCUMENTS", "Documents/");
  return folder.empty() ? WindowsProgramFilesDirectory() : folder;
}

std::string XdgDataHome() { return DataHome(); }
std::string XdgConfigHome() { return ConfigHome(); }
std::string XdgCacheHome() { return XdgBase("XDG_CACHE_HOME", ".cache/"); }
std::string UserHomeFolder() { return HomeFolder(); }

std::string XdgUserDirectory(const std::string& which) {
  static const struct {
    const char* which;
    const char* usual;
  } kUsual[] = {{"DESKTOP", "Desktop/"},   {"DOCUMENTS", "Documents/"},     {"DOWNLOAD", "Downloads/"},
                {"MUSIC", "Music/"},       {"PICTURES", "Pictures/"},       {"PUBLICSHARE", "Public/"},
                {"TEMPLATES", "Templates/"}, {"VIDEOS", "Videos/"}};
  for (const auto& u : kUsual)
    if (which == u.which) return XdgUserFolder(which, u.usual);
  return "";
}

// ---- unit start and end ----

void InitialWinSys() {
  gIsWinNT = IsNTSystem();
  gIsAdministrator = gIsWinNT ? Is_Administrator() : true;
  gErrorMode = gSavedErrorMode = 0;
  gStartupLogList.clear();
  RegistryDelete(kObsoleteKey, true);
}

void FinalWinSys() {
  gStartupLogList.clear();
  gStartupLogPath.clear();
}

std::vector<std::string> UserFolders() {
  std::vector<std::string> folders;
  auto add = [&folders](const std::string& f) {
    if (!f.empty()) folders.push_back(f);
  };
  add(HomeFolder());
  add(DataHome());
  add(ConfigHome());
  add(XdgBase("XDG_CACHE_HOME", ".cache/"));
  static const std::pair<const char*, const char*> kUserDirs[] = {
      {"DESKTOP", "Desktop/"}, {"DOCUMENTS", "Documents/"}, {"DOWNLOAD", "Downloads/"}, {"MUSIC", "Music/"},
      {"PICTURES", "Pictures/"}, {"VIDEOS", "Videos/"}, {"TEMPLATES", "Templates/"}, {"PUBLICSHARE", "Public/"}};
  for (const auto& [which, usual] : kUserDirs) add(XdgUserFolder(which, usual));
  return folders;
}
