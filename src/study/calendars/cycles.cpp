#include "study/calendars/cycles.h"

#include <cmath>

namespace Astro {

namespace {

long long Mod(long long a, long long m) { return ((a % m) + m) % m; }

// The date's year in the cycle era, counted on through 0 before the era's beginning (which
// lies before the dialog's range) so that the cycles keep their period there.
long long CycleEraYear(Real adYear, int month, int day) {
  Real y = adYear;
  ConvEpochToAD(y, month, 0, kCycleEra, day);
  const long long n = static_cast<long long>(std::trunc(y));
  return n < 0 ? n + 1 : n;
}

}  // namespace

TOlympiad CalcOlympiade(Real adYear, int month, int day) {
  Real y = adYear;
  ConvEpochToAD(y, month, 0, kOlympiadEra, day);
  const long long n = static_cast<long long>(std::trunc(y));
  if (n > 0) return {static_cast<int>((n - 1) / 4 + 1), static_cast<int>((n - 1) % 4 + 1)};
  const long long shifted = n + 40000;
  return {static_cast<int>(shifted / 4 - 10000), static_cast<int>(shifted % 4 + 1)};
}

Real CalcFromOlympiade(int olympiad, int year, int month, int day, const std::string& eraLine) {
  // Before 776 BC the Olympiads count down: -1.4 is the year before 1.1.
  Real y = olympiad > 0 ? static_cast<Real>(olympiad - 1) * 4 + year : static_cast<Real>(olympiad) * 4 + year - 1;
  ConvEpochToAD(y, month, 1, kOlympiadEra, day);
  ConvEpochToAD(y, month, 0, eraLine, day);
  return y;
}

TCycleNumbers CalcCycles(Real adYear, int month, int day) {
  const long long y = CycleEraYear(adYear, month, day);
  const int r15 = static_cast<int>(Mod(y, 15)), r28 = static_cast<int>(Mod(y, 28)), r19 = static_cast<int>(Mod(y, 19));
  return {r15 + 1, r28 + 1, (r28 + 11) % 28 + 1, r19 + 1, (r19 + 16) % 19 + 1};
}

int ByzantineSolar(int w) { return w + 11 > 28 ? w + 11 - 28 : w + 11; }
int WesternSolar(int b) { return b - 11 < 1 ? b - 11 + 28 : b - 11; }
int ByzantineLunar(int w) { return w + 16 > 19 ? w + 16 - 19 : w + 16; }
int WesternLunar(int b) { return b - 16 < 1 ? b - 16 + 19 : b - 16; }

std::array<Real, 5> CalcCycleYears(Real adYear, int month, int day, bool useSolar, bool useLunar, bool useIndiction,
                                   int s, int l, int n) {
  long long period = 1;
  if (useSolar) period *= 28;
  if (useLunar) period *= 19;
  if (useIndiction) period *= 15;
  const long long y = CycleEraYear(adYear, month, day);
  const long long base = (y >= 0 ? y : y - period + 1) / period * period;
  // The first position u = step * j + first (j = 0 ... 100) with (u - target) divisible by m.
  auto first = [](long long step, long long start, long long target, long long m) {
    for (long long j = 0; j <= 100; ++j) {
      const long long u = step * j + start;
      if (Mod(u - target, m) == 0) return u;
    }
    return start;
  };
  long long w = 1;
  const int ticked = useSolar + useLunar + useIndiction;
  if (ticked == 1) w = useSolar ? s : useLunar ? l : n;
  else if (ticked == 3) w = first(532, first(28, s, l, 19), n, 15);
  else if (useSolar && useLunar) w = first(28, s, l, 19);
  else if (useSolar && useIndiction) w = first(28, s, n, 15);
  else if (useLunar && useIndiction) w = first(19, l, n, 15);
  const long long r = base + w - 1;
  std::array<Real, 5> years{};
  for (int i = -2; i <= 2; ++i) {
    const long long count = r + i * period;
    Real year = static_cast<Real>(count <= 0 ? count - 1 : count);
    ConvEpochToAD(year, month, 1, kCycleEra, day);
    years[static_cast<std::size_t>(i + 2)] = HistoricalYear(year);
  }
  return years;
}

Real CycleYearInEra(Real historicalYear, int month, int day, const std::string& eraLine) {
  Real y = AstronomicalYear(historicalYear);
  ConvEpochToAD(y, month, 0, eraLine, day);
  return y;
}

}  // namespace Astro
