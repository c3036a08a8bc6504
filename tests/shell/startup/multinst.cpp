// labels: gui startup shell wholeprogram
// The single-instance guard: the second start of one user data folder wakes the first and
// gets no guard of its own; another user data folder runs beside it; a holder that does not
// answer is reported, one that is gone loses the lock, and a guard that cannot listen gives
// the lock up.
#include "shell/startup/ui/multinst.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QLocalSocket>

#include <chrono>
#include <future>

#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

void Pump(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A second start as another process makes it: its blocking connect and wait for the answer
// run on a thread of their own while this thread's loop serves the first instance.
InstanceRole StartBeside(SingleInstance& start, const std::string& name) {
  auto role = std::async(std::launch::async, [&] { return start.Start(name, [] {}); });
  while (role.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return role.get();
}

class MultInstTest : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", box.Dir("run").c_str(), 1); }
};

TEST_F(MultInstTest, SecondStartSignalsTheFirst) {
  int woken = 0;
  SingleInstance first;
  ASSERT_EQ(first.Start("Vorlan Bible/home/a/", [&] { ++woken; }), InstanceRole::First);
  struct stat st;
  ASSERT_EQ(::stat((box.root() + "run/vorlan-bible").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  SingleInstance second;
  EXPECT_EQ(StartBeside(second, "Vorlan Bible/home/a/"), InstanceRole::Second);
  Pump([&] { return woken == 1; });
  EXPECT_EQ(woken, 1);

  SingleInstance other;
  EXPECT_EQ(other.Start("Vorlan Bible/home/b/", [] {}), InstanceRole::First);
  EXPECT_NE(other.SocketPath(), first.SocketPath());
}

TEST_F(MultInstTest, OnlyTheFixedSignalIsActedOn) {
  int woken = 0;
  SingleInstance first;
  ASSERT_EQ(first.Start("Vorlan Bible/home/a/", [&] { ++woken; }), InstanceRole::First);
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(first.SocketPath()));
  ASSERT_TRUE(socket.waitForConnected(2000));
  socket.write("rm -rf /\n");
  socket.waitForBytesWritten(2000);
  Pump([&] { return socket.state() != QLocalSocket::ConnectedState; });
  EXPECT_EQ(woken, 0);
}

TEST_F(MultInstTest, AfterACrashTheStaleSocketIsReplaced) {
  const std::string key = InstanceKey("Vorlan Bible/home/c/");
  {
    SingleInstance crashed;
    ASSERT_EQ(crashed.Start("Vorlan Bible/home/c/", [] {}), InstanceRole::First);
  }
  // A crash leaves the socket file; the lock went with the process.
  box.Write("run/vorlan-bible/" + key + ".sock", "");
  int woken = 0;
  SingleInstance next;
  ASSERT_EQ(next.Start("Vorlan Bible/home/c/", [&] { ++woken; }), InstanceRole::First);
  SingleInstance second;
  EXPECT_EQ(StartBeside(second, "Vorlan Bible/home/c/"), InstanceRole::Second);
  Pump([&] { return woken == 1; });
  EXPECT_EQ(woken, 1);
}

TEST_F(MultInstTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  const std::string key = InstanceKey("Vorlan Bible/home/d/");
  box.Dir("run/vorlan-bible");
  ::chmod((box.root() + "run/vorlan-bible").c_str(), 0700);
  const std::string target = box.Write("victim", "keep");
  ASSERT_EQ(::symlink(target.c_str(), (box.root() + "run/vorlan-bible/" + key + ".lock").c_str()), 0);
  SingleInstance guard;
  EXPECT_EQ(guard.Start("Vorlan Bible/home/d/", [] {}), InstanceRole::Unguarded);
  EXPECT_EQ(vrntest::Sandbox::Read(target), "keep");
}

// The lock held the way a running instance holds it, naming a process.
struct HeldLock {
  int fd = -1;
  HeldLock(const std::string& path, pid_t holder) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const std::string pid = std::to_string(holder) + "\n";
    EXPECT_EQ(::pwrite(fd, pid.data(), pid.size(), 0), static_cast<ssize_t>(pid.size()));
  }
  ~HeldLock() { ::close(fd); }
};

pid_t DeadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST_F(MultInstTest, AHolderThatDoesNotAnswerIsReportedAndOneThatIsGoneLosesTheLock) {
  const std::string name = "Vorlan Bible/home/e/";
  const std::string lock = box.Dir("run/vorlan-bible") + InstanceKey(name) + ".lock";
  ::chmod((box.root() + "run/vorlan-bible").c_str(), 0700);
  {
    // A running process without a listener: the start cannot reach it and says why.
    HeldLock held(lock, ::getpid());
    SingleInstance start;
    EXPECT_EQ(start.Start(name, [] {}), InstanceRole::Unreachable);
    EXPECT_NE(start.Problem().find("(process " + std::to_string(::getpid()) + ") does not answer"), std::string::npos)
        << start.Problem();
  }
  {
    // The lock outlived its holder: the start takes it over and guards.
    HeldLock held(lock, DeadProcess());
    int woken = 0;
    SingleInstance start;
    ASSERT_EQ(start.Start(name, [&] { ++woken; }), InstanceRole::First) << start.Problem();
    EXPECT_TRUE(start.Problem().empty());
    SingleInstance second;
    EXPECT_EQ(StartBeside(second, name), InstanceRole::Second);
    Pump([&] { return woken == 1; });
    EXPECT_EQ(woken, 1);
  }
}

TEST_F(MultInstTest, AGuardThatCannotListenGivesTheLockUp) {
  const std::string name = "Vorlan Bible/home/f/";
  const std::string folder = box.Dir("run/vorlan-bible");
  ::chmod(folder.c_str(), 0700);
  // A folder where the socket goes: neither removed as a stale socket nor listened on.
  box.Dir("run/vorlan-bible/" + InstanceKey(name) + ".sock/inside");
  SingleInstance first;
  EXPECT_EQ(first.Start(name, [] {}), InstanceRole::Unguarded);
  EXPECT_NE(first.Problem().find("cannot listen on"), std::string::npos) << first.Problem();
  // The lock is free for a later start.
  const int fd = ::open(first.LockPath().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Core});
