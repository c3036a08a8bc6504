#include "study/calendars/astrocal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/common.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "study/calendars/calclock.h"

namespace Astro {

namespace {

constexpr Real kPeriod2800 = 1022700;  // 2800 Julian years in days
constexpr Real kHalfMinute = 1.0L / 2880;

Real Frac(Real x) { return x - std::trunc(x); }

}  // namespace

TJulianDay JulianDay(Real firstGregorian, Real minute, Real hour, Real day, int month, Real year, Real zoneSeconds) {
  const Real zh = std::trunc(zoneSeconds / 3600);
  const Real zm = (zoneSeconds - zh * 3600) / 60;
  Real y = year;
  int m = month;
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  const Real yearDays = y > 0 ? std::trunc(365.25L * y) : std::trunc(365.25L * y - 0.75L);
  const Real dayCount = yearDays + std::trunc(30.6001L * (m + 1)) + day;
  TJulianDay r;
  r.jd = dayCount + (hour - zh) / 24 + (minute - zm) / 1440 + 1720994.5L;
  // Floors, not truncation: the Gregorian correction of years before 1 AD and of the
  // century years' March days needs them.
  const Real a = std::floor(y / 100);
  const Real b = 2 - a + std::floor(a / 4);
  r.leap = static_cast<int>(b);
  // The calendar follows the civil day (its noon), not the time of day.
  const Real julianNoon = dayCount + 1720995;
  if (julianNoon + b >= firstGregorian) {
    r.gregorian = true;
    r.jd += b;
  } else if (julianNoon >= firstGregorian) {
    r.inGap = true;
  }
  return r;
}

bool GregorianAt(Real jd, Real firstGregorian, Real zoneSeconds) {
  return std::floor(jd + 0.5L + kHalfMinute + zoneSeconds / 86400) >= firstGregorian;
}

TDateTime JDtoYMDHM(Real jd, bool gregorian, Real zoneSeconds) {
  Real local = jd + zoneSeconds / 86400;
  Real k = 0;
  if (local < 0) {
    k = std::trunc(-local / kPeriod2800) + 1;
    local += k * kPeriod2800;
  }
  local += 0.5L + kHalfMinute;
  Real z = std::floor(local);
  const Real f = local - z;
  if (gregorian && k > 0) z -= 21 * k;
  Real a = z;
  if (gregorian) {
    const Real alpha = std::floor((z - 1867216.25L) / 36524.25L);
    a = z + 1 + alpha - std::floor(alpha / 4);
  }
  const Real b = a + 1524;
  const Real c = std::trunc((b - 122.1L) / 365.25L);
  const Real d = std::trunc(365.25L * c);
  const Real e = std::trunc((b - d) / 30.6001L);
  TDateTime t;
  t.day = static_cast<int>(b - d - std::trunc(30.6001L * e));
  t.month = static_cast<int>(e >= 13.5L ? e - 13 : e - 1);
  t.year = (t.month > 2.5L ? c - 4716 : c - 4715) - 2800 * k;
  const Real hours = f * 24;
  Real minute = std::nearbyint(Frac(hours) * 60 - 0.5L);
  if (minute >= 60) minute = 0;
  t.minute = static_cast<int>(minute);
  t.hour = static_cast<int>(std::trunc(hours));
  return t;
}

TEra ParseEra(const std::string& line) {
  TEra era;
  const std::size_t percent = line.find('%');
  if (percent == std::string::npos) return era;
  const std::string date = VBTrim(line.substr(0, percent));
  std::int32_t year = 0, month = 0, day = 0;
  if (date.size() < 5 || !ReadInt32(date.substr(0, date.size() - 4), year) ||
      !ReadInt32(date.substr(date.size() - 4, 2), month) || !ReadInt32(date.substr(date.size() - 2), day) ||
      month < 1 || month > 12 || day < 1 || day > 31 || year < -100000 || year > 100000)
    return era;
  era.christian = false;
  era.year = year <= 0 ? year + 1 : year;
  era.month = month;
  era.day = day;
  era.hint = line.substr(percent + 1);
  return era;
}

void ConvEpochToAD(Real& year, int month, int direction, const std::string& eraLine, int day) {
  const TEra era = ParseEra(eraLine);
  const bool after = month > era.month || (month == era.month && day >= era.day);
  if (direction == 1) {
    if (year <= 0) year += 1;
    year = year + era.year - 1;
    if (!after) year += 1;
  } else {
    if (!after) year -= 1;
    year = year - era.year + 1;
    if (year <= 0) year -= 1;
  }
}

TCountry ParseCountry(const std::string& line) {
  TCountry country;
  const std::size_t percent = line.find('%');
  if (percent == std::string::npos) {
    country.hint = line;
    return country;
  }
  country.hint = line.substr(percent + 1);
  Real day = 0;
  if (ReadReal(line.substr(0, percent), day) && day > -1e13L && day < 1e13L) {
    country.firstGregorian = std::floor(day);
    country.found = true;
  }
  return country;
}

bool BC2Normal(const std::string& text, const std::string& bcWord, Real& year) {
  std::string t = VBTrim(text);
  bool bc = false;
  const std::string word = Tools::FoldLower(VBTrim(bcWord));
  if (!word.empty() && t.size() > word.size() + 1) {
    const std::string tail = Tools::FoldLower(t.substr(t.size() - word.size()));
    if (tail == word && t[t.size() - word.size() - 1] == ' ') {
      bc = true;
      t = VBTrim(t.substr(0, t.size() - word.size()));
    }
  }
  std::int32_t n = 0;
  if (!ReadInt32(t, n)) return false;
  year = bc ? -std::abs(static_cast<Real>(n)) : n;
  return true;
}

std::string Normal2BC(Real year, bool bcNegative, const std::string& bcWord) {
  const long long y = static_cast<long long>(std::trunc(year));
  if (y < 0 && !bcNegative) return std::to_string(-y) + " " + VBTrim(bcWord);
  return std::to_string(y);
}

int CalcDayOfWeek(Real jd, Real zoneSeconds) {
  const Real day = std::floor(jd + 0.5L + kHalfMinute + zoneSeconds / 86400) + 1;
  const Real r = day - 7 * std::floor(day / 7);
  return static_cast<int>(r);
}

void ExtractHint(const std::string& line, std::string& caption, std::string& hint) {
  const std::size_t percent = line.find('%');
  if (percent == std::string::npos) {
    caption = line;
    hint.clear();
    return;
  }
  caption = line.substr(0, percent);
  hint = line.substr(percent + 1);
}

std::string FixedText(Real value, int decimals) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, r.ptr);
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  return text;
}

