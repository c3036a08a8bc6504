#include "study/calendars/moons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Astro {

namespace {

constexpr Real kRadians = std::numbers::pi_v<Real> / 180;
Real Sin(Real degrees) { return std::sin(degrees * kRadians); }
Real Cos(Real degrees) { return std::cos(degrees * kRadians); }
// The fraction of a whole turn, in degrees.
Real Turn(Real degrees) { return degrees - 360 * std::floor(degrees / 360); }

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The anomalies and the argument of latitude of lunation K, in degrees.
struct TArguments {
  Real m, mm, f;
};
TArguments Arguments(Real k, Real t, bool reduce) {
  const Real t2 = t * t, t3 = t2 * t;
  TArguments a{359.2242L + 29.10535608L * k - 0.0000333L * t2 - 0.00000347L * t3,
               306.0253L + 385.81691806L * k + 0.0107306L * t2 + 0.00001236L * t3,
               21.2964L + 390.67050646L * k - 0.0016528L * t2 - 0.00000239L * t3};
  if (reduce) a = {Turn(a.m), Turn(a.mm), Turn(a.f)};
  return a;
}

}  // namespace

std::string StringYMDHM(Real jd, Real zoneSeconds, Real firstGregorian, const TMoonTexts& texts) {
  const TDateTime t = JDtoYMDHM(jd, GregorianAt(jd, firstGregorian, zoneSeconds), zoneSeconds);
  const std::string& month = texts.months[static_cast<std::size_t>(std::clamp(t.month, 1, 12) - 1)];
  return month.substr(0, 3) + " " + std::to_string(t.day) + ", " +
         Normal2BC(HistoricalYear(t.year), texts.bcNegative, texts.bcWord) + "   " + std::to_string(t.hour) + "h " +
         TwoDigits(t.minute) + "m";
}

