#include "foundation/startuplog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/iolib.h"
#include "foundation/vrntypes.h"
#include "foundation/winsys_files.h"
#include "foundation/winsys_system.h"
#include "platform/files.h"

std::string gStartupLogPath;
std::vector<std::string> gStartupLogList;
std::size_t gStartupLogLineLimit = 1022;

namespace {
const char* const kLogName = "Startup.Log";
}

void StartupLog(const std::string& line) {
  if (gStartupLogPath.empty()) return;
  gStartupLogList.push_back(line);
  // Opened and closed for every line so that others can read the file in between.
  int fd = plat::OpenLocked(gStartupLogPath + kLogName, O_WRONLY | O_APPEND, plat::Share::Exclusive);
  if (fd < 0) return;
  std::string text = line.substr(0, gStartupLogLineLimit) + "\r\n";
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

void SetStartupLogPath(const std::string& folder, bool keep) {
  if (!keep) gStartupLogList.clear();
  gStartupLogPath = folder;
  if (gStartupLogPath.empty()) return;
  if (gStartupLogPath.back() != '/') gStartupLogPath += '/';
  std::string name = gStartupLogPath + kLogName;
  // A log that is there but cannot be read is left alone rather than overwritten.
  if (File_Exists(name) && !LoadFromFile(gStartupLogList, name, false)) {
    gStartupLogPath.clear();
    return;
  }
  if (!SaveToFile(gStartupLogList, name, false)) gStartupLogPath.clear();
}

bool SaveStartupLogFile() {
  if (gUserDataPath.empty()) return false;
  std::string temp = WindowsTempDirectory();
  if (temp.empty()) return false;
  std::string target = temp + kLogName;
  struct stat st;
  if (lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && unlink(target.c_str()) != 0) return false;
  return FileCopy(gUserDataPath + kLogName, target);
}

void UserIniLog(const std::string& heading) {
  TFileRec* block = nullptr;
  if (!VBOpen(gUserDataPath + kLogName, 5, block)) return;
  try {
    TStringList lines;
    LoadFromFile(lines, gUserDataPath + "User.Ini", false);
    PutLine(heading, block);
    for (const std::string& line : lines) PutLine(line, block);
  } catch (const VrnError&) {
    // The log never reports its own failures.
  }
  VBClose(block);
}
