// The exception reporter: the top-level handler of both programs. An exception that nothing
// handles is written with its stack to the start-up log (Startup.Log) and to stderr and shown
// in the message dialog. One that left an event handler is caught at the event loop, reported
// so, and the program goes on (ReportHandlerException); one that ends the start-up or the
// report itself ends the program with kReporterExitCode.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kReporterExitCode = 70;

// Where the report also goes, as a whole file name (the catalogue start makes it the user
// data folder's Startup.Log). While the start-up log is on and writes to the same file, the
// report goes through it only once.
extern std::string gExceptionLogFile;

// Makes the reporter the terminate handler.
void InstallExceptionReporter();
// The terminate handler: reports the current exception (if any) and exits.
[[noreturn]] void VrnTerminateHandler();

// The program block: installs the reporter and runs the body. An exception that leaves the
// body is deliberately not caught here: it finds no handler, so std::terminate runs the
// reporter while the thrower's frames are still on the stack and the trace shows them.
int RunGuarded(const std::function<int()>& body);

// The frames of the calling thread's stack, demangled, from the caller of this routine on;
// frames of the exception machinery (everything up to the throw) are left out.
std::vector<std::string> CaptureStack();

// The report's lines: "Unhandled exception (<type>): <text>", "Stack:", one line per frame.
std::vector<std::string> ExceptionReportLines(std::exception_ptr error, const std::vector<std::string>& stack);
// The exception's text alone (what() of a std::exception).
std::string ExceptionText(std::exception_ptr error);

// Logs and shows a report and returns (the terminate handler then ends the program).
void ReportException(std::exception_ptr error, const std::vector<std::string>& stack);

// The event loop's catch: reports an exception that left an event handler (a menu command, a
// key, a timer, a button, an automation call) and returns, so the program goes on. Its stack is
// where Signal raised it (VrnError) or else where it was caught. An exception raised while
// such a report is shown is logged only, so that a handler failing again and again under the
// box cannot stack boxes without end.
void ReportHandlerException(std::exception_ptr error);
// How many reports ReportHandlerException is showing now (0 or 1).
int HandlerReportsShowing();

// Run once by the terminate handler before it ends the program (the shell saves the user's
// desktop there); an exception inside it is ignored.
extern std::function<void()> gBeforeReporterExit;
