// The copy of the install files that may be compressed (SZDD, platform/szdd.h): a compressed
// source is expanded, a plain one copied; the target is swapped in only when whole. Shared by
// the setup and VrnDel.
#pragma once

#include <string>

// True when the target holds the expanded source. A failure shows one box captioned
// "CopyFile": "Error opening source file" or "Error opening destination file" with the file
// in double quotes, or "Error copying file" with both. `mode` as plat::ExpandingCopy.
bool CopyFile(const std::string& source, const std::string& target, int mode = -1);