std::string FormatJulianDay(Real jd) {
  std::string text = FixedText(jd, 6);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

bool ReadReal(const std::string& text, Real& value) {
  const std::string t = VBTrim(text);
  if (t.empty()) return false;
  const char* first = t.data();
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, t.data() + t.size(), value, std::chars_format::fixed);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(value);
}

void ZoneFromBias(int biasMinutes, Real& seconds, std::string& text) {
  const Real h = -static_cast<Real>(biasMinutes) / 60;
  text = std::to_string(static_cast<long long>(std::trunc(h))) + "h " +
         std::to_string(static_cast<long long>(std::llround(std::fabs(Frac(h)) * 60))) + "m";
  seconds = std::trunc(h * 3600);
}

std::string CityZoneText(Real s) {
  const Real hours = std::trunc(s / 3600);
  const Real minutes = std::fabs(std::trunc((s - 3600 * hours) / 60));
  return std::to_string(static_cast<long long>(hours)) + "h " + std::to_string(static_cast<long long>(minutes)) + "m";
}

Real TodayNoon() {
  const Calendars::TLocalTime now = Calendars::clock().Now();
  return JulianDay(kAlwaysGregorian, 0, 12, now.day, now.month, now.year, 0).jd;
}

TSettings FirstUseSettings() {
  TSettings s;
  s.julianDay = TodayNoon();
  return s;
}

namespace {

bool TokenInt(const std::string& text, int n, int low, int high, int& value) {
  std::int32_t v = 0;
  if (!ReadInt32(Tools::Token(text, n), v)) return false;
  value = std::clamp<std::int32_t>(v, low, high);
  return true;
}

void TokenFlag(const std::string& text, int n, bool& flag) {
  const std::string t = Tools::Token(text, n);
  if (t == "1" || t == "0") flag = t == "1";
}

}  // namespace

TSettings ParseSettings(const std::string& text, int countries, int eras, int cities) {
  TSettings s = FirstUseSettings();
  if (Tools::Token(text, 1) != kSettingsVersion) return s;
  Real jd = 0;
  if (ReadReal(Tools::Token(text, 2), jd)) s.julianDay = std::clamp(jd, kFirstJulianDay, kLastJulianDay);
  TokenInt(text, 3, 0, std::max(countries - 1, 0), s.country);
  TokenInt(text, 4, 0, std::max(countries - 1, 0), s.country2);
  TokenInt(text, 5, 0, std::max(eras - 1, 0), s.era);
  TokenInt(text, 6, 0, std::max(eras - 1, 0), s.era2);
  TokenInt(text, 7, 0, std::max(cities - 1, 0), s.city);
  TokenInt(text, 8, kGreenwich, kLocalTime, s.timeMode);
  TokenInt(text, 9, 0, 2, s.page);
  TokenFlag(text, 10, s.solar);
  TokenFlag(text, 11, s.lunar);
  TokenFlag(text, 12, s.indiction);
  TokenFlag(text, 13, s.bcNegative);
  TokenFlag(text, 14, s.hints);
  return s;
}

std::string FormatSettings(const TSettings& s) {
  std::string out;
  auto add = [&out](const std::string& token) { out += token + " "; };
  add(kSettingsVersion);
  add(FormatJulianDay(s.julianDay));
  for (int n : {s.country, s.country2, s.era, s.era2, s.city, s.timeMode, s.page}) add(std::to_string(n));
  for (bool b : {s.solar, s.lunar, s.indiction, s.bcNegative, s.hints}) add(b ? "1" : "0");
  return out;
}

}  // namespace Astro
