// Additional module folders: the user's own list in User.Ini, section "VrnRefWk.Lst", keys
// "0", "1", ... each one folder, which module discovery searches besides the folders it finds
// itself. The older list file of the same name in the user data folder is taken over.
#pragma once

#include "foundation/basetypes.h"

// Fills the list (cleared first). Folders end in "/"; a stored "\" reads as "/".
void LoadAdditionalVRNDirectories(TStringList& folders);
// Replaces the section by the folders in list order; false when User.Ini could not be written.
bool SaveAdditionalVRNDirectories(const TStringList& folders);
// Adds the folders to the module roots that link targets may lie in.
void AddAdditionalVRNDirectoriesToLinkRoots();
