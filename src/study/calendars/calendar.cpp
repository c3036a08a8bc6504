#include "study/calendars/calendar.h"

#include <algorithm>

#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "study/calendars/calclock.h"

namespace Calendar {

namespace {

// Start of each year in the four-year cycle; the first year (JP year = 1 mod 4) is the leap year.
constexpr int kYearStart[4] = {0, 366, 731, 1096};
constexpr int kMonthStartLeap[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
constexpr int kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// Month lengths of the Roman date: before 46 BC, 46 to 8 BC, from 7 BC.
constexpr int kRomanMonthsOld[12] = {29, 28, 31, 29, 31, 29, 31, 29, 29, 31, 29, 29};
constexpr int kRomanMonthsJulius[12] = {31, 29, 31, 30, 31, 30, 31, 30, 31, 30, 31, 30};
constexpr int kRomanMonths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kNones[12] = {5, 5, 7, 5, 7, 5, 7, 5, 5, 7, 5, 5};
constexpr int kIdes[12] = {13, 13, 15, 13, 15, 13, 15, 13, 13, 15, 13, 13};
constexpr const char* kRoman[20] = {"",   "I",   "II",   "III",  "IV",  "V",    "VI",    "VII",  "VIII", "IX",
                                    "X",  "XI",  "XII",  "XIII", "XIV", "XV",   "XVI",   "XVII", "XVIII", "XIX"};
// Julian Day 0 is the start of JP year 1; the first JP year of the AD era.
constexpr int kJpOfFirstAD = 4714;

int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }

// Days the Gregorian calendar is ahead of the Julian one at a Gregorian date.
int GregorianShift(int year, int month, int day) {
  const long key = year * 10000L + month * 100L + day;
  if (key <= 18000228) return 11;
  if (key <= 19000228) return 12;
  return 13;
}

bool IsGregorianDate(int year, int month, int day) { return year * 10000L + month * 100L + day >= 17520914; }

std::string YearText(int jpYear) {
  return jpYear >= kJpOfFirstAD ? std::to_string(jpYear - 4713) + " AD" : std::to_string(4714 - jpYear) + " BC";
}

// A sabbatical or jubilee year, typed back as the October quarter of its year.
bool PeriodYearText(int y, std::string& text) {
  if (y < kJpOfFirstAD) {
    text = std::to_string(4714 - y) + "a BC";
    return true;
  }
  if (y - 4713 > 70) return false;
  text = std::to_string(y - 4713) + "a AD";
  return true;
}

// The first JP year from jp on with (Y - base) divisible by period; base when jp is smaller.
int NextInPeriod(int jp, int base, int period) {
  if (jp <= base) return base;
  return base + (jp - base + period - 1) / period * period;
}

bool Before(int month, int day, int m, int d) { return month < m || (month == m && day < d); }

std::string MonthName(const TTexts& texts, int month) {
  return texts.months[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)];
}

// A Roman leap year in February: 42, 39 ... 9 BC, then from 5 AD every fourth year but
// 1800 and 1900.
bool RomanLeapYear(int jpYear) {
  const int bc = 4714 - jpYear;
  if (jpYear < kJpOfFirstAD) return bc >= 9 && bc <= 42 && (42 - bc) % 3 == 0;
  const int ad = jpYear - 4713;
  return ad >= 5 && ad % 4 == 0 && ad != 1800 && ad != 1900;
}

}  // namespace

TTexts LoadTexts() {
  TTexts t;
  GetMessage(157, t.caption);
  for (std::string& s : t.labels) GetMessage(0, s);
  for (std::string& s : t.listLabels) GetMessage(0, s);
  for (std::string& s : t.buttons) GetMessage(0, s);
  GetMessage(0, t.kalends);
  GetMessage(0, t.ides);
  GetMessage(0, t.nones);
  for (std::string& s : t.feasts) GetMessage(0, s);
  CheckExcessMessageLines();
  LoadMonthAndDayNames(t.months, t.days);
  return t;
}

