// labels: gui startup shell
// main: own
// The single-instance guard: the second start of one user data folder wakes the first and
// gets no guard of its own; another user data folder runs beside it.
#include "shell/startup/ui/multinst.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QLocalSocket>

#include "support/sandbox.h"

namespace {

void Pump(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
  // The second start runs its blocking connect; the first answers on its next loop turn.
  SingleInstance second;
  EXPECT_EQ(second.Start("Vorlan Bible/home/a/", [] {}), InstanceRole::Second);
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
  EXPECT_EQ(second.Start("Vorlan Bible/home/c/", [] {}), InstanceRole::Second);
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
