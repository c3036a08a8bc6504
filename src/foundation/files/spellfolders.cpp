#include "foundation/files/spellfolders.h"

#include "foundation/vrntypes.h"

std::string GetSystemSpellDictionaryPath() { return gProgramPath + "SpellSys/"; }
std::string GetUserSpellDictionaryPath() { return gUserDataPath + "SpellUsr/"; }
