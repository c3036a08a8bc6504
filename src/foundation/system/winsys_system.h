// Unit WinSys, second half: registry (an INI store), OS facts, administrator test,
// special folders (XDG), drive types, user language, error-mode suppression.
#pragma once

#include <string>
#include <vector>

#include "foundation/basetypes.h"

enum class RegRoot { CurrentUser, LocalMachine };

extern const char* const RegistryVRNPath;  // "\Software\Microsoft\Windows\CurrentVersion\Uninstall\VorlanBible"
extern bool gIsWinNT, gIsAdministrator, gIsWin2000, gIsWinXP;
extern int gOSMajorVersion, gOSMinorVersion;
// The process's error mode and the one saved by SysSetErrorMode(true). No system box ever
// appears here; the flags are kept so that suppression and restore pair up as callers expect.
inline constexpr unsigned kSemFailCriticalErrors = 0x0001;
inline constexpr unsigned kSemNoOpenFileErrorBox = 0x8000;
extern unsigned gErrorMode, gSavedErrorMode;

std::string RegistryRead(const std::string& valueName);
std::string RegistryReadA(const std::string& valueName, const std::string& key, RegRoot root);
RegRoot RegistryRootKey();
bool RegistryWrite(const std::string& valueName, const std::string& value, bool useRoot);
bool RegistryWriteA(const std::string& valueName, const std::string& value, const std::string& key, RegRoot root);
bool RegistryDelete(const std::string& key, bool machine);
// The folder of the uninstaller named by "UninstallString" (quotes removed, blanks kept),
// ending in the delimiter; empty when the value names no uninstaller.
std::string GetInstallPath();
std::string GetFontRegistryKey();
bool IsFontInstalled(const std::string& fontName, const std::string& fileName);
bool AddFontToRegistry(const std::string& fontName, const std::string& fileName);

bool IsNTSystem();
bool IsWinNT();
bool IsWin2000();
bool IsWinXP();
bool IsLinux();
bool IsWin9x();
bool Is_Administrator();
bool IsAdministrator();
std::string GetLogonUserName();
bool SysGetDriveType(char driveLetter);
int SysGetLanguageId();
void SysSetErrorMode(bool on);

std::string WindowsDirectory();
std::string WindowsSystemDirectory();
std::string WindowsTempDirectory();
std::string WindowsFontDirectory();
std::string WindowsProgramFilesDirectory();
std::string WindowsCommonDataFilesDirectory();
std::string WindowsDeskTopDirectory();
std::string WindowsProgramLinkDirectory();
std::string WindowsUserApplicationDataFilesDirectory();
std::string WindowsUserDataFilesDirectory();
// The XDG folders behind them, each with a trailing '/' ("" when neither the variable nor HOME
// gives an absolute folder): $XDG_DATA_HOME (HOME/.local/share/), $XDG_CONFIG_HOME
// (HOME/.config/), $XDG_CACHE_HOME (HOME/.cache/), HOME itself, and a user folder by its
// user-dirs name ("DESKTOP", "DOCUMENTS", "DOWNLOAD", "MUSIC", "PICTURES", "PUBLICSHARE",
// "TEMPLATES", "VIDEOS").
std::string XdgDataHome();
std::string XdgConfigHome();
std::string XdgCacheHome();
std::string UserHomeFolder();
std::string XdgUserDirectory(const std::string& which);
// The user's home, XDG base folders and XDG user folders, each with a trailing '/'.
std::vector<std::string> UserFolders();

// Unit start and end of WinSys (the first start routine of the program). The start also
// puts this unit's globals back to their start values, so tests call it as their reset.
void InitialWinSys();
void FinalWinSys();
