// The start-up log: every diagnostic line of the program, in memory and in
// <user data folder>/Startup.Log. No levels, no time stamps; the writer's tag starts the line.
#pragma once

#include <string>
#include <vector>

extern std::string gStartupLogPath;               // folder with trailing '/'; empty = logging off
extern std::vector<std::string> gStartupLogList;  // the in-memory log
// Characters of a line that reach the file; CR LF always follows them, so a long line never
// runs into the next entry. The memory copy keeps the whole line.
extern std::size_t gStartupLogLineLimit;  // 1022

// Appends one line to memory and to the file. Dropped while no folder is set; a missing or
// locked file only loses the file's copy.
void StartupLog(const std::string& line);
// Sends the log to a folder: unless keep is set the memory copy starts empty. A missing
// Startup.Log is made from the memory copy; an existing one is continued (its trailing
// end-of-file marks dropped, a last line without its end ended) and its tail, at most
// kStartupLogTailBytes, replaces the memory copy. A log above kStartupLogRollBytes is
// replaced by its tail first. The cost never grows with the log's size. When the file cannot
// be read or written, logging stays off.
void SetStartupLogPath(const std::string& folder, bool keep);
inline constexpr long long kStartupLogRollBytes = 4LL << 20, kStartupLogTailBytes = 1LL << 20;
// Copies the user data folder's Startup.Log into the private temporary folder (for
// support). A link or other non-file in the way is removed, never written through.
bool SaveStartupLogFile();
// Appends the heading and every line of the user's User.Ini to the log file (not to the
// memory copy). Nothing when the log cannot be opened.
void UserIniLog(const std::string& heading);