TAstroResult CalcAstro(Real j, bool fullMoon, Real zoneSeconds, Real firstGregorian, const TMoonTexts& texts) {
  TAstroResult result;
  auto date = [&](Real jd) { return StringYMDHM(jd, zoneSeconds, firstGregorian, texts); };

  Real k = (j - 2415021) / 29.53058868L;
  if (fullMoon && k - std::floor(k) >= 0.5L) k -= 1;
  k = std::nearbyint(k);
  const Real t = k / 1236.85L;
  const Real t2 = t * t, t3 = t2 * t;
  const Real deltaT = (0.41L + 1.2053L * t + 0.49992L * t2) / 1440;
  bool firstLunarCandidate = true;
  int solarCount = 0;

  for (int i = 0; i < kLunations; ++i) {
    TLunation& lunation = result.lunations[static_cast<std::size_t>(i)];
    for (int phase = 0; phase < 2; ++phase) {
      const bool isNew = phase == 0;
      const Real kk = k + i + (isNew ? 0 : 0.5L);
      const TArguments a = Arguments(kk, t, isNew);
      const Real m = a.m, mm = a.mm, f = a.f;
      const Real jde = 2415020.75933L + 29.53058868L * kk + 0.0001178L * t2 - 0.000000155L * t3 +
                       0.00033L * Sin(166.56L + 132.87L * t - 0.009173L * t2);
      const Real sunTerm = (0.1734L - 0.000393L * t) * Sin(m) + 0.0021L * Sin(2 * m);
      const Real time = jde - deltaT + sunTerm - 0.4068L * Sin(mm) + 0.0161L * Sin(2 * mm) - 0.0004L * Sin(3 * mm) +
                        0.0104L * Sin(2 * f) - 0.0051L * Sin(m + mm) - 0.0074L * Sin(m - mm) +
                        0.0004L * Sin(2 * f + m) - 0.0004L * Sin(2 * f - m) - 0.0006L * Sin(2 * f + mm) +
                        0.0010L * Sin(2 * f - mm) + 0.0005L * Sin(m + 2 * mm);
      (isNew ? lunation.newMoon : lunation.fullMoon) = time;
      (isNew ? lunation.newMoonText : lunation.fullMoonText) = date(time);
      if (std::fabs(Sin(f)) >= 0.36L) continue;

      const Real maximum = jde - deltaT + sunTerm - 0.4068L * Sin(mm) + 0.0161L * Sin(2 * mm) -
                           0.0051L * Sin(m + mm) - 0.0074L * Sin(m - mm) - 0.0104L * Sin(2 * f);
      const Real s = 5.19595L - 0.0048L * Cos(m) + 0.02L * Cos(2 * m) - 0.3283L * Cos(mm) - 0.006L * Cos(m + mm) +
                     0.0041L * Cos(m - mm);
      const Real c = 0.207L * Sin(m) + 0.0024L * Sin(2 * m) - 0.039L * Sin(mm) + 0.0115L * Sin(2 * mm) -
                     0.0073L * Sin(m + mm) - 0.0067L * Sin(m - mm) + 0.0117L * Sin(2 * f);
      const Real gamma = s * Sin(f) + c * Cos(f);
      const Real u = 0.0059L + 0.0046L * Cos(m) - 0.0182L * Cos(mm) + 0.0004L * Cos(2 * mm) - 0.0005L * Cos(m + mm);
      const Real g = std::fabs(gamma);

      if (isNew) {
        TSolarEclipse& e = lunation.solar;
        e = {true, TSolarKind::None, maximum, gamma, u, 0, -1};
        if (g >= 1.5432L + u) continue;
        if (g > std::fabs(u) + 0.9972L) {
          e.kind = TSolarKind::Partial;
          e.magnitude = (1.5432L + u - g) / (0.546L + 2 * u);
        } else {
          e.kind = TSolarKind::Central;
          e.magnitude = 1;
        }
        const int z = static_cast<int>(std::trunc(100 * gamma));
        if (z >= -200 && z <= 200) {
          e.zone = z <= -75 ? 4 : z <= -25 ? 3 : z <= 24 ? 2 : z <= 74 ? 1 : 0;
          result.solarZone = texts.zones[static_cast<std::size_t>(e.zone)];
        }
        result.solarLines.push_back(std::to_string(++solarCount) + ". " + date(maximum) + ", " + result.solarZone +
                                    ", " + FixedText(e.magnitude, 2));
        continue;
      }

      TLunarEclipse& e = lunation.lunar;
      e = {true, TLunarKind::None, maximum, gamma, u};
      e.penumbral = (1.5572L + u - g) / 0.545L;
      e.umbral = (1.0129L - u - g) / 0.545L;
      const Real p = 1.0129L - u, q = 0.4679L - u, n = 0.5458L + 0.04L * Cos(mm);
      e.partialHalf = (60 / n) * std::sqrt(std::fabs(p * p - gamma * gamma));
      e.totalHalf = (60 / n) * std::sqrt(std::fabs(q * q - gamma * gamma));
      const bool first = firstLunarCandidate;
      firstLunarCandidate = false;
      if (e.penumbral <= 0) continue;
      e.kind = e.umbral > 1 ? TLunarKind::Total : e.umbral > 0 ? TLunarKind::Partial : TLunarKind::Penumbral;
      if (!first) continue;
      TLunarFields& lf = result.lunarFields;
      if (e.umbral > 0) {
        lf.startPartial = date(maximum - e.partialHalf / 1440);
        lf.endPartial = date(maximum + e.partialHalf / 1440);
      }
      if (e.umbral > 1) {
        lf.startTotal = date(maximum - e.totalHalf / 1440);
        lf.endTotal = date(maximum + e.totalHalf / 1440);
      }
      lf.maximum = date(maximum);
      lf.penumbral = FixedText(e.penumbral, 6);
      lf.umbral = FixedText(e.umbral, 6);
    }
  }

  const TLunarFields& lf = result.lunarFields;
  const auto& cap = texts.lunarCaptions;
  result.lunarLines = {cap[0] + ": " + lf.startPartial, cap[1] + ": " + lf.startTotal, cap[2] + ": " + lf.maximum,
                       cap[3] + ": " + lf.endTotal,     cap[4] + ": " + lf.endPartial, cap[5],
                       cap[6] + ": " + lf.penumbral + ", " + cap[7] + ": " + lf.umbral};
  return result;
}

}  // namespace Astro
