// Whether a module folder reads as the engine reads it, before it takes a module's place (a
// restore or an install from an archive): the header loads and agrees with the module, every
// data file opens and its index geometry holds, and the first verse of each book and the
// module's last verse decode. The check runs in a data set of its own, shows nothing (what the
// engine would show or raise becomes the reason) and leaves the engine's state as it found it.
#pragma once

#include <string>

// Empty when the folder is a sound module; otherwise what is wrong, naming the file.
std::string CheckModuleFolder(const std::string& folder);
// Whether the folder holds a module header (Version.Dat, letter case aside): what the check
// is for.
bool HoldsModuleHeader(const std::string& folder);
