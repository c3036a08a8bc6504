// labels: unit calendars
// Every day of 10000 BC to 10000 AD, in the Julian and in the Gregorian calendar, through
// JulianDay and JDtoYMDHM and back unchanged, each equal to a day count built from month
// lengths and leap rules. Some twenty seconds of a sanitizer build: fourteen million days.
#include <gtest/gtest.h>

#include <cmath>

#include "study/calendars/astrocal.h"

namespace {

using namespace Astro;

// Days from 1 January of year `from` to 1 January of year `to` by month lengths and leap rules.
long long YearDays(long long from, long long to, bool gregorian) {
  long long days = 0;
  auto leap = [gregorian](long long y) {
    const auto mod = [](long long a, long long m) { return ((a % m) + m) % m; };
    return mod(y, 4) == 0 && (!gregorian || mod(y, 100) != 0 || mod(y, 400) == 0);
  };
  for (long long y = from; y < to; ++y) days += leap(y) ? 366 : 365;
  return days;
}

TEST(AstroCalendarDays, EveryDayOfTenThousandYearsBothWaysInBothCalendars) {
  constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (const bool gregorian : {false, true}) {
    const Real first = gregorian ? kAlwaysGregorian : kNeverGregorian;
    // Noon of 1 January -10000, counted from a known noon: JD 0 is 1 January -4712 of the
    // Julian calendar, JD 2451545 1 January 2000 of the Gregorian one.
    long long noon = gregorian ? 2451545 - YearDays(-10000, 2000, true) : -YearDays(-10000, -4712, false);
    int minutes = 0;
    for (int year = -10000; year <= 10000; ++year) {
      const bool leap = YearDays(year, year + 1, gregorian) == 366;
      for (int month = 1; month <= 12; ++month) {
        const int length = kLengths[month - 1] + (month == 2 && leap);
        for (int day = 1; day <= length; ++day, ++noon) {
          minutes = (minutes + 317) % 1440;  // a different time of day each day
          // Plain comparisons: assertions on twelve million days would cost more than the days.
          const TJulianDay j = JulianDay(first, minutes % 60, minutes / 60, day, month, year, 0);
          const Real want = static_cast<Real>(noon) - 0.5L + minutes / 1440.0L;
          const TDateTime t = JDtoYMDHM(j.jd, gregorian, 0);
          if (j.gregorian != gregorian || std::fabs(j.jd - want) > 1e-6L || t.year != year || t.month != month ||
              t.day != day || t.hour * 60 + t.minute != minutes)
            FAIL() << (gregorian ? "Gregorian " : "Julian ") << year << "-" << month << "-" << day << " "
                   << minutes << " min: JD " << static_cast<double>(j.jd) << " for " << static_cast<double>(want)
                   << ", back " << static_cast<long long>(t.year) << "-" << t.month << "-" << t.day << " " << t.hour
                   << ":" << t.minute;
        }
      }
    }
  }
}

}  // namespace
