// labels: gui startup shell hardening
// The single-instance socket holds no connection for long and no more than a few: a silent
// client is dropped after two seconds, and when the few are held a silent one makes room for
// a new client (only clients that all began to speak keep a new one out); two signals in one
// read wake the program twice, each acknowledged. A second start counts only the running
// instance's acknowledgement: one that takes the signal without answering is reported.
#include "shell/startup/ui/multinst.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QLocalSocket>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

void Pump(const std::function<bool()>& done, int milliseconds = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A second start on a thread of its own, as another process makes it, while this thread's
// loop serves the first instance.
InstanceRole StartBeside(SingleInstance& start, const std::string& name) {
  auto role = std::async(std::launch::async, [&] { return start.Start(name, [] {}); });
  while (role.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return role.get();
}

class MultInstBounds : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  int woken = 0;
  SingleInstance first;
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", box.Dir("run").c_str(), 1);
    ASSERT_EQ(first.Start("Vorlan Bible/home/a/", [this] { ++woken; }), InstanceRole::First);
  }
  std::unique_ptr<QLocalSocket> Connect() {
    auto s = std::make_unique<QLocalSocket>();
    s->connectToServer(QString::fromStdString(first.SocketPath()));
    EXPECT_TRUE(s->waitForConnected(2000));
    return s;
  }
};

TEST_F(MultInstBounds, TwoSignalsInOneWriteWakeTwice) {
  auto s = Connect();
  s->write(QByteArray(kInstanceSignal) + QByteArray(kInstanceSignal));
  s->waitForBytesWritten(2000);
  Pump([&] { return woken == 2; });
  EXPECT_EQ(woken, 2);
  const QByteArray ack(kInstanceAcknowledgement);
  QByteArray answer;
  Pump([&] {
    answer += s->readAll();
    return answer.size() >= 2 * ack.size();
  });
  EXPECT_EQ(answer, ack + ack);
  // A signal cut in two writes is one.
  const QByteArray signal(kInstanceSignal);
  s->write(signal.left(4));
  s->flush();
  Pump([&] { return false; }, 100);
  s->write(signal.mid(4));
  s->waitForBytesWritten(2000);
  Pump([&] { return woken == 3; });
  EXPECT_EQ(woken, 3);
}

TEST_F(MultInstBounds, ASilentClientIsDroppedAfterTwoSeconds) {
  auto s = Connect();
  QElapsedTimer t;
  t.start();
  Pump([&] { return s->state() != QLocalSocket::ConnectedState; }, 6000);
  EXPECT_NE(s->state(), QLocalSocket::ConnectedState);
  EXPECT_GE(t.elapsed(), 1500);
  EXPECT_LT(t.elapsed(), 5000);
}

TEST_F(MultInstBounds, OnlyAFewClientsAreHeldAtOnce) {
  std::vector<std::unique_ptr<QLocalSocket>> held;
  for (int i = 0; i < 10; ++i) held.push_back(Connect());
  Pump([&] { return false; }, 300);
  int open = 0;
  for (auto& s : held) open += s->state() == QLocalSocket::ConnectedState;
  EXPECT_EQ(open, 4);
  // Four that each began a signal are not silent: a fifth client is refused.
  held.clear();
  Pump([&] { return false; }, 300);
  for (int i = 0; i < 4; ++i) {
    held.push_back(Connect());
    held.back()->write("VRN-");
    held.back()->waitForBytesWritten(2000);
  }
  Pump([&] { return false; }, 300);
  auto fifth = Connect();
  Pump([&] { return fifth->state() != QLocalSocket::ConnectedState; }, 1500);
  EXPECT_NE(fifth->state(), QLocalSocket::ConnectedState);
  open = 0;
  for (auto& s : held) open += s->state() == QLocalSocket::ConnectedState;
  EXPECT_EQ(open, 4);
  // Once they are gone, a new client is served again.
  held.clear();
  Pump([&] { return false; }, 300);
  auto s = Connect();
  s->write(kInstanceSignal);
  s->waitForBytesWritten(2000);
  Pump([&] { return woken == 1; });
  EXPECT_EQ(woken, 1);
}

TEST_F(MultInstBounds, FourSilentClientsDoNotKeepASecondStartOut) {
  std::vector<std::unique_ptr<QLocalSocket>> silent;
  for (int i = 0; i < 4; ++i) silent.push_back(Connect());
  Pump([&] { return false; }, 300);
  SingleInstance second;
  EXPECT_EQ(StartBeside(second, "Vorlan Bible/home/a/"), InstanceRole::Second) << second.Problem();
  Pump([&] { return woken == 1; });
  EXPECT_EQ(woken, 1);
  // The longest held of the silent ones made room.
  Pump([&] { return false; }, 200);
  EXPECT_NE(silent.front()->state(), QLocalSocket::ConnectedState);
}

// The lock held by this (running) process and a socket that takes connections but never
// answers: a start's signal is queued there and never acknowledged.
TEST(MultInstAcknowledgement, AHolderThatTakesTheSignalWithoutAnsweringIsReported) {
  vrntest::Sandbox box;
  ::setenv("XDG_RUNTIME_DIR", box.Dir("run").c_str(), 1);
  const std::string name = "Vorlan Bible/home/g/";
  const std::string folder = InstanceFolder();
  ASSERT_FALSE(folder.empty());
  const std::string key = InstanceKey(name);
  const int lock = ::open((folder + key + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  const std::string pid = std::to_string(::getpid()) + "\n";
  ASSERT_EQ(::pwrite(lock, pid.data(), pid.size(), 0), static_cast<ssize_t>(pid.size()));
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string socketPath = folder + key + ".sock";
  std::memcpy(addr.sun_path, socketPath.data(), socketPath.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 8), 0);

  SingleInstance start;
  EXPECT_EQ(start.Start(name, [] {}), InstanceRole::Unreachable);
  EXPECT_NE(start.Problem().find("(process " + std::to_string(::getpid()) + ") does not answer"), std::string::npos)
      << start.Problem();
  ::close(listener);
  ::close(lock);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Core});
