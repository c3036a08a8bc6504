#include "engine/data/stagedfiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "foundation/files/winsys_files.h"
#include "platform/files.h"

std::function<bool(const std::string& operation)> gStagedFilesFault;

namespace {

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// A new file beside `target`, made exclusively (an existing name or a planted link makes the
// open fail and another name is tried). Answers the descriptor and sets `path`.
int CreateTemp(const std::string& target, std::string& path) {
  static unsigned counter = 0;
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto tick = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~%06lx", (tick ^ (static_cast<unsigned long>(::getpid()) << 8) ^
                                                     (++counter * 2654435761u)) & 0xFFFFFFul);
    path = folder + "." + name.substr(0, 64) + suffix;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  path.clear();
  return -1;
}

// Both flushes wait for the owner of a deferred sync (a build flushes its staging folder once).
bool FinishFile(int fd, bool ok) {
  ok = ok && (plat::DeferredSync::Active() || ::fsync(fd) == 0);
  return ::close(fd) == 0 && ok;
}

void SyncFolder(const std::string& folder) {
  if (plat::DeferredSync::Active()) return;
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  struct stat a, b;
  // A change of letter case only names the same file twice.
  if (::lstat(to.c_str(), &b) == 0) {
    if (::lstat(from.c_str(), &a) != 0 || a.st_ino != b.st_ino || a.st_dev != b.st_dev) {
      errno = EEXIST;
      return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes) {
  const int fd = F_Open(path, 0);
  if (fd < 0) return false;
  bytes.assign(limit, '\0');
  const int n = F_Read(fd, bytes.data(), static_cast<int>(limit));
  F_Close(fd);
  if (n < 0) return false;
  bytes.resize(static_cast<std::size_t>(n));
  return true;
}

TStagedFiles::TStagedFiles(std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  folder_ = plat::ResolvePath(folder_);
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

TStagedFiles::~TStagedFiles() { Cleanup(); }

bool TStagedFiles::Fault(const std::string& operation) const {
  return gStagedFilesFault && gStagedFilesFault(operation);
}

bool TStagedFiles::Exists(const std::string& name) const {
  struct stat st;
  return ::lstat(plat::ResolvePath(folder_ + name).c_str(), &st) == 0;
}

bool TStagedFiles::StageWrite(const std::string& name, const std::string& bytes) {
  if (failed_ || folder_.empty()) return false;
  Step step;
  step.label = name;
  step.target = plat::ResolvePath(folder_ + name);
  struct stat st;
  if (::lstat(step.target.c_str(), &st) == 0) {
    struct stat followed;
    if (::stat(step.target.c_str(), &followed) == 0) st = followed;
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)) {
      failed_ = true;
      return false;
    }
    step.hadTarget = S_ISREG(st.st_mode);
    step.mode = st.st_mode & 07777;
  }
  if (Fault("write " + name)) {
    failed_ = true;
    return false;
  }
  const int fd = CreateTemp(step.target, step.source);
  if (fd < 0) {
    failed_ = true;
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  if (ok && step.hadTarget) ok = ::fchmod(fd, step.mode) == 0;
  if (!FinishFile(fd, ok)) {
    ::unlink(step.source.c_str());
    failed_ = true;
    return false;
  }
  steps_.push_back(std::move(step));
  return true;
}

bool TStagedFiles::StageRename(const std::string& from, const std::string& to) {
  if (failed_ || folder_.empty()) return false;
  Step step;
  step.rename = true;
  step.label = from;
  step.source = plat::ResolvePath(folder_ + from);
  struct stat st;
  if (::lstat(step.source.c_str(), &st) != 0) return true;
  step.target = folder_ + to;
  struct stat other;
  if (::lstat(step.target.c_str(), &other) == 0 && (other.st_ino != st.st_ino || other.st_dev != st.st_dev)) {
    failed_ = true;
    return false;
  }
  steps_.push_back(std::move(step));
  return true;
}

// Copies the old target's bytes, mode and times to a new file, so that undoing is one rename.
bool TStagedFiles::Backup(Step& step) {
  const int in = ::open(step.target.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  std::string bytes;
  bool ok = ::fstat(in, &st) == 0;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(in);
  if (!ok) return false;
  const int fd = CreateTemp(step.target, step.backup);
  if (fd < 0) return false;
  ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, st.st_mode & 07777) == 0;
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ok = ok && ::futimens(fd, times) == 0;
  if (!FinishFile(fd, ok)) {
    ::unlink(step.backup.c_str());
    step.backup.clear();
    return false;
  }
  return true;
}

bool TStagedFiles::Commit() {
  if (failed_) return false;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    Step& step = steps_[i];
    const bool last = i + 1 == steps_.size();
    bool ok;
    if (step.rename) {
      ok = !Fault("rename " + step.label) && RenameNoReplace(step.source, step.target);
    } else {
      ok = !(step.hadTarget && !last && (Fault("backup " + step.label) || !Backup(step)));
      ok = ok && !Fault("replace " + step.label) && ::rename(step.source.c_str(), step.target.c_str()) == 0;
      if (ok) step.source.clear();
    }
    if (!ok) {
      Undo();
      failed_ = true;
      return false;
    }
    step.done = true;
  }
  SyncFolder(folder_);
  Cleanup();
  steps_.clear();
  return true;
}

void TStagedFiles::Undo() {
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    Step& step = *it;
    if (!step.done) continue;
    if (step.rename) {
      ::rename(step.target.c_str(), step.source.c_str());
    } else if (step.hadTarget) {
      if (::rename(step.backup.c_str(), step.target.c_str()) == 0) step.backup.clear();
    } else {
      ::unlink(step.target.c_str());
    }
    step.done = false;
  }
  SyncFolder(folder_);
}

void TStagedFiles::Cleanup() {
  for (Step& step : steps_) {
    if (!step.rename && !step.source.empty()) ::unlink(step.source.c_str());
    if (!step.backup.empty()) ::unlink(step.backup.c_str());
    if (!step.rename) step.source.clear();
    step.backup.clear();
  }
}