void LoadMonthAndDayNames(std::array<std::string, 12>& months, std::array<std::string, 7>& days) {
  std::string first;
  GetMessage(21, first);
  for (std::string& s : months) GetMessage(0, s);
  CheckExcessMessageLines();
  GetMessage(10, first);
  for (std::string& s : days) GetMessage(0, s);
  CheckExcessMessageLines();
}

int CalculateJulianYear(int year) { return year < 0 ? 4714 + year : year + 4713; }

int ConvertDateToJulianDay(int year, int month, int day) {
  const int jp = CalculateJulianYear(year);
  if (jp < 1) return 0;
  month = std::clamp(month, 1, 12);
  const int d = jp - 1;
  const int inCycle = d % 4;
  const int* monthStart = inCycle == 0 ? kMonthStartLeap : kMonthStart;
  int jd = d / 4 * 1461 + kYearStart[inCycle] + monthStart[month - 1] + day - 1;
  if (IsGregorianDate(year, month, day)) jd -= GregorianShift(year, month, day);
  return jd;
}

TDate ConvertJulianDayToDate(int jd) {
  TDate date;
  int count = std::max(jd, 0);
  if (count >= kFirstGregorianJD) count += count <= 2378555 ? 11 : count <= 2415079 ? 12 : 13;
  const int cycles = count / 1461;
  const int rest = count % 1461;
  int inCycle = 3;
  while (rest < kYearStart[inCycle]) --inCycle;
  int dayOfYear = rest - kYearStart[inCycle];
  const int* monthStart = inCycle == 0 ? kMonthStartLeap : kMonthStart;
  int month = 12;
  while (dayOfYear < monthStart[month - 1]) --month;
  date.jpYear = cycles * 4 + inCycle + 1;
  date.month = month;
  date.day = dayOfYear - monthStart[month - 1] + 1;
  date.year = date.jpYear >= kJpOfFirstAD ? date.jpYear - 4713 : date.jpYear - 4714;
  return date;
}

TCycles CalculateCycles(int jpYear) {
  auto cycle = [jpYear](int m) {
    const int r = FloorMod(jpYear, m);
    return r == 0 ? m : r;
  };
  return {cycle(19), cycle(28), cycle(15)};
}

std::string DayOfWeekName(int jd, const TTexts& texts) {
  return texts.days[static_cast<std::size_t>((DayOfWeekIndex(jd) + 1) % 7)];
}

std::string ConvertToRomanTime(int jpYear, int month, int day, const TTexts& texts) {
  month = std::clamp(month, 1, 12);
  const int i = month - 1;
  const std::string name = MonthName(texts, month);
  if (day == 1) return texts.kalends + " " + name;
  if (day < kNones[i]) return std::string(kRoman[kNones[i] - day + 1]) + " " + texts.nones + " " + name;
  if (day == kNones[i]) return texts.nones + " " + name;
  if (day < kIdes[i]) return std::string(kRoman[kIdes[i] - day + 1]) + " " + texts.ides + " " + name;
  if (day == kIdes[i]) return texts.ides + " " + name;
  const int bc = 4714 - jpYear;  // positive for BC years
  const int* lengths = jpYear < kJpOfFirstAD && bc > 46  ? kRomanMonthsOld
                       : jpYear < kJpOfFirstAD && bc > 7 ? kRomanMonthsJulius
                                                         : kRomanMonths;
  int length = lengths[i];
  if (month == 2 && RomanLeapYear(jpYear)) ++length;
  const int b = length - day + 2;
  if (b < 2 || b > 19) return {};
  return std::string(kRoman[b]) + " " + texts.kalends + " " + MonthName(texts, month % 12 + 1);
}

void EasterSunday(int year, int& month, int& day) {
  const int a = year % 19, b = year / 100, c = year % 100;
  const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int n = h + l - 7 * m + 114;
  month = n / 31;
  day = n % 31 + 1;
}

