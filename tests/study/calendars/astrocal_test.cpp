// labels: unit calendars
// The astronomical calendar's date arithmetic: Julian Days of known dates and back, the reform
// chosen by the civil day, proleptic Gregorian century years, eras, BC years, the day of the
// week, the zone texts and the settings string both ways. Every day of the range is in
// astrocal_days.cpp.
#include "study/calendars/astrocal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/calendarsupport.h"

namespace {

using namespace Astro;

constexpr Real kReform = 2299161;  // 15 October 1582

struct Moment {
  Real year;
  int month, day, hour, minute;
};

TEST(AstroCalendar, JulianDaysOfKnownDates) {
  // Meeus, Astronomical Algorithms, ch. 7 (first Gregorian day 2299161, Greenwich): each row
  // is a whole minute, so the way back is exact.
  struct Row {
    Moment m;
    Real jd;
    bool gregorian;
  } const rows[] = {
      {{2000, 1, 1, 12, 0}, 2451545.0L, true},     {{1987, 6, 19, 12, 0}, 2446966.0L, true},
      {{1988, 1, 27, 0, 0}, 2447187.5L, true},     {{1988, 6, 19, 12, 0}, 2447332.0L, true},
      {{1900, 1, 1, 0, 0}, 2415020.5L, true},      {{1600, 1, 1, 0, 0}, 2305447.5L, true},
      {{1600, 12, 31, 0, 0}, 2305812.5L, true},    {{837, 4, 10, 7, 12}, 2026871.8L, false},
      {{-123, 12, 31, 0, 0}, 1676496.5L, false},   {{-122, 1, 1, 0, 0}, 1676497.5L, false},
      {{-1000, 7, 12, 12, 0}, 1356001.0L, false},  {{-1000, 2, 29, 0, 0}, 1355866.5L, false},
      {{-1001, 8, 17, 21, 36}, 1355671.4L, false}, {{-4712, 1, 1, 12, 0}, 0.0L, false},
      // The reform and its neighbours; 1 January 1999 at noon.
      {{1582, 10, 4, 12, 0}, 2299160.0L, false},   {{1582, 10, 15, 12, 0}, 2299161.0L, true},
      {{1582, 10, 15, 0, 0}, 2299160.5L, true},    {{1999, 1, 1, 12, 0}, 2451180.0L, true},
  };
  for (const Row& r : rows) {
    const TJulianDay j = JulianDay(kReform, r.m.minute, r.m.hour, r.m.day, r.m.month, r.m.year, 0);
    EXPECT_NEAR(static_cast<double>(j.jd), static_cast<double>(r.jd), 1e-6) << r.m.year << "-" << r.m.month;
    EXPECT_EQ(j.gregorian, r.gregorian) << r.m.year;
    EXPECT_FALSE(j.inGap);
    const TDateTime t = JDtoYMDHM(j.jd, GregorianAt(j.jd, kReform, 0), 0);
    EXPECT_EQ(t.year, r.m.year);
    EXPECT_EQ(t.month, r.m.month) << r.m.year;
    EXPECT_EQ(t.day, r.m.day) << r.m.year;
    EXPECT_EQ(t.hour, r.m.hour) << r.m.year;
    EXPECT_EQ(t.minute, r.m.minute) << r.m.year;
  }
  EXPECT_EQ(JulianDay(kReform, 0, 12, 15, 10, 1582, 0).leap, -10);
  // The way back only (Meeus, ch. 7).
  struct Back {
    Real jd;
    Moment m;
  } const back[] = {{2436116.31L, {1957, 10, 4, 19, 26}}, {1842713.0L, {333, 1, 27, 12, 0}},
                    {1507900.13L, {-584, 5, 28, 15, 7}}};
  for (const Back& b : back) {
    const TDateTime t = JDtoYMDHM(b.jd, GregorianAt(b.jd, kReform, 0), 0);
    EXPECT_EQ((std::array<Real, 5>{t.year, Real(t.month), Real(t.day), Real(t.hour), Real(t.minute)}),
              (std::array<Real, 5>{b.m.year, Real(b.m.month), Real(b.m.day), Real(b.m.hour), Real(b.m.minute)}))
        << static_cast<double>(b.jd);
  }
  // Before day 0 through periods of 2800 years: -1000000 is 24 February -7450 (7451 BC).
  const TDateTime early = JDtoYMDHM(-1000000, false, 0);
  EXPECT_EQ(early.year, -7450);
  EXPECT_EQ(early.month, 2);
  EXPECT_EQ(early.day, 24);
  EXPECT_EQ(Normal2BC(HistoricalYear(early.year), false, "BC"), "7451 BC");
  // Wednesday 30 June 1954; 27689 days from 20 April 1910 to 9 February 1986 (Meeus, ch. 7).
  EXPECT_EQ(CalcDayOfWeek(JulianDay(kReform, 0, 0, 30, 6, 1954, 0).jd, 0), 3);
  EXPECT_EQ(CalcDayOfWeek(2451180, 0), 5) << "1 January 1999, a Friday";
  EXPECT_NEAR(static_cast<double>(JulianDay(kReform, 0, 0, 9, 2, 1986, 0).jd - JulianDay(kReform, 0, 0, 20, 4, 1910, 0).jd),
              27689.0, 1e-9);
}

TEST(AstroCalendar, TheCalendarFollowsTheCivilDayAndTheReformGapHasNoDays) {
  // Both sides of the reform, at any time of day; the ten days between are in no calendar.
  for (const int minutes : {0, 1, 719, 720, 721, 1439}) {
    const int h = minutes / 60, m = minutes % 60;
    const TJulianDay before = JulianDay(kReform, m, h, 4, 10, 1582, 0);
    EXPECT_FALSE(before.gregorian);
    EXPECT_FALSE(before.inGap);
    const TJulianDay after = JulianDay(kReform, m, h, 15, 10, 1582, 0);
    EXPECT_TRUE(after.gregorian) << minutes;
    EXPECT_NEAR(static_cast<double>(after.jd - before.jd), 1.0, 1e-9);
    for (int day = 5; day <= 14; ++day) EXPECT_TRUE(JulianDay(kReform, m, h, day, 10, 1582, 0).inGap) << day;
    const TDateTime back = JDtoYMDHM(after.jd, GregorianAt(after.jd, kReform, 0), 0);
    EXPECT_EQ(back.month * 100 + back.day, 1015) << minutes;
  }
  // East of Greenwich the local day decides: 1 a.m. local on 15 October is 23:00 Greenwich on
  // the 14th, still Gregorian.
  const Real zone = 7200;
  const TJulianDay local = JulianDay(kReform, 0, 1, 15, 10, 1582, zone);
  EXPECT_TRUE(local.gregorian);
  EXPECT_NEAR(static_cast<double>(local.jd), 2299160.5 - 1.0 / 24, 1e-9);
  const TDateTime t = JDtoYMDHM(local.jd, GregorianAt(local.jd, kReform, zone), zone);
  EXPECT_EQ(t.day * 100 + t.hour, 1501);
  EXPECT_EQ(CalcDayOfWeek(local.jd, zone), 5) << "a Friday where it is 1 a.m.";
  EXPECT_EQ(CalcDayOfWeek(local.jd, 0), 4) << "Thursday at Greenwich";
}

TEST(AstroCalendar, ProlepticGregorianCenturyYearsBeforeAndAfterYearZero) {
  // Fliegel and Van Flandern's integer formula for the Gregorian calendar (astronomical years).
  auto gregorianNoon = [](long long y, long long m, long long d) {
    const long long a = (m - 14) / 12;
    return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 + d - 32075;
  };
  const Moment rows[] = {{300, 3, 1, 12, 0},  {300, 2, 28, 12, 0},  {-100, 3, 1, 12, 0}, {-100, 2, 28, 12, 0},
                         {-500, 3, 1, 12, 0}, {-501, 12, 31, 12, 0}, {-400, 2, 29, 12, 0}, {-1, 1, 1, 12, 0}};
  for (const Moment& m : rows) {
    const TJulianDay j = JulianDay(kAlwaysGregorian, 0, 12, m.day, m.month, m.year, 0);
    EXPECT_NEAR(static_cast<double>(j.jd), static_cast<double>(gregorianNoon(static_cast<long long>(m.year), m.month, m.day)),
                1e-9)
        << m.year << "-" << m.month << "-" << m.day;
    const TDateTime t = JDtoYMDHM(j.jd, true, 0);
    EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, m.year * 10000 + m.month * 100 + m.day) << m.year;
  }
}

