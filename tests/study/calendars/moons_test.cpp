// labels: unit calendars
// New moons, full moons and eclipses against published tables: each computation starts at 0h
// UT of 1 January of the row's year, Greenwich, first Gregorian day 2299161 (Julian dates and
// astronomical years before 15 October 1582). Dates and kinds must be exact, times within five
// minutes, solar gamma within 0.01, magnitudes within 0.02. Also the texts of one computation:
// the date lines, the eclipse boxes, the lunar detail fields and what a full moon chosen from
// the list starts.
#include "study/calendars/moons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using namespace Astro;

constexpr Real kReform = 2299161;

TMoonTexts Texts() {
  TMoonTexts t;
  t.months = {"January", "February", "March",     "April",   "May",      "June",
              "July",    "August",   "September", "October", "November", "December"};
  t.zones = {"Northern polar region", "Northern temperate latitudes", "Tropical latitudes",
             "Southern temperate latitudes", "Southern polar region"};
  t.lunarCaptions = {"Partial phase begins", "Totality begins", "Greatest eclipse", "Totality ends",
                     "Partial phase ends",   "Magnitudes",      "Penumbral magnitude", "Umbral magnitude"};
  return t;
}

TAstroResult FromNewYear(int year) {
  return CalcAstro(JulianDay(kReform, 0, 0, 1, 1, year, 0).jd, false, 0, kReform, Texts());
}

struct Date {
  int year, month, day;
  bool operator==(const Date&) const = default;
};
Date DateOf(Real jd) {
  const TDateTime t = JDtoYMDHM(jd, GregorianAt(jd, kReform, 0), 0);
  return {static_cast<int>(t.year), t.month, t.day};
}
// Minutes between a Julian Day and a published time of that date.
double MinutesOff(Real jd, int hour, int minute) {
  const Real published = std::floor(jd - 0.5L) + 0.5L + (hour * 60 + minute) / 1440.0L;
  return static_cast<double>((jd - published) * 1440);
}

enum Kind { Partial, Central, Penumbral, LunarPartial, Total };

struct Row {
  Date date;
  Kind kind;
  int hour = -1, minute = 0;  // -1: date and kind only
  std::optional<double> gamma, magnitude;
};

// Finds the row's eclipse among the lunations computed from its new year.
void CheckRow(const Row& r) {
  const TAstroResult a = FromNewYear(r.date.year);
  const bool solar = r.kind == Partial || r.kind == Central;
  for (const TLunation& l : a.lunations) {
    const Real maximum = solar ? l.solar.maximum : l.lunar.maximum;
    const bool eclipse = solar ? l.solar.kind != TSolarKind::None : l.lunar.kind != TLunarKind::None;
    if (!eclipse || !(DateOf(maximum) == r.date)) continue;
    if (solar)
      EXPECT_EQ(l.solar.kind, r.kind == Partial ? TSolarKind::Partial : TSolarKind::Central);
    else
      EXPECT_EQ(l.lunar.kind, r.kind == Penumbral      ? TLunarKind::Penumbral
                              : r.kind == LunarPartial ? TLunarKind::Partial
                                                       : TLunarKind::Total);
    if (r.hour >= 0) EXPECT_LE(std::fabs(MinutesOff(maximum, r.hour, r.minute)), 5.0);
    if (r.gamma) EXPECT_NEAR(static_cast<double>(l.solar.gamma), *r.gamma, 0.01);
    if (r.magnitude)
      EXPECT_NEAR(static_cast<double>(solar ? l.solar.magnitude : l.lunar.umbral), *r.magnitude, 0.02);
    return;
  }
  ADD_FAILURE() << "no eclipse on " << r.date.year << "-" << r.date.month << "-" << r.date.day;
}

TEST(MoonsAndEclipses, SolarEclipses) {
  // NASA, Five Millennium Canon of Solar Eclipses (NASA/TP-2006-214141): UT of greatest
  // eclipse, gamma, and the magnitude of the partial ones. Annular and total are central.
  const Row rows[] = {
      {{1999, 8, 11}, Central, 11, 3, 0.5062},
      {{2017, 8, 21}, Central, 18, 25, 0.4367},
      {{1999, 2, 16}, Central, 6, 33, -0.4726},
      {{2018, 7, 13}, Partial, 3, 1, -1.3542, 0.337},
      {{2000, 12, 25}, Partial, 17, 34, 1.1367, 0.723},
      // Dates and kinds only: delta T drifts in antiquity.
      {{-762, 6, 15}, Central},
      {{-584, 5, 28}, Central},
      {{33, 3, 19}, Central},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.date.year) + "-" + std::to_string(r.date.month) + "-" + std::to_string(r.date.day));
    CheckRow(r);
  }
}

