// The program started as a user starts it, for whole-program tests: the KJV our tools compile
// (once per test program), a child process in its own process group with its output in files,
// and waiting for it, its ready file or its end. Nothing here signals a process that is not
// the test's own child.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/kjvmodules.h"
#include "support/sandbox.h"

extern char** environ;

namespace vrntest {

// The build folder: ctest runs the tests in <build>/tests.
inline std::string ProgramBuildFolder() {
  return std::filesystem::current_path().parent_path().string() + "/";
}

// Holds an exclusive lock on a file for its lifetime: test programs that ctest runs side by
// side share a compiled module, and one must not remove the folder another is building.
class FolderLock {
 public:
  explicit FolderLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// The KJV compiled once under <build>/tests/<name>-kjv/ (under a lock shared by every test
// program that names it); its module folder, or "" after a reported failure.
inline std::string CompileKjvOnce(const std::string& name, std::string& failure) {
  namespace fs = std::filesystem;
  const std::string root = ProgramBuildFolder() + "tests/" + name + "-kjv/";
  fs::create_directories(ProgramBuildFolder() + "tests");
  const FolderLock lock(ProgramBuildFolder() + "tests/" + name + "-kjv.lock");
  if (!fs::exists(root + "KJV/KJV/Version.Dat")) {
    fs::remove_all(root);
    fs::create_directories(root);
    const KjvModule m = BuildKjv(KjvPlacesOfThisBuild(), root, "kjv.tsv", "KJV", false);
    failure = m.failure;
    if (!failure.empty()) return "";
  }
  return root + "KJV/KJV/";
}

struct ProgramProcess {
  pid_t pid = -1;     // our child; never anything else is signalled
  bool done = false;  // reaped
  int code = -1;      // its exit code once reaped (128 + signal when killed)
  std::string err;    // its stderr file; stdout goes to err + ".out"
};

// Reaps the child when it has ended; true once it has.
inline bool Reap(ProgramProcess& p, bool block) {
  if (p.done) return true;
  if (p.pid <= 0) return false;
  int status = 0;
  if (::waitpid(p.pid, &status, block ? 0 : WNOHANG) != p.pid) return false;
  p.done = true;
  p.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

// Signals our own child only, and only while it runs.
inline void SignalChild(ProgramProcess& p, int sig) {
  if (p.pid > 0 && !Reap(p, false)) ::kill(p.pid, sig);
}

// The exit code, or -1 when the process did not end in time (it is then killed).
inline int WaitExit(ProgramProcess& p, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (Reap(p, false)) return p.code;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  SignalChild(p, SIGKILL);
  Reap(p, true);
  return -1;
}

// Waits for a file the program writes; false when it ended first or time ran out.
inline bool WaitForFile(ProgramProcess& p, const std::string& file, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (std::filesystem::exists(file)) return true;
    if (Reap(p, false)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The test's environment without the test hooks' variables, the platform choice and any
// variable `env` sets, then `env` (where QT_QPA_PLATFORM is not set, offscreen).
inline std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& env) {
  const auto named = [&](const std::string& v) {
    const std::string name = v.substr(0, v.find('=') + 1);
    for (const std::string& e : env)
      if (e.rfind(name, 0) == 0) return true;
    return false;
  };
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("VRN_TEST_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 || named(v)) continue;
    out.push_back(v);
  }
  bool platformSet = false;
  for (const std::string& e : env) platformSet = platformSet || e.rfind("QT_QPA_PLATFORM=", 0) == 0;
  if (!platformSet) out.push_back("QT_QPA_PLATFORM=offscreen");
  for (const std::string& e : env) out.push_back(e);
  return out;
}

// Starts argv with that environment, stdin from /dev/null, in a process group of its own
// (nothing it or its children do reaches the test's group). pid -1 when it cannot start.
inline ProgramProcess SpawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                   const std::string& errFile) {
  ProgramProcess p;
  p.err = errFile;
  std::vector<std::string> a = argv, e = env;
  std::vector<char*> args, envp;
  for (auto& s : a) args.push_back(s.data());
  args.push_back(nullptr);
  for (auto& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (errFile + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  if (posix_spawnp(&p.pid, args[0], &actions, &attr, args.data(), envp.data()) != 0) p.pid = -1;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return p;
}

// The first process below pid whose program file is exe (a program started by a script, as
// xvfb-run starts it); -1 when there is none.
inline pid_t Descendant(pid_t pid, const std::string& exe) {
  namespace fs = std::filesystem;
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  for (pid_t child; children >> child;) {
    std::error_code ec;
    if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe", ec).string() == exe) return child;
    if (const pid_t below = Descendant(child, exe); below > 0) return below;
  }
  return -1;
}

// Children a failed test left running: still ours while waitpid does not reap them.
inline void KillLeftovers(const std::vector<pid_t>& started) {
  for (pid_t pid : started) {
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
  }
}

// A copy of the staged program with the KJV (a compiled module folder) under root + "vrn/".
inline std::string CopyProgramWithKjv(const std::string& root, const std::string& kjvFolder) {
  namespace fs = std::filesystem;
  const std::string program = root + "vrn/";
  fs::copy(VRN_STAGE_DIR, program, fs::copy_options::recursive);
  fs::copy(kjvFolder, program + "KJV", fs::copy_options::recursive);
  return program;
}

// Starts <program>Vrn with the test hooks answering every form with Enter and running the menu
// command once the window is ready (its ready file root + "ready", its stderr root + "stderr<run>.txt"),
// waits until the hooks name the form by modalLine and then until `done` holds (at most 30 s),
// checks that the program still runs, ends it with SIGTERM and answers "" when it ended
// cleanly, else what failed with its stderr.
inline std::string RunMenuCommand(const std::string& program, const std::string& root, const std::string& command,
                                  const std::string& modalLine, int run, std::vector<pid_t>& started,
                                  const std::function<bool()>& done = {}) {
  const std::string ready = root + "ready";
  std::filesystem::remove(ready);
  ProgramProcess p = SpawnProgram(
      {program + "Vrn"},
      ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter", "VRN_TEST_COMMAND=" + command}),
      root + "stderr" + std::to_string(run) + ".txt");
  if (p.pid <= 0) return "cannot start " + program + "Vrn";
  started.push_back(p.pid);
  const auto failed = [&](const std::string& what) { return command + ": " + what + "\n" + Sandbox::Read(p.err); };
  if (!WaitForFile(p, ready, 180)) return failed("no ready file");
  bool seen = false;
  for (int i = 0; i < 1200 && !seen; ++i) {
    seen = Sandbox::Read(p.err).find(modalLine) != std::string::npos;
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!seen) return failed("no " + modalLine);
  for (int i = 0; i < 300 && done && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (Reap(p, false)) return failed("ended after the form");
  ::kill(p.pid, SIGTERM);
  if (const int code = WaitExit(p, 60); code != 0) return failed("exit code " + std::to_string(code));
  return "";
}

// One start of the program (from a fresh copy with the compiled KJV in a sandbox) for each menu
// command, each expected to show its form's "VRN_TEST_MODAL: <name> | <caption>" line; what
// failed, one line a command, or "".
struct CommandForm {
  const char* command;
  const char* modal;
};
inline std::string RunCommandsShowingForms(const std::string& kjv, const std::vector<CommandForm>& cases) {
  if (kjv.empty()) return "no compiled KJV";
  Sandbox box;
  const std::string program = CopyProgramWithKjv(box.root(), kjv);
  std::vector<pid_t> started;
  std::string failures;
  int run = 0;
  for (const CommandForm& c : cases)
    if (const std::string f = RunMenuCommand(program, box.root(), c.command, c.modal, ++run, started); !f.empty())
      failures += f + "\n";
  KillLeftovers(started);
  return failures;
}

// The lines of a text that begin with the prefix, in order.
inline std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, prefix.size(), prefix) == 0) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

}  // namespace vrntest
