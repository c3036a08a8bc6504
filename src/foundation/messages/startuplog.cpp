#include "foundation/messages/startuplog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/files/iolib.h"
#include "foundation/text/textlines.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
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

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The log that is there, continued: its tail into memory, rolled over when it grew too large.
bool ContinueLog(const std::string& name, std::int64_t size) {
  const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const std::int64_t from = size > kStartupLogTailBytes ? size - kStartupLogTailBytes : 0;
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  std::size_t got = 0;
  while (got < tail.size()) {
    const ssize_t n = ::pread(fd, tail.data() + got, tail.size() - got, from + static_cast<std::int64_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != tail.size()) {
    ::close(fd);
    return false;
  }
  // A tail cut from a larger log begins after its first line end.
  std::size_t start = 0;
  if (from > 0) {
    const std::size_t end = tail.find('\n');
    start = end == std::string::npos ? tail.size() : end + 1;
  }
  // Trailing end-of-file marks (and the line ends among them) are not text; the last line
  // gets its line end, so the next entry starts a line of its own.
  std::size_t keep = tail.size();
  bool mark = false;
  while (keep > start && (tail[keep - 1] == '\x1A' || tail[keep - 1] == '\r' || tail[keep - 1] == '\n')) {
    mark = mark || tail[keep - 1] == '\x1A';
    --keep;
  }
  if (!mark) keep = tail.size();
  std::string text = tail.substr(start, keep - start);
  const bool ended = text.empty() || text.back() == '\n' || text.back() == '\r';
  if (!ended) text += "\r\n";
  bool ok = true;
  if (size > kStartupLogRollBytes) {
    // Replaced whole by its tail: the old log stays until the new one is complete.
    plat::AtomicWriter out;
    ok = out.Open(name) && out.Write(text) && out.Commit();
  } else if (mark || !ended) {
    const std::int64_t at = from + static_cast<std::int64_t>(keep);
    ok = ::ftruncate(fd, at) == 0 && ::lseek(fd, at, SEEK_SET) == at && (text.empty() || WriteAll(fd, "\r\n", 2));
  }
  ::close(fd);
  if (!ok) return false;
  gStartupLogList.clear();
  SplitLines(text, gStartupLogList);
  return true;
}

}  // namespace

void SetStartupLogPath(const std::string& folder, bool keep) {
  if (!keep) gStartupLogList.clear();
  gStartupLogPath = folder;
  if (gStartupLogPath.empty()) return;
  if (gStartupLogPath.back() != '/') gStartupLogPath += '/';
  const std::string name = gStartupLogPath + kLogName;
  struct stat st;
  if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // A log that is there but cannot be read or written is left alone.
    if (!ContinueLog(name, st.st_size)) gStartupLogPath.clear();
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
