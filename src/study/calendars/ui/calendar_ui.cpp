#include "study/calendars/ui/calendar_ui.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "foundation/messages/help.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"

namespace {

constexpr int kHelpCalendar = 13;

QGroupBox* Group(QWidget* parent, const char* name, const QRect& where) { return Placed<QGroupBox>(parent, name, where); }

// A label and its edit on one row of a group.
QLineEdit* Row(QGroupBox* group, const char* label, const char* edit, int top, int width, TStaticText*& lab) {
  lab = Placed<TStaticText>(group, label, {12, top + 2, 112, 20});
  auto* e = Placed<QLineEdit>(group, edit, {130, top, width, 24});
  lab->setBuddy(e);
  return e;
}

void Set(QLineEdit* edit, const std::string& text) { edit->setText(FromCodePage(text)); }
std::string Get(const QLineEdit* edit) { return ToCodePage(edit->text()); }

}  // namespace

TCalendarCalculator::TCalendarCalculator(QWidget* parent) : QDialog(parent) {
  setObjectName("CalendarCalculator");
  resize(600, 449);
  // Each group's first row sits below its title, clear of its frame.
  CalendarGroup = Group(this, "CalendarGroup", {10, 10, 280, 188});
  CCMonth = Row(CalendarGroup, "MonthLab", "CCMonth", 30, 135, MonthLab);
  CCDay = Row(CalendarGroup, "DayLab", "CCDay", 60, 60, DayLab);
  CCYear = Row(CalendarGroup, "YearLab", "CCYear", 90, 135, YearLab);
  CCTime = Row(CalendarGroup, "TimeLab", "CCTime", 120, 60, TimeLab);
  CCDayOfWeek = Row(CalendarGroup, "DayOfWeekLab", "CCDayOfWeek", 150, 135, DayOfWeekLab);
  CCDayOfWeek->setReadOnly(true);
  JulianPeriodGroup = Group(this, "JulianPeriodGroup", {10, 204, 280, 66});
  ccJulianDay = Row(JulianPeriodGroup, "JulianDayLab", "ccJulianDay", 30, 135, JulianDayLab);
  CyclesGroup = Group(this, "CyclesGroup", {10, 276, 280, 126});
  CCInterdiction = Row(CyclesGroup, "InterdictionLab", "CCInterdiction", 30, 60, InterdictionLab);
  CCLunar = Row(CyclesGroup, "LunarLab", "CCLunar", 60, 60, LunarLab);
  CCSolar = Row(CyclesGroup, "SolarLab", "CCSolar", 90, 60, SolarLab);
  JulianTimeGroup = Group(this, "JulianTimeGroup", {300, 10, 290, 276});
  CCTimePeriods = Placed<QListWidget>(JulianTimeGroup, "CCTimePeriods", {10, 30, 270, 236});
  ButtonGroup = Group(this, "ButtonGroup", {300, 292, 290, 110});
  CmdCalculateFromCalendar = Placed<QPushButton>(ButtonGroup, "CmdCalculateFromCalendar", {10, 30, 270, 23});
  CmdCalculateFromJulianDay = Placed<QPushButton>(ButtonGroup, "CmdCalculateFromJulianDay", {10, 55, 270, 23});
  CmdCalculateFromCycles = Placed<QPushButton>(ButtonGroup, "CmdCalculateFromCycles", {10, 80, 270, 23});
  CmdExit = PlacedButton(this, "CmdExit", "Exit", {410, 412, 85, 25});
  CmdHelp = PlacedButton(this, "CmdHelp", "Help", {505, 412, 85, 25});

  connect(CmdCalculateFromCalendar, &QPushButton::clicked, this, [this] { CmdCalculateFromCalendarClick(); });
  connect(CmdCalculateFromJulianDay, &QPushButton::clicked, this, [this] { CmdCalculateFromJulianDayClick(); });
  connect(CmdCalculateFromCycles, &QPushButton::clicked, this, [this] { CmdCalculateFromCyclesClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kHelpCalendar, ""); });
}

void TCalendarCalculator::Take() {
  fields.month = Get(CCMonth);
  fields.day = Get(CCDay);
  fields.year = Get(CCYear);
  fields.time = Get(CCTime);
  fields.julianDay = Get(ccJulianDay);
  fields.lunar = Get(CCLunar);
  fields.solar = Get(CCSolar);
  fields.indiction = Get(CCInterdiction);
}

void TCalendarCalculator::Show() {
  Set(CCMonth, fields.month);
  Set(CCDay, fields.day);
  Set(CCYear, fields.year);
  Set(CCTime, fields.time);
  Set(CCDayOfWeek, fields.dayOfWeek);
  Set(ccJulianDay, fields.julianDay);
  Set(CCLunar, fields.lunar);
  Set(CCSolar, fields.solar);
  Set(CCInterdiction, fields.indiction);
  CCTimePeriods->clear();
  for (const std::string& line : fields.periods) CCTimePeriods->addItem(FromCodePage(line));
}

void TCalendarCalculator::FormShow() {
  texts = Calendar::LoadTexts();
  setWindowTitle(PlainText(texts.caption));
  const auto& l = texts.labels;
  CalendarGroup->setTitle(PlainText(l[0]));
  for (auto [label, i] : {std::pair{MonthLab, 1}, {DayLab, 2}, {YearLab, 3}, {TimeLab, 4}, {DayOfWeekLab, 5}})
    label->setText(PlainText(l[static_cast<std::size_t>(i)]));
  JulianPeriodGroup->setTitle(PlainText(l[6]));
  JulianDayLab->setText(PlainText(l[7]));
  CyclesGroup->setTitle(PlainText(l[8]));
  InterdictionLab->setText(PlainText(l[9]));
  LunarLab->setText(PlainText(l[10]));
  SolarLab->setText(PlainText(l[11]));
  JulianTimeGroup->setTitle(PlainText(l[12]));
  ButtonGroup->setTitle(PlainText(texts.buttons[0]));
  CmdCalculateFromCalendar->setText(PlainText(texts.buttons[1]));
  CmdCalculateFromJulianDay->setText(PlainText(texts.buttons[2]));
  CmdCalculateFromCycles->setText(PlainText(texts.buttons[3]));
  Calendar::FormShowFields(fields, texts);
  Show();
  SetFormDefaults(*this);
}

void TCalendarCalculator::CmdCalculateFromCalendarClick() {
  Take();
  Calendar::TFields kept = fields;
  if (Calendar::CmdCalculateFromCalendar(fields, texts))
    Show();
  else
    fields = kept;
}

void TCalendarCalculator::CmdCalculateFromJulianDayClick() {
  Take();
  Calendar::CmdCalculateFromJulianDay(fields, texts);
  Show();
}

void TCalendarCalculator::CmdCalculateFromCyclesClick() {
  Take();
  Calendar::TFields kept = fields;
  if (Calendar::CmdCalculateFromCycles(fields, texts))
    Show();
  else
    fields = kept;
}

void TCalendarCalculator::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  // No OK button: Enter does nothing.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return;
  if (!VBFormKeyDown(nullptr, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void ShowCalendarCalculator() {
  auto* form = new TCalendarCalculator(QApplication::activeWindow());
  form->FormShow();
  QPointer<QWidget> shown = form;
  ShowForm(shown);
}
