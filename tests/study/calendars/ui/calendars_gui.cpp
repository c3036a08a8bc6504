// labels: gui calendars
// Both calendars opened from the real main window's menu offscreen, through the scripted
// modal runner, over the shipped texts and a fixed clock (1 March 2000, 9:30): the calculator
// typed into and its three buttons, Enter doing nothing, a date refused, Escape and F1; the
// astronomical calendar's fields, Enter, spin buttons and list double clicks showing the
// core's results, the moons and eclipses of 2000 on its page, its hints, its settings kept on
// the main window across close and reopen and a damaged string read as the first use, and the
// three warnings of a message file whose paired lists differ. Pictures in
// <build>/screenshots/calendars/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>

#include <functional>
#include <map>

#include "foundation/messages/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/ui/mainmenu.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "study/calendars/ui/astrocal_ui.h"
#include "study/calendars/ui/calendar_ui.h"
#include "support/calendarsupport.h"
#include "support/librarysandbox.h"
#include "support/modalloop.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

using Script = vrntest::ScriptedRunner;

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
void Type(QLineEdit* e, const char* text) { e->setText(QString::fromLatin1(text)); }
void Enter(QWidget* w) {
  vrntest::Press(*w, Qt::Key_Return);
  Pump(10);
}

class CalendarsGui : public vrntest::LibrarySandbox {
 protected:
  Script script;
  vrntest::FixedClock clock;
  std::unique_ptr<TMdiForm> form;
  std::string shots;

  void SetUp() override {
    LibrarySandbox::SetUp();
    LoadMessages({});
    InstallStudyShell();
    Calendars::SetClock(&clock);  // after the shell's own clock
    plat::modalRunner() = &script;
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    MenuInit();
    form->f.ProcessMessagesFlag = true;
    form->resize(900, 650);
    form->show();
    Pump(50);
    hooks.messages.shown.clear();
    shots = vrntest::ScreenshotFolder("calendars");
  }
  void TearDown() override {
    form.reset();
    MdiForm = nullptr;
    plat::ResetModalRunner();
    RemoveStudyShell();
    LibrarySandbox::TearDown();
  }
  void LoadMessages(TMessageBodies overrides) {
    TMessageBodies bodies = SandboxMessageBodies();
    for (int id : vrntest::kCalendarSections) bodies[id] = vrntest::ShippedSection(MessageSectionName(id));
    for (auto& [id, lines] : overrides) bodies[id] = lines;
    LoadSandboxMessages(bodies);
  }
  // Runs a menu item with a script for the form it opens.
  void Item(const char* name, const char* formName, std::function<void(QDialog&)> step) {
    QAction* a = form->MainMenu()->Action(name);
    ASSERT_NE(a, nullptr) << name;
    script.steps[formName] = std::move(step);
    script.leftOpen = false;
    a->trigger();
    Pump(50);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const vrntest::ShownMessage& m : hooks.messages.shown) texts.push_back(m.text);
    hooks.messages.shown.clear();
    return texts;
  }
  static bool Logged(const std::string& line) {
    return std::find(gStartupLogList.begin(), gStartupLogList.end(), line) != gStartupLogList.end();
  }
};

