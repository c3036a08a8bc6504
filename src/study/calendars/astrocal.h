// Unit astrocal: the date and time arithmetic of the astronomical calendar (Tools > Astro
// Calendar) and its stored settings. Dates, times and Julian Days are extended-precision
// values (Real); years in the arithmetic are astronomical (year 0 = 1 BC), in the fields
// historical (no year 0, BC negative). The calendar of a date is the Julian one before the
// country's first Gregorian day and the Gregorian one from it, decided by the civil day; the
// zone correction (seconds east of Greenwich) turns local time into Greenwich time.
#pragma once

#include <string>

#include "foundation/basetypes.h"

namespace Astro {

using Real = long double;

// The dialog's range, 1 January 10000 BC to 31 December 10000 AD (Julian and Gregorian).
inline constexpr Real kFirstJulianDay = -1931076.5L;
inline constexpr Real kLastJulianDay = 5373850.4993L;
// A first Gregorian day that no date of the range reaches (a Julian calendar throughout).
inline constexpr Real kNeverGregorian = 1e12L;
inline constexpr Real kAlwaysGregorian = -1e12L;

struct TJulianDay {
  Real jd = 0;
  bool gregorian = false;
  bool inGap = false;  // the date lies in the country's reform gap (neither calendar has it)
  int leap = 0;        // B, the Gregorian correction shown in edLeap
};
// The Julian Day of a local date and time (astronomical year).
TJulianDay JulianDay(Real firstGregorian, Real minute, Real hour, Real day, int month, Real year, Real zoneSeconds);

struct TDateTime {
  Real year = 0;  // astronomical
  int month = 1, day = 1, hour = 0, minute = 0;
};
// The local date and time of a Julian Day in the Julian or the Gregorian calendar, to the
// nearest minute; negative days go through whole periods of 2800 years.
TDateTime JDtoYMDHM(Real jd, bool gregorian, Real zoneSeconds);
// Whether the local civil day of a Julian Day lies on or after the first Gregorian day.
bool GregorianAt(Real jd, Real firstGregorian, Real zoneSeconds);

// An era line of the message file: year (may be negative), two-digit month and two-digit
// day, "%", hint; a line without "%" (or one that does not read) is the Christian era.
struct TEra {
  bool christian = true;
  Real year = 1;  // astronomical year of the beginning
  int month = 0, day = 0;
  std::string hint;
};
TEra ParseEra(const std::string& line);
// direction 1: a year of the era to an astronomical AD year; 0 the other way.
void ConvEpochToAD(Real& year, int month, int direction, const std::string& eraLine, int day);

// A country line: first Gregorian day, "%", hint; 0 when the line has no day ("Not found!").
struct TCountry {
  Real firstGregorian = 0;
  bool found = false;
  std::string hint;
};
TCountry ParseCountry(const std::string& line);

// A year field to a historical year: a number, or a number, a blank and the BC word (any
// case) for a BC year. False when neither.
bool BC2Normal(const std::string& text, const std::string& bcWord, Real& year);
// A historical year as the field shows it: negative years as the number and the BC word
// unless the BC flag ("756 BC as -756") is on.
std::string Normal2BC(Real year, bool bcNegative, const std::string& bcWord);
// The historical year of an astronomical one and back.
inline Real HistoricalYear(Real astronomical) { return astronomical <= 0 ? astronomical - 1 : astronomical; }
inline Real AstronomicalYear(Real historical) { return historical < 0 ? historical + 1 : historical; }

// 0 Sunday ... 6 Saturday, of the local civil day.
int CalcDayOfWeek(Real jd, Real zoneSeconds);

// A text line split at its first "%" into caption and hint; without "%" the whole line is
// the caption and the hint is empty.
void ExtractHint(const std::string& line, std::string& caption, std::string& hint);

// Julian Days as the fields show them: up to six decimals, trailing zeros dropped.
std::string FormatJulianDay(Real jd);
// A decimal number (blanks around allowed); false when the text is not one.
bool ReadReal(const std::string& text, Real& value);
// A number with a fixed count of decimals.
std::string FixedText(Real value, int decimals);

// The time-of-day modes.
inline constexpr int kGreenwich = 0, kZoneTime = 1, kLocalTime = 2;
// Zone time: the bias in minutes (added to local time gives Greenwich time) as the
// correction in seconds and its text.
void ZoneFromBias(int biasMinutes, Real& seconds, std::string& text);
// Mean local time of a city east of Greenwich by s seconds.
std::string CityZoneText(Real seconds);

// The stored settings (desktop key "AstroCalendarSettings="): 14 blank-separated tokens.
struct TSettings {
  Real julianDay = 0;
  int country = 0, country2 = 0, era = 0, era2 = 0, city = 0;
  int timeMode = kGreenwich;
  int page = 0;
  bool solar = true, lunar = true, indiction = true;
  bool bcNegative = false, hints = false;
};
inline constexpr const char* kSettingsVersion = "Version_1";
// The settings of a first use: today at 12:00 (Gregorian), everything else as the defaults.
TSettings FirstUseSettings();
// Reads a settings string; a string without "Version_1" gives the first use, a missing or
// unreadable token its first-use value. List indexes are clamped to the list lengths given,
// the page to 0..2 and the Julian Day to the dialog's range.
TSettings ParseSettings(const std::string& text, int countries, int eras, int cities);
std::string FormatSettings(const TSettings& settings);

// The Julian Day of today at 12:00, Greenwich, Gregorian calendar.
Real TodayNoon();

}  // namespace Astro
