// Unit Strtstat: nested progress entries shown in the one start-up progress window
// (plat::ProgressWindow). The innermost open entry is shown; silent types change nothing.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

extern TStringList ProgressTitles;    // one per open entry, innermost last
extern std::vector<std::uint8_t> ProgressTypes;  // the object of each title: its type
extern TStringList ProgressStatuses;  // parallel: the last status of each entry
extern TStringList* ProgressTitleTexts;  // message section 16; null until loaded
extern bool ProgressSkipFlag;

void ProgressFormBegin(std::uint8_t type, const std::string& name);
void ProgressFormStatus(const std::string& text);
void ProgressFormEnd(std::uint8_t type);
void ProgressFormVisible(bool visible);
bool ProgressSkip(std::uint8_t type);
void InitialStartupStatus();
void FinalStartupStatus();
// Back to the state before the message file is loaded (tests).
void ResetStartupStatus();
// The plat::Progress that the lower layers call, routed to the routines above.
void InstallProgressHook();
