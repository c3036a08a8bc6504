// labels: unit calendars
// The astronomical calendar dialog's rules without widgets, over the shipped texts and a
// fixed clock: the first use and the stored settings, what wrong input gives, the reform gap,
// the spin buttons over year 0, the BC display, eras and the second calendar, the time-of-day
// modes, the moon lists and their eclipse fields, and the Olympiad and cycle commands.
#include "study/calendars/astromodel.h"

#include <gtest/gtest.h>

#include "support/calendarsupport.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using namespace Astro;

class AstroModel : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::FixedClockScope clock;  // 1 March 2000, 9:30
  TModel m;
  void SetUp() override {
    vrntest::LoadCalendarMessages(sandbox.root());
    m.texts = LoadAstroTexts();
    ASSERT_TRUE(hooks.messages.shown.empty()) << hooks.messages.shown[0].text;
  }
  void TearDown() override { ResetMsgs(); }

  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const vrntest::ShownMessage& s : hooks.messages.shown) texts.push_back(s.text);
    hooks.messages.shown.clear();
    return texts;
  }
  std::string Date() const {
    return m.day + " " + m.texts.months[static_cast<std::size_t>(m.month)] + " " + m.year + " " + m.hour + ":" +
           m.minute;
  }
  void Type(const std::string& day, int month, const std::string& year, const std::string& hour = "12",
            const std::string& minute = "0") {
    m.day = day;
    m.month = month - 1;
    m.year = year;
    m.hour = hour;
    m.minute = minute;
  }
};

TEST_F(AstroModel, TheFirstUseAndTheStoredSettings) {
  m.FormInit("");
  EXPECT_EQ(m.julianDay, "2451605");
  EXPECT_EQ(Date(), "1 March 2000 12:0");
  EXPECT_EQ(m.texts.days[static_cast<std::size_t>(m.dayOfWeek)], "Wednesday");
  EXPECT_EQ(m.firstGregorianText, "October 5, 1582");
  EXPECT_EQ(m.countryHint.substr(0, 6), "Italy,");
  EXPECT_EQ(m.calendarType.caption, "Gregorian");
  EXPECT_EQ(m.leapText, "-13");
  EXPECT_EQ(m.zoneText, "0h 0m");
  EXPECT_FALSE(m.citiesEnabled);
  EXPECT_EQ(m.SaveSettings(), "Version_1 2451605 0 0 0 0 0 0 0 1 1 1 0 0 ");
  EXPECT_TRUE(Shown().empty());

  TModel kept;
  kept.texts = m.texts;
  kept.FormInit("Version_1 2299161.25 1 2 3 4 5 2 1 0 1 0 1 1 ");
  EXPECT_EQ(kept.SaveSettings(), "Version_1 2299161.25 1 2 3 4 5 2 1 0 1 0 1 1 ");
  EXPECT_EQ(kept.country, 1);
  EXPECT_EQ(kept.era, 3);
  EXPECT_EQ(kept.timeMode, kLocalTime);
  EXPECT_TRUE(kept.citiesEnabled);
  EXPECT_EQ(kept.zoneText, "0h 0m") << "Greenwich, the sixth city";
  EXPECT_EQ(kept.page, 1);
  EXPECT_FALSE(kept.useSolar);
  EXPECT_TRUE(kept.bcNegative && kept.hints);
  // 15 October 1582 at 18:00 Greenwich is 4 October in Great Britain.
  EXPECT_EQ(kept.day + " " + kept.texts.months[static_cast<std::size_t>(kept.month)], "5 October");
  EXPECT_EQ(kept.calendarType.caption, "Julian");

  TModel damaged;
  damaged.texts = m.texts;
  damaged.FormInit("Version_1 garbage here");
  EXPECT_EQ(damaged.SaveSettings(), "Version_1 2451605 0 0 0 0 0 0 0 1 1 1 0 0 ");
}

