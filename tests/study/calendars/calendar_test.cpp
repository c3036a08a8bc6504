// labels: unit calendars
// The calendar calculator's arithmetic and commands: its calendar anchors, every Julian Day of
// its range to a date and back, Easter against an epact computation and published dates, the
// year field's eras and quarter letters from field texts to field texts, the Roman dates, the
// Julian Time list and the cycles, with the dates that must be refused.
#include "study/calendars/calendar.h"

#include <gtest/gtest.h>

#include "support/calendarsupport.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using namespace Calendar;

class CalendarTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::FixedClockScope clock;
  TTexts texts;
  void SetUp() override {
    vrntest::LoadCalendarMessages(sandbox.root());
    texts = LoadTexts();
  }
  void TearDown() override { ResetMsgs(); }

  // The fields after From the Calendar, or empty when it refused.
  TFields Calculated(const std::string& month, const std::string& day, const std::string& year,
                     const std::string& time = "PM") {
    TFields f;
    f.month = month;
    f.day = day;
    f.year = year;
    f.time = time;
    if (!CmdCalculateFromCalendar(f, texts)) return {};
    return f;
  }
  std::size_t Refusals() const {
    std::size_t n = 0;
    for (const vrntest::ShownMessage& m : hooks.messages.shown) n += m.caption.find("[ErrorInvalidDate]") != std::string::npos;
    return n;
  }
};

// Julian Day numbers of the test's own, by the integer formulas of Fliegel and Van Flandern
// (historical years, BC negative).
int JulianCalendarJD(int year, int month, int day) {
  const int y = year < 0 ? year + 1 : year;
  return 367 * y - (7 * (y + 5001 + (month - 9) / 7)) / 4 + (275 * month) / 9 + day + 1729777;
}
int GregorianCalendarJD(int year, int month, int day) {
  const int a = (month - 14) / 12;
  return (1461 * (year + 4800 + a)) / 4 + (367 * (month - 2 - 12 * a)) / 12 - (3 * ((year + 4900 + a) / 100)) / 4 +
         day - 32075;
}

TEST_F(CalendarTest, AnchorsOfTheCalculatorsCalendars) {
  // The British reform: Wednesday 2 September 1752 (Julian) was followed by Thursday 14
  // September (Gregorian); 1800 and 1900 are common years.
  struct Anchor {
    int year, month, day, jd;
    const char* weekday;
  } const anchors[] = {{1752, 9, 14, 2361222, "Thursday"}, {1752, 9, 2, 2361221, "Wednesday"},
                       {1800, 2, 28, 2378555, "Friday"},   {1800, 3, 1, 2378556, "Saturday"},
                       {1800, 12, 31, 2378861, "Wednesday"}, {1, 1, 1, 1721424, "Saturday"},
                       {-1, 12, 31, 1721423, "Friday"},    {-4713, 1, 1, 0, "Monday"},
                       {2099, 12, 31, 2488069, "Thursday"}};
  for (const Anchor& a : anchors) {
    EXPECT_EQ(ConvertDateToJulianDay(a.year, a.month, a.day), a.jd) << a.year << "-" << a.month << "-" << a.day;
    const TDate back = ConvertJulianDayToDate(a.jd);
    EXPECT_EQ(back.year, a.year) << a.jd;
    EXPECT_EQ(back.month, a.month) << a.jd;
    EXPECT_EQ(back.day, a.day) << a.jd;
    EXPECT_EQ(back.jpYear, CalculateJulianYear(a.year)) << a.jd;
    EXPECT_EQ(DayOfWeekName(a.jd, texts), a.weekday) << a.jd;
  }
}

TEST_F(CalendarTest, EveryDayOfTheRangeBecomesADateAndBackItself) {
  TDate previous = ConvertJulianDayToDate(0);
  for (int jd = 0; jd <= kLastJD; ++jd) {
    const TDate d = ConvertJulianDayToDate(jd);
    ASSERT_EQ(ConvertDateToJulianDay(d.year, d.month, d.day), jd) << d.year << "-" << d.month << "-" << d.day;
    const int expected = jd < kFirstGregorianJD ? JulianCalendarJD(d.year, d.month, d.day)
                                                : GregorianCalendarJD(d.year, d.month, d.day);
    ASSERT_EQ(expected, jd) << d.year << "-" << d.month << "-" << d.day;
    if (jd > 0) {
      // The next day, but for the eleven days the reform left out.
      const bool sameMonth = d.year == previous.year && d.month == previous.month;
      if (jd == kFirstGregorianJD)
        ASSERT_TRUE(d.day == 14 && previous.day == 2 && sameMonth);
      else
        ASSERT_TRUE((sameMonth && d.day == previous.day + 1) || d.day == 1) << jd;
    }
    previous = d;
  }
}

