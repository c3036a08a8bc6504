// A per-process file-size limit for a scope, so that tests can make writes fail part-way
// (EFBIG) the way a full disk would, without a full disk.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vrntest {

class FileSizeLimit {
 public:
  // Writes past `bytes` in any one file fail; SIGXFSZ is ignored meanwhile.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*old_)(int) = nullptr;
};

}  // namespace vrntest