TEST_F(AstroModel, WrongInputIsReplacedWithItsMessage) {
  m.FormInit("");
  struct Row {
    const char *day, *year, *hour, *minute;
    const char* message;
    const char* date;  // as the fields show it after
  } const rows[] = {
      {"x", "2000", "12", "0", "Wrong day input!", "1 March 2000 12:0"},
      {"32", "2000", "12", "0", "Wrong day input!", "1 March 2000 12:0"},
      {"2", "x", "12", "0", "Wrong year input!", "2 March 1999 12:0"},
      {"2", "0", "12", "0", "Wrong year input!", "2 March 1999 12:0"},
      {"2", "2000", "noon", "0", "Wrong hour input!", "2 March 2000 12:0"},
      {"2", "2000", "24", "0", "Wrong hour input!", "2 March 2000 12:0"},
      {"2", "2000", "13", "half", "Wrong minute input!", "2 March 2000 13:0"},
  };
  for (const Row& r : rows) {
    Type(r.day, 3, r.year, r.hour, r.minute);
    m.CalcAllFromJulGreg();
    EXPECT_EQ(Shown(), std::vector<std::string>{r.message}) << r.day << " " << r.year << " " << r.hour;
    EXPECT_EQ(Date(), r.date) << r.message;
  }
  m.julianDay = "soon";
  m.RecomputeFromJD();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Wrong Julian Day input!"});
  EXPECT_EQ(m.julianDay, "2451605");
  m.julianDay = "1e9";
  m.RecomputeFromJD();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Wrong Julian Day input!"});
  m.julianDay = "9999999";
  m.RecomputeFromJD();
  EXPECT_EQ(Shown(), std::vector<std::string>{kRangeMessage});
  EXPECT_EQ(m.julianDay, "5373850.4993");
  EXPECT_EQ(Date(), "31 December 10000 23:59");
  Type("1", 1, "10001");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(Shown(), std::vector<std::string>{kRangeMessage});
  EXPECT_EQ(m.year, "10000");
}

