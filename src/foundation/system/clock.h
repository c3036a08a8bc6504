// The program's one clock: today's local date and time, and the time zone's bias. The shell
// installs the Qt side (the system zone by QTimeZone); tests install a fixed clock so that
// "today" is known wherever the program reads it (the calendars, the editor's auto-format).
#pragma once

// A local civil date and time; the year is a plain AD year.
struct TLocalTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class TClock {
 public:
  virtual ~TClock() = default;
  // The local date and time now (the C library's local time).
  virtual TLocalTime Now();
  // Minutes to add to local time to get Greenwich time, daylight saving included, as the
  // platform reports it now; 0 when it cannot tell. This default cannot tell.
  virtual int GetTimeBias() { return 0; }
};

// The installed clock; never null.
TClock& ProgramClock();
// nullptr puts the default back.
void SetProgramClock(TClock* clock);
