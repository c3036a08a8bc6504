// Scripted archive events for the setup tests: every question, message and status line is
// recorded; questions are answered from a script.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "setup/archives/archive.h"

namespace vrntest {

class ScriptedArchiveEvents : public arc::TArchiveEvents {
 public:
  std::vector<int> asks;
  std::vector<std::pair<int, std::string>> errors;
  std::vector<std::string> status, log;
  std::function<bool(int message)> onAsk;  // unset: No
  std::function<std::int64_t(const std::string&)> freeKb;  // unset: plenty
  std::function<bool()> onPump;  // unset: never stop

  bool Pump() override { return onPump ? onPump() : false; }
  bool Ask(int message, const std::string& insert) override {
    asks.push_back(message);
    return onAsk ? onAsk(message) : false;
  }
  void Error(int message, const std::string& insert) override { errors.emplace_back(message, insert); }
  void Status(const std::string& text) override { status.push_back(text); }
  std::int64_t FreeKb(const std::string& folder) override { return freeKb ? freeKb(folder) : 1 << 30; }
  void Log(const std::string& line) override { log.push_back(line); }
};

}  // namespace vrntest