TEST_F(AstroModel, TheReformByTheDayAndItsGap) {
  m.FormInit("");
  Type("4", 10, "1582");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(m.julianDay, "2299160");
  EXPECT_FALSE(m.gregorian);
  EXPECT_EQ(m.calendarType.caption, "Julian");
  Type("15", 10, "1582");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(m.julianDay, "2299161");
  EXPECT_TRUE(m.gregorian);
  EXPECT_EQ(m.leapText, "-10");
  // Midnight of the first Gregorian day stays on it.
  Type("15", 10, "1582", "0", "0");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(Date(), "15 October 1582 0:0");
  EXPECT_TRUE(Shown().empty());
  // The ten days between: message 75 and nothing recomputed.
  for (const char* day : {"5", "10", "14"}) {
    Type(day, 10, "1582");
    m.CalcAllFromJulGreg();
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << day;
    EXPECT_EQ(hooks.messages.shown.size(), 0u);
    EXPECT_EQ(m.julianDay, "2299160.5") << day;
    EXPECT_EQ(m.day, day);
  }
  // Great Britain has them; its gap is September 1752.
  m.CountryClick(1);
  Type("10", 10, "1582");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(m.julianDay, "2299166");
  Type("9", 9, "1752");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(AstroModel, SpinButtonsGoOverYearZero) {
  m.FormInit("");
  Type("1", 7, "-1");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(m.year, "1 BC");
  m.YearSpin(1);
  EXPECT_EQ(m.year, "1");
  m.YearSpin(-1);
  EXPECT_EQ(m.year, "1 BC");
  Type("15", 12, "1");
  m.MonthSpin(1);
  EXPECT_EQ(Date(), "15 January 2 12:0");
  m.MonthSpin(-1);
  m.MonthSpin(-12);
  EXPECT_EQ(Date(), "15 December 1 BC 12:0");
  const std::string jd = m.julianDay;
  m.DaySpin(1);
  EXPECT_EQ(Date(), "16 December 1 BC 12:0");
  m.DaySpin(-1);
  EXPECT_EQ(m.julianDay, jd);
  m.SetBCNegative(true);
  EXPECT_EQ(m.year, "-1");
  m.SetBCNegative(false);
  // Typed back with the BC word, the year stays.
  Type("1", 1, "756 bc");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(m.year, "756 BC");
  m.hour = "7";
  m.SetTo12h00m();
  EXPECT_EQ(Date(), "1 January 756 BC 12:0");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(AstroModel, ErasCountriesAndTheSecondCalendar) {
  m.FormInit("");
  m.IniDateClick(1);  // Olympiads
  EXPECT_EQ(m.firstDayText, "July 1, 776 BC");
  EXPECT_EQ(m.eraHint, "Years from the first Olympiad, 1 July 776 BC");
  EXPECT_EQ(m.year, "2775");
  EXPECT_EQ(m.julianDay, "2451605");
  m.IniDateClick(4);  // Anno Mundi, from October
  EXPECT_EQ(m.year, "6003");
  m.IniDateClick(0);
  EXPECT_EQ(m.firstDayText, "");
  EXPECT_EQ(m.year, "2000");
  // The same day in Russia, in the Byzantine world era: Julian until 1918.
  m.Country2Click(2);
  m.IniDate2Click(3);
  EXPECT_EQ(m.firstGregorian2Text, "February 1, 1918");
  EXPECT_EQ(m.day2 + " " + m.month2 + " " + m.year2, "1 March 7508");
  EXPECT_EQ(m.calendarType2.caption, "Gregorian");
  Type("1", 3, "1900");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(m.day2 + " " + m.month2 + " " + m.year2, "17 February 7408");
  EXPECT_EQ(m.calendarType2.caption, "Julian");
  EXPECT_EQ(m.leap2Text, "-12");
  Type("1", 3, "2000");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(m.julianDay, "2451605");
  // The Gregorian calendar for every date: its reform day lies before the range.
  m.CountryClick(5);
  EXPECT_EQ(m.firstGregorianText, "May 1, 10001 BC");
  EXPECT_EQ(m.countryHint, "The Gregorian calendar for every date of the range (no reform)");
  EXPECT_TRUE(m.gregorian);
  m.CountryClick(4);
  EXPECT_FALSE(m.gregorian);
  EXPECT_EQ(Date(), "1 March 2000 12:0");
  EXPECT_EQ(m.julianDay, "2451618");
}

TEST_F(AstroModel, TimeOfDayModes) {
  m.FormInit("");
  clock.clock.bias = -120;
  m.SetTimeMode(kZoneTime);
  EXPECT_EQ(m.zoneText, "2h 0m");
  EXPECT_EQ(m.zoneSeconds, 7200);
  EXPECT_EQ(m.julianDay, "2451605") << "the Julian Day stays";
  EXPECT_EQ(Date(), "1 March 2000 14:0");
  m.city = 0;
  m.SetTimeMode(kLocalTime);
  EXPECT_TRUE(m.citiesEnabled);
  EXPECT_EQ(m.zoneText, "2h 20m");
  EXPECT_EQ(Date(), "1 March 2000 14:21") << "12:00 and 2h 20m 56s, to the minute";
  m.CitiesClick(4);  // Babylon
  EXPECT_EQ(m.zoneText, "2h 57m");
  const std::string settings = m.SaveSettings();
  EXPECT_EQ(settings.substr(settings.find(' ', 10)), " 0 0 0 0 4 2 0 1 1 1 0 0 ");
  m.SetTimeMode(kGreenwich);
  EXPECT_EQ(Date(), "1 March 2000 12:0");
  EXPECT_FALSE(m.citiesEnabled);
}

TEST_F(AstroModel, MoonListsAndTheLunarFields) {
  m.FormInit("");
  Type("1", 1, "2000", "0", "0");
  m.CalcAllFromJulGreg();
  EXPECT_EQ(m.astro.lunations[0].newMoonText, "Jan 6, 2000   18h 13m");
  EXPECT_EQ(m.solarZone, "Northern polar region");
  EXPECT_FALSE(m.astro.lunarFields.penumbral.empty());
  // A window whose first full-moon candidate is no eclipse clears the fields, the
  // magnitudes as well.
  Type("14", 7, "2001", "0", "0");
  m.CalcAllFromJulGreg();
  const TLunarFields& f = m.astro.lunarFields;
  EXPECT_EQ(f.startPartial + f.startTotal + f.maximum + f.endTotal + f.endPartial + f.penumbral + f.umbral, "");
  EXPECT_EQ(m.astro.lunarLines[6], "Penumbral magnitude: , Umbral magnitude: ");
  // A full moon chosen in 1800 and in 2000 starts the new list.
  for (const char* year : {"1800", "2000"}) {
    Type("1", 1, year, "0", "0");
    m.CalcAllFromJulGreg();
    const Real chosen = m.astro.lunations[5].fullMoon;
    m.FullMoonChoose(5);
    EXPECT_NEAR(static_cast<double>(m.astro.lunations[0].fullMoon), static_cast<double>(chosen), 1e-3) << year;
    EXPECT_EQ(m.fullMoonSelected, 5);
    EXPECT_FALSE(m.fullMoonFlag) << "it serves one computation";
    const Real newMoon = m.astro.lunations[2].newMoon;
    m.NewMoonChoose(2);
    EXPECT_NEAR(static_cast<double>(m.astro.lunations[0].newMoon), static_cast<double>(newMoon), 1e-3) << year;
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(AstroModel, OlympiadsAndCycles) {
  m.FormInit("");
  EXPECT_EQ(m.olympiad + "." + m.olympiadYear, "694.3");
  EXPECT_EQ(m.indiction + " " + m.solar + " " + m.solarByzantine + " " + m.lunar + " " + m.lunarByzantine,
            "8 21 4 6 3");
  EXPECT_EQ(m.cycleYears[2], "2000");
  // Olympiad -1, year 4, on 30 June is 776 BC; 1.1 on 1 July too.
  Type("30", 6, "2000");
  m.olympiad = "-1";
  m.olympiadYear = "4";
  m.CalcFromOlympiade();
  EXPECT_EQ(m.year, "776 BC");
  EXPECT_EQ(m.olympiad + "." + m.olympiadYear, "-1.4");
  Type("1", 7, "2000");
  m.olympiad = "1";
  m.olympiadYear = "1";
  m.CalcFromOlympiade();
  EXPECT_EQ(m.year, "776 BC");
  EXPECT_TRUE(Shown().empty());
  // Olympiad 0 and a fifth year are no numbers.
  m.olympiad = "0";
  m.olympiadYear = "5";
  m.CalcFromOlympiade();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Wrong number of Olympic Cycle!", "Wrong number of Olympic year!"}));
  EXPECT_EQ(m.olympiad + "." + m.olympiadYear, "696.1");
  EXPECT_EQ(m.year, "2005");

  // The coupled boxes.
  m.SolarByzantineChange("x");
  EXPECT_EQ(m.solarByzantine + " " + m.solar, "1 18");
  m.LunarChange("5");
  EXPECT_EQ(m.lunarByzantine, "2");
  m.LunarByzantineChange("20");
  EXPECT_EQ(m.lunarByzantine + " " + m.lunar, "1 4");
  m.IndictionChange("16");
  EXPECT_EQ(m.indiction, "1");
  // Only the lunar cycle ticked: 19 years apart; the middle one set as the year.
  m.LunarChange("1");
  m.CycleChecks(false, true, false);
  EXPECT_EQ((std::array<std::string, 5>{"1957", "1976", "1995", "2014", "2033"}), m.cycleYears);
  m.cycleSelected = 3;
  m.CalcFromCycles();
  EXPECT_EQ(m.year, "2014");
  // All three ticked: 7980 years apart; the first lies outside the range and is refused.
  m.CycleChecks(true, true, true);
  m.cycleSelected = 0;
  m.CalcFromCycles();
  EXPECT_EQ(Shown(), std::vector<std::string>{kRangeMessage});
  EXPECT_EQ(m.year, "2014");
}

TEST(AstroTexts, PairedListsOfDifferentLengthsAreReported) {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::LoadCalendarMessages(sandbox.root(), {{7, {"2299161%1582"}}, {5, {"Christian era"}}, {3, {"8456"}}});
  const TAstroTexts t = LoadAstroTexts();
  std::vector<std::string> shown;
  for (const vrntest::ShownMessage& s : hooks.messages.shown) shown.push_back(s.text);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Missing items in ControlAstroCountry or ControlAstroGreg messages",
                       "Missing items in ControlAstroEpochName or ControlAstroEpochBeginning messages",
                       "Missing items in ControlAstroCities or ControlAstroCitiesLongitudes messages"}));
  // The dialog goes on: a country without its line is one without a reform day.
  vrntest::FixedClockScope clock;
  TModel m;
  m.texts = t;
  m.FormInit("Version_1 2451545 3 0 4 0 5 2 0 1 1 1 0 0 ");
  EXPECT_EQ(m.firstGregorianText, kNotFound);
  EXPECT_EQ(m.zoneText, "0h 0m");
  EXPECT_EQ(m.julianDay, "2451545");
  ResetMsgs();
}

}  // namespace
