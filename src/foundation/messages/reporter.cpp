#include "foundation/messages/reporter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "platform/hooks.h"

std::string gExceptionLogFile;
std::function<void()> gBeforeReporterExit;

namespace {

std::string Demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : std::string(name);
}

// "binary(mangled+0x1f) [0x...]" with the symbol demangled.
std::string FrameText(const char* symbol) {
  std::string s = symbol;
  std::size_t open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
  return s.substr(0, open + 1) + Demangle(s.substr(open + 1, plus - open - 1).c_str()) + s.substr(plus);
}

std::string CurrentTypeName() {
  std::type_info* t = abi::__cxa_current_exception_type();
  return t ? Demangle(t->name()) : "unknown";
}

void AppendToFile(const std::string& name, const std::vector<std::string>& lines) {
  int fd = open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  for (const std::string& line : lines) {
    std::string text = line + "\r\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) break;
  }
  close(fd);
}

bool gReporting = false;
int gHandlerReports = 0;

// The frames of a stack that backtrace gave, demangled.
std::vector<std::string> FrameTexts(void* const* frames, int n) {
  std::vector<std::string> all;
  if (n <= 0) return all;
  if (char** symbols = backtrace_symbols(frames, n)) {
    for (int i = 0; i < n; ++i) all.push_back(FrameText(symbols[i]));
    std::free(symbols);
  }
  return all;
}

bool IsRuntimeFrame(void* address) {
  Dl_info info;
  if (dladdr(address, &info) == 0 || !info.dli_fname) return false;
  std::string object = info.dli_fname;
  for (const char* runtime : {"libstdc++", "libgcc_s", "libasan", "libubsan", "libc++abi"})
    if (object.find(runtime) != std::string::npos) return true;
  return false;
}

}  // namespace

// Exported (not static) so that the trace can recognise and leave out its frame.
[[noreturn]] void VrnTerminateHandler() {
  if (!gReporting) {
    gReporting = true;  // a failure inside the report ends the program at once
    std::vector<std::string> stack = CaptureStack();
    // What the user made is kept where it can be before the program ends, before the box
    // that waits for the user.
    if (std::function<void()> save = std::move(gBeforeReporterExit)) {
      try {
        save();
      } catch (...) {
      }
    }
    ReportException(std::current_exception(), stack);
  }
  std::fflush(nullptr);
  std::_Exit(kReporterExitCode);
}

void InstallExceptionReporter() { std::set_terminate(VrnTerminateHandler); }

int RunGuarded(const std::function<int()>& body) {
  InstallExceptionReporter();
  return body();
}

std::vector<std::string> CaptureStack() {
  void* frames[128];
  int n = backtrace(frames, 128);
  std::vector<std::string> all = FrameTexts(frames, n);
  // Leave out this routine, the terminate handler and, after them, the runtime's own frames
  // (terminate and the throw itself), so that the trace begins where the program threw.
  std::size_t first = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].find("CaptureStack") != std::string::npos || all[i].find("VrnTerminateHandler") != std::string::npos)
      first = i + 1;
  while (first < all.size() && IsRuntimeFrame(frames[first])) ++first;
  return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
}

std::string ExceptionText(std::exception_ptr error) {
  if (!error) return "std::terminate called without an active exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "exception of type " + CurrentTypeName();
  }
}

std::vector<std::string> ExceptionReportLines(std::exception_ptr error, const std::vector<std::string>& stack) {
  std::string type = "none";
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (...) {
      type = CurrentTypeName();
    }
  }
  std::vector<std::string> lines{"Unhandled exception (" + type + "): " + ExceptionText(error), "Stack:"};
  for (const std::string& frame : stack) lines.push_back("  " + frame);
  return lines;
}

void ReportException(std::exception_ptr error, const std::vector<std::string>& stack) {
  std::vector<std::string> lines = ExceptionReportLines(error, stack);
  for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  std::string logFile = gStartupLogPath.empty() ? "" : gStartupLogPath + "Startup.Log";
  for (const std::string& line : lines) StartupLog(line);
  if (!gExceptionLogFile.empty() && gExceptionLogFile != logFile) AppendToFile(gExceptionLogFile, lines);
  std::string text = ExceptionText(error);
  if (!logFile.empty() || !gExceptionLogFile.empty())
    text += "\n\nThe details are in " + (logFile.empty() ? gExceptionLogFile : logFile) + ".";
  try {
    plat::hooks().messageDialog->Show(text, "Unhandled Exception", "", 0);
  } catch (...) {
  }
}

int HandlerReportsShowing() { return gHandlerReports; }

void ReportHandlerException(std::exception_ptr error) {
  std::vector<std::string> stack;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const VrnError& e) {
    // The trace begins at Signal's caller: the runtime's frames (a sanitizer's) and Signal's
    // own are left out.
    std::size_t first = 0;
    while (first < e.Frames.size() && IsRuntimeFrame(e.Frames[first])) ++first;
    stack = FrameTexts(e.Frames.data() + first, static_cast<int>(e.Frames.size() - first));
    while (!stack.empty() && stack.front().find("(Signal(") != std::string::npos) stack.erase(stack.begin());
  } catch (...) {
  }
  if (stack.empty()) stack = CaptureStack();
  if (gHandlerReports > 0) {
    // Under a report still shown: logged, not shown again.
    const std::vector<std::string> lines = ExceptionReportLines(error, stack);
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    for (const std::string& line : lines) StartupLog(line);
    return;
  }
  ++gHandlerReports;
  try {
    ReportException(error, stack);
  } catch (...) {
    --gHandlerReports;
    throw;
  }
  --gHandlerReports;
}
