// Unit Configur: the configuration store User.Ini (the administrator copy in the program
// folder, the user copy in the user data folder), the program administrator, the
// reconfiguration run numbers and the rules of the Configure User System dialog.
#pragma once

#include <cstdint>
#include <string>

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
