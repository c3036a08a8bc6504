// labels: unit calendars
// Olympiads and the historical cycles of the astronomical calendar: dates to Olympiads and
// back on both sides of 776 BC, the five cycle numbers of a date (from 1 September) against the
// calendar calculator's January cycles, the coupled Western and Byzantine numbers, and the
// suitable years for every choice of ticked cycles.
#include "study/calendars/cycles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "study/calendars/calendar.h"

namespace {

using namespace Astro;

constexpr const char* kChristian = "Years after the birth of Christ";

TEST(Cycles, DatesToOlympiads) {
  struct Row {
    Real adYear;  // astronomical
    int month, day, olympiad, year;
  } const rows[] = {{-775, 7, 1, 1, 1},   {-775, 6, 30, -1, 4}, {-774, 6, 30, 1, 1},  {-774, 7, 1, 1, 2},
                    {-779, 1, 1, -2, 4},  {-776, 7, 1, -1, 4},  {-776, 6, 30, -1, 3}, {0, 7, 1, 194, 4},
                    {1, 7, 1, 195, 1},    {2000, 7, 1, 694, 4}, {2001, 3, 1, 694, 4}, {-9999, 1, 1, -2307, 4}};
  for (const Row& r : rows) {
    const TOlympiad o = CalcOlympiade(r.adYear, r.month, r.day);
    EXPECT_EQ(std::to_string(o.olympiad) + "." + std::to_string(o.year),
              std::to_string(r.olympiad) + "." + std::to_string(r.year))
        << static_cast<double>(r.adYear) << "-" << r.month << "-" << r.day;
  }
}

TEST(Cycles, OlympiadsBackToYearsOnBothSidesOf776BC) {
  // Olympiad -1, year 4 ends on 30 June 776 BC; 1.1 begins the next day.
  EXPECT_EQ(CalcFromOlympiade(-1, 4, 6, 30, kChristian), -776);
  EXPECT_EQ(CalcFromOlympiade(1, 1, 7, 1, kChristian), -776);
  EXPECT_EQ(CalcFromOlympiade(-1, 4, 7, 1, kChristian), -777);
  EXPECT_EQ(CalcFromOlympiade(1, 1, 6, 30, kChristian), -775);
  EXPECT_EQ(CalcFromOlympiade(195, 1, 7, 1, kChristian), 1);
  // Every Olympiad from -300 to 700 in every era goes back to itself.
  const char* eras[] = {kChristian, "-7760701%", "-7530421%", "-55090901%", "-40041001%"};
  const int days[][2] = {{1, 1}, {4, 21}, {6, 30}, {7, 1}, {9, 1}, {12, 31}};
  for (const char* era : eras)
    for (int olympiad = -300; olympiad <= 700; ++olympiad) {
      if (olympiad == 0) continue;
      for (int year = 1; year <= 4; ++year)
        for (const auto& md : days) {
          Real y = CalcFromOlympiade(olympiad, year, md[0], md[1], era);
          ConvEpochToAD(y, md[0], 1, era, md[1]);
          const TOlympiad back = CalcOlympiade(y, md[0], md[1]);
          ASSERT_TRUE(back.olympiad == olympiad && back.year == year)
              << era << " " << olympiad << "." << year << " on " << md[0] << "/" << md[1] << " gave " << back.olympiad
              << "." << back.year;
        }
    }
}

TEST(Cycles, TheFiveNumbersOfADate) {
  struct Row {
    Real adYear;
    int month, day;
    TCycleNumbers c;
  } const rows[] = {{2000, 3, 1, {8, 21, 4, 6, 3}},  {2000, 8, 31, {8, 21, 4, 6, 3}}, {2000, 9, 1, {9, 22, 5, 7, 4}},
                    {-4712, 1, 1, {1, 1, 12, 1, 17}}, {-4713, 9, 1, {1, 1, 12, 1, 17}}, {-4713, 8, 31, {15, 28, 11, 19, 16}}};
  for (const Row& r : rows) {
    const TCycleNumbers c = CalcCycles(r.adYear, r.month, r.day);
    EXPECT_EQ((std::array<int, 5>{c.indiction, c.solar, c.solarByzantine, c.lunar, c.lunarByzantine}),
              (std::array<int, 5>{r.c.indiction, r.c.solar, r.c.solarByzantine, r.c.lunar, r.c.lunarByzantine}))
        << static_cast<double>(r.adYear) << "-" << r.month << "-" << r.day;
  }
  // The Western numbers are the calculator's January cycles until August and the next year's
  // from September on.
  for (int year = -4000; year <= 2099; ++year) {
    if (year == 0) continue;
    const Real astronomical = AstronomicalYear(year);
    const int jp = Calendar::CalculateJulianYear(year);
    for (const auto& [month, next] : {std::pair{1, 0}, {8, 0}, {9, 1}, {12, 1}}) {
      const TCycleNumbers c = CalcCycles(astronomical, month, 15);
      const Calendar::TCycles january = Calendar::CalculateCycles(jp + next);
      ASSERT_TRUE(c.indiction == january.indiction && c.solar == january.solar && c.lunar == january.lunar)
          << year << "/" << month;
      ASSERT_EQ(c.solarByzantine, ByzantineSolar(c.solar));
      ASSERT_EQ(c.lunarByzantine, ByzantineLunar(c.lunar));
    }
  }
}

TEST(Cycles, WesternAndByzantineNumbersGoTogether) {
  EXPECT_EQ(ByzantineSolar(1), 12);
  EXPECT_EQ(ByzantineSolar(17), 28);
  EXPECT_EQ(ByzantineSolar(18), 1);
  EXPECT_EQ(WesternSolar(1), 18);
  EXPECT_EQ(WesternSolar(12), 1);
  EXPECT_EQ(ByzantineLunar(1), 17);
  EXPECT_EQ(ByzantineLunar(4), 1);
  EXPECT_EQ(WesternLunar(1), 4);
  EXPECT_EQ(WesternLunar(17), 1);
  for (int w = 1; w <= 28; ++w) EXPECT_EQ(WesternSolar(ByzantineSolar(w)), w);
  for (int w = 1; w <= 19; ++w) EXPECT_EQ(WesternLunar(ByzantineLunar(w)), w);
}

TEST(Cycles, SuitableYearsForEveryChoiceOfCycles) {
  struct Choice {
    bool solar, lunar, indiction;
    long long period;
  } const choices[] = {{false, false, false, 1}, {true, false, false, 28},  {false, true, false, 19},
                       {false, false, true, 15}, {true, true, false, 532},  {true, false, true, 420},
                       {false, true, true, 285}, {true, true, true, 7980}};
  const Real date = 2000;
  for (const Choice& c : choices)
    for (const auto& [s, l, n] : {std::tuple{1, 1, 1}, {21, 6, 8}, {28, 19, 15}, {5, 12, 3}}) {
      const std::array<Real, 5> years = CalcCycleYears(date, 3, 1, c.solar, c.lunar, c.indiction, s, l, n);
      for (int i = 0; i < 5; ++i) {
        const Real y = years[static_cast<std::size_t>(i)];
        if (i > 0) {
          const Real step = AstronomicalYear(y) - AstronomicalYear(years[static_cast<std::size_t>(i - 1)]);
          EXPECT_EQ(static_cast<long long>(step), c.period) << c.period;
        }
        const TCycleNumbers got = CalcCycles(AstronomicalYear(y), 3, 1);
        if (c.solar) EXPECT_EQ(got.solar, s) << static_cast<double>(y);
        if (c.lunar) EXPECT_EQ(got.lunar, l) << static_cast<double>(y);
        if (c.indiction) EXPECT_EQ(got.indiction, n) << static_cast<double>(y);
      }
      // The middle year lies in the date's own block of the period.
      const Real middle = AstronomicalYear(years[2]);
      EXPECT_LT(std::fabs(static_cast<double>(middle - date)), static_cast<double>(c.period)) << c.period;
    }
  // Only the lunar cycle, number 1: five years 19 apart around 2000 (golden number 1 in 1995).
  const std::array<Real, 5> lunar = CalcCycleYears(2000, 3, 1, false, true, false, 1, 1, 1);
  EXPECT_EQ(lunar, (std::array<Real, 5>{1957, 1976, 1995, 2014, 2033}));
  // Before 1 AD the years are historical BC years: 20 BC, then 1 BC.
  const std::array<Real, 5> early = CalcCycleYears(-9, 3, 1, false, true, false, 1, 1, 1);
  EXPECT_EQ(early[2], -20);
  EXPECT_EQ(early[3], -1);
  EXPECT_EQ(CycleYearInEra(-20, 3, 1, kChristian), -20);
  EXPECT_EQ(CycleYearInEra(-20, 3, 1, "-7760701%"), 756);
}

}  // namespace