TEST(AstroCalendar, ErasFromAndToAD) {
  struct Row {
    const char* era;
    Real eraYear;
    int month, day;
    Real adYear;  // astronomical
  } const rows[] = {
      {"Christian", 2000, 5, 1, 2000},      {"Christian", -1, 5, 1, 0},         {"Christian", -776, 7, 1, -775},
      {"-7760701%", 1, 7, 1, -775},         {"-7760701%", 1, 6, 30, -774},      {"-7760701%", -1, 6, 30, -775},
      {"-7760701%", 777, 7, 1, 1},          {"-7530421%", 1, 4, 21, -752},      {"-7530421%", 754, 4, 21, 1},
      {"-7530421%", 754, 4, 20, 2},         {"-40041001%", 1, 10, 1, -4003},    {"-40041001%", 1, 1, 1, -4002},
      {"-40041001%", 6004, 3, 1, 2001},     {"-55090901%", 7509, 3, 1, 2001},   {"-55090901%", 7509, 9, 1, 2000},
      {"-126930901%", 14692, 3, 1, 2000},   {"-126930901%", 14693, 9, 1, 2000},
  };
  for (const Row& r : rows) {
    Real y = r.eraYear;
    ConvEpochToAD(y, r.month, 1, r.era, r.day);
    EXPECT_EQ(y, r.adYear) << r.era << " " << static_cast<double>(r.eraYear);
    ConvEpochToAD(y, r.month, 0, r.era, r.day);
    EXPECT_EQ(y, r.eraYear) << r.era << " back";
  }
  // A damaged era line is the Christian era.
  EXPECT_TRUE(ParseEra("x0701%hint").christian);
  EXPECT_TRUE(ParseEra("-7761301%month 13").christian);
  EXPECT_TRUE(ParseEra("0701%no year").christian);
  const TEra olympiads = ParseEra("-7760701%From 1 July 776 BC");
  EXPECT_FALSE(olympiads.christian);
  EXPECT_EQ(olympiads.year, -775);
  EXPECT_EQ(olympiads.month * 100 + olympiads.day, 701);
  EXPECT_EQ(olympiads.hint, "From 1 July 776 BC");
  // Country lines: a number before "%", or none ("Not found!").
  const TCountry britain = ParseCountry("2361222%Great Britain");
  EXPECT_TRUE(britain.found);
  EXPECT_EQ(britain.firstGregorian, 2361222);
  EXPECT_EQ(britain.hint, "Great Britain");
  EXPECT_FALSE(ParseCountry("Gregorian calendar throughout").found);
  EXPECT_FALSE(ParseCountry("soon%damaged").found);
  EXPECT_EQ(ParseCountry("soon%damaged").firstGregorian, 0);
}

