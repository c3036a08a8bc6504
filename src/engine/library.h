// Unit DictLib's library side: library modules, tables of contents stored as topic notes
// (a "$Library" header, titles indented two blanks per level, optional "\\link\\").
#pragma once

#include <string>

// The line holds "$Library" (any letter case).
bool IsLibrary(const std::string& line);
