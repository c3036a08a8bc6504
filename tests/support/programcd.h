// The real program over discs, for whole-program tests of the CD and folder tools: folders
// mounted read-only under /media (a tmpfs there, in a mount namespace of the test process, so
// the drive table gives them letters as it gives a disc in a drive; nothing outlives the test
// program), the program CD's layout, and one start of the program running a list of steps to
// their end.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace vrntest {

// A folder bound read-only at /media/<name>/. reason() is empty when it is mounted; a test
// skips with it otherwise (mounting needs the right to make a mount namespace).
class MountedDisc {
 public:
  MountedDisc(const std::string& folder, const std::string& name) : point_("/media/" + name) {
    static const std::string media = PrivateMedia();
    if (!media.empty()) {
      reason_ = media;
      return;
    }
    std::error_code ec;
    std::filesystem::create_directories(point_, ec);
    std::string source = folder;
    while (source.size() > 1 && source.back() == '/') source.pop_back();
    if (::mount(source.c_str(), point_.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, point_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      reason_ = std::string("read-only bind mount refused: ") + std::strerror(errno);
      ::umount2(point_.c_str(), MNT_DETACH);
      return;
    }
    mounted_ = true;
  }
  ~MountedDisc() {
    if (mounted_) ::umount2(point_.c_str(), MNT_DETACH);
  }
  MountedDisc(const MountedDisc&) = delete;
  MountedDisc& operator=(const MountedDisc&) = delete;
  const std::string& reason() const { return reason_; }
  // The mount point with a trailing '/'.
  std::string point() const { return point_ + "/"; }

 private:
  // A mount namespace of this process with a tmpfs of its own on /media.
  static std::string PrivateMedia() {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mounts not private: ") + std::strerror(errno);
    std::error_code ec;
    std::filesystem::create_directories("/media", ec);
    if (::mount("vrntest", "/media", "tmpfs", 0, "mode=0755") != 0)
      return std::string("no tmpfs on /media: ") + std::strerror(errno);
    return "";
  }
  std::string point_, reason_;
  bool mounted_ = false;
};

// The KJV compiled once per test program, shared by its tests; a failure is reported to the
// running test and gives "".
inline const std::string& CdToolsKjv() { return CompiledKjvNamed("cdtools"); }

// A file of the bytes, its folders made first.
inline void WriteDiscFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The user's configuration of an install from the program CD, written before the first start:
// the start looks for the program CD in the drives ([Registry] ScanForVrnCD).
inline void ScanForProgramCd(const std::string& root) {
  WriteDiscFile(root + "home/Documents/vrn/User.Ini", "[Registry]\r\nScanForVrnCD=true\r\n");
}

// A program CD's folder ("vrn/" of the disc): the installer's program file that marks it and
// the English set's folder.
inline std::string MakeProgramCdFolder(const std::string& disc) {
  namespace fs = std::filesystem;
  fs::create_directories(disc + "vrn/win32");
  fs::create_directories(disc + "vrn/BibleENG");
  std::ofstream(disc + "vrn/win32/vrn.ex_", std::ios::binary) << "program";
  return disc + "vrn/";
}

// What one start left: the program's standard error and its exit code (-1: it did not end by
// itself or after SIGTERM).
struct StepsRun {
  std::string err;
  int code = -1;
};

// Starts <program>Vrn with the hooks answering every form with Enter and running the steps once
// the window is ready, waits until they are done (or the program ended), ends it with SIGTERM
// and answers its output. extra: more of its environment.
inline StepsRun RunSteps(const std::string& program, const std::string& root, const std::string& steps, int run,
                         std::vector<pid_t>& started, const std::vector<std::string>& extra = {}) {
  StepsRun out;
  const std::string ready = root + "ready";
  std::filesystem::remove(ready);
  std::vector<std::string> env = {"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter", "VRN_TEST_COMMAND=" + steps};
  env.insert(env.end(), extra.begin(), extra.end());
  ProgramProcess p = SpawnProgram({program + "Vrn"}, ProgramEnvironment(env), root + "steps" + std::to_string(run) + ".txt");
  if (p.pid <= 0) {
    out.err = "cannot start " + program + "Vrn";
    return out;
  }
  started.push_back(p.pid);
  if (WaitForFile(p, ready, 180))
    for (int i = 0; i < 1800 && Sandbox::Read(p.err).find("VRN_TEST_STEPS: done") == std::string::npos; ++i) {
      if (Reap(p, false)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  if (!Reap(p, false)) ::kill(p.pid, SIGTERM);
  out.code = WaitExit(p, 60);
  out.err = Sandbox::Read(p.err);
  return out;
}


// The lines of the steps (after the first "VRN_TEST_STEP: begin") that begin with the prefix,
// in order: what the start shows before them is left out.
inline std::vector<std::string> StepLinesStarting(const std::string& text, const std::string& prefix) {
  const std::size_t begin = text.find("VRN_TEST_STEP: begin");
  return LinesStarting(begin == std::string::npos ? std::string() : text.substr(begin), prefix);
}

}  // namespace vrntest