TEST(AstroCalendar, YearsWithTheBCWordAndHints) {
  struct Row {
    const char* text;
    bool ok;
    Real year;
  } const rows[] = {{"756 BC", true, -756}, {" 756 bc ", true, -756}, {"-756", true, -756}, {"756", true, 756},
                    {"756BC", false, 0},    {"BC", false, 0},         {"7.5", false, 0},   {"", false, 0}};
  for (const Row& r : rows) {
    Real y = 0;
    EXPECT_EQ(BC2Normal(r.text, "BC", y), r.ok) << r.text;
    if (r.ok) EXPECT_EQ(y, r.year) << r.text;
  }
  EXPECT_EQ(Normal2BC(-756, false, "BC"), "756 BC");
  EXPECT_EQ(Normal2BC(-756, true, "BC"), "-756");
  EXPECT_EQ(Normal2BC(2000, false, "BC"), "2000");
  Real y = 0;
  ASSERT_TRUE(BC2Normal(Normal2BC(-756, false, "v. Chr."), "v. Chr.", y));
  EXPECT_EQ(y, -756);
  std::string caption, hint;
  ExtractHint("Zone time%Today's offset%, for every date", caption, hint);
  EXPECT_EQ(caption + "|" + hint, "Zone time|Today's offset%, for every date");
  ExtractHint("Western", caption, hint);
  EXPECT_EQ(caption + "|" + hint, "Western|");
}

