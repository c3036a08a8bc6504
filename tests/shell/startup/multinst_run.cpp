// labels: integration startup shell hardening
// The single-instance guard of the real program in a sandbox: a second start is served while
// another process of the user keeps four silent connections on the socket (the running
// program takes the signal and acts on it), and a second start whose signal the holder of
// the lock takes without acknowledging it says so and fails.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Process = vrntest::ProgramProcess;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("startup"); }

sockaddr_un Address(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.data(), std::min(path.size(), sizeof addr.sun_path - 1));
  return addr;
}

int ConnectTo(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un addr = Address(path);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// Another process of the user holding four connections that never speak, each made again
// as soon as the program drops it.
class SilentClients {
 public:
  explicit SilentClients(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}
  ~SilentClients() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run() {
    int fds[4] = {-1, -1, -1, -1};
    while (!stop_) {
      for (int& fd : fds) {
        if (fd >= 0) {
          pollfd p{fd, POLLIN, 0};
          char c;
          if (::poll(&p, 1, 0) == 1 && ::recv(fd, &c, 1, MSG_DONTWAIT) <= 0) {
            ::close(fd);
            fd = -1;
          }
        }
        if (fd < 0) fd = ConnectTo(path_);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class MultInstRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready;
  std::vector<pid_t> started;

  void SetUp() override {
    ASSERT_FALSE(CompiledKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), CompiledKjv());
    ready = box.root() + "ready";
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  Process Start() {
    Process p = vrntest::SpawnProgram(
        {program + "Vrn"}, vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"}),
        box.root() + "stderr" + std::to_string(started.size() + 1) + ".txt");
    EXPECT_GT(p.pid, 0);
    started.push_back(p.pid);
    return p;
  }
  // The guard's file of the given kind in the runtime folder.
  std::string GuardFile(const std::string& extension) const {
    for (const auto& e : fs::directory_iterator(box.root() + "run/vorlan-bible"))
      if (e.path().extension() == extension) return e.path().string();
    return "";
  }
  std::string UserData() const {
    for (const auto& e : fs::recursive_directory_iterator(box.root() + "home"))
      if (e.path().filename() == "Startup.Log") return e.path().parent_path().string() + "/";
    return "";
  }
};

TEST_F(MultInstRun, ASecondStartIsAcknowledgedOrSaysThatItWasNot) {
  Process first = Start();
  ASSERT_TRUE(vrntest::WaitForFile(first, ready, 180)) << vrntest::Sandbox::Read(first.err);
  const std::string socketPath = GuardFile(".sock"), lockPath = GuardFile(".lock");
  ASSERT_FALSE(socketPath.empty());
  ASSERT_FALSE(lockPath.empty());
  fs::remove(ready);
  {
    // With archives waiting, the signal makes the first show message 319 and close.
    SilentClients silent(socketPath);
    std::ofstream(UserData() + "AutoLoad.Lst") << "/nowhere/Aaa.101\r\n";
    Process second = Start();
    EXPECT_EQ(vrntest::WaitExit(second, 60), 0) << vrntest::Sandbox::Read(second.err);
    EXPECT_EQ(vrntest::WaitExit(first, 60), 0) << vrntest::Sandbox::Read(first.err);
    EXPECT_NE(vrntest::Sandbox::Read(first.err).find("New modules have been added"), std::string::npos)
        << vrntest::Sandbox::Read(first.err);
  }
  EXPECT_FALSE(fs::exists(ready));
  fs::remove(UserData() + "AutoLoad.Lst");

  // The lock held by this running process, and a socket that takes the signal unanswered.
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  const std::string pid = std::to_string(::getpid()) + "\n";
  ASSERT_EQ(::ftruncate(lock, 0), 0);
  ASSERT_EQ(::pwrite(lock, pid.data(), pid.size(), 0), static_cast<ssize_t>(pid.size()));
  fs::remove(socketPath);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un addr = Address(socketPath);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  Process third = Start();
  EXPECT_EQ(vrntest::WaitExit(third, 120), 1) << vrntest::Sandbox::Read(third.err);
  const std::string err = vrntest::Sandbox::Read(third.err);
  EXPECT_NE(err.find("Vrn: MultInst: the running instance (process " + std::to_string(::getpid()) +
                     ") does not answer on " + socketPath + "\n"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("VRN_TEST_BOX: Vorlan Bible | Vorlan Bible is already running for this user data folder, but "
                     "it does not answer."),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(ready));
  ::close(listener);
  ::close(lock);
}

}  // namespace
