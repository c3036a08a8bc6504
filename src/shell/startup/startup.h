// The program's start: the unit initialisers in their fixed order, the start-up driver that
// the main window's first show runs (language, user data folder, message file, catalogue
// check or rebuild, engine start) and the deferred last steps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "setup/install/language.h"

class TMainWindowHost;
class TMenuModel;
class TLanguageTable;

struct TInitialiser {
  const char* name;
  void (*run)();
};
// The nineteen unit initialisers, in the order they must run.
const std::vector<TInitialiser>& UnitInitialisers();
// Runs each of the table in turn; one that raises is logged and the rest still run.
void RunInitialisers(const std::vector<TInitialiser>& table);

// The menu access-key characters: digits, A-Z, then code-page 1252 0xE0-0xFF and 0xC0-0xDF.
std::string MenuAccessKeys();
extern std::string gMenuAccessKeys;

// Steps 1-7 of the program's start; false when the setup phase ran and the process ends.
bool InitialVRN();
void InitialStartUp();
void OptInit();
void OptSave();
void GetDefaultColours(std::uint32_t& text, std::uint32_t& third, std::uint32_t& background, int kind);
void SetDefaultColours();

// The catalogue stamp: the program version, a blank and its date.
std::string ProgramCatalogueStamp();

// The language page runner (gLanguagePageRunner) is the setup's.

// The driver. FormShow runs on the main window's first show.
void FormShow(TMainWindowHost& window);
// Tools > PDA Hotsync Interface while the PDA folder exists; Copy CD Files to Disk, Add
// Supplementary Material and the five hardware tests only for administrators; Help > Getting
// Started Tutorial while a tutorial file exists.
void SetMaintenanceMenuStates(TMenuModel& menu);
int PStartUp();
bool WinInit();
bool Loadmsgs();
void BldMsg();
bool SetupWin();
bool CheckFiles();
void NtsInit();
void CMInitialization();
void ShowOldModuleMessage();
// What the last shutdown that asked nothing (a logout, SIGTERM) kept in Recovered/, said once.
void ShowKeptWork();
// The damaged User.Ini or catalogue this start set aside: which file, where it went and what
// it means for the user's settings, one box each, said once.
void ShowDamagedFileNotices();
// The program file whose date is checked (the running Vrn).
std::string ProgramFileName();
// Answers the user's "yyyymmdd" today (tests set it).
extern std::function<std::string()> gToday;

// The first-run branch of SetupWin (no catalogue files); false when the configuration
// dialog was cancelled.
bool SetupWinFirstRun();
// The What's New viewer and the page for visually impaired users; the form layer installs
// them, the default (no forms) shows nothing and logs that it did not.
extern std::function<void()> gSetupReadMeRunner;
extern std::function<void()> gVIFormRunner;
// The Configure User System dialog of a program administrator's first run; answers false
// when cancelled. The default (no form installed) accepts.
extern std::function<bool()> gConfigureUserSystemRunner;
