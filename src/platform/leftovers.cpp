#include "platform/leftovers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace plat {

namespace {
const std::timespec gProcessStart = [] {
  std::timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}();
}  // namespace

bool IsAtomicTempName(std::string_view name) {
  constexpr std::size_t kSuffix = 8;  // ".~" and mkstemp's six characters
  if (name.size() < 2 + kSuffix || name.size() > 1 + 64 + kSuffix || name[0] != '.') return false;
  const std::string_view tail = name.substr(name.size() - kSuffix);
  if (tail[0] != '.' || tail[1] != '~') return false;
  return std::all_of(tail.begin() + 2, tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

std::timespec ProcessStart() { return gProcessStart; }

int RemoveLeftoverTempFiles(const std::string& folder, std::timespec olderThan) {
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  DIR* dir = base.empty() ? nullptr : ::opendir(base.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir)) {
    if (!IsAtomicTempName(e->d_name)) continue;
    struct stat st {};
    if (::lstat((base + e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_mtim.tv_sec < olderThan.tv_sec ||
        (st.st_mtim.tv_sec == olderThan.tv_sec && st.st_mtim.tv_nsec < olderThan.tv_nsec))
      stale.push_back(base + e->d_name);
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& path : stale) removed += ::unlink(path.c_str()) == 0;
  return removed;
}

}  // namespace plat
