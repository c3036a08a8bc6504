#include "setup/maintenance/folderpaths.h"

#include <sys/stat.h>

#include "platform/files.h"

namespace setuppaths {

std::string NoSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ParentFolder(const std::string& path) {
  const std::string p = NoSlash(path);
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : p.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  const std::string p = plat::ResolvePath(NoSlash(path));
  struct stat st;
  return !p.empty() && ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace setuppaths
