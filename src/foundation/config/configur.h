// Unit Configur: the configuration store User.Ini (the administrator copy in the program
// folder, the user copy in the user data folder), the program administrator, the
// reconfiguration run numbers and the rules of the Configure User System dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 0 undecided, 1 ordinary user, 2 program administrator.
extern std::uint8_t gAdministratorState;
extern bool gConfigScreenReader, gConfigInstallAudioCD2HD, gConfigInstallVrnCD2HD,
    gConfigInstallSupplementaryCD, gConfigDoNotShowSplashMenu, gConfigDoNotShowTutorialMenu;

std::string AdministratorConfigurationFileName();
std::string UserConfigurationFileName();
// The user copy for 1, else the administrator copy.
std::string GetRegistryPath(int which);

// A key of section "Registry" of the user copy (which = 1) or the administrator copy.
std::string IniRegistryRead(const std::string& key, int which);
// Writes a key of section "Registry" of the user copy, unless it is unchanged and neither
// one of the keys always written nor an administrator run.
void IniRegistryWrite(const std::string& key, const std::string& value);

// The modules a tool outside the program (vrn-tools) added to the user data folder's
// catalogue, kept in the user copy ("NewModules" of section "Registry", blank-separated) until
// the next start takes them as the run's new modules, which the desktop it loads selects.
// Recording answers false when the file could not be written; a name is kept once.
bool RecordNewModule(const std::string& abbreviation);
// The recorded names (at most kMaxRecordedNewModules, each of 1 to 32 characters), the key
// removed: each is taken by one start only.
inline constexpr std::size_t kMaxRecordedNewModules = 64;
std::vector<std::string> TakeNewModules();

void InitialVrnAdministrator();
bool IsVrnAdministrator();
std::string GetAdministratorDirectoryPath();
std::string GetSharedDirectoryPath();

// A Boolean of section "Registry": true when the text begins with "1", "T" or "t" (the
// rule of the engine's StrToBool, which lies above this unit).
bool IniRegistryBool(const std::string& text);

// Whether a drive with this many free kilobytes takes a copy of a CD: more than 1024.
bool HasRoomForCDCopy(std::int64_t freeKilobytes);

void LoadUserConfiguration();
void SaveUserConfiguration();

void SetUserRunNumber(std::int32_t number);
void SetAdministratorRunNumber();
bool ReconfigureSystem();
// Copy the user copy over the administrator copy and the reverse. The target is replaced
// only by a complete copy; a failure leaves it as it was and is shown.
void UpdateAdministratorConfiguration();
void UpdateUserConfiguration();

// ---- The Configure User System dialog, without its widgets ----------------------------

struct TConfigureCheckBox {
  std::string caption;
  bool checked = false;
  bool enabled = true;
};

struct TConfigureUserSystemState {
  std::string caption;
  TConfigureCheckBox OptInstallVrnCD2HD{{}, true, true};  // ticked in the design
  TConfigureCheckBox OptInstallAudioCD2HD;
  TConfigureCheckBox OptScreenReaderMode;
  TConfigureCheckBox OptInstallSupplementryCDMaterial;
};

// FormShow: captions from message section 160, the flags, the CD and basic-CD rules.
void ConfigureUserSystemFormShow(TConfigureUserSystemState& form);
// CmdOKClick: the boxes into the flags, the two scan keys, the flags saved.
void ConfigureUserSystemCmdOKClick(const TConfigureUserSystemState& form);
// CmdCancelClick: the main window's configuration-cancelled flag.
void ConfigureUserSystemCmdCancelClick();
// CmdHelpClick: help topic 22.
void ConfigureUserSystemCmdHelpClick();

void ResetConfigur();

// ---- Damaged files set aside at start --------------------------------------------------

// A file of the user's the start found damaged and set aside, kept to be said once the
// message file is loaded (ShowDamagedFileNotices of the start-up).
enum class TDamagedFileKind { Settings, Catalogue };
enum class TSetAside { NotMoved, Trash, Renamed };
struct TDamagedFileNotice {
  TDamagedFileKind kind = TDamagedFileKind::Settings;
  std::string file;    // the damaged file's path
  TSetAside where = TSetAside::NotMoved;
  std::string keptAt;  // the name it was renamed to (Renamed)
};
// Moves a damaged file out of the way without losing it: into the trash, else renamed in its
// folder to the first free "<name>.bad", "<name>.bad2", ... (an earlier one is never
// replaced). keptAt takes the new name when it was renamed.
TSetAside SetDamagedFileAside(const std::string& path, std::string& keptAt);
void NoteDamagedFile(const TDamagedFileNotice& notice);
// The notices noted since the last call, each answered once.
std::vector<TDamagedFileNotice> TakeDamagedFileNotices();

// The user copy of User.Ini as the program writes it: text of section lines, key lines,
// comments and blank lines, of at most 1 MB. False for a file holding control bytes, a line
// that is none of these (a file cut inside a line) or more bytes; a missing file is sound.
bool UserConfigurationFileSound(const std::string& bytes);
// At start, before the user copy is read: a damaged user copy is set aside and replaced by
// the keys that could still be read from it (the program's sections and well-formed keys),
// and a notice is noted.
void CheckUserConfigurationFile();
