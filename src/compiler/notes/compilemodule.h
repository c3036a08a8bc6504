// Compile Module and Check Module without their window: the modules the dialog offers, the
// check-box settings it keeps between uses, and its OK, which writes each module's definition
// file and runs Compile Notes (tool 4) or Check Notes (tool 10) through the System Tools in
// auto-run; and the rows of the Select Tool dialog.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/basetypes.h"

struct TSystemTools;

// The seven check boxes of the dialog.
struct TCompileSettings {
  bool CheckBlanks = true, CheckAns = true, CheckOrphans = true, AllowImbeddedBrackets = false,
       CreateControlFile = true, CheckGrammarErrors = true, CheckStrict = true;
};
// The settings of the last use, and whether there was one this program run.
extern TCompileSettings gCompileSettings;
extern bool gCompileSettingsSaved;
// Program start: no settings saved yet.
void InitialCompileModule();
void SaveCompileSettings(const TCompileSettings& settings);

// The help topics of the two modes.
inline constexpr int kCompileHelpTopic = 32, kCheckHelpTopic = 36;

// "abbreviation - title" of every selected text module of the Greek, Hebrew, topic and notes
// types but SysLib and SysDct, sorted.
std::vector<std::string> CompileModuleRows();

struct TCompileRequest {
  int mode = 1;  // 1 compile (tool 4), 0 check (tool 10)
  std::vector<std::string> abbreviations;
  TCompileSettings checks;
  bool forceCompile = false;
};

// Shows the prepared System Tools (already shown to the run: gSystemTools is it) as the dialog
// in auto-run until it exits. The default runs it without a window.
using TSystemToolsRunner = std::function<void(TSystemTools& tools)>;
void RunSystemToolsHeadless(TSystemTools& tools);

struct TCompileReport {
  std::vector<std::pair<int, std::string>> messages;  // shown: number and insert
  std::vector<std::string> run;                       // modules whose System Tools ran
  bool stopped = false;                               // 118 or a destination not made
  bool editedToolsTxt = false;
};

// CmdOKClick from step 1 (the dialog is hidden and has saved the settings). A compiled name
// that is an active module of another kind than the text module compiles to is refused with
// message 65 rather than compiled into it.
TCompileReport CompileModules(const TCompileRequest& request, const TSystemToolsRunner& runner);

// Select Tool: "number name" of every tool 1 to 19 the table has (a leading "*" dropped), at the
// power-user level only; selected is the row of tool 4, -1 when it is not listed.
std::vector<std::string> SelectToolRows(bool powerUser, int& selected);
