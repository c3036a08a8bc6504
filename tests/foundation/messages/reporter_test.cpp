// labels: unit foundation
// The exception reporter's report: its lines, where it is written, what is shown, and the
// exit of a program whose exception nothing handled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>

#include "foundation/messages/errors.h"
#include "foundation/messages/reporter.h"
#include "foundation/messages/startuplog.h"
#include "platform/hooks.h"
#include "support/recorders.h"
#include "support/sandbox.h"

// Not static and not inlined, so that the stack trace can name it.
__attribute__((noinline)) std::vector<std::string> ReporterTestCaptureHere() {
  std::vector<std::string> stack = CaptureStack();
  asm volatile("");
  return stack;
}

namespace {

std::exception_ptr Caught(const std::function<void()>& thrower) {
  try {
    thrower();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class ReporterTest : public ::testing::Test {
 protected:
  void SetUp() override { gStartupLogList.clear(); }
  void TearDown() override {
    gStartupLogPath.clear();
    gStartupLogList.clear();
    gExceptionLogFile.clear();
  }
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
};

TEST_F(ReporterTest, ReportLinesNameTypeTextAndFrames) {
  const std::vector<std::string> stack{"bin(f()+0x1) [0x1]", "bin(main+0x2) [0x2]"};
  struct Case {
    std::exception_ptr error;
    std::string first;
  } cases[] = {
      {Caught([] { Signal("DllMisc:Token - Token - Tokenid < 1"); }),
       "Unhandled exception (VrnError): DllMisc:Token - Token - Tokenid < 1"},
      {Caught([] { throw std::out_of_range("index 7"); }), "Unhandled exception (std::out_of_range): index 7"},
      {Caught([] { throw 42; }), "Unhandled exception (int): exception of type int"},
      {nullptr, "Unhandled exception (none): std::terminate called without an active exception"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExceptionReportLines(c.error, stack),
              (std::vector<std::string>{c.first, "Stack:", "  bin(f()+0x1) [0x1]", "  bin(main+0x2) [0x2]"}));
  }
}

TEST_F(ReporterTest, StackNamesTheCallerDemangled) {
  std::vector<std::string> stack = ReporterTestCaptureHere();
  ASSERT_FALSE(stack.empty());
  EXPECT_TRUE(AnyContains(stack, "ReporterTestCaptureHere")) << stack.front();
  EXPECT_FALSE(AnyContains(stack, "CaptureStack"));
}

TEST_F(ReporterTest, ReportGoesToTheLogOnceAndToTheDialog) {
  const std::string user = box.Dir("user");
  SetStartupLogPath(user, false);
  gExceptionLogFile = user + "Startup.Log";  // the same file: written once
  ReportException(Caught([] { Signal("Unit:Routine - broken"); }), {"frame one"});
  const std::string text = vrntest::Sandbox::Read(user + "Startup.Log");
  EXPECT_EQ(text, "Unhandled exception (VrnError): Unit:Routine - broken\r\nStack:\r\n  frame one\r\n");
  EXPECT_EQ(gStartupLogList.size(), 3u);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Unit:Routine - broken\n\nThe details are in " + user + "Startup.Log.");
  EXPECT_EQ(hooks.messages.shown[0].caption, "Unhandled Exception");
  EXPECT_EQ(hooks.messages.shown[0].type, 0);
}

TEST_F(ReporterTest, BeforeTheLogIsOnTheReportGoesToItsOwnFile) {
  gExceptionLogFile = box.root() + "early.log";
  ReportException(Caught([] { throw std::runtime_error("early"); }), {});
  EXPECT_EQ(vrntest::Sandbox::Read(gExceptionLogFile), "Unhandled exception (std::runtime_error): early\r\nStack:\r\n");
  EXPECT_TRUE(gStartupLogList.empty());
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
}

// Signal's caller, seen in the trace the event loop's report gives after the stack unwound.
// Signal called through a pointer the compiler cannot see is [[noreturn]], so that the
// return address stays inside this routine.
void (*volatile gReporterTestRaise)(const std::string&) = [](const std::string& text) { Signal(text); };
__attribute__((noinline)) void ReporterTestSignalHere() {
  gReporterTestRaise("Unit:Handler - the window cannot be made");
  asm volatile("");
}

// A message box that runs a handler while it is shown, as a modal box's loop does.
class BoxWithLoop : public plat::MessageDialog {
 public:
  std::vector<std::string> texts;
  std::function<void()> whileShown;
  int Show(const std::string& text, const std::string&, const std::string&, int) override {
    texts.push_back(text);
    if (auto run = std::move(whileShown)) run();
    return plat::kAnswerYes;
  }
};

// The event loop's catch: the report is logged and shown, its trace begins where Signal raised
// it, and the caller goes on; a failure while that box is shown is logged, not shown again.
TEST_F(ReporterTest, AHandlersExceptionIsReportedAndTheProgramGoesOn) {
  const std::string user = box.Dir("user");
  SetStartupLogPath(user, false);
  gExceptionLogFile = user + "Startup.Log";
  BoxWithLoop dialog;
  plat::hooks().messageDialog = &dialog;
  dialog.whileShown = [] { ReportHandlerException(Caught([] { throw std::out_of_range("again under the box"); })); };
  ReportHandlerException(Caught([] { ReporterTestSignalHere(); }));
  EXPECT_EQ(HandlerReportsShowing(), 0);
  ASSERT_EQ(dialog.texts.size(), 1u);
  EXPECT_EQ(dialog.texts[0], "Unit:Handler - the window cannot be made\n\nThe details are in " + user + "Startup.Log.");
  ASSERT_GE(gStartupLogList.size(), 3u);
  EXPECT_EQ(gStartupLogList[0], "Unhandled exception (VrnError): Unit:Handler - the window cannot be made");
  EXPECT_EQ(gStartupLogList[1], "Stack:");
  // The trace is the raiser's, from Signal's caller on: neither Signal, nor the runtime's
  // frames, nor the catch's.
  for (const char* frame : {"Signal(", "libasan", "ReportHandlerException"})
    EXPECT_EQ(gStartupLogList[2].find(frame), std::string::npos) << gStartupLogList[2];
  EXPECT_TRUE(AnyContains(gStartupLogList, "Unhandled exception (std::out_of_range): again under the box"));
  // The next failure after the box closed is shown again.
  ReportHandlerException(Caught([] { throw std::runtime_error("later"); }));
  plat::hooks().messageDialog = &hooks.messages;
  ASSERT_EQ(dialog.texts.size(), 2u);
  EXPECT_EQ(dialog.texts[1].rfind("later\n\n", 0), 0u);
}

TEST(ReporterDeathTest, AnExceptionThatLeavesTheBodyEndsTheProgramNonZero) {
  // Run on a thread of its own: the death test would catch the exception on this one.
  EXPECT_EXIT(std::thread([] { RunGuarded([]() -> int { throw std::out_of_range("vector index 12"); }); }).join(),
              ::testing::ExitedWithCode(kReporterExitCode),
              "Unhandled exception \\(std::out_of_range\\): vector index 12");
  EXPECT_EXIT(
      {
        InstallExceptionReporter();
        std::terminate();
      },
      ::testing::ExitedWithCode(kReporterExitCode), "without an active exception");
  EXPECT_EQ(RunGuarded([] { return 3; }), 3);
  // What the user made is saved before the program ends, and before the box.
  EXPECT_EXIT(std::thread([] {
                gBeforeReporterExit = [] { std::fprintf(stderr, "desktop saved\n"); };
                RunGuarded([]() -> int { throw std::out_of_range("in the start-up"); });
              }).join(),
              ::testing::ExitedWithCode(kReporterExitCode), "desktop saved\n(.|\n)*in the start-up");
}

}  // namespace