TEST(AstroCalendar, ZoneTexts) {
  struct Row {
    int bias;
    Real seconds;
    const char* text;
  } const rows[] = {{0, 0, "0h 0m"}, {-60, 3600, "1h 0m"}, {-120, 7200, "2h 0m"}, {-330, 19800, "5h 30m"},
                    {300, -18000, "-5h 0m"}, {210, -12600, "-3h 30m"}};
  for (const Row& r : rows) {
    Real s = 0;
    std::string text;
    ZoneFromBias(r.bias, s, text);
    EXPECT_EQ(s, r.seconds) << r.bias;
    EXPECT_EQ(text, r.text) << r.bias;
  }
  EXPECT_EQ(CityZoneText(8456), "2h 20m");
  EXPECT_EQ(CityZoneText(10660), "2h 57m");
  EXPECT_EQ(CityZoneText(0), "0h 0m");
}

TEST(AstroCalendar, TheSettingsStringBothWays) {
  vrntest::FixedClockScope clock;  // 1 March 2000
  const Real today = 2451605;
  TSettings s;
  s.julianDay = 2451545.25L;
  s.country = 1;
  s.country2 = 3;
  s.era = 2;
  s.era2 = 4;
  s.city = 5;
  s.timeMode = kLocalTime;
  s.page = 2;
  s.solar = false;
  s.lunar = true;
  s.indiction = false;
  s.bcNegative = true;
  s.hints = true;
  const std::string text = FormatSettings(s);
  EXPECT_EQ(text, "Version_1 2451545.25 1 3 2 4 5 2 2 0 1 0 1 1 ");
  const TSettings back = ParseSettings(text, 6, 5, 6);
  EXPECT_EQ(FormatSettings(back), text);

  struct Row {
    const char* text;
    const char* read;
  } const rows[] = {
      // Without the version: the first use, today at noon.
      {"", "Version_1 2451605 0 0 0 0 0 0 0 1 1 1 0 0 "},
      {"Version_2 2451545 1 1 1 1 1 1 1 0 0 0 1 1", "Version_1 2451605 0 0 0 0 0 0 0 1 1 1 0 0 "},
      // Missing and unreadable tokens take their first-use values; indexes stay in the lists.
      {"Version_1", "Version_1 2451605 0 0 0 0 0 0 0 1 1 1 0 0 "},
      {"Version_1 x 9 -1 99 2 77 5 9 2 1 yes 0 0", "Version_1 2451605 5 0 4 2 5 2 2 1 1 1 0 0 "},
      {"Version_1 1e9 0 0 0 0 0 0 0 1 1 1 0 0", "Version_1 2451605 0 0 0 0 0 0 0 1 1 1 0 0 "},
      {"Version_1 99999999 0 0 0 0 0 0 0 1 1 1 0 0", "Version_1 5373850.4993 0 0 0 0 0 0 0 1 1 1 0 0 "},
      {"Version_1 -99999999 0 0 0 0 0 1 1 1 1 1 0 0", "Version_1 -1931076.5 0 0 0 0 0 1 1 1 1 1 0 0 "},
  };
  for (const Row& r : rows) EXPECT_EQ(FormatSettings(ParseSettings(r.text, 6, 5, 6)), r.read) << r.text;
  EXPECT_EQ(FirstUseSettings().julianDay, today);
}

}  // namespace
