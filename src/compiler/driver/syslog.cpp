#include "compiler/driver/syslog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "compiler/bible/bookwork.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "foundation/system/screenchars.h"
#include "foundation/vrntypes.h"

namespace {

std::tm LocalNow() {
  std::time_t t = compiler::toolHooks().clock->Now();
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string Format(const char* format) {
  std::tm tm = LocalNow();
  char buf[64];
  std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

std::string TimeOfDay() { return Format("%H:%M:%S"); }

// Appends one CRLF line; a failed write closes the file until the next SysLogOpen.
void Append(std::FILE*& file, const std::string& line) {
  if (!file) return;
  std::string bytes = line + "\r\n";
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    std::fclose(file);
    file = nullptr;
  }
}

// Opens for appending without following a planted link.
std::FILE* OpenAppend(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "ab");
  if (!f) ::close(fd);
  return f;
}

}  // namespace

void SysLogWrite(const std::string& line, int severity) {
  TSystemTools* st = gSystemTools;
  if (!st) return;
  if (severity <= kSysHeader) Append(st->ToolsLog, line);
  if (severity >= kSysHeader) Append(st->ToolsErr, line);
}

void SysLog(const std::string& message, int severity) {
  // A worker's lines reach the log when the calling thread takes its task.
  if (compiler::TBookRun* run = compiler::CapturingBookRun()) {
    run->Log(message, severity);
    return;
  }
  TSystemTools* st = gSystemTools;
  if (!st) return;
  if (severity == kSysError) st->LastError = !message.empty() && message[0] == '~' ? message.substr(1) : message;
  if (!message.empty() && message[0] == '~') {
    std::string rest = message.substr(1);
    const std::string line = TimeOfDay() + " " + rest;
    st->RunStatus = line;
    compiler::toolHooks().statusLine->Logged(line, severity);
    compiler::toolHooks().messagePump->Pump();
    SysLogWrite(line, severity);
    return;
  }
  SysLogWrite(TimeOfDay() + " " + message, severity);
  if (st->SystemLog.size() > 100) st->SystemLog.erase(st->SystemLog.begin(), st->SystemLog.end() - 100);
  st->SystemLog.push_back(message);
  compiler::toolHooks().logBox->Show(st->SystemLog);
  compiler::toolHooks().messagePump->Pump();
}

void SysLogClose() {
  TSystemTools* st = gSystemTools;
  if (!st) return;
  if (st->ToolsLog) std::fclose(st->ToolsLog);
  if (st->ToolsErr) std::fclose(st->ToolsErr);
  st->ToolsLog = st->ToolsErr = nullptr;
}

void SysLogOpen() { SysLogOpen(true); }

void SysLogOpen(bool headers) {
  TSystemTools* st = gSystemTools;
  if (!st) return;
  SysLogClose();
  if (!gUserDataPath.empty()) {
    st->ToolsLog = OpenAppend(gUserDataPath + "Tools.Log");
    st->ToolsErr = OpenAppend(gUserDataPath + "Tools.Err");
  }
  if (!headers) return;
  // The header lines reach the box like every other line.
  if (st->FirstShow) {
    st->FirstShow = false;
    SysLog("*** Tools Program Date: June 21, 2006", kSysHeader);
    if (Userlevel(1)) SysLog(GetMemoryStatus(), kSysHeader);
  }
  if (!st->ModuleName.empty()) {
    SysLog(" ", kSysInfo);
    SysLog("===================================================== ", kSysHeader);
    SysLog("**** " + st->ModuleName + " " + Format("%Y/%m/%d - %H:%M:%S"), kSysHeader);
  }
}

void SysStatus(const std::string& text) {
  if (compiler::TBookRun* run = compiler::CapturingBookRun()) {
    run->Status(text);
    return;
  }
  TSystemTools* st = gSystemTools;
  std::string line = TimeOfDay() + " " + text;
  if (st) st->RunStatus = line;
  compiler::toolHooks().statusLine->Set(line);
  compiler::toolHooks().messagePump->Pump();
}