TEST_F(CalendarsGui, TheCalendarCalculator) {
  Item("ToolsCalendar", "CalendarCalculator", [&](QDialog& d) {
    auto& f = static_cast<TCalendarCalculator&>(d);
    EXPECT_EQ(f.windowTitle(), "Calendar Calculator");
    EXPECT_EQ(f.CalendarGroup->title(), "Calendar");
    EXPECT_EQ(f.CmdCalculateFromCycles->text().remove('&'), "From the Cycles");
    // Today, in the morning.
    EXPECT_EQ(Text(f.CCMonth) + " " + Text(f.CCDay) + " " + Text(f.CCYear) + " " + Text(f.CCTime),
              "March 1 2000 AD AM");
    EXPECT_EQ(Text(f.ccJulianDay), "2451604");
    EXPECT_EQ(Text(f.CCDayOfWeek), "Wednesday");
    vrntest::SaveFormPicture(f, shots, "calculator");

    // One of Rome, typed; Enter does nothing, the button calculates.
    Type(f.CCMonth, "May");
    Type(f.CCDay, "1");
    Type(f.CCYear, "1 auc");
    Type(f.CCTime, "pm");
    Enter(f.CCYear);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Text(f.CCYear), "1 auc");
    f.CmdCalculateFromCalendar->click();
    EXPECT_EQ(Text(f.CCYear), "753 BC");
    EXPECT_EQ(Text(f.CCTime), "PM");
    EXPECT_EQ(vrntest::Rows(*f.CCTimePeriods).join("|").toStdString(),
              "Julian Period - 3961 JP|Anno Mundi - 3251 AM|Olympiad - 6.3|Year of Rome - 1|"
              "Sabbatical year - 752a BC|Jubilee year - 710a BC|Kalends May");
    // The British reform from its Julian Day.
    Type(f.ccJulianDay, "2361222");
    f.CmdCalculateFromJulianDay->click();
    EXPECT_EQ(Text(f.CCMonth) + " " + Text(f.CCDay) + " " + Text(f.CCYear), "September 14 1752 AD");
    EXPECT_EQ(Text(f.CCDayOfWeek), "Thursday");
    // The cycles of JP year 1.
    Type(f.CCLunar, "1");
    Type(f.CCSolar, "1");
    Type(f.CCInterdiction, "1");
    f.CmdCalculateFromCycles->click();
    EXPECT_EQ(Text(f.CCYear) + " " + Text(f.ccJulianDay), "4713 BC 0");
    // 31 April is refused and nothing changes.
    Type(f.CCMonth, "4");
    Type(f.CCDay, "31");
    Type(f.CCYear, "2001");
    f.CmdCalculateFromCalendar->click();
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    EXPECT_EQ(hooks.messages.shown[0].caption, "Invalid Date [ErrorInvalidDate]");
    EXPECT_EQ(Text(f.CCYear) + " " + Text(f.CCDay) + " " + Text(f.ccJulianDay), "2001 31 0");
    // F1 asks for help topic 13, Escape closes.
    gStartupLogList.clear();
    vrntest::Press(f, Qt::Key_F1);
    EXPECT_TRUE(Logged("Help: Missing or Defective Help HelpCalendar"));
    vrntest::Press(*f.CCYear, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(script.shown, std::vector<std::string>{"CalendarCalculator"});
  EXPECT_FALSE(script.leftOpen);
}

TEST_F(CalendarsGui, TheAstronomicalCalendarAndItsSettings) {
  form->f.AstroCalendarSettings.clear();
  Item("ToolsAstroCalendar", "AstroCalculator", [&](QDialog& d) {
    auto& f = static_cast<TAstroCalculator&>(d);
    EXPECT_EQ(f.windowTitle(), "Astronomical Calendar");
    EXPECT_EQ(f.PageControl->tabText(1), "Historical Calendar");
    // The first use: today at noon, Greenwich, the 1582 reform.
    EXPECT_EQ(Text(f.edJulianDay), "2451605");
    EXPECT_EQ(Text(f.edYear) + " " + f.cbMonth->currentText().toStdString() + " " + Text(f.edDay), "2000 March 1");
    EXPECT_EQ(f.cbDayOfWeek->currentText(), "Wednesday");
    EXPECT_EQ(f.lblTypeOfCal->text(), "Gregorian");
    EXPECT_EQ(Text(f.ed1stGreg), "October 5, 1582");
    EXPECT_TRUE(f.rbGreenwich->isChecked());
    EXPECT_FALSE(f.cbCities->isEnabled());

    // 1 January 2000, 0h, typed; Enter in the year computes.
    Type(f.edDay, "1");
    f.cbMonth->setCurrentIndex(0);
    Type(f.edHour, "0");
    Type(f.edMinute, "0");
    Enter(f.edYear);
    EXPECT_EQ(Text(f.edJulianDay), "2451544.5");
    EXPECT_EQ(f.cbDayOfWeek->currentText(), "Saturday");
    ASSERT_EQ(f.cbNewMoon->count(), 13);
    EXPECT_EQ(f.cbNewMoon->item(0)->text(), "Jan 6, 2000   18h 13m");
    EXPECT_EQ(f.cbFullMoon->item(0)->text(), "Jan 21, 2000   4h 40m");
    EXPECT_EQ(f.cbNewMoonData->item(0)->text().left(9), "2451550.2");
    // The seven eclipses of 2000 as pictures beside their moons.
    std::string solar, lunar;
    for (int i = 0; i < 13; ++i) {
      solar += f.imgSolEclipse[static_cast<std::size_t>(i)]->isHidden() ? "." : "S";
      lunar += f.imgLunEclipse[static_cast<std::size_t>(i)]->isHidden() ? "." : "L";
    }
    EXPECT_EQ(solar, ".S....SS....S");
    EXPECT_EQ(lunar, "L.....L.....L");
    EXPECT_EQ(f.imgSolEclipse[1]->pixmap().toImage(), f.imgSolPart->pixmap().toImage());
    EXPECT_EQ(f.imgLunEclipse[0]->pixmap().toImage(), f.imgLunTotal->pixmap().toImage());
    EXPECT_EQ(f.reSolarEclipse->text(),
              "1. Feb 5, 2000   12h 48m, Southern polar region, 0.57\r\n"
              "2. Jul 1, 2000   19h 35m, Southern polar region, 0.47\r\n"
              "3. Jul 31, 2000   2h 11m, Northern polar region, 0.59\r\n"
              "4. Dec 25, 2000   17h 35m, Northern polar region, 0.72");
    EXPECT_EQ(Text(f.edMaxLunarEclipse), "Jan 21, 2000   4h 45m");
    EXPECT_EQ(Text(f.edStartTotalLun), "Jan 21, 2000   4h 06m");
    EXPECT_EQ(Text(f.edSolarEclObservable), "Northern polar region");
    f.PageControl->setCurrentIndex(0);
    vrntest::SaveFormPicture(f, shots, "astro-moons-2000");
    f.PageControl->setCurrentIndex(1);
    EXPECT_EQ(Text(f.edOlympCycle) + "." + f.cbOlympYear->currentText().toStdString(), "694.3");
    EXPECT_EQ(f.cbCyclesSol1->currentText() + " " + f.cbCyclesSol2->currentText(), "21 4");
    EXPECT_EQ(f.cbCycleList->currentItem()->text(), "2000");
    vrntest::SaveFormPicture(f, shots, "astro-historical-2000");
    f.PageControl->setCurrentIndex(2);
    vrntest::SaveFormPicture(f, shots, "astro-preferences");

    // A full moon double clicked starts the lists from it.
    const QString chosen = f.cbFullMoon->item(6)->text();
    emit f.cbFullMoon->itemDoubleClicked(f.cbFullMoon->item(6));
    EXPECT_EQ(f.cbFullMoon->item(0)->text(), chosen);
    EXPECT_EQ(Text(f.edDay) + " " + f.cbMonth->currentText().toStdString(), "16 July");
    // Spin buttons: the year over 0, the month with its carry, the day by its Julian Day.
    Type(f.edYear, "-1");
    Type(f.edDay, "15");
    f.cbMonth->setCurrentIndex(11);
    f.btnCalcJulGreg->click();
    EXPECT_EQ(Text(f.edYear), "1 BC");
    emit f.udMonth->UpClick();
    EXPECT_EQ(Text(f.edYear) + " " + f.cbMonth->currentText().toStdString(), "1 January");
    emit f.udYear->DownClick();
    EXPECT_EQ(Text(f.edYear), "1 BC");
    emit f.udDay->UpClick();
    EXPECT_EQ(Text(f.edDay), "16");
    // The Byzantine solar box takes a letter as 1 and moves the Western one.
    f.cbCyclesSol2->setEditText("x");
    Enter(f.cbCyclesSol2->lineEdit());
    EXPECT_EQ((f.cbCyclesSol2->currentText() + " " + f.cbCyclesSol1->currentText()).toStdString(), "1 18");
    // Hints: off, none; on, shown as the mouse enters.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.edJulianDay, &enter);
    EXPECT_FALSE(QToolTip::isVisible());
    f.chHints->setChecked(true);
    QApplication::sendEvent(f.edJulianDay, &enter);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "<qt>The Julian Day; Enter computes the date from it</qt>");
    // The choices to keep: Great Britain, the Olympiads, BC as -756, the Historical page.
    f.cbCountry->setCurrentIndex(1);
    emit f.cbCountry->activated(1);
    f.chBC->setChecked(true);
    f.PageControl->setCurrentIndex(1);
    Type(f.edJulianDay, "2299160");
    Enter(f.edJulianDay);
    EXPECT_EQ(Text(f.edYear) + " " + f.cbMonth->currentText().toStdString() + " " + Text(f.edDay), "1582 October 4");
    f.CmdExit->click();
  });
  EXPECT_FALSE(script.leftOpen);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(form->f.AstroCalendarSettings, "Version_1 2299160 1 0 0 0 0 0 1 1 1 1 1 1 ");

  // Reopened: everything as it was left.
  Item("ToolsAstroCalendar", "AstroCalculator", [&](QDialog& d) {
    auto& f = static_cast<TAstroCalculator&>(d);
    EXPECT_EQ(Text(f.edJulianDay), "2299160");
    EXPECT_EQ(f.cbCountry->currentIndex(), 1);
    EXPECT_EQ(f.PageControl->currentIndex(), 1);
    EXPECT_TRUE(f.chBC->isChecked());
    EXPECT_TRUE(f.chHints->isChecked());
    EXPECT_EQ(Text(f.edYear) + " " + Text(f.edDay), "1582 4");
    vrntest::Press(*f.edDay, Qt::Key_Escape);
  });
  EXPECT_FALSE(script.leftOpen);
  EXPECT_EQ(form->f.AstroCalendarSettings, "Version_1 2299160 1 0 0 0 0 0 1 1 1 1 1 1 ");

  // A damaged string is the first use.
  form->f.AstroCalendarSettings = "Version_1 x\x01 ! 99999999999999";
  Item("ToolsAstroCalendar", "AstroCalculator", [&](QDialog& d) {
    auto& f = static_cast<TAstroCalculator&>(d);
    EXPECT_EQ(Text(f.edJulianDay), "2451605");
    EXPECT_EQ(f.cbCountry->currentIndex(), 0);
    EXPECT_EQ(f.PageControl->currentIndex(), 0);
    EXPECT_FALSE(f.chBC->isChecked());
    EXPECT_TRUE(f.chSolar->isChecked());
    f.CmdExit->click();
  });
  EXPECT_EQ(form->f.AstroCalendarSettings, "Version_1 2451605 0 0 0 0 0 0 0 1 1 1 0 0 ");
  EXPECT_TRUE(Shown().empty());
}

// A morning belongs to the Julian Day before, and so does its Julian Period year: on 1 January
// the year before, with that year's cycles.
TEST_F(CalendarsGui, AMorningTakesItsYearFromTheDayBefore) {
  struct Case {
    const char* time;
    const char* julianDay;
    const char* firstLine;
    const char* cycles;
  } cases[] = {{"am", "2451910", "Julian Period - 6713 JP", "6 21 8"},
               {"pm", "2451911", "Julian Period - 6714 JP", "7 22 9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    Item("ToolsCalendar", "CalendarCalculator", [&](QDialog& d) {
      auto& f = static_cast<TCalendarCalculator&>(d);
      Type(f.CCMonth, "1");
      Type(f.CCDay, "1");
      Type(f.CCYear, "2001");
      Type(f.CCTime, c.time);
      vrntest::ClickInWindow(*f.CmdCalculateFromCalendar, QPoint(10, 10));
      EXPECT_EQ(Text(f.ccJulianDay), c.julianDay);
      ASSERT_GT(f.CCTimePeriods->count(), 0);
      EXPECT_EQ(f.CCTimePeriods->item(0)->text().toStdString(), c.firstLine);
      EXPECT_EQ(Text(f.CCLunar) + " " + Text(f.CCSolar) + " " + Text(f.CCInterdiction), c.cycles);
      EXPECT_EQ(Text(f.CCDayOfWeek), "Monday") << "the weekday of the date typed";
      vrntest::Press(*f.CCYear, Qt::Key_Escape);
    });
    EXPECT_FALSE(script.leftOpen);
  }
  EXPECT_TRUE(Shown().empty());
}

