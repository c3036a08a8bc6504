// The Qt side of the calendars' clock (study/calendars/calclock.h): local time now and the system time
// zone's offset now (daylight saving included) by QTimeZone.
#pragma once

void InstallCalendarClock();
void RemoveCalendarClock();
