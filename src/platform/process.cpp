#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#include "platform/files.h"

extern char** environ;

namespace plat {
namespace {

// Exit codes of children collected by a wait, so that a second wait on the same id answers
// as the first did. An id is forgotten when a new child gets it.
std::mutex gCollectedMutex;
std::map<pid_t, int> gCollected;

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool Collected(pid_t pid, int& code) {
  std::lock_guard<std::mutex> lock(gCollectedMutex);
  auto it = gCollected.find(pid);
  if (it == gCollected.end()) return false;
  code = it->second;
  return true;
}

void Remember(pid_t pid, int code) {
  std::lock_guard<std::mutex> lock(gCollectedMutex);
  gCollected[pid] = code;
}

// One waitpid, retried after signals. 1 collected, 0 still running (WNOHANG), -1 error.
int Reap(pid_t pid, int flags, int& code) {
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, flags);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return -1;
  if (r == 0) return 0;
  code = ExitCodeOf(status);
  Remember(pid, code);
  return 1;
}

long ElapsedMs(const timespec& since) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

bool PlainWord(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("_./:=+,@%-").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

}  // namespace

pid_t Spawn(const SpawnRequest& request, int& error) {
  error = 0;
  if (request.program.empty()) {
    error = ENOENT;
    return -1;
  }
  const bool hasFolder = request.program.find('/') != std::string::npos;
  const std::string program = hasFolder ? ResolvePath(request.program) : request.program;
  std::string folder;
  if (!request.workingFolder.empty()) {
    folder = ResolvePath(request.workingFolder);
    if (folder.empty()) {
      error = ENOENT;
      return -1;
    }
  }
  if (program.empty()) {
    error = ENOENT;
    return -1;
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : request.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (request.nullInput) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The child starts with no blocked signals and every signal at its default, whatever
  // this process ignores (a broken pipe, a file-size limit).
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (request.ownProcessGroup) {
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);

  pid_t pid = -1;
  const int rc = hasFolder ? ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
                           : ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error = rc;
    return -1;
  }
  std::lock_guard<std::mutex> lock(gCollectedMutex);
  gCollected.erase(pid);
  return pid;
}

pid_t SpawnDetached(const SpawnRequest& request, int& error) {
  const pid_t pid = Spawn(request, error);
  if (pid > 0) {
    std::thread([pid] {
      int status;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  return pid;
}

int Wait(pid_t pid) {
  int code = -1;
  if (Collected(pid, code)) return code;
  return Reap(pid, 0, code) == 1 ? code : -1;
}

int WaitFor(pid_t pid, long timeoutMs, int& exitCode) {
  if (Collected(pid, exitCode)) return 1;
  if (timeoutMs < 0) return Reap(pid, 0, exitCode) == 1 ? 1 : -1;
  const int r = Reap(pid, WNOHANG, exitCode);
  if (r != 0 || timeoutMs == 0) return r;
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    for (;;) {
      const long left = timeoutMs - ElapsedMs(start);
      pollfd p{pidfd, POLLIN, 0};
      const int n = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
      if (n < 0 && errno == EINTR) continue;
      ::close(pidfd);
      if (n <= 0) return n < 0 ? -1 : 0;
      return Reap(pid, 0, exitCode) == 1 ? 1 : -1;
    }
  }
  // No process descriptors here: look again in short steps.
  for (;;) {
    const long left = timeoutMs - ElapsedMs(start);
    if (left <= 0) return 0;
    timespec step{0, (left < 10 ? left : 10) * 1000000L};
    ::nanosleep(&step, nullptr);
    const int again = Reap(pid, WNOHANG, exitCode);
    if (again != 0) return again;
  }
}

bool KillGroup(pid_t pid) {
  if (pid <= 0) return false;
  int code = 0;
  if (Collected(pid, code)) return true;
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  return Reap(pid, 0, code) == 1;
}

std::string ArgvForDisplay(const std::string& program, const std::vector<std::string>& args) {
  auto quote = [](const std::string& s) {
    if (PlainWord(s)) return s;
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  };
  std::string line = quote(program);
  for (const std::string& a : args) line += " " + quote(a);
  return line;
}

}  // namespace plat