TStringList CalculateEaster(int jpYear, const TTexts& texts) {
  TStringList lines;
  const int year = jpYear - 4713;
  if (jpYear < kJpOfFirstAD || year <= 1752) return lines;
  int month = 0, day = 0;
  EasterSunday(year, month, day);
  const int easter = ConvertDateToJulianDay(year, month, day);
  constexpr int kOffsets[5] = {-46, 0, 39, 49, 56};
  for (int f = 0; f < 5; ++f) {
    const TDate date = ConvertJulianDayToDate(easter + kOffsets[f]);
    lines.push_back(texts.feasts[static_cast<std::size_t>(f)] + " " + MonthName(texts, date.month) + " " +
                    std::to_string(date.day));
  }
  return lines;
}

void CalculateYear(int jpYear, int month, int day, const TTexts& texts, TFields& fields) {
  const int j = jpYear;
  TStringList& list = fields.periods;
  list.clear();
  fields.year = YearText(j);
  auto add = [&](int label, const std::string& value) {
    list.push_back(texts.listLabels[static_cast<std::size_t>(label)] + " - " + value);
  };
  add(0, std::to_string(j) + " JP");
  add(1, std::to_string(month < 10 ? j - 710 : j - 709) + " AM");
  const int c = month < 7 ? j - 3938 : j - 3937;
  if (c > 0) add(2, std::to_string((c - 1) / 4 + 1) + "." + std::to_string((c - 1) % 4 + 1));
  const int rome = j - 3960 - (Before(month, day, 4, 22) ? 1 : 0);
  if (rome > 0) add(3, std::to_string(rome));
  const int jubilee = NextInPeriod(j, 3318, 49);
  int sabbatical = NextInPeriod(j, 3269, 7);
  if (sabbatical == jubilee) sabbatical += 7;
  std::string text;
  if (PeriodYearText(sabbatical, text)) add(4, text);
  if (PeriodYearText(jubilee, text)) add(5, text);
  list.push_back(ConvertToRomanTime(j, month, day, texts));
  for (const std::string& line : CalculateEaster(j, texts)) list.push_back(line);
}

int ConvertNumber(std::string& edit, int minimum, int defaultValue, int maximum) {
  std::int32_t value = defaultValue;
  if (!ReadInt32(Tools::Token(edit, 1), value)) value = defaultValue;
  value = std::clamp<std::int32_t>(value, minimum, maximum);
  edit = VBTrimRight(std::to_string(value) + " " + Tools::Token(edit, 2));
  return value;
}

namespace {

void ShowInvalidDate() {
  std::string shown;
  ErrMsgRtn(kMessageInvalidDate, "", shown);
}

// Steps 10 and 11 of the calendar: the time, the Julian Day shown, the year, list, cycles and day.
void ShowDate(int jd, int jpYear, int month, int day, const TTexts& texts, TFields& fields) {
  if (Tools::FoldLower(VBTrim(fields.time)) == "am") {
    // A morning belongs to the Julian Day before, and so does its Julian Period year (on
    // 1 January that is the year before).
    fields.time = "AM";
    fields.julianDay = std::to_string(jd - 1);
    if (jd >= 1) jpYear = ConvertJulianDayToDate(jd - 1).jpYear;
  } else {
    fields.time = "PM";
    fields.julianDay = std::to_string(jd);
  }
  CalculateYear(jpYear, month, day, texts, fields);
  const TCycles cycles = CalculateCycles(jpYear);
  fields.lunar = std::to_string(cycles.lunar);
  fields.solar = std::to_string(cycles.solar);
  fields.indiction = std::to_string(cycles.indiction);
  fields.dayOfWeek = DayOfWeekName(jd, texts);
}

}  // namespace

