// A module's list files ("BookName.Lst", "Replace.Lst", ...): the one to use of its localized
// and plain forms in the module's note control folder and the user data folder.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// The list file to use for a module: its localized variant in the note control path, then
// in the user data folder, then the plain name there and finally in the user data folder.
std::string GetFileNameForList(TNoteType noteType, TNotePtr notePtr, const std::string& listFileName);