// The proleptic Gregorian calendar's day number at noon (Fliegel and Van Flandern, shifted by
// whole 400-year cycles for years before 4800 BC); astronomical years.
long GregorianDayAtNoon(long year, long month, long day) {
  long shift = 0;
  while (year < -4000) year += 400, shift += 146097;
  const long a = (month - 14) / 12;
  return (1461 * (year + 4800 + a)) / 4 + (367 * (month - 2 - 12 * a)) / 12 - (3 * ((year + 4900 + a) / 100)) / 4 +
         day - 32075 - shift;
}

// The shipped countries: each line has its first Gregorian day; the Gregorian calendar for
// every date gives Gregorian dates before 4713 BC too, as an independent computation does.
TEST_F(CalendarsGui, EveryCountryHasItsReformDay) {
  Item("ToolsAstroCalendar", "AstroCalculator", [&](QDialog& d) {
    auto& f = static_cast<TAstroCalculator&>(d);
    ASSERT_EQ(f.cbCountry->count(), 6);
    for (int i = 0; i < f.cbCountry->count(); ++i) {
      SCOPED_TRACE(f.cbCountry->itemText(i).toStdString());
      f.cbCountry->setCurrentIndex(i);
      emit f.cbCountry->activated(i);
      EXPECT_NE(Text(f.ed1stGreg), "Not found!");
    }
    EXPECT_EQ(f.cbCountry->currentText(), "Gregorian calendar only");
    f.chBC->setChecked(true);
    Type(f.edYear, "-5000");
    f.cbMonth->setCurrentIndex(5);
    Type(f.edDay, "1");
    Type(f.edHour, "12");
    Type(f.edMinute, "0");
    f.btnCalcJulGreg->click();
    EXPECT_EQ(f.lblTypeOfCal->text(), "Gregorian");
    EXPECT_EQ(Text(f.edJulianDay), std::to_string(GregorianDayAtNoon(-4999, 6, 1)));
    f.CmdExit->click();
  });
  EXPECT_FALSE(script.leftOpen);
  EXPECT_TRUE(Shown().empty());
}

