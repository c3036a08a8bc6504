// The calendar calculator "CalendarCalculator" (Tools > Calendar): a date, a Julian Day or
// the three cycles, and from any of them the others, the day of the week and the years of the
// eras in the Julian Time list. The rules and texts are those of study/calendars/calendar.h.
#pragma once

#include <QDialog>

#include "study/calendars/calendar.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TStaticText;

class TCalendarCalculator : public QDialog {
  Q_OBJECT
 public:
  explicit TCalendarCalculator(QWidget* parent = nullptr);

  QGroupBox *CalendarGroup, *JulianPeriodGroup, *CyclesGroup, *JulianTimeGroup, *ButtonGroup;
  TStaticText *MonthLab, *DayLab, *YearLab, *TimeLab, *DayOfWeekLab, *JulianDayLab, *InterdictionLab, *LunarLab,
      *SolarLab;
  QLineEdit *CCMonth, *CCDay, *CCYear, *CCTime, *CCDayOfWeek, *ccJulianDay, *CCLunar, *CCSolar, *CCInterdiction;
  QListWidget* CCTimePeriods;
  QPushButton *CmdCalculateFromCalendar, *CmdCalculateFromJulianDay, *CmdCalculateFromCycles, *CmdExit, *CmdHelp;

  Calendar::TTexts texts;
  Calendar::TFields fields;

  // On show: the texts, today's date and its results, the form defaults.
  void FormShow();
  void CmdCalculateFromCalendarClick();
  void CmdCalculateFromJulianDayClick();
  void CmdCalculateFromCyclesClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Take();
  void Show();
};

// Creates the dialog and shows it modally.
void ShowCalendarCalculator();