// Easter by the epact (the Gregorian computus as Knuth writes it), independent of the
// calculator's formula.
void EasterByEpact(int year, int& month, int& day) {
  const int golden = year % 19 + 1;
  const int century = year / 100 + 1;
  const int solar = 3 * century / 4 - 12;  // the years 1700, 1800, 1900 ... that lost a leap day
  const int lunar = (8 * century + 5) / 25 - 5;
  const int sunday = 5 * year / 4 - solar - 10;
  int epact = (11 * golden + 20 + lunar - solar) % 30;
  if (epact < 0) epact += 30;
  if ((epact == 25 && golden > 11) || epact == 24) ++epact;
  int n = 44 - epact;  // the paschal full moon, counted in March
  if (n < 21) n += 30;
  n = n + 7 - (sunday + n) % 7;
  month = n > 31 ? 4 : 3;
  day = n > 31 ? n - 31 : n;
}

TEST_F(CalendarTest, EasterIsTheComputusAndMatchesPublishedDates) {
  for (int year = 1583; year <= 4099; ++year) {
    int m1 = 0, d1 = 0, m2 = 0, d2 = 0;
    EasterSunday(year, m1, d1);
    EasterByEpact(year, m2, d2);
    ASSERT_EQ(m1 * 100 + d1, m2 * 100 + d2) << year;
  }
  // Published Easter dates, the extremes and 1818, which a 1900-2199 table of full moons puts
  // a week late.
  struct Row {
    int year, month, day;
  } const published[] = {{1818, 3, 22}, {1943, 4, 25}, {2000, 4, 23}, {2008, 3, 23}, {2038, 4, 25}, {2285, 3, 22}};
  for (const Row& r : published) {
    int m = 0, d = 0;
    EasterSunday(r.year, m, d);
    EXPECT_EQ(m * 100 + d, r.month * 100 + r.day) << r.year;
  }
  // The calculator's feast lines of 2001 (paschal full moon Sunday 8 April).
  const TFields f = Calculated("3", "1", "2001");
  ASSERT_GE(f.periods.size(), 5u);
  const TStringList feasts(f.periods.end() - 5, f.periods.end());
  EXPECT_EQ(feasts, (TStringList{"Ash Wednesday February 28", "Easter April 15", "Ascension May 24",
                                 "Pentecost June 3", "Trinity Sunday June 10"}));
  EXPECT_TRUE(CalculateEaster(CalculateJulianYear(1752), texts).empty());
  EXPECT_TRUE(CalculateEaster(CalculateJulianYear(-30), texts).empty());
  EXPECT_EQ(CalculateEaster(CalculateJulianYear(1753), texts).size(), 5u);
}

TEST_F(CalendarTest, TheYearFieldsErasAndQuarters) {
  struct Row {
    const char *month, *day, *year, *time;
    const char *wantMonth, *wantDay, *wantYear, *wantTime;
    int date[3];  // the date it stands for (historical year)
    bool morning;
    const char* line;  // a line the list must hold
  } const rows[] = {
      // A closing "a" with am: Anno Mundi 1 begins on 1 October 4004 BC; without it, January
      // belongs to the year before.
      {"5", "20", "1a am", "AM", "October", "1", "4004 BC", "PM", {-4004, 10, 1}, false, "Anno Mundi - 1 AM"},
      {"1", "1", "1 am", "PM", "January", "1", "4003 BC", "PM", {-4003, 1, 1}, false, "Anno Mundi - 1 AM"},
      {"7", "1", "1.1 op", "PM", "July", "1", "776 BC", "PM", {-776, 7, 1}, false, "Olympiad - 1.1"},
      {"6", "30", "1.1 op", "PM", "June", "30", "775 BC", "PM", {-775, 6, 30}, false, "Olympiad - 1.1"},
      {"7", "1", "194.4 OP", "PM", "July", "1", "1 BC", "PM", {-1, 7, 1}, false, "Olympiad - 194.4"},
      {"7", "1", "195.1 op", "PM", "July", "1", "1 AD", "PM", {1, 7, 1}, false, "Olympiad - 195.1"},
      // Every "n auc" is year n of Rome, which begins on 22 April 753 BC.
      {"may", "1", "1 auc", "PM", "May", "1", "753 BC", "PM", {-753, 5, 1}, false, "Year of Rome - 1"},
      {"March", "1", "1 auc", "PM", "March", "1", "752 BC", "PM", {-752, 3, 1}, false, "Year of Rome - 1"},
      {"4", "21", "754 auc", "PM", "April", "21", "2 AD", "PM", {2, 4, 21}, false, "Year of Rome - 754"},
      {"4", "22", "754 auc", "PM", "April", "22", "1 AD", "PM", {1, 4, 22}, false, "Year of Rome - 754"},
      {"feb", "29", "5 bc", "am", "February", "29", "5 BC", "AM", {-5, 2, 29}, true, "Julian Period - 4709 JP"},
      {"nonsense", "x", "2000", "pm", "January", "1", "2000 AD", "PM", {2000, 1, 1}, false, "Julian Period - 6713 JP"},
      {"13", "40", "1000b", "PM", "January", "1", "1000 AD", "PM", {1000, 1, 1}, false, "Julian Period - 5713 JP"},
      {"1", "1", "1000d ad", "AM", "July", "1", "1000 AD", "PM", {1000, 7, 1}, false, "Julian Period - 5713 JP"},
      // A jubilee year typed back as its October quarter.
      {"1", "1", "955a BC", "PM", "October", "1", "955 BC", "PM", {-955, 10, 1}, false, "Jubilee year - 955a BC"},
  };
  for (const Row& r : rows) {
    const TFields f = Calculated(r.month, r.day, r.year, r.time);
    ASSERT_FALSE(f.year.empty()) << r.year;
    EXPECT_EQ(f.month, r.wantMonth) << r.year;
    EXPECT_EQ(f.day, r.wantDay) << r.year;
    EXPECT_EQ(f.year, r.wantYear) << r.year;
    EXPECT_EQ(f.time, r.wantTime) << r.year;
    const int jd = r.date[0] < 1753 ? JulianCalendarJD(r.date[0], r.date[1], r.date[2])
                                    : GregorianCalendarJD(r.date[0], r.date[1], r.date[2]);
    EXPECT_EQ(f.julianDay, std::to_string(r.morning ? jd - 1 : jd)) << r.year;
    EXPECT_EQ(f.dayOfWeek, DayOfWeekName(jd, texts)) << r.year;
    EXPECT_NE(std::find(f.periods.begin(), f.periods.end(), r.line), f.periods.end()) << r.year << ": " << r.line;
  }
  EXPECT_EQ(Refusals(), 0u);
}

