// Path pieces the CD and folder tools share, over native POSIX paths.
#pragma once

#include <string>

namespace setuppaths {

// The path without its trailing "/" ("/" itself stays).
std::string NoSlash(std::string path);
// The folder that holds path, without a trailing "/"; "/" for a name at the top.
std::string ParentFolder(const std::string& path);
// True for a real folder (not a link to one), found without regard to case.
bool IsFolder(const std::string& path);

}  // namespace setuppaths
