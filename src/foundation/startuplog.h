// The start-up log: every diagnostic line of the program, in memory and in
// <user data folder>/Startup.Log.
#pragma once

#include <string>
#include <vector>

extern std::string gStartupLogPath;               // folder with trailing '/'; empty = logging off
extern std::vector<std::string> gStartupLogList;  // the in-memory log

void StartupLog(const std::string& line);
