#include "study/calendars/astromodel.h"

#include <algorithm>
#include <cmath>

#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "study/calendars/calclock.h"
#include "study/calendars/calendar.h"
#include "study/calendars/cycles.h"

namespace Astro {

const std::array<const char*, kEditHints> kEditNames = {
    "edYear",          "edDay",          "edHour",          "edMinute",          "edJulianDay",
    "edLeap",          "ed1stGreg",      "edFirstDay",      "edZoneCorrection",  "edStartPartLun",
    "edStartTotalLun", "edMaxLunarEclipse", "edEndTotalLun", "edEndPartLun",      "edLunarShadow",
    "edLunarSemiShadow", "edSolarEclObservable", "edOlympCycle", "ed1stGreg2",    "edFirstDay2",
    "edYear2",         "edMonth2",       "edDay2",          "edLeap2",           "cbMonth",
    "cbOlympYear",     "cbNewMoon",      "cbFullMoon",      "cbCycleList"};
const std::array<const char*, kListHints> kListNames = {"cbCyclesIndicts", "cbCyclesSol1", "cbCyclesSol2",
                                                        "cbCyclesLun1", "cbCyclesLun2"};

namespace {

constexpr int kMessageInvalidDate = 75;

void Warn(const std::string& text) { MessageBox(text, kMsgWarning, kMsgStylePlain, gProductName); }

std::string Line(const TStringList& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : std::string();
}

int ClampIndex(int index, const TStringList& list) {
  return std::clamp(index, 0, std::max(static_cast<int>(list.size()) - 1, 0));
}

// A whole number of a field within bounds.
bool ReadWhole(const std::string& text, int low, int high, int& value) {
  std::int32_t v = 0;
  if (!ReadInt32(VBTrim(text), v) || v < low || v > high) return false;
  value = v;
  return true;
}

// One step over the missing year 0.
Real StepYear(Real year, int delta) {
  Real y = year + delta;
  if (y == 0) y += delta;
  return y;
}

}  // namespace

std::string TAstroTexts::BCWord() const {
  const std::string word = VBTrim(statics[kBCExpression].caption);
  return word.empty() ? "BC" : word;
}

TAstroTexts LoadAstroTexts() {
  TAstroTexts t;
  std::string line;
  auto split = [](const std::string& l, TCaption& c) { ExtractHint(l, c.caption, c.hint); };
  GetMessage(149, t.caption);
  for (std::string& p : t.pages) GetMessage(0, p);
  for (TCaption& s : t.statics) {
    GetMessage(0, line);
    split(line, s);
  }
  for (TCaption& b : t.buttons) {
    GetMessage(0, line);
    split(line, b);
  }
  for (TCaption& m : t.modes) {
    GetMessage(0, line);
    split(line, m);
  }
  CheckExcessMessageLines();
  for (std::size_t i = 0; i < t.checks.size(); ++i) {
    GetMessage(i == 0 ? 270 : 0, line);
    split(line, t.checks[i]);
  }
  // Edits and lists: a line without "%" is the hint.
  auto hintOf = [](const std::string& l) {
    const std::size_t percent = l.find('%');
    return percent == std::string::npos ? l : l.substr(percent + 1);
  };
  for (std::string& h : t.editHints) {
    GetMessage(0, line);
    h = hintOf(line);
  }
  for (std::string& h : t.listHints) {
    GetMessage(0, line);
    h = hintOf(line);
  }
  CheckExcessMessageLines();
  GetMessageList(4, t.countries, "");
  GetMessageList(7, t.firstGregorianDays, "");
  GetMessageList(6, t.eras, "");
  GetMessageList(5, t.eraBeginnings, "");
  GetMessageList(2, t.cities, "");
  GetMessageList(3, t.longitudes, "");
  GetMessageList(8, t.zones, "");
  Calendar::LoadMonthAndDayNames(t.months, t.days);
  if (t.countries.size() != t.firstGregorianDays.size())
    Warn("Missing items in ControlAstroCountry or ControlAstroGreg messages");
  if (t.eras.size() != t.eraBeginnings.size())
    Warn("Missing items in ControlAstroEpochName or ControlAstroEpochBeginning messages");
  if (t.cities.size() != t.longitudes.size())
    Warn("Missing items in ControlAstroCities or ControlAstroCitiesLongitudes messages");
  return t;
}

// ---- helpers ----------------------------------------------------------------------------

std::string TModel::EraLine(int index) const { return Line(texts.eraBeginnings, index); }

std::string TModel::JulianDateText(Real jd) const {
  const TDateTime t = JDtoYMDHM(jd, false, 0);
  return texts.months[static_cast<std::size_t>(t.month - 1)] + " " + std::to_string(t.day) + ", " +
         Normal2BC(HistoricalYear(t.year), bcNegative, texts.BCWord());
}

TMoonTexts TModel::MoonTexts() const {
  TMoonTexts m;
  m.months = texts.months;
  m.bcNegative = bcNegative;
  m.bcWord = texts.BCWord();
  for (int i = 0; i < 5; ++i) m.zones[static_cast<std::size_t>(i)] = Line(texts.zones, i);
  for (int i = 0; i < 8; ++i) m.lunarCaptions[static_cast<std::size_t>(i)] = texts.statics[st109 + i].caption;
  return m;
}

void TModel::DialogDate(Real& adYear, int& monthNumber, int& dayNumber) const {
  monthNumber = month >= 0 && month < 12 ? month + 1 : 1;
  if (!ReadWhole(day, 1, 31, dayNumber)) dayNumber = 1;
  Real y = 1999;
  if (!BC2Normal(year, texts.BCWord(), y) || y == 0) y = 1999;
  ConvEpochToAD(y, monthNumber, 1, EraLine(era), dayNumber);
  adYear = y;
}

// ---- settings ---------------------------------------------------------------------------

void TModel::FormInit(const std::string& settings) {
  const TSettings s = ParseSettings(settings, static_cast<int>(texts.countries.size()),
                                    static_cast<int>(texts.eras.size()), static_cast<int>(texts.cities.size()));
  julianDay = FormatJulianDay(s.julianDay);
  bcNegative = s.bcNegative;
  hints = s.hints;
  SetCountry(s.country, false);
  SetCountry(s.country2, true);
  SetEra(s.era, false);
  SetEra(s.era2, true);
  city = ClampIndex(s.city, texts.cities);
  ApplyTimeMode(s.timeMode);
  page = s.page;
  useSolar = s.solar;
  useLunar = s.lunar;
  useIndiction = s.indiction;
  RecomputeFromJD();
  CalcAllFromJulGreg();
}

std::string TModel::SaveSettings() const {
  TSettings s;
  if (!ReadReal(julianDay, s.julianDay)) s.julianDay = TodayNoon();
  s.julianDay = std::clamp(s.julianDay, kFirstJulianDay, kLastJulianDay);
  s.country = country;
  s.country2 = country2;
  s.era = era;
  s.era2 = era2;
  s.city = city;
  s.timeMode = timeMode;
  s.page = page;
  s.solar = useSolar;
  s.lunar = useLunar;
  s.indiction = useIndiction;
  s.bcNegative = bcNegative;
  s.hints = hints;
  return FormatSettings(s);
}

// ---- the date -----------------------------------------------------------------------------

bool TModel::CalcJulGreg() {
  const int monthNumber = month >= 0 && month < 12 ? month + 1 : 1;
  int dayNumber = 1;
  if (!ReadWhole(day, 1, 31, dayNumber)) {
    Warn("Wrong day input!");
    dayNumber = Calendars::clock().Now().day;
    day = std::to_string(dayNumber);
  }
  Real y = 0;
  if (!BC2Normal(year, texts.BCWord(), y) || y == 0 || std::fabs(y) > 100000) {
    Warn("Wrong year input!");
    y = 1999;
    year = "1999";
  }
  int h = 12, m = 0;
  if (!ReadWhole(hour, 0, 23, h)) {
    Warn("Wrong hour input!");
    h = 12;
    hour = "12";
  }
  if (!ReadWhole(minute, 0, 59, m)) {
    Warn("Wrong minute input!");
    m = 0;
    minute = "0";
  }
  ConvEpochToAD(y, monthNumber, 1, EraLine(era), dayNumber);
  const TJulianDay r = JulianDay(firstGregorian, m, h, dayNumber, monthNumber, y, zoneSeconds);
  if (r.inGap) {
    std::string shown;
    ErrMsgRtn(kMessageInvalidDate, "", shown);
    return false;
  }
  Real jd = r.jd;
  if (jd < kFirstJulianDay || jd > kLastJulianDay) {
    Warn(kRangeMessage);
    jd = std::clamp(jd, kFirstJulianDay, kLastJulianDay);
  }
  julianDay = FormatJulianDay(jd);
  gregorian = r.gregorian;
  calendarType = texts.statics[gregorian ? kGreg : kJulian];
  leapText = std::to_string(r.leap);
  return true;
}

void TModel::CalcFromJD() {
  Real jd = 0;
  if (!ReadReal(julianDay, jd)) {
    Warn("Wrong Julian Day input!");
    jd = TodayNoon();
  } else if (jd < kFirstJulianDay || jd > kLastJulianDay) {
    Warn(kRangeMessage);
    jd = std::clamp(jd, kFirstJulianDay, kLastJulianDay);
  }
  julianDay = FormatJulianDay(jd);
  astro = CalcAstro(jd, fullMoonFlag, zoneSeconds, firstGregorian, MoonTexts());
  fullMoonFlag = false;
  if (!astro.solarZone.empty()) solarZone = astro.solarZone;

  gregorian = GregorianAt(jd, firstGregorian, zoneSeconds);
  const TDateTime t = JDtoYMDHM(jd, gregorian, zoneSeconds);
  month = t.month - 1;
  day = std::to_string(t.day);
  hour = std::to_string(t.hour);
  minute = std::to_string(t.minute);
  Real y = t.year;
  ConvEpochToAD(y, t.month, 0, EraLine(era), t.day);
  year = Normal2BC(y, bcNegative, texts.BCWord());
  calendarType = texts.statics[gregorian ? kGreg : kJulian];
  leapText = std::to_string(JulianDay(kAlwaysGregorian, 0, 12, t.day, t.month, t.year, 0).leap);

  gregorian2 = GregorianAt(jd, firstGregorian2, zoneSeconds);
  const TDateTime t2 = JDtoYMDHM(jd, gregorian2, zoneSeconds);
  Real y2 = t2.year;
  ConvEpochToAD(y2, t2.month, 0, EraLine(era2), t2.day);
  year2 = Normal2BC(y2, bcNegative, texts.BCWord());
  month2 = texts.months[static_cast<std::size_t>(t2.month - 1)];
  day2 = std::to_string(t2.day);
  calendarType2 = texts.statics[gregorian2 ? kGreg : kJulian];
  leap2Text = std::to_string(JulianDay(kAlwaysGregorian, 0, 12, t2.day, t2.month, t2.year, 0).leap);

  dayOfWeek = CalcDayOfWeek(jd, zoneSeconds);
}

void TModel::RecomputeFromJD() {
  CalcFromJD();
  CalcOlympiadeFields();
  CalcCyclesFields();
  CalcCycleYearsFields();
}

void TModel::CalcAllFromJulGreg() {
  if (CalcJulGreg()) RecomputeFromJD();
}

// ---- countries, eras, time of day -------------------------------------------------------------

void TModel::SetCountry(int index, bool second) {
  const int i = ClampIndex(index, texts.countries);
  const TCountry c = ParseCountry(Line(texts.firstGregorianDays, i));
  const std::string text = c.found ? JulianDateText(c.firstGregorian) : kNotFound;
  if (second) {
    country2 = i;
    firstGregorian2 = c.found ? c.firstGregorian : 0;
    firstGregorian2Text = text;
    country2Hint = c.hint;
  } else {
    country = i;
    firstGregorian = c.found ? c.firstGregorian : 0;
    firstGregorianText = text;
    countryHint = c.hint;
  }
}

void TModel::SetEra(int index, bool second) {
  const int i = ClampIndex(index, texts.eras);
  const std::string line = Line(texts.eraBeginnings, i);
  const TEra e = ParseEra(line);
  std::string text;
  if (!e.christian)
    text = texts.months[static_cast<std::size_t>(e.month - 1)] + " " + std::to_string(e.day) + ", " +
           Normal2BC(HistoricalYear(e.year), bcNegative, texts.BCWord());
  const std::string hint = e.christian ? line : e.hint;
  (second ? era2 : era) = i;
  (second ? firstDay2Text : firstDayText) = text;
  (second ? era2Hint : eraHint) = hint;
}

void TModel::CountryClick(int index) {
  SetCountry(index, false);
  CalcAllFromJulGreg();
}

void TModel::Country2Click(int index) {
  SetCountry(index, true);
  CalcAllFromJulGreg();
}

void TModel::IniDateClick(int index) {
  SetEra(index, false);
  RecomputeFromJD();
}

void TModel::IniDate2Click(int index) {
  SetEra(index, true);
  CalcAllFromJulGreg();
}

void TModel::ApplyTimeMode(int mode) {
  timeMode = std::clamp(mode, kGreenwich, kLocalTime);
  citiesEnabled = timeMode == kLocalTime;
  if (timeMode == kGreenwich) {
    zoneSeconds = 0;
    zoneText = "0h 0m";
  } else if (timeMode == kZoneTime) {
    ZoneFromBias(Calendars::clock().GetTimeBias(), zoneSeconds, zoneText);
  } else {
    Real s = 0;
    if (!ReadReal(Line(texts.longitudes, city), s) || std::fabs(s) > 43200) s = 0;
    zoneSeconds = std::trunc(s);
    zoneText = CityZoneText(zoneSeconds);
  }
}

void TModel::SetTimeMode(int mode) {
  ApplyTimeMode(mode);
  RecomputeFromJD();
  CalcAllFromJulGreg();
}

void TModel::CitiesClick(int index) {
  city = ClampIndex(index, texts.cities);
  SetTimeMode(timeMode);
}

void TModel::SetBCNegative(bool on) {
  bcNegative = on;
  SetCountry(country, false);
  SetCountry(country2, true);
  SetEra(era, false);
  SetEra(era2, true);
  RecomputeFromJD();
}

// ---- navigation ---------------------------------------------------------------------------------

void TModel::YearSpin(int delta) {
  Real y = 1999;
  if (!BC2Normal(year, texts.BCWord(), y) || y == 0) y = 1999;
  year = Normal2BC(StepYear(y, delta), bcNegative, texts.BCWord());
  CalcAllFromJulGreg();
}

void TModel::MonthSpin(int delta) {
  int m = (month >= 0 && month < 12 ? month : 0) + delta;
  if (m > 11 || m < 0) {
    Real y = 1999;
    if (!BC2Normal(year, texts.BCWord(), y) || y == 0) y = 1999;
    year = Normal2BC(StepYear(y, m > 11 ? 1 : -1), bcNegative, texts.BCWord());
    m = m > 11 ? 0 : 11;
  }
  month = m;
  CalcAllFromJulGreg();
}

void TModel::DaySpin(int delta) {
  Real jd = 0;
  if (!ReadReal(julianDay, jd)) jd = TodayNoon();
  julianDay = FormatJulianDay(jd + delta);
  RecomputeFromJD();
}

void TModel::MonthChange(int index) {
  month = std::clamp(index, -1, 11);
  CalcAllFromJulGreg();
}

void TModel::SetTo12h00m() {
  hour = "12";
  minute = "0";
  CalcAllFromJulGreg();
}

void TModel::NewMoonChoose(int index) {
  if (index < 0 || index >= kLunations) return;
  newMoonSelected = index;
  julianDay = FormatJulianDay(astro.lunations[static_cast<std::size_t>(index)].newMoon);
  RecomputeFromJD();
}

void TModel::FullMoonChoose(int index) {
  if (index < 0 || index >= kLunations) return;
  fullMoonSelected = index;
  julianDay = FormatJulianDay(astro.lunations[static_cast<std::size_t>(index)].fullMoon);
  fullMoonFlag = true;
  RecomputeFromJD();
}

// ---- Olympiads and cycles -----------------------------------------------------------------------

void TModel::CalcOlympiadeFields() {
  Real y = 0;
  int m = 1, d = 1;
  DialogDate(y, m, d);
  const TOlympiad o = CalcOlympiade(y, m, d);
  olympiad = std::to_string(o.olympiad);
  olympiadYear = std::to_string(o.year);
}

void TModel::CalcFromOlympiade() {
  int o = 0, y = 1;
  if (!ReadWhole(olympiad, -100000, 100000, o) || o == 0) {
    Warn("Wrong number of Olympic Cycle!");
    o = 696;
    olympiad = "696";
  }
  if (!ReadWhole(olympiadYear, 1, 4, y)) {
    Warn("Wrong number of Olympic year!");
    y = 1;
    olympiadYear = "1";
  }
  Real adYear = 0;
  int m = 1, d = 1;
  DialogDate(adYear, m, d);
  year = Normal2BC(Astro::CalcFromOlympiade(o, y, m, d, EraLine(era)), bcNegative, texts.BCWord());
  CalcAllFromJulGreg();
}

void TModel::CalcCyclesFields() {
  Real y = 0;
  int m = 1, d = 1;
  DialogDate(y, m, d);
  const TCycleNumbers c = CalcCycles(y, m, d);
  indiction = std::to_string(c.indiction);
  solar = std::to_string(c.solar);
  solarByzantine = std::to_string(c.solarByzantine);
  lunar = std::to_string(c.lunar);
  lunarByzantine = std::to_string(c.lunarByzantine);
}

void TModel::CalcCycleYearsFields() {
  Real y = 0;
  int m = 1, d = 1;
  DialogDate(y, m, d);
  int s = 1, l = 1, n = 1;
  if (!ReadWhole(solar, 1, 28, s)) s = 1;
  if (!ReadWhole(lunar, 1, 19, l)) l = 1;
  if (!ReadWhole(indiction, 1, 15, n)) n = 1;
  const std::array<Real, 5> years = CalcCycleYears(y, m, d, useSolar, useLunar, useIndiction, s, l, n);
  for (std::size_t i = 0; i < years.size(); ++i) cycleYears[i] = Normal2BC(years[i], bcNegative, texts.BCWord());
  cycleSelected = 2;
}

void TModel::CalcFromCycles() {
  Real chosen = 1;
  if (cycleSelected < 0 || cycleSelected > 4 ||
      !BC2Normal(cycleYears[static_cast<std::size_t>(cycleSelected)], texts.BCWord(), chosen))
    chosen = 1;
  Real adYear = 0;
  int m = 1, d = 1;
  DialogDate(adYear, m, d);
  const Real y = CycleYearInEra(chosen, m, d, EraLine(era));
  if (y < -10000 || y > 10000)
    Warn(kRangeMessage);
  else
    year = Normal2BC(y, bcNegative, texts.BCWord());
  CalcAllFromJulGreg();
}

namespace {

// A cycle box's number; a text that is none of its items becomes "1".
int BoxNumber(std::string& text, int high) {
  int n = 1;
  if (!ReadWhole(text, 1, high, n)) {
    n = 1;
    text = "1";
  }
  return n;
}

}  // namespace

void TModel::SolarChange(const std::string& text) {
  solar = text;
  solarByzantine = std::to_string(ByzantineSolar(BoxNumber(solar, 28)));
  CalcCycleYearsFields();
}

void TModel::SolarByzantineChange(const std::string& text) {
  solarByzantine = text;
  solar = std::to_string(WesternSolar(BoxNumber(solarByzantine, 28)));
  CalcCycleYearsFields();
}

void TModel::LunarChange(const std::string& text) {
  lunar = text;
  lunarByzantine = std::to_string(ByzantineLunar(BoxNumber(lunar, 19)));
  CalcCycleYearsFields();
}

void TModel::LunarByzantineChange(const std::string& text) {
  lunarByzantine = text;
  lunar = std::to_string(WesternLunar(BoxNumber(lunarByzantine, 19)));
  CalcCycleYearsFields();
}

void TModel::IndictionChange(const std::string& text) {
  indiction = text;
  BoxNumber(indiction, 15);
  CalcCycleYearsFields();
}

void TModel::CycleChecks(bool solarOn, bool lunarOn, bool indictionOn) {
  useSolar = solarOn;
  useLunar = lunarOn;
  useIndiction = indictionOn;
  CalcCycleYearsFields();
}

}  // namespace Astro
