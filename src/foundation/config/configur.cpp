#include "foundation/config/configur.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <set>

#include "foundation/files/winsys_files.h"
#include "foundation/messages/help.h"
#include "foundation/messages/startuplog.h"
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

// The known keys of an INI file's lines as a reader takes them (the first section of a name,
// the first of a key), in the lines' order, so that a clean file is copied as it is and nothing
// else a damaged file holds is passed on.
std::string KnownKeysText(const TStringList& lines) {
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
  return text;
}

// Replaces target by the known keys of source.
bool ReplaceWithKnownKeys(const std::string& source, const std::string& target) {
  const std::string from = plat::ResolvePath(source);
  struct stat st;
  if (from.empty() || ::stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string text = KnownKeysText(TIniFile(from).Lines());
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

namespace {

constexpr const char* kNewModulesKey = "NewModules";
constexpr std::size_t kMaxModuleNameLength = 32;

std::vector<std::string> RecordedNewModules(const std::string& value) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (names.size() < kMaxRecordedNewModules) {
    at = value.find_first_not_of(' ', at);
    if (at == std::string::npos) break;
    const std::size_t end = std::min(value.find(' ', at), value.size());
    if (end - at <= kMaxModuleNameLength) names.push_back(value.substr(at, end - at));
    at = end;
  }
  return names;
}

}  // namespace

bool RecordNewModule(const std::string& abbreviation) {
  if (abbreviation.empty() || abbreviation.size() > kMaxModuleNameLength ||
      abbreviation.find(' ') != std::string::npos)
    return false;
  TIniFile ini(UserConfigurationFileName());
  std::vector<std::string> names = RecordedNewModules(ini.ReadString(kRegistry, kNewModulesKey, ""));
  for (const std::string& n : names)
    if (Tools::FoldLower(n) == Tools::FoldLower(abbreviation)) return true;
  // The oldest make room: a user who builds this many modules between two starts has them all
  // in the catalogue, only the first ones unselected.
  if (names.size() >= kMaxRecordedNewModules) names.erase(names.begin());
  names.push_back(abbreviation);
  std::string value;
  for (const std::string& n : names) value += (value.empty() ? "" : " ") + n;
  return ini.WriteString(kRegistry, kNewModulesKey, value);
}

std::vector<std::string> TakeNewModules() {
  TIniFile ini(UserConfigurationFileName());
  if (!ini.ValueExists(kRegistry, kNewModulesKey)) return {};
  std::vector<std::string> names = RecordedNewModules(ini.ReadString(kRegistry, kNewModulesKey, ""));
  if (!ini.DeleteKey(kRegistry, kNewModulesKey))
    StartupLog("Config: the new modules recorded in " + ini.FileName() + " could not be removed");
  return names;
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

// ---- Damaged files set aside at start --------------------------------------------------

namespace {

// A sound user copy is at most a megabyte; the keys of a damaged one are looked for in its
// first 16 megabytes.
constexpr std::size_t kMaxUserConfigurationBytes = 1 << 20, kMaxSalvagedBytes = 16 << 20;

std::vector<TDamagedFileNotice>& DamagedFileNotices() {
  static std::vector<TDamagedFileNotice> notices;
  return notices;
}

}  // namespace

TSetAside SetDamagedFileAside(const std::string& path, std::string& keptAt) {
  keptAt.clear();
  const std::string exact = plat::ResolvePath(path);
  if (exact.empty()) return TSetAside::NotMoved;
  if (SendToRecycleBin(exact)) return TSetAside::Trash;
  // Beside itself under a name no earlier damage took: link() never replaces a file.
  for (int n = 1; n < 100; ++n) {
    const std::string bad = exact + ".bad" + (n == 1 ? std::string() : std::to_string(n));
    if (::link(exact.c_str(), bad.c_str()) != 0) {
      if (errno == EEXIST) continue;
      break;
    }
    if (::unlink(exact.c_str()) != 0) {
      ::unlink(bad.c_str());
      break;
    }
    keptAt = bad;
    return TSetAside::Renamed;
  }
  return TSetAside::NotMoved;
}

void NoteDamagedFile(const TDamagedFileNotice& notice) {
  // A start sets a file aside once; a bound keeps a loop of loads from growing the list.
  if (DamagedFileNotices().size() < 16) DamagedFileNotices().push_back(notice);
}

std::vector<TDamagedFileNotice> TakeDamagedFileNotices() {
  std::vector<TDamagedFileNotice> taken;
  taken.swap(DamagedFileNotices());
  return taken;
}

bool UserConfigurationFileSound(const std::string& bytes) {
  if (bytes.size() > kMaxUserConfigurationBytes) return false;
  std::size_t end = bytes.size();
  if (end > 0 && bytes[end - 1] == '\x1A') --end;  // an end-of-file mark
  std::size_t start = 0;
  while (start < end) {
    std::size_t stop = start;
    while (stop < end && bytes[stop] != '\r' && bytes[stop] != '\n') ++stop;
    const std::string raw = bytes.substr(start, stop - start);
    for (const unsigned char c : raw)
      if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    const std::string line = VBTrim(raw);
    const bool section = line.size() >= 2 && line.front() == '[' && line.back() == ']';
    if (!line.empty() && line.front() != ';' && !section && line.find('=') == std::string::npos) return false;
    start = stop + 1;
  }
  return true;
}

void CheckUserConfigurationFile() {
  if (gUserDataPath.empty()) return;
  const std::string path = plat::ResolvePath(UserConfigurationFileName());
  struct stat st;
  // A link is the user's own arrangement: read as it is, never moved.
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::string bytes;
  {
    const std::size_t limit = kMaxSalvagedBytes + 1;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    bytes.resize(limit);
    bytes.resize(std::fread(bytes.data(), 1, limit, f));
    std::fclose(f);
  }
  if (UserConfigurationFileSound(bytes)) return;
  // The keys that can still be read go into the new file, written before the old one moves,
  // so that a failure on the way leaves the damaged file where it was.
  TStringList lines;
  const bool whole = bytes.size() <= kMaxSalvagedBytes;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t stop = bytes.find_first_of("\r\n", start);
    // The line the bound cut off is not taken.
    if (stop == std::string::npos && !whole) break;
    if (stop == std::string::npos) stop = bytes.size();
    lines.push_back(bytes.substr(start, stop - start));
    start = stop + 1;
  }
  plat::AtomicWriter out;
  if (!out.Open(path, plat::AtomicWriter::ReadOnlyTarget::Replace) || !out.Write(KnownKeysText(lines))) {
    StartupLog("Configure: damaged " + path + " left in place (no new file could be written)");
    return;
  }
  TDamagedFileNotice notice;
  notice.kind = TDamagedFileKind::Settings;
  notice.file = path;
  notice.where = SetDamagedFileAside(path, notice.keptAt);
  if (notice.where == TSetAside::NotMoved) {
    out.Abort();
    StartupLog("Configure: damaged " + path + " left in place (it could not be moved aside)");
    return;
  }
  const bool written = out.Commit();
  StartupLog("Configure: damaged " + path + (notice.where == TSetAside::Trash ? " moved to the trash" : " renamed to " + notice.keptAt) +
             (written ? "; the keys still readable kept" : "; no new file written"));
  NoteDamagedFile(notice);
}
