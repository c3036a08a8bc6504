// The astronomical calendar "AstroCalculator" (Tools > Astro Calendar): a date in a country's
// calendar and an era, or a Julian Day, over three pages: the AstroCalendar page with the
// thirteen new and full moons and their eclipses, the Historical Calendar page with the
// Olympiads, cycles and a second calendar, and the Preferences page (time of day, BC display,
// hints). Its state and rules are Astro::TModel (study/calendars/astromodel.h); its settings live
// on the main window (StudyShell::TShell::AstroCalendarSettings).
#pragma once

#include <QDialog>
#include <QPixmap>

#include <array>

#include "study/calendars/astromodel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class TImage;
class TSpinButton;
class TStaticText;
namespace plat {
class RichBox;
}

class TAstroCalculator : public QDialog {
  Q_OBJECT
 public:
  explicit TAstroCalculator(QWidget* parent = nullptr);
  ~TAstroCalculator() override;

  // The first calendar, above the pages.
  QComboBox *cbCountry, *cbIniDate, *cbMonth, *cbDayOfWeek;
  QLineEdit *ed1stGreg, *edFirstDay, *edYear, *edDay, *edHour, *edMinute, *edJulianDay, *edLeap;
  TSpinButton *udYear, *udMonth, *udDay;
  TStaticText* lblTypeOfCal;
  std::array<TStaticText*, 9> Labels;  // Label01 ... Label09
  QPushButton *btnCalcJulGreg, *btnSetTo12h00m, *btnCalcJD, *CmdExit, *CmdHelp;
  QTabWidget* PageControl;

  // AstroCalendar page.
  QListWidget *cbNewMoon, *cbFullMoon, *cbNewMoonData, *cbFullMoonData;
  std::array<TImage*, Astro::kLunations> imgSolEclipse, imgLunEclipse;
  TImage *imgSolPart, *imgSolTotal, *imgLunPart, *imgLunTotal;
  plat::RichBox *reSolarEclipse, *reLunarEclipse;
  QLineEdit *edStartPartLun, *edStartTotalLun, *edMaxLunarEclipse, *edEndTotalLun, *edEndPartLun, *edLunarShadow,
      *edLunarSemiShadow, *edSolarEclObservable;

  // Historical Calendar page.
  QLineEdit* edOlympCycle;
  QComboBox *cbOlympYear, *cbCyclesIndicts, *cbCyclesSol1, *cbCyclesSol2, *cbCyclesLun1, *cbCyclesLun2;
  QCheckBox *chSolar, *chLunar, *chIndict;
  QListWidget* cbCycleList;
  QPushButton *btnCalcOlympiade, *btnCalcCycles;
  QComboBox *cbCountry2, *cbIniDate2;
  QLineEdit *ed1stGreg2, *edFirstDay2, *edYear2, *edMonth2, *edDay2, *edLeap2;
  TStaticText* lblTypeOfCal2;

  // Preferences page.
  QRadioButton *rbGreenwich, *rbZoneTime, *rbLocalTime;
  QComboBox *cbCities, *cb1stGreg, *cbFirstDay, *cbLongitudes, *cbSolarEclObservable;
  QLineEdit* edZoneCorrection;
  QCheckBox *chBC, *chHints;
  TStaticText *lblGreg, *lblJulian, *lblBCExpression;

  Astro::TModel model;

  // On show: texts and lists, the hint filter, the stored settings, the recomputation.
  void FormShow();
  void CmdExitClick();
  // The pictures the eclipse images take, drawn in code.
  static QPixmap EclipsePicture(bool solar, bool total);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  // Model to controls, and the typed fields back to the model.
  void Apply();
  void Take();
  // Runs a model action on the typed fields and shows the result.
  template <class F>
  void Act(F&& action);
  void ApplyTexts();
  void RetrieveIni();
  void SaveIni();
  void SaveSettings();
  std::vector<TStaticText*> statics_;
  bool applying_ = false, saved_ = false, hintFilter_ = false;
};

// Creates the dialog and shows it modally.
void ShowAstroCalculator();