TEST(MoonsAndEclipses, LunarEclipses) {
  // NASA, Five Millennium Canon of Lunar Eclipses (NASA/TP-2009-214172): UT of greatest
  // eclipse and umbral magnitude.
  const Row rows[] = {
      {{2000, 1, 21}, Total, 4, 44, std::nullopt, 1.33},
      {{2018, 7, 27}, Total, 20, 22, std::nullopt, 1.61},
      {{1999, 7, 28}, LunarPartial, 11, 34, std::nullopt, 0.40},
      {{2024, 9, 18}, LunarPartial, 2, 44, std::nullopt, 0.09},
      {{2024, 3, 25}, Penumbral, 7, 13},
      // The date as NASA's canon gives it, as it is quoted elsewhere: date and kind only.
      {{33, 4, 3}, LunarPartial},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.date.year) + "-" + std::to_string(r.date.month) + "-" + std::to_string(r.date.day));
    CheckRow(r);
  }
}

TEST(MoonsAndEclipses, PhasesOfTheMoon) {
  // USNO, Phases of the Moon (UT).
  struct Phase {
    Date date;
    bool full;
    int hour, minute;
  } const phases[] = {{{2000, 1, 6}, false, 18, 14},
                      {{2000, 1, 21}, true, 4, 40},
                      {{2024, 4, 8}, false, 18, 21},
                      {{2024, 9, 18}, true, 2, 34}};
  for (const Phase& p : phases) {
    const TAstroResult a = FromNewYear(p.date.year);
    bool found = false;
    for (const TLunation& l : a.lunations) {
      const Real t = p.full ? l.fullMoon : l.newMoon;
      if (!(DateOf(t) == p.date)) continue;
      found = true;
      EXPECT_LE(std::fabs(MinutesOff(t, p.hour, p.minute)), 5.0) << p.date.year << "-" << p.date.month;
    }
    EXPECT_TRUE(found) << p.date.year << "-" << p.date.month << "-" << p.date.day;
  }
}

TEST(MoonsAndEclipses, TheYear2000HoldsExactlySevenEclipses) {
  const TAstroResult a = FromNewYear(2000);
  std::vector<std::string> eclipses;
  for (const TLunation& l : a.lunations) {
    if (l.solar.kind != TSolarKind::None) {
      const Date d = DateOf(l.solar.maximum);
      eclipses.push_back("solar " + std::to_string(d.month) + "/" + std::to_string(d.day) +
                         (l.solar.kind == TSolarKind::Partial ? " partial" : " central"));
    }
    if (l.lunar.kind != TLunarKind::None) {
      const Date d = DateOf(l.lunar.maximum);
      eclipses.push_back("lunar " + std::to_string(d.month) + "/" + std::to_string(d.day) +
                         (l.lunar.kind == TLunarKind::Total     ? " total"
                          : l.lunar.kind == TLunarKind::Partial ? " partial"
                                                                : " penumbral"));
    }
  }
  EXPECT_EQ(eclipses, (std::vector<std::string>{"lunar 1/21 total", "solar 2/5 partial", "solar 7/1 partial",
                                                "lunar 7/16 total", "solar 7/31 partial", "solar 12/25 partial",
                                                "lunar 1/9 total"}));
  // What the page shows of them.
  EXPECT_EQ(a.lunations[0].newMoonText, "Jan 6, 2000   18h 13m");
  EXPECT_EQ(a.lunations[0].fullMoonText, "Jan 21, 2000   4h 40m");
  EXPECT_EQ(a.solarLines, (TStringList{"1. Feb 5, 2000   12h 48m, Southern polar region, 0.57",
                                       "2. Jul 1, 2000   19h 35m, Southern polar region, 0.47",
                                       "3. Jul 31, 2000   2h 11m, Northern polar region, 0.59",
                                       "4. Dec 25, 2000   17h 35m, Northern polar region, 0.72"}));
  EXPECT_EQ(a.solarZone, "Northern polar region");
  EXPECT_EQ(a.lunarFields.startPartial, "Jan 21, 2000   3h 04m");
  EXPECT_EQ(a.lunarFields.maximum, "Jan 21, 2000   4h 45m");
  EXPECT_EQ(a.lunarLines.size(), 7u);
  EXPECT_EQ(a.lunarLines[2], "Greatest eclipse: Jan 21, 2000   4h 45m");
  EXPECT_EQ(a.lunarLines[5], "Magnitudes");
  EXPECT_EQ(a.lunarLines[6], "Penumbral magnitude: " + a.lunarFields.penumbral +
                                 ", Umbral magnitude: " + a.lunarFields.umbral);
  EXPECT_EQ(a.lunarFields.umbral.substr(0, 4), "1.32");
  EXPECT_EQ(a.lunarFields.umbral.size(), 8u) << "six decimals";
}

