// Module archives waiting to be installed at the next start: "AutoLoad.Lst" in the user data
// folder, one full path of an archive's first volume per line.
#pragma once

#include <string>

#include "foundation/basetypes.h"

// The install archives of the setup itself: a valid abbreviation that is "lang" + three
// letters, begins with "beta", or is "common" (all without case).
bool IsInstallModule(const std::string& name);

// Moves an "AutoLoad.Lst" of the program folder to the user data folder (replacing the one
// there), then appends every ".101"/".801" archive of folder that is no install archive and
// is not listed yet (logged "Auto Processing: " + path when log is set); the list is sorted
// and saved when it is not empty. Answers the lines it added, so the caller can tell the
// archives the setup listed from those only found lying in a folder.
TStringList FindRestoreArchiveFiles(const std::string& folder, bool log);

// The list's full name.
std::string AutoLoadListPath();
