// Whether a module folder reads as the engine reads it, before it takes a module's place (a
// restore or an install from an archive): the header loads and agrees with the module, every
// data file opens and its index geometry holds, every verse decodes (each segment, Strong's
// number and footnote), every word of the word list reads in order with its verse list, and
// every Strong's number's verse list reads. The check runs in a data set of its own, shows nothing (what the
// engine would show or raise becomes the reason) and leaves the engine's state as it found it.
#pragma once

#include <string>

// Empty when the folder is a sound module; otherwise what is wrong in the user's words: the
// folder and file, and the verse or word at fault (the engine's own text goes to the log).
std::string CheckModuleFolder(const std::string& folder);
// Whether the folder holds a module header (Version.Dat, letter case aside): what the check
// is for.
bool HoldsModuleHeader(const std::string& folder);
