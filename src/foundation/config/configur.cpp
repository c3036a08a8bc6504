#include "foundation/config/configur.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <set>

#include "foundation/messages/help.h"
#include "foundation/config/inifile.h"
#include "foundation/system/jaws.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"

std::uint8_t gAdministratorState = 0;
bool gConfigScreenReader = false, gConfigInstallAudioCD2HD = false, gConfigInstallVrnCD2HD = false,
     gConfigInstallSupplementaryCD = false, gConfigDoNotShowSplashMenu = false, gConfigDoNotShowTutorialMenu = false;

namespace {

constexpr const char* kRegistry = "Registry";
constexpr const char* kRunNumber = "RunNumber";
constexpr const char* kInstall = "Install";
constexpr const char* kConfigure = "Configure";

bool RoomOnProgramDrive() { return HasRoomForCDCopy(FreeHardDriveSpace(gProgramPath)); }

// The sections the program writes into a User.Ini; a key is a name, a value a line of at most
// kMaxValue printable bytes (code-page text), at most kMaxKeys keys a section.
constexpr const char* kKnownSections[] = {kInstall, kConfigure, kRunNumber, kRegistry, "VrnRefWk.Lst", "CDOption"};
constexpr std::size_t kMaxKey = 64, kMaxValue = 4096, kMaxKeys = 512;

bool KnownKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxKey) return false;
  for (const unsigned char c : key)
    if (!std::isalnum(c) && c != '_' && c != '.' && c != '-' && c != ' ') return false;
  return true;
}

bool KnownValue(const std::string& value) {
  if (value.size() > kMaxValue) return false;
  for (const unsigned char c : value)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// Replaces target by the known keys of source as a reader takes them (the first section of a
// name, the first of a key), so that nothing else a damaged file holds is passed on.
bool ReplaceWithKnownKeys(const std::string& source, const std::string& target) {
  const std::string from = plat::ResolvePath(source);
  struct stat st;
  if (from.empty() || ::stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const TIniFile ini(from);
  const TStringList& lines = ini.Lines();
  // In the source's order, so that a clean file is copied as it is.
  std::string text;
  std::set<std::string> sections, seen;
  bool taking = false;
  for (const std::string& line : lines) {
    const std::string t = VBTrim(line);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      const std::string name = Tools::FoldLower(VBTrim(t.substr(1, t.size() - 2)));
      taking = false;
      for (const char* section : kKnownSections)
        if (name == Tools::FoldLower(section) && sections.insert(name).second) {
          taking = true;
          seen.clear();
          text += "[" + std::string(section) + "]\r\n";
        }
      continue;
    }
    const std::size_t eq = t.find('=');
    if (!taking || t.empty() || t.front() == ';' || eq == std::string::npos || seen.size() >= kMaxKeys) continue;
    const std::string key = VBTrim(t.substr(0, eq)), value = VBTrim(t.substr(eq + 1));
    if (!KnownKey(key) || !seen.insert(Tools::FoldLower(key)).second || !KnownValue(value)) continue;
    text += key + "=" + value + "\r\n";
  }
  plat::AtomicWriter out;
  return out.Open(target, plat::AtomicWriter::ReadOnlyTarget::Replace) && out.Write(text) && out.Commit();
}

void CopyConfiguration(const char* routine, const std::string& from, const std::string& to) {
  if (!ReplaceWithKnownKeys(from, to))
    MessageBox(std::string(routine) + ": From: " + from + " To: " + to, kMsgError, kMsgStylePlain, "Configure");
}

bool AlwaysWritten(const std::string& key) {
  for (const char* k : {"AdministratorName", "LoadDefaultDesktop", "RebuildSystemLibrary", "RebuildSystemDictionary"})
    if (Tools::FoldLower(key) == Tools::FoldLower(k)) return true;
  return false;
}

}  // namespace

std::string AdministratorConfigurationFileName() { return gProgramPath + "User.Ini"; }
std::string UserConfigurationFileName() { return gUserDataPath + "User.Ini"; }
std::string GetRegistryPath(int which) {
  return which == 1 ? UserConfigurationFileName() : AdministratorConfigurationFileName();
}

std::string IniRegistryRead(const std::string& key, int which) {
  return TIniFile(GetRegistryPath(which)).ReadString(kRegistry, key, "");
}

