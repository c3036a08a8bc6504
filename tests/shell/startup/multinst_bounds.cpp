// labels: gui startup shell hardening
// The single-instance socket holds no connection for long and no more than a few: a silent
// client is dropped after two seconds, clients past the few are refused, and two signals in
// one read wake the program twice.
#include "shell/startup/ui/multinst.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QLocalSocket>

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
  // Once they are gone, a new client is served again.
  held.clear();
  Pump([&] { return false; }, 300);
  auto s = Connect();
  s->write(kInstanceSignal);
  s->waitForBytesWritten(2000);
  Pump([&] { return woken == 1; });
  EXPECT_EQ(woken, 1);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Core});
