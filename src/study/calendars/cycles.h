// Unit cycles: the Olympiads, the indiction and the solar and lunar cycles (Western and
// Byzantine numbering) of a date of the astronomical calendar, and the way back from them to
// years. Years are astronomical AD years unless a name says otherwise.
#pragma once

#include <array>
#include <string>

#include "study/calendars/astrocal.h"

namespace Astro {

// The Olympiads, from 1 July 776 BC; the cycle era, 1 September 12693 BC (one Julian Period
// of 7980 years before 4713 BC), whose years give the cycles.
inline constexpr const char* kOlympiadEra = "-7760701%";
inline constexpr const char* kCycleEra = "-126930901%";

struct TOlympiad {
  int olympiad = 1, year = 1;  // olympiad negative before 1 July 776 BC
};
TOlympiad CalcOlympiade(Real adYear, int month, int day);
// The year of the era (eraLine) in which year y of Olympiad o falls on the month and day; o
// may be negative, never 0.
Real CalcFromOlympiade(int olympiad, int year, int month, int day, const std::string& eraLine);

struct TCycleNumbers {
  int indiction = 1, solar = 1, solarByzantine = 1, lunar = 1, lunarByzantine = 1;
};
TCycleNumbers CalcCycles(Real adYear, int month, int day);
// The coupled boxes: a Western number to its Byzantine one and back.
int ByzantineSolar(int western);
int WesternSolar(int byzantine);
int ByzantineLunar(int western);
int WesternLunar(int byzantine);

// The five years (historical AD years, i = -2 ... 2 periods from the one in the date's block)
// whose cycles are the chosen Western solar, Western lunar and indiction numbers, counting
// only the ticked ones.
std::array<Real, 5> CalcCycleYears(Real adYear, int month, int day, bool useSolar, bool useLunar, bool useIndiction,
                                   int solar, int lunar, int indiction);
// A year of the list (historical AD) in the era of eraLine.
Real CycleYearInEra(Real historicalYear, int month, int day, const std::string& eraLine);

}  // namespace Astro