void IniRegistryWrite(const std::string& key, const std::string& value) {
  if (IniRegistryRead(key, 1) == value && !AlwaysWritten(key) && !IsVrnAdministrator()) return;
  TIniFile(UserConfigurationFileName()).WriteString(kRegistry, key, value);
  SetAdministratorRunNumber();
}

void InitialVrnAdministrator() {
  gAdministratorState = IsAdministrator() ? 2 : 1;
  if (gAdministratorState != 2) return;
  // The name recorded is compared with the account name of the operating system, which a
  // user cannot choose the way a folder name can be chosen.
  const std::string name = IniRegistryRead("AdministratorName", 0);
  if (!name.empty() && !IsWin9x()) {
    if (name != GetLogonUserName()) gAdministratorState = 1;
  } else if (!gUserDataPath.empty()) {
    IniRegistryWrite("AdministratorName", GetLogonUserName());
    UpdateAdministratorConfiguration();
  }
}

bool HasRoomForCDCopy(std::int64_t freeKilobytes) { return freeKilobytes > 1024; }

bool IniRegistryBool(const std::string& text) {
  return !text.empty() && (text[0] == '1' || text[0] == 'T' || text[0] == 't');
}

bool IsVrnAdministrator() { return gAdministratorState == 2; }

std::string GetAdministratorDirectoryPath() {
  if (gAdministratorState == 0) InitialVrnAdministrator();
  if (!IsVrnAdministrator()) return {};
  return TIniFile(AdministratorConfigurationFileName()).ReadString(kRunNumber, "AdministratorDirectory", "");
}

std::string GetSharedDirectoryPath() {
  return TIniFile(AdministratorConfigurationFileName()).ReadString(kRunNumber, "SharedDirectory", gSharedPath);
}

void LoadUserConfiguration() {
  const bool room = RoomOnProgramDrive();
  const TIniFile ini(UserConfigurationFileName());
  gConfigScreenReader = ini.ReadBool(kInstall, "ScreenReader", JawsScreenReaderExists());
  gConfigInstallAudioCD2HD =
      ini.ReadBool(kInstall, "InstallAudioCD2HD", room && plat::hooksExt().audio->AudioBibleOnCDDrive());
  gConfigInstallVrnCD2HD = ini.ReadBool(kInstall, "InstallVrnCD2HD", room);
  gConfigInstallSupplementaryCD = ini.ReadBool(kInstall, "InstallSupplementryCDMaterial", false);
  gConfigDoNotShowSplashMenu = ini.ReadBool(kConfigure, "DoNotShowSplashMenu", false);
  gConfigDoNotShowTutorialMenu = ini.ReadBool(kConfigure, "DoNotShowTutorialMenu", false);
}

void SaveUserConfiguration() {
  TIniFile ini(UserConfigurationFileName());
  // Only the six flags are rewritten: the sections also hold keys of their own (the error
  // report page, the developer source folder), which the save keeps.
  ini.WriteBool(kInstall, "ScreenReader", gConfigScreenReader);
  ini.WriteBool(kInstall, "InstallAudioCD2HD", gConfigInstallAudioCD2HD);
  ini.WriteBool(kInstall, "InstallVrnCD2HD", gConfigInstallVrnCD2HD);
  ini.WriteBool(kInstall, "InstallSupplementryCDMaterial", gConfigInstallSupplementaryCD);
  ini.WriteBool(kConfigure, "DoNotShowSplashMenu", gConfigDoNotShowSplashMenu);
  ini.WriteBool(kConfigure, "DoNotShowTutorialMenu", gConfigDoNotShowTutorialMenu);
}

void SetUserRunNumber(std::int32_t number) {
  TIniFile ini(UserConfigurationFileName());
  ini.EraseSection(kRunNumber);
  ini.WriteInteger(kRunNumber, "ReconfigurationRunNumber", number);
  ini.WriteString(kRunNumber, "SharedDirectory", gSharedPath);
  ini.WriteString(kRunNumber, "AdministratorDirectory", gUserDataPath);
}

void SetAdministratorRunNumber() {
  if (!IsVrnAdministrator() || !plat::hooks().mainWindow->Exists()) return;
  SetUserRunNumber(plat::hooksExt().mainFields->RunNumber());
  UpdateAdministratorConfiguration();
}