// A lunar eclipse of a BC year: each detail field shows its whole text.
TEST_F(CalendarsGui, TheLunarEclipseFieldsHoldABCDate) {
  Item("ToolsAstroCalendar", "AstroCalculator", [&](QDialog& d) {
    auto& f = static_cast<TAstroCalculator&>(d);
    f.PageControl->setCurrentIndex(0);
    Type(f.edJulianDay, "-1000000");
    Enter(f.edJulianDay);
    int shown = 0;
    for (QLineEdit* e : {f.edStartPartLun, f.edStartTotalLun, f.edMaxLunarEclipse, f.edEndTotalLun, f.edEndPartLun}) {
      if (e->text().isEmpty()) continue;
      ++shown;
      SCOPED_TRACE(e->objectName().toStdString() + ": " + Text(e));
      EXPECT_NE(e->text().indexOf("BC"), -1);
      // The text and the box's own margins within the field.
      EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()) + 8, e->width());
    }
    EXPECT_GT(shown, 0) << "a lunar eclipse among the thirteen full moons";
    vrntest::SaveFormPicture(f, shots, "astro-eclipse-bc");
    f.CmdExit->click();
  });
  EXPECT_FALSE(script.leftOpen);
}

// Every Alt letter reaches one control: a letter two controls claim presses neither.
TEST_F(CalendarsGui, EachAltLetterBelongsToOneControl) {
  for (const auto& [item, name] : {std::pair{"ToolsCalendar", "CalendarCalculator"},
                                   std::pair{"ToolsAstroCalendar", "AstroCalculator"}}) {
    SCOPED_TRACE(name);
    std::vector<std::string> duplicates{"not shown"};
    Item(item, name, [&](QDialog& d) {
      duplicates = vrntest::DuplicateMnemonics(d);
      vrntest::Press(d, Qt::Key_Escape);
    });
    EXPECT_EQ(duplicates, std::vector<std::string>{});
  }
}

TEST_F(CalendarsGui, PairedListsOfDifferentLengthsAreReportedAndTheDialogGoesOn) {
  LoadMessages({{7, {"2299161%1582", "2361222%1752"}}, {5, {"Christian era"}}, {3, {"8456", "3000"}}});
  Item("ToolsAstroCalendar", "AstroCalculator", [&](QDialog& d) {
    auto& f = static_cast<TAstroCalculator&>(d);
    EXPECT_EQ(f.cbCountry->count(), 6);
    EXPECT_EQ(Text(f.edJulianDay), "2451605");
    f.CmdExit->click();
  });
  EXPECT_FALSE(script.leftOpen);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Missing items in ControlAstroCountry or ControlAstroGreg messages",
                         "Missing items in ControlAstroEpochName or ControlAstroEpochBeginning messages",
                         "Missing items in ControlAstroCities or ControlAstroCitiesLongitudes messages"}));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