TEST(MoonsAndEclipses, TheFirstLunarCandidateFillsTheDetailsOrNothing) {
  // From 1 January 2024 the first full-moon candidate is the penumbral eclipse of 25 March:
  // the umbral phase fields stay empty, the magnitudes are its own.
  const TAstroResult a = FromNewYear(2024);
  const TLunarFields& f = a.lunarFields;
  EXPECT_EQ(f.startPartial + f.endPartial + f.startTotal + f.endTotal, "");
  EXPECT_EQ(f.maximum, "Mar 25, 2024   7h 10m");
  EXPECT_EQ(f.umbral.substr(0, 1), "-");
  // From 14 July 2001 the first full-moon candidate, 30 November 2001 (gamma -1.74), is no
  // eclipse: every field stays empty, the magnitudes too.
  const TAstroResult b = CalcAstro(JulianDay(kReform, 0, 0, 14, 7, 2001, 0).jd, false, 0, kReform, Texts());
  const TLunation* first = nullptr;
  for (const TLunation& l : b.lunations)
    if (l.lunar.candidate && !first) first = &l;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fullMoonText.substr(0, 12), "Nov 30, 2001");
  EXPECT_EQ(first->lunar.kind, TLunarKind::None);
  const TLunarFields& e = b.lunarFields;
  EXPECT_EQ(e.startPartial + e.startTotal + e.maximum + e.endTotal + e.endPartial + e.penumbral + e.umbral, "");
  EXPECT_TRUE(std::any_of(b.lunations.begin(), b.lunations.end(),
                          [](const TLunation& l) { return l.lunar.kind != TLunarKind::None; }))
      << "a later eclipse of the list does not fill them";
}

TEST(MoonsAndEclipses, AChosenFullMoonStartsTheNextList) {
  // The full moons of 1800 and 2000: each chosen from the list (its time as the Julian Day,
  // the full-moon flag set) is the first of the new list.
  for (const int year : {1800, 2000, -500}) {
    const TAstroResult a = FromNewYear(year);
    for (std::size_t i = 0; i < a.lunations.size(); i += 4) {
      const TAstroResult b = CalcAstro(a.lunations[i].fullMoon, true, 0, kReform, Texts());
      // The same lunation; its time moves a little with the list's one T.
      EXPECT_NEAR(static_cast<double>(b.lunations[0].fullMoon), static_cast<double>(a.lunations[i].fullMoon), 1e-3)
          << year << " lunation " << i;
      const TAstroResult c = CalcAstro(a.lunations[i].newMoon, false, 0, kReform, Texts());
      EXPECT_NEAR(static_cast<double>(c.lunations[0].newMoon), static_cast<double>(a.lunations[i].newMoon), 1e-3)
          << year << " lunation " << i;
    }
  }
  // Just after a new moon the first new moon listed is that one, before the day.
  const Real newMoon = FromNewYear(2000).lunations[3].newMoon;
  EXPECT_LT(CalcAstro(newMoon + 3, false, 0, kReform, Texts()).lunations[0].newMoon, newMoon + 3);
}

TEST(MoonsAndEclipses, DateTextsFollowTheZoneTheCountryAndTheBCDisplay) {
  TMoonTexts t = Texts();
  EXPECT_EQ(StringYMDHM(2451545.0L, 0, kReform, t), "Jan 1, 2000   12h 00m");
  EXPECT_EQ(StringYMDHM(2451545.0L, 7200, kReform, t), "Jan 1, 2000   14h 00m");
  EXPECT_EQ(StringYMDHM(2451545.0L, 0, kNeverGregorian, t), "Dec 19, 1999   12h 00m");
  EXPECT_EQ(StringYMDHM(1507900.13L, 0, kReform, t), "May 28, 585 BC   15h 07m");
  t.bcNegative = true;
  EXPECT_EQ(StringYMDHM(1507900.13L, 0, kReform, t), "May 28, -585   15h 07m");
}

}  // namespace
