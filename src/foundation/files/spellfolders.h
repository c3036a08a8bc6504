// The two folders of the spelling dictionaries: the system dictionaries in the program folder,
// the user's in the user data folder. The backup, the restore, the preferences and the
// spelling checker all name them.
#pragma once

#include <string>

// gProgramPath + "SpellSys/".
std::string GetSystemSpellDictionaryPath();
// gUserDataPath + "SpellUsr/".
std::string GetUserSpellDictionaryPath();
