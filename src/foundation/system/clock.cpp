#include "foundation/system/clock.h"

#include <ctime>

TLocalTime TClock::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

namespace {
TClock gDefault;
TClock* gClock = &gDefault;
}  // namespace

TClock& ProgramClock() { return *gClock; }
void SetProgramClock(TClock* c) { gClock = c ? c : &gDefault; }
