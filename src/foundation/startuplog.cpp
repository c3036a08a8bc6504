#include "foundation/startuplog.h"

#include <cstdio>

std::string gStartupLogPath;
std::vector<std::string> gStartupLogList;

void StartupLog(const std::string& line) {
  if (gStartupLogPath.empty()) return;
  gStartupLogList.push_back(line);
  std::string name = gStartupLogPath + "Startup.Log";
  if (std::FILE* f = std::fopen(name.c_str(), "r+b")) {
    std::fseek(f, 0, SEEK_END);
    std::string text = line + "\r\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}