bool ReconfigureSystem() {
  const std::int32_t administrator =
      TIniFile(AdministratorConfigurationFileName()).ReadInteger(kRunNumber, "ReconfigurationRunNumber", -1);
  const std::int32_t user =
      TIniFile(UserConfigurationFileName()).ReadInteger(kRunNumber, "ReconfigurationRunNumber", -1);
  if (administrator == user) return false;
  if (IsVrnAdministrator()) {
    plat::hooksExt().mainFields->SetAdministratorRunNumberPending(true);
    return false;
  }
  SetUserRunNumber(administrator);
  plat::hooksExt().install->RegisterVorlanBible();
  return true;
}

void UpdateAdministratorConfiguration() {
  CopyConfiguration("UpdateAdministratorConfiguration", UserConfigurationFileName(),
                    AdministratorConfigurationFileName());
}

void UpdateUserConfiguration() {
  CopyConfiguration("UpdateUserConfiguration", AdministratorConfigurationFileName(), UserConfigurationFileName());
  LoadUserConfiguration();
}

void ConfigureUserSystemFormShow(TConfigureUserSystemState& form) {
  std::string skipped;
  GetMessage(160, form.caption);
  GetMessage(0, form.OptScreenReaderMode.caption);
  GetMessage(0, form.OptInstallAudioCD2HD.caption);
  GetMessage(0, form.OptInstallVrnCD2HD.caption);
  GetMessage(0, skipped);
  GetMessage(0, form.OptInstallSupplementryCDMaterial.caption);

  LoadUserConfiguration();
  form.OptScreenReaderMode.checked = gConfigScreenReader;
  form.OptInstallAudioCD2HD.checked = gConfigInstallAudioCD2HD;
  form.OptInstallVrnCD2HD.checked = gConfigInstallVrnCD2HD;
  form.OptInstallSupplementryCDMaterial.checked = gConfigInstallSupplementaryCD;

  if (gCDPath.empty()) {
    form.OptInstallVrnCD2HD.checked = false;
    form.OptInstallVrnCD2HD.enabled = false;
    IniRegistryWrite("ScanForAudioCD", "0");
    IniRegistryWrite("ScanForVrnCD", "0");
  } else if (RoomOnProgramDrive()) {
    form.OptInstallVrnCD2HD.checked = IniRegistryBool(IniRegistryRead("ScanForVrnCD", 1));
    if (!IniRegistryBool(IniRegistryRead("ScanForAudioCD", 1))) form.OptInstallAudioCD2HD.checked = false;
  }
  if (plat::hooksExt().engine->GetCdType() == 4) {
    form.OptInstallSupplementryCDMaterial.enabled = false;
    form.OptInstallAudioCD2HD.enabled = false;
    form.OptScreenReaderMode.enabled = false;
  }
}

void ConfigureUserSystemCmdOKClick(const TConfigureUserSystemState& form) {
  gConfigScreenReader = form.OptScreenReaderMode.checked;
  gConfigInstallAudioCD2HD = form.OptInstallAudioCD2HD.checked;
  gConfigInstallVrnCD2HD = form.OptInstallVrnCD2HD.checked;
  gConfigInstallSupplementaryCD = form.OptInstallSupplementryCDMaterial.checked;
  IniRegistryWrite("ScanForAudioCD", plat::hooksExt().audio->AudioBibleOnHardDrive() ? "0" : "1");
  IniRegistryWrite("ScanForVrnCD", !gCDPath.empty() || form.OptInstallVrnCD2HD.checked ? "1" : "0");
  SaveUserConfiguration();
}

void ConfigureUserSystemCmdCancelClick() { plat::hooksExt().mainFields->SetConfigurationCancelled(true); }

void ConfigureUserSystemCmdHelpClick() { TB_Help(22, ""); }

void ResetConfigur() {
  gAdministratorState = 0;
  gConfigScreenReader = gConfigInstallAudioCD2HD = gConfigInstallVrnCD2HD = false;
  gConfigInstallSupplementaryCD = gConfigDoNotShowSplashMenu = gConfigDoNotShowTutorialMenu = false;
}
