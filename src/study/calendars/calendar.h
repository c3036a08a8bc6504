// Unit Calendar: the calendar calculator of Tools > Calendar. From a calendar date, a Julian
// Day number or the three cycles of the Julian Period it finds the other two, the day of the
// week, the year in several eras, the Roman form of the date and, after 1752, Easter and its
// feasts. Julian calendar up to 2 September 1752, Gregorian from 14 September 1752; no year 0
// (BC years negative); JD 0 is 1 January 4713 BC, the calculator's range JD 0 to 2488069
// (31 December 2099). The dialog's fields are texts; the commands read and write them.
#pragma once

#include <array>
#include <string>

#include "foundation/basetypes.h"

namespace Calendar {

inline constexpr int kFirstGregorianJD = 2361222;  // 14 September 1752
inline constexpr int kLastJD = 2488069;            // 31 December 2099
inline constexpr int kMessageInvalidDate = 75;

// The texts the form keeps: section 157 (caption, group and label captions, list labels,
// buttons, Kalends/Ides/Nones, the feasts), the month names (21) and day names (10).
struct TTexts {
  std::string caption;
  // Calendar, Month, Day, Year, Time, Day of Week, Julian Period, Julian Day, Cycles,
  // Interdiction, Lunar, Solar, Julian Time.
  std::array<std::string, 13> labels;
  // Julian Period, Anno Mundi, Olympiad, year of Rome, sabbatical year, jubilee year.
  std::array<std::string, 6> listLabels;
  // The button group, from the calendar, from the Julian Day, from the cycles.
  std::array<std::string, 4> buttons;
  std::string kalends, ides, nones;
  // Ash Wednesday, Easter, Ascension, Pentecost, Trinity Sunday.
  std::array<std::string, 5> feasts;
  std::array<std::string, 12> months;
  std::array<std::string, 7> days;  // Sunday first
};
// Reads sections 157, 21 and 10 (checking each for surplus lines).
TTexts LoadTexts();
// The month names (lines 2 to 13 of section 21) and the day names, Sunday first (lines 2 to 8
// of section 10).
void LoadMonthAndDayNames(std::array<std::string, 12>& months, std::array<std::string, 7>& days);

// The dialog's fields as the user sees them.
struct TFields {
  std::string month, day, year, time, dayOfWeek, julianDay, lunar, solar, indiction;
  TStringList periods;  // the Julian Time list
};

// The Julian Period year of a year (BC negative); no year 0.
int CalculateJulianYear(int year);
// The Julian Day of a date at noon (BC years negative): Julian up to 2 September 1752,
// Gregorian from 14 September 1752; 0 for a year before 4713 BC. A date that does not exist
// gives the day of another date, which is how the caller tells it.
int ConvertDateToJulianDay(int year, int month, int day);
struct TDate {
  int jpYear = 1, day = 1, month = 1, year = -4713;
};
TDate ConvertJulianDayToDate(int jd);

struct TCycles {
  int lunar = 19, solar = 28, indiction = 15;
};
// JP mod 19, 28 and 15, a remainder 0 shown as 19, 28 and 15.
TCycles CalculateCycles(int jpYear);
// 0 Monday ... 6 Sunday.
inline int DayOfWeekIndex(int jd) { return ((jd % 7) + 7) % 7; }
// The name of the day (`CalculateDayOfWeek`).
std::string DayOfWeekName(int jd, const TTexts& texts);

// The Roman form of a date: Kalends, Nones and Ides counted inclusively, with the month
// lengths of the era (before 46 BC, 46 to 8 BC, from 7 BC); empty when the count falls
// outside II ... XIX.
std::string ConvertToRomanTime(int jpYear, int month, int day, const TTexts& texts);
// Easter Sunday of a Gregorian year (the Gregorian computus).
void EasterSunday(int year, int& month, int& day);
// The feast lines (Ash Wednesday, Easter, Ascension, Pentecost, Trinity Sunday) of an AD
// year after 1752; none otherwise.
TStringList CalculateEaster(int jpYear, const TTexts& texts);
// The year field and the Julian Time list of a date.
void CalculateYear(int jpYear, int month, int day, const TTexts& texts, TFields& fields);

// The edit's first token as an integer (the default when it is not one), limited to the
// bounds; the edit becomes that number, a blank and its second token.
int ConvertNumber(std::string& edit, int minimum, int defaultValue, int maximum);

// The three calculate buttons. A date that does not exist, or lies outside the range, shows
// message 75 and leaves the other fields alone (answer false); so do cycles no JP year up
// to 2099 AD has.
bool CmdCalculateFromCalendar(TFields& fields, const TTexts& texts);
void CmdCalculateFromJulianDay(TFields& fields, const TTexts& texts);
bool CmdCalculateFromCycles(TFields& fields, const TTexts& texts);
// What the form shows first: today's date with AM before noon, then the calendar's results.
void FormShowFields(TFields& fields, const TTexts& texts);

}  // namespace Calendar
