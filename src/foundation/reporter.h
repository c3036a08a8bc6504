// The exception reporter: the top-level handler of both programs. An exception that nothing
// handles is written with its stack to the start-up log (Startup.Log) and to stderr, shown
// in the message dialog, and ends the program with kReporterExitCode.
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