TEST_F(CalendarTest, TheJulianTimeListOfADate) {
  // 14 November 7 BC: every line as the user reads it.
  const TFields f = Calculated("11", "14", "7 bc");
  EXPECT_EQ(f.periods, (TStringList{"Julian Period - 4707 JP", "Anno Mundi - 3998 AM", "Olympiad - 193.2",
                                    "Year of Rome - 747", "Sabbatical year - 3a BC", "Jubilee year - 26a AD",
                                    "XVIII Kalends December"}));
  EXPECT_EQ(f.julianDay, "1719184");
  EXPECT_EQ(f.dayOfWeek, "Saturday");
  EXPECT_EQ(f.lunar + " " + f.solar + " " + f.indiction, "14 3 12");
  // After 70 AD no sabbatical or jubilee year; after 1752 the feasts.
  const TFields later = Calculated("3", "1", "2001");
  EXPECT_EQ(later.periods, (TStringList{"Julian Period - 6714 JP", "Anno Mundi - 6004 AM", "Olympiad - 694.4",
                                        "Year of Rome - 2753", "Kalends March", "Ash Wednesday February 28",
                                        "Easter April 15", "Ascension May 24", "Pentecost June 3",
                                        "Trinity Sunday June 10"}));
}

TEST_F(CalendarTest, RomanDates) {
  struct Row {
    int year, month, day;
    const char* roman;
  } const rows[] = {
      {-7, 11, 14, "XVIII Kalends December"}, {-7, 12, 25, "VIII Kalends January"}, {2000, 1, 2, "IV Nones January"},
      {2000, 3, 1, "Kalends March"},          {2000, 3, 7, "Nones March"},          {2000, 3, 8, "VIII Ides March"},
      {2000, 3, 15, "Ides March"},            {2000, 3, 16, "XVII Kalends April"},  {2000, 2, 14, "XVII Kalends March"},
      {1999, 2, 14, "XVI Kalends March"},     {2000, 1, 14, "XIX Kalends February"},
      // 46 to 8 BC: months of 31 and 30 days in turn from March, February 29 days, 30 in the
      // leap years 42, 39 ... 9 BC.
      {-20, 9, 14, "XIX Kalends October"},    {-20, 12, 14, "XVIII Kalends January"},
      {-20, 8, 31, ""},                       {-42, 2, 14, "XVIII Kalends March"},
      {-43, 2, 14, "XVII Kalends March"},     {-6, 2, 14, "XVI Kalends March"},
      // Before 46 BC: the old year of 355 days.
      {-50, 1, 14, "XVII Kalends February"},  {-50, 2, 14, "XVI Kalends March"},
      {-50, 2, 29, ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ConvertToRomanTime(CalculateJulianYear(r.year), r.month, r.day, texts), r.roman)
        << r.year << "-" << r.month << "-" << r.day;
}

TEST_F(CalendarTest, DatesThatDoNotExistAreRefusedAndTheFieldsKept) {
  struct Row {
    const char *month, *day, *year;
  } const rows[] = {{"4", "31", "2000"},    {"2", "29", "1900"}, {"2", "29", "2001"}, {"9", "3", "1752"},
                    {"9", "13", "1752"},    {"1", "1", "4714 bc"}, {"1", "1", "2100"}, {"12", "31", "6000"}};
  std::size_t refused = 0;
  for (const Row& r : rows) {
    TFields f;
    f.month = r.month;
    f.day = r.day;
    f.year = r.year;
    f.julianDay = "kept";
    EXPECT_FALSE(CmdCalculateFromCalendar(f, texts)) << r.month << "/" << r.day << "/" << r.year;
    EXPECT_EQ(f.julianDay, "kept");
    EXPECT_EQ(Refusals(), ++refused);
  }
  // 29 February 1600 and 2000 exist in the Gregorian calendar, 1700 did not.
  EXPECT_FALSE(Calculated("2", "29", "2000").year.empty());
  EXPECT_FALSE(Calculated("2", "29", "1700").year.empty()) << "Julian before 1752";
  EXPECT_TRUE(Calculated("2", "29", "1800").year.empty());
}

TEST_F(CalendarTest, TheJulianDayAndTheCyclesCommands) {
  TFields f;
  f.julianDay = "2361222";
  CmdCalculateFromJulianDay(f, texts);
  EXPECT_EQ(f.month + " " + f.day + " " + f.year + " " + f.time, "September 14 1752 AD PM");
  EXPECT_EQ(f.dayOfWeek, "Thursday");
  f.julianDay = "not a day";
  CmdCalculateFromJulianDay(f, texts);
  EXPECT_EQ(f.julianDay, "1721424");
  EXPECT_EQ(f.month + " " + f.day + " " + f.year, "January 1 1 AD");
  f.julianDay = "9999999 x";
  CmdCalculateFromJulianDay(f, texts);
  EXPECT_EQ(f.julianDay, "2488069");
  EXPECT_EQ(f.year, "2099 AD");

  // The cycles 1, 1, 1 are JP year 1; the cycles of 2099 its last year; cycles no year up to
  // 2099 AD has are refused.
  TFields c;
  c.lunar = "1";
  c.solar = "1";
  c.indiction = "1";
  ASSERT_TRUE(CmdCalculateFromCycles(c, texts));
  EXPECT_EQ(c.month + " " + c.day + " " + c.year + " " + c.julianDay, "January 1 4713 BC 0");
  c.lunar = "10";
  c.solar = "8";
  c.indiction = "2";
  ASSERT_TRUE(CmdCalculateFromCycles(c, texts));
  EXPECT_EQ(c.year, "2099 AD");
  const TCycles jp7000 = CalculateCycles(7000);
  c.lunar = std::to_string(jp7000.lunar);
  c.solar = std::to_string(jp7000.solar);
  c.indiction = std::to_string(jp7000.indiction);
  c.year = "kept";
  EXPECT_FALSE(CmdCalculateFromCycles(c, texts));
  EXPECT_EQ(c.year, "kept");
  EXPECT_EQ(Refusals(), 1u);
  // Numbers outside the cycles are limited to them.
  c.lunar = "0";
  c.solar = "99";
  c.indiction = "x";
  ASSERT_TRUE(CmdCalculateFromCycles(c, texts));
  EXPECT_EQ(c.lunar + " " + c.solar + " " + c.indiction, "1 28 1");
}

TEST_F(CalendarTest, ConvertNumberAndTheShowingDefaults) {
  struct Row {
    const char* text;
    int minimum, fallback, maximum, value;
    const char* rewritten;
  } const rows[] = {{"12 ad", 1, 1, 6100, 12, "12 ad"}, {"x bc", 1, 1, 6100, 1, "1 bc"}, {"9999", 1, 1, 6100, 6100, "6100"},
                    {"", 0, 0, 12, 0, "0"},             {"-3", 1, 1, 31, 1, "1"},       {"  7  ", 1, 1, 31, 7, "7"}};
  for (const Row& r : rows) {
    std::string edit = r.text;
    EXPECT_EQ(ConvertNumber(edit, r.minimum, r.fallback, r.maximum), r.value) << r.text;
    EXPECT_EQ(edit, r.rewritten) << r.text;
  }
  // On show: today, in the morning AM.
  clock.clock.now = {2001, 3, 1, 9, 30, 0};
  TFields f;
  FormShowFields(f, texts);
  EXPECT_EQ(f.month + " " + f.day + " " + f.year + " " + f.time, "March 1 2001 AD AM");
  EXPECT_EQ(f.julianDay, std::to_string(GregorianCalendarJD(2001, 3, 1) - 1));
  clock.clock.now.hour = 12;
  FormShowFields(f, texts);
  EXPECT_EQ(f.time, "PM");
}

}  // namespace
