// The astronomical calendar dialog's state and rules without widgets: the date fields of the
// first calendar, the time-of-day preference, the second calendar, the moons and eclipses of
// the AstroCalendar page and the Olympiads and cycles of the Historical Calendar page. The
// form (study/calendars/ui/astrocal_ui.h) shows this state and hands every user action to it.
#pragma once

#include <array>
#include <string>

#include "foundation/basetypes.h"
#include "study/calendars/astrocal.h"
#include "study/calendars/moons.h"

namespace Astro {

struct TCaption {
  std::string caption, hint;
};

// The static texts in the order of section 149.
enum TStaticText {
  st101 = 0,
  st109 = 8,
  st116 = 15,
  st201 = 16,
  st210 = 25,
  kTypeOfCal2 = 26,
  st301 = 27,
  st302 = 28,
  kLabel01 = 29,
  kLabel09 = 37,
  kTypeOfCal = 38,
  kGreg = 39,
  kJulian = 40,
  kBCExpression = 41,
  kStaticTexts = 42
};
// The check boxes, edits and lists of section 270, in its order.
enum TCheckBox { chBC = 0, chHints, chSolar, chLunar, chIndict, kCheckBoxes };
inline constexpr int kEditHints = 29, kListHints = 5;
// The edits and lists of section 270, in its order (the names of their controls).
extern const std::array<const char*, kEditHints> kEditNames;
extern const std::array<const char*, kListHints> kListNames;

struct TAstroTexts {
  std::string caption;
  std::array<std::string, 3> pages;
  std::array<TCaption, kStaticTexts> statics;
  std::array<TCaption, 5> buttons;  // btnCalcCycles, btnCalcOlympiade, btnCalcJulGreg, btnSetTo12h00m, btnCalcJD
  std::array<TCaption, 3> modes;    // Greenwich, zone time, mean local time
  std::array<TCaption, kCheckBoxes> checks;
  std::array<std::string, kEditHints> editHints;
  std::array<std::string, kListHints> listHints;
  TStringList countries, firstGregorianDays, eras, eraBeginnings, cities, longitudes, zones;
  std::array<std::string, 12> months;
  std::array<std::string, 7> days;  // Sunday first
  std::string BCWord() const;
};
// Reads sections 149, 270, the lists 2 to 8 and the month and day names; paired lists of
// different lengths are reported (and the dialog goes on).
TAstroTexts LoadAstroTexts();

class TModel {
 public:
  TAstroTexts texts;

  // ---- the first calendar ----
  std::string year, day, hour = "12", minute = "0", julianDay;
  int month = 0;  // index of cbMonth; -1 none (January)
  int dayOfWeek = 0;
  int country = 0, era = 0;
  Real firstGregorian = 0;  // ed1stGreg's tag
  std::string firstGregorianText, countryHint, firstDayText, eraHint;
  bool gregorian = false;
  std::string leapText;
  TCaption calendarType;

  // ---- preferences ----
  int timeMode = kGreenwich, city = 0, page = 0;
  Real zoneSeconds = 0;  // edZoneCorrection's tag
  std::string zoneText = "0h 0m";
  bool citiesEnabled = false;
  bool bcNegative = false, hints = false;

  // ---- the second calendar ----
  int country2 = 0, era2 = 0;
  Real firstGregorian2 = 0;
  std::string firstGregorian2Text, country2Hint, firstDay2Text, era2Hint;
  std::string year2, month2, day2, leap2Text;
  bool gregorian2 = false;
  TCaption calendarType2;

  // ---- moons and eclipses ----
  bool fullMoonFlag = false;
  TAstroResult astro;
  std::string solarZone;  // edSolarEclObservable
  int newMoonSelected = -1, fullMoonSelected = -1;

  // ---- Olympiads and cycles ----
  std::string olympiad, olympiadYear = "1";
  std::string indiction = "1", solar = "1", solarByzantine = "12", lunar = "1", lunarByzantine = "17";
  bool useSolar = true, useLunar = true, useIndiction = true;
  std::array<std::string, 5> cycleYears;
  int cycleSelected = -1;

  // On show (texts loaded): the settings string, then the recomputation from the Julian Day
  // and from the fields.
  void FormInit(const std::string& settings);
  // The settings string of the dialog's state.
  std::string SaveSettings() const;

  // Calendar fields to the Julian Day; false (nothing recomputed) for a date in the reform gap.
  bool CalcJulGreg();
  // The Julian Day to the fields, moons, second calendar and day of the week.
  void CalcFromJD();
  // CalcFromJD, then the Olympiad, cycles and cycle years of the date.
  void RecomputeFromJD();
  void CalcAllFromJulGreg();

  void CountryClick(int index);
  void Country2Click(int index);
  void IniDateClick(int index);
  void IniDate2Click(int index);
  void SetTimeMode(int mode);  // with the recomputation
  void CitiesClick(int index);
  void SetBCNegative(bool on);
  void YearSpin(int delta);
  void MonthSpin(int delta);
  void DaySpin(int delta);
  void MonthChange(int index);
  void SetTo12h00m();
  void NewMoonChoose(int index);
  void FullMoonChoose(int index);

  void CalcOlympiadeFields();
  void CalcFromOlympiade();
  void CalcCyclesFields();
  void CalcCycleYearsFields();
  void CalcFromCycles();
  // A cycle box changed: its number (not a number: "1"), the coupled box, the suitable years.
  void SolarChange(const std::string& text);
  void SolarByzantineChange(const std::string& text);
  void LunarChange(const std::string& text);
  void LunarByzantineChange(const std::string& text);
  void IndictionChange(const std::string& text);
  void CycleChecks(bool solarOn, bool lunarOn, bool indictionOn);

 private:
  void SetCountry(int index, bool second);
  void SetEra(int index, bool second);
  void ApplyTimeMode(int mode);
  // The dialog's date as an astronomical AD year, month and day (no messages).
  void DialogDate(Real& adYear, int& monthNumber, int& dayNumber) const;
  TMoonTexts MoonTexts() const;
  std::string JulianDateText(Real jd) const;
  std::string EraLine(int index) const;
};

// The texts of the platform message boxes of the dialog.
inline constexpr const char* kRangeMessage = "The Calendar works now only in the range from 10000 BC to 10000 AD!";
inline constexpr const char* kNotFound = "Not found!";

}  // namespace Astro
