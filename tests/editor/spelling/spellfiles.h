// What the spelling tests read back of the files a routine wrote: the modification time in
// nanoseconds (-1 when missing) and the lines as the program reads them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"
#include "foundation/files/winsys_files.h"

namespace spelltest {

inline std::int64_t MTime(const std::string& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

inline TStringList Load(const std::string& file) {
  TStringList lines;
  LoadFromFile(lines, file, false);
  return lines;
}

}  // namespace spelltest