bool CmdCalculateFromCalendar(TFields& fields, const TTexts& texts) {
  const std::string era = Tools::FoldLower(Tools::Token(fields.year, 2));
  std::string number = Tools::FoldLower(Tools::Token(fields.year, 1));
  bool octoberStart = false;
  // A closing quarter letter: October (a), January (b), April (c) or July (d), on the 1st.
  if (!number.empty() && number.back() >= 'a' && number.back() <= 'd') {
    const char quarter = number.back();
    number.pop_back();
    fields.day = "1";
    fields.time = "PM";
    fields.month = std::to_string(quarter == 'a' ? 10 : quarter == 'b' ? 1 : quarter == 'c' ? 4 : 7);
    fields.year = VBTrimRight(number + " " + Tools::Token(fields.year, 2));
    octoberStart = quarter == 'a' && era == "am";
  }
  int year = ConvertNumber(fields.year, 1, 1, 6100);
  const std::string monthText = Tools::FoldLower(Tools::Token(fields.month, 1));
  int month = ConvertNumber(fields.month, 0, 0, 12);
  if (month == 0) {
    month = 1;
    if (!monthText.empty())
      for (int m = 1; m <= 12; ++m)
        if (Tools::FoldLower(MonthName(texts, m)).rfind(monthText, 0) == 0) {
          month = m;
          break;
        }
  }
  fields.month = MonthName(texts, month);
  const int day = ConvertNumber(fields.day, 1, 1, 31);

  int k = octoberStart ? 0 : 1;
  bool annoMundi = era == "am";
  if (era == "auc") {
    // Year 1 of Rome begins on 21 April 753 BC, Anno Mundi 3252.
    k = Before(month, day, 4, 22) ? 1 : 0;
    year += 3251;
    annoMundi = true;
  } else if (era == "op") {
    k = month < 7 ? 1 : 0;
    const std::size_t point = number.find('.');
    if (point != std::string::npos) {
      std::int32_t olympiad = 1;
      if (!ReadInt32(number.substr(0, point), olympiad)) olympiad = 1;
      olympiad = std::clamp<std::int32_t>(olympiad, 1, 1600);
      const char y = point + 1 < number.size() ? number[point + 1] : '1';
      year = (olympiad - 1) * 4 + (y >= '0' && y <= '9' ? y - '0' : 1);
    }
    year += 3228;
    annoMundi = true;
  }
  if (annoMundi) {
    year += k - 4005;
    if (year >= 0) ++year;
  } else if (era == "bc") {
    year = -year;
  }

  const int jd = ConvertDateToJulianDay(year, month, day);
  const TDate back = ConvertJulianDayToDate(jd);
  if (jd > kLastJD || back.year != year || back.month != month || back.day != day) {
    ShowInvalidDate();
    return false;
  }
  ShowDate(jd, back.jpYear, month, day, texts, fields);
  return true;
}

void CmdCalculateFromJulianDay(TFields& fields, const TTexts& texts) {
  fields.day.clear();
  fields.year.clear();
  fields.month.clear();
  fields.dayOfWeek.clear();
  const int jd = ConvertNumber(fields.julianDay, 0, 1721424, kLastJD);
  const TDate date = ConvertJulianDayToDate(jd);
  fields.time = "PM";
  ShowDate(jd, date.jpYear, date.month, date.day, texts, fields);
  fields.month = MonthName(texts, date.month);
  fields.day = std::to_string(date.day);
}

bool CmdCalculateFromCycles(TFields& fields, const TTexts& texts) {
  const int lunar = ConvertNumber(fields.lunar, 1, 1, 19);
  const int solar = ConvertNumber(fields.solar, 1, 1, 28);
  const int indiction = ConvertNumber(fields.indiction, 1, 1, 15);
  const int last = CalculateJulianYear(2099);
  for (int jp = 1; jp <= last; ++jp) {
    const TCycles c = CalculateCycles(jp);
    if (c.lunar != lunar || c.solar != solar || c.indiction != indiction) continue;
    CalculateYear(jp, 1, 1, texts, fields);
    fields.month = MonthName(texts, 1);
    fields.day = "1";
    fields.time = "PM";
    return CmdCalculateFromCalendar(fields, texts);
  }
  ShowInvalidDate();
  return false;
}

void FormShowFields(TFields& fields, const TTexts& texts) {
  const Calendars::TLocalTime now = Calendars::clock().Now();
  fields.day = std::to_string(now.day);
  fields.month = std::to_string(now.month);
  fields.year = std::to_string(now.year);
  fields.time = now.hour >= 12 ? "PM" : "AM";
  CmdCalculateFromCalendar(fields, texts);
}

}  // namespace Calendar
