#include "study/calendars/ui/calclock_ui.h"

#include <QDateTime>
#include <QTimeZone>

#include "study/calendars/calclock.h"

namespace {

class TQtClock : public Calendars::TClock {
 public:
  Calendars::TLocalTime Now() override {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
  }
  int GetTimeBias() override {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid()) return 0;
    return -zone.offsetFromUtc(QDateTime::currentDateTimeUtc()) / 60;
  }
};

TQtClock gQtClock;

}  // namespace

void InstallCalendarClock() { Calendars::SetClock(&gQtClock); }
void RemoveCalendarClock() { Calendars::SetClock(nullptr); }
