// Unit moons: the thirteen new and full moons that follow a Julian Day and the solar and
// lunar eclipses among them, by the low-precision series of the 1900 epoch (mean new moon
// JD 2415020.75933, mean synodic month 29.53058868 days). Times are Greenwich times; the date
// texts are local (zone correction) in the calendar of the country.
#pragma once

#include <array>
#include <string>

#include "foundation/basetypes.h"
#include "study/calendars/astrocal.h"

namespace Astro {

inline constexpr int kLunations = 13;

enum class TSolarKind { None, Partial, Central };
enum class TLunarKind { None, Penumbral, Partial, Total };

struct TSolarEclipse {
  bool candidate = false;  // |sin F| < 0.36
  TSolarKind kind = TSolarKind::None;
  Real maximum = 0, gamma = 0, u = 0;
  Real magnitude = 0;  // 1 for a central eclipse
  int zone = -1;       // 0 northern polar ... 4 southern polar
};

struct TLunarEclipse {
  bool candidate = false;
  TLunarKind kind = TLunarKind::None;
  Real maximum = 0, gamma = 0, u = 0;
  Real penumbral = 0, umbral = 0;       // mp and mu
  Real partialHalf = 0, totalHalf = 0;  // semi-durations in minutes (sp, st)
};

struct TLunation {
  Real newMoon = 0, fullMoon = 0;
  std::string newMoonText, fullMoonText;
  TSolarEclipse solar;
  TLunarEclipse lunar;
};

// What the date texts need: the month names, the BC display and the zone names.
struct TMoonTexts {
  std::array<std::string, 12> months;
  bool bcNegative = false;
  std::string bcWord = "BC";
  std::array<std::string, 5> zones;
  // Captions of st109 ... st116 for the lunar eclipse box.
  std::array<std::string, 8> lunarCaptions;
};

// The lunar eclipse's detail fields, filled from the first full moon of the thirteen that is
// an eclipse candidate when it is an eclipse; empty otherwise.
struct TLunarFields {
  std::string startPartial, startTotal, maximum, endTotal, endPartial, penumbral, umbral;
};

struct TAstroResult {
  std::array<TLunation, kLunations> lunations;
  TStringList solarLines;    // reSolarEclipse
  std::string solarZone;     // edSolarEclObservable: the zone of the last solar eclipse; empty: none
  TLunarFields lunarFields;
  TStringList lunarLines;    // reLunarEclipse
};

// The date text of a phase or eclipse: "Jan 21, 2000   4h 44m".
std::string StringYMDHM(Real jd, Real zoneSeconds, Real firstGregorian, const TMoonTexts& texts);

// The moons and eclipses from Julian Day j. With fullMoon set (j was taken from the full-moon
// list) that full moon stays the first of the list.
TAstroResult CalcAstro(Real j, bool fullMoon, Real zoneSeconds, Real firstGregorian, const TMoonTexts& texts);

}  // namespace Astro
