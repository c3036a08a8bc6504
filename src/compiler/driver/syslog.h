// The System Tools log: the log box, the status line and the two log files Tools.Log and
// Tools.Err in the user data folder. Every compiler step reports through these.
#pragma once

#include <string>

// Severities of SysLog and SysLogWrite.
enum SysSeverity : int { kSysInfo = 0, kSysHeader = 1, kSysWarning = 2, kSysError = 3 };

// Time-stamped line to the log files by severity and to the log box (at most 101 lines); a message
// beginning with "~" goes, without the "~", to the status line and, time-stamped, only to the files.
void SysLog(const std::string& message, int severity);
// One line to the log files by severity; a failed write closes that file until the next SysLogOpen.
void SysLogWrite(const std::string& line, int severity);
// Closes, then opens both files for appending and writes the header lines (to the box too).
void SysLogOpen();
// The same, with or without the header lines.
void SysLogOpen(bool headers);
// Closes both files.
void SysLogClose();
// Status line: time of day, a blank and the text.
void SysStatus(const std::string& text);
