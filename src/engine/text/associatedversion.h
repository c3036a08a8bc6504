// Unit DLLVrn (call layer), the associated Bible version of a module: the version whose
// references, book names and character tables a notes, lexicon or topic module borrows.
#pragma once

#include <cstdint>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// The note pointer of the module's associated Bible version; substituted is false only when
// the module names one that is active. A module whose association cannot be found gets
// gMainVersion after a report: "[" + association + "] / " + title, shown once per run as
// message 33 and logged (the reported texts are kept in the main window's state).
TNotePtr GetAssociatedBibleVersion(TNoteType noteType, TNotePtr notePtr, bool& substituted);
