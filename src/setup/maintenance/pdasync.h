// The PDA folder: copies of compiled modules that a synchronisation program the user runs
// picks up. On this system it is a plain folder, the user data folder + "PDA/", holding one
// folder per module (named by its abbreviation) and "PDAModules.Lst", the abbreviations
// copied, one a line. No device or service is talked to. A copy is made in a staging folder
// beside its place and renamed in, so a failed copy leaves nothing behind; an unticked
// module's folder goes to the trash. An abbreviation is used as a path only when it is one
// plain name (no "/", no "\", no leading ".").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/enginehooks.h"
#include "foundation/basetypes.h"

namespace pdasync {

inline constexpr int kSection = 208;
inline constexpr int kHelpTopic = 77;
inline constexpr const char* kListFile = "PDAModules.Lst";

bool IsPDAInterfaceActive();
void GetPDAHotSyncPath(std::string& path);

struct TPDAHotsyncForm {
  std::string caption, selectModuleLab;
  std::string path;             // the PDA folder, ending in "/"
  std::vector<std::string> onPDA;  // loaded from PDAModules.Lst
  struct TEntry {
    std::string title;
    bool ticked = false;
  };
  std::vector<TEntry> modules;  // SelectModules
  std::string fileCopyStatus;
  bool closed = false;
};

bool IsModuleOnPDA(const TPDAHotsyncForm& form, const std::string& abbreviation);
int IsInList(const std::string& abbreviation, const std::vector<std::string>& list);
bool ExcludeModule();
// One plain path component: not empty, no "/" or "\", no leading ".".
bool PlainAbbreviation(const std::string& abbreviation);

void FormShow(TPDAHotsyncForm& form);
void LoadSelectedModules(TPDAHotsyncForm& form, TNoteType noteType);
// Copies the newly ticked modules and trashes the unticked ones, saves the list and closes;
// status shows each file copied. False when a copy, a removal or the list failed.
bool CmdOKClick(TPDAHotsyncForm& form, const std::function<void(const std::string&)>& status = {});
void CmdCancelClick(TPDAHotsyncForm& form);

}  // namespace pdasync
