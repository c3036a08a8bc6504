// A loaded message file whose category section lists 005, 012, 100, 200 and 900, for tests
// of headers and categories; and the reset of everything the category unit reads.
#pragma once

#include <string>

namespace vrntest {

// Writes Messages.TST into the folder (ending in '/') and loads it.
void LoadCategoryMessages(const std::string& folder);
// Frees the category lists and the message file and clears gProgramPath and gPowerUser.
void ResetCategoryState();

}  // namespace vrntest
