#include "study/calendars/ui/astrocal_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolTip>

#include "foundation/messages/help.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"
#include "study/links/shellhooks.h"

namespace {

constexpr int kHelpAstroCalendar = 5;
constexpr int kRowHeight = 18;
constexpr int kHintShownMs = 60000;
const QColor kFirstDayColour(0xC8, 0xF0, 0xC8);

QComboBox* Combo(QWidget* parent, const char* name, const QRect& where, bool editable) {
  auto* c = Placed<QComboBox>(parent, name, where);
  c->setEditable(editable);
  if (editable) c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QRect& where, bool readOnly) {
  auto* e = Placed<QLineEdit>(parent, name, where);
  e->setReadOnly(readOnly);
  return e;
}

QLineEdit* FirstDayEdit(QWidget* parent, const char* name, const QRect& where) {
  QLineEdit* e = Edit(parent, name, where, true);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, kFirstDayColour);
  e->setPalette(p);
  return e;
}

void Set(QLineEdit* e, const std::string& text) {
  const QString t = FromCodePage(text);
  if (e->text() != t) e->setText(t);
}
std::string Get(const QLineEdit* e) { return ToCodePage(e->text()); }

void SetItems(QComboBox* box, const TStringList& items) {
  box->clear();
  for (const std::string& s : items) box->addItem(FromCodePage(s));
}

void SetNumbers(QComboBox* box, std::initializer_list<std::pair<int, int>> runs) {
  box->clear();
  for (auto [from, to] : runs)
    for (int n = from; n <= to; ++n) box->addItem(QString::number(n));
}

// An editable box showing a text: its item when it is one, else the text itself.
void SetBoxText(QComboBox* box, const std::string& text) {
  const QString t = FromCodePage(text);
  const int i = box->findText(t);
  if (i >= 0) box->setCurrentIndex(i);
  if (box->isEditable() && box->currentText() != t) box->setEditText(t);
}

void SetRows(QListWidget* list, const TStringList& rows, int selected, bool fixedHeight) {
  if (list->count() != static_cast<int>(rows.size())) {
    list->clear();
    for (std::size_t i = 0; i < rows.size(); ++i) list->addItem(QString());
  }
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    item->setText(FromCodePage(rows[static_cast<std::size_t>(i)]));
    if (fixedHeight) item->setSizeHint(QSize(0, kRowHeight));
  }
  list->setCurrentRow(selected >= 0 && selected < list->count() ? selected : -1);
}

void Tip(QWidget* w, const std::string& hint) { w->setToolTip(PlainToolTip(hint)); }

// Lines into an eclipse box at the dialog's size (a plain-mode box would take 12 points).
void SetBoxLines(plat::RichBox* box, const TStringList& lines) {
  std::string rtf = "{\\rtf1\\ansi\\fs16 ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) rtf += "\\par ";
    for (const char c : lines[i]) {
      if (c == '\\' || c == '{' || c == '}') rtf += '\\';
      rtf += c;
    }
  }
  box->loadRtf(rtf + "}");
}

// The text font of the option record set to the default font at size 8 while the form
// defaults are applied, and put back after.
class TTextFontSwap {
 public:
  TTextFontSwap() : name_(gOpt.StandardFontName), size_(gOpt.StandardFontSize) {
    if (!gDefaultFontName.empty()) gOpt.StandardFontName = gDefaultFontName;
    gOpt.StandardFontSize = 8;
  }
  ~TTextFontSwap() {
    gOpt.StandardFontName = name_;
    gOpt.StandardFontSize = size_;
  }
  TTextFontSwap(const TTextFontSwap&) = delete;
  TTextFontSwap& operator=(const TTextFontSwap&) = delete;

 private:
  std::string name_;
  std::int32_t size_;
};

}  // namespace

QPixmap TAstroCalculator::EclipsePicture(bool solar, bool total) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF disk(2, 2, 12, 12);
  if (solar) {
    if (total) {
      // The Sun covered: the corona around the dark Moon.
      p.setPen(QPen(QColor(0xFF, 0xC8, 0x20), 1.5));
      p.setBrush(QColor(0x20, 0x20, 0x30));
      p.drawEllipse(disk);
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xFF, 0xC8, 0x20));
      p.drawEllipse(disk);
      p.setBrush(QColor(0x30, 0x30, 0x40));
      p.drawEllipse(disk.translated(5, -3));
    }
  } else {
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    if (total) {
      // The Moon wholly in the Earth's shadow, copper red.
      p.setBrush(QColor(0xA0, 0x40, 0x20));
      p.drawEllipse(disk);
    } else {
      p.setBrush(QColor(0xE8, 0xE8, 0xE0));
      p.drawEllipse(disk);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x50, 0x30, 0x30));
      p.setClipRegion(QRegion(disk.toRect(), QRegion::Ellipse));
      p.drawEllipse(disk.translated(-6, 4));
    }
  }
  return picture;
}

TAstroCalculator::TAstroCalculator(QWidget* parent) : QDialog(parent) {
  setObjectName("AstroCalculator");
  QFont designed = font();
  designed.setPointSize(8);
  setFont(designed);
  resize(800, 560);

  // ---- the first calendar ----
  auto label = [this](int n, const QRect& where) {
    const std::string name = "Label0" + std::to_string(n);
    TStaticText* l = Placed<TStaticText>(this, name.c_str(), where);
    Labels[static_cast<std::size_t>(n - 1)] = l;
    return l;
  };
  label(1, {8, 11, 58, 18});
  cbCountry = Combo(this, "cbCountry", {68, 8, 200, 22}, false);
  ed1stGreg = FirstDayEdit(this, "ed1stGreg", {272, 8, 124, 22});
  label(2, {404, 11, 30, 18});
  cbIniDate = Combo(this, "cbIniDate", {436, 8, 170, 22}, false);
  edFirstDay = FirstDayEdit(this, "edFirstDay", {610, 8, 182, 22});
  label(3, {8, 41, 44, 18});
  edYear = Edit(this, "edYear", {54, 38, 76, 22}, false);
  udYear = Placed<TSpinButton>(this, "udYear", {131, 38, 16, 22});
  label(4, {156, 41, 46, 18});
  cbMonth = Combo(this, "cbMonth", {204, 38, 104, 22}, false);
  udMonth = Placed<TSpinButton>(this, "udMonth", {309, 38, 16, 22});
  label(5, {334, 41, 30, 18});
  edDay = Edit(this, "edDay", {366, 38, 36, 22}, false);
  udDay = Placed<TSpinButton>(this, "udDay", {403, 38, 16, 22});
  label(9, {428, 41, 60, 18});
  cbDayOfWeek = Combo(this, "cbDayOfWeek", {490, 38, 104, 22}, false);
  lblTypeOfCal = Placed<TStaticText>(this, "lblTypeOfCal", {634, 41, 104, 18});
  edLeap = Edit(this, "edLeap", {742, 38, 50, 22}, true);
  label(6, {8, 71, 44, 18});
  edHour = Edit(this, "edHour", {54, 68, 40, 22}, false);
  label(7, {104, 71, 50, 18});
  edMinute = Edit(this, "edMinute", {156, 68, 40, 22}, false);
  btnSetTo12h00m = Placed<QPushButton>(this, "btnSetTo12h00m", {204, 67, 90, 24});
  label(8, {306, 71, 70, 18});
  edJulianDay = Edit(this, "edJulianDay", {378, 68, 166, 22}, false);
  btnCalcJD = Placed<QPushButton>(this, "btnCalcJD", {552, 67, 118, 24});
  btnCalcJulGreg = Placed<QPushButton>(this, "btnCalcJulGreg", {676, 67, 116, 24});
  for (auto [l, buddy] : {std::pair<int, QWidget*>{1, cbCountry}, {2, cbIniDate}, {3, edYear}, {4, cbMonth},
                          {5, edDay}, {6, edHour}, {7, edMinute}, {8, edJulianDay}, {9, cbDayOfWeek}})
    Labels[static_cast<std::size_t>(l - 1)]->setBuddy(buddy);

  PageControl = Placed<QTabWidget>(this, "PageControl", {8, 100, 784, 418});
  auto page = [this](const char* name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    PageControl->addTab(w, QString());
    return w;
  };
  QWidget* astro = page("tsAstroCalendar");
  QWidget* history = page("tsHistoricalCalendar");
  QWidget* prefs = page("tsPreferences");
  auto st = [this](QWidget* parent, const char* name, const QRect& where) {
    TStaticText* t = Placed<TStaticText>(parent, name, where);
    statics_.push_back(t);
    return t;
  };

  // ---- AstroCalendar page: st101 ... st116 ----
  st(astro, "st101", {8, 6, 220, 16});
  st(astro, "st102", {232, 6, 176, 16});
  st(astro, "st103", {470, 6, 300, 16});
  st(astro, "st104", {470, 163, 72, 16});
  st(astro, "st105", {486, 190, 286, 16});
  st(astro, "st106", {188, 6, 18, 16});
  st(astro, "st107", {208, 6, 18, 16});
  st(astro, "st108", {8, 268, 400, 16});
  const int listHeight = Astro::kLunations * kRowHeight + 4;
  cbNewMoon = Placed<QListWidget>(astro, "cbNewMoon", {8, 24, 176, listHeight});
  cbFullMoon = Placed<QListWidget>(astro, "cbFullMoon", {232, 24, 176, listHeight});
  for (QListWidget* l : {cbNewMoon, cbFullMoon}) {
    QFont f = l->font();
    f.setPointSize(9);
    l->setFont(f);
    l->setUniformItemSizes(true);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->installEventFilter(this);
  }
  cbNewMoonData = Placed<QListWidget>(astro, "cbNewMoonData", {0, 0, 10, 10});
  cbFullMoonData = Placed<QListWidget>(astro, "cbFullMoonData", {0, 0, 10, 10});
  cbNewMoonData->hide();
  cbFullMoonData->hide();
  for (int i = 0; i < Astro::kLunations; ++i) {
    const int y = 24 + 2 + i * kRowHeight + (kRowHeight - 16) / 2;
    const std::string n = std::to_string(i + 1);
    imgSolEclipse[static_cast<std::size_t>(i)] =
        Placed<TImage>(astro, (i == 0 ? "imgSolEclipse" + n : "ImgSolEclipse" + n).c_str(), {188, y, 16, 16});
    imgLunEclipse[static_cast<std::size_t>(i)] =
        Placed<TImage>(astro, (i == 0 ? "imgLunEclipse" + n : "ImgLunEclipse" + n).c_str(), {208, y, 16, 16});
  }
  imgSolPart = Placed<TImage>(astro, "imgSolPart", {0, 0, 16, 16});
  imgSolTotal = Placed<TImage>(astro, "imgSolTotal", {0, 0, 16, 16});
  imgLunPart = Placed<TImage>(astro, "imgLunPart", {0, 0, 16, 16});
  imgLunTotal = Placed<TImage>(astro, "imgLunTotal", {0, 0, 16, 16});
  imgSolPart->setPixmap(EclipsePicture(true, false));
  imgSolTotal->setPixmap(EclipsePicture(true, true));
  imgLunPart->setPixmap(EclipsePicture(false, false));
  imgLunTotal->setPixmap(EclipsePicture(false, true));
  for (TImage* i : {imgSolPart, imgSolTotal, imgLunPart, imgLunTotal}) i->hide();
  reSolarEclipse = Placed<plat::RichBox>(astro, "reSolarEclipse", {470, 24, 302, 132});
  edSolarEclObservable = Edit(astro, "edSolarEclObservable", {544, 160, 228, 22}, true);
  reLunarEclipse = Placed<plat::RichBox>(astro, "reLunarEclipse", {486, 208, 286, 176});
  for (plat::RichBox* box : {reSolarEclipse, reLunarEclipse}) {
    box->setReadOnly(true);
    box->setBoxFont(font().family().toStdString(), 8, false, false, 0);
  }
  // The lunar eclipse's detail fields, two columns under the lists: the times wide enough for
  // a date of 10000 BC, the magnitudes beside them.
  struct Detail {
    const char* label;
    const char* edit;
    QLineEdit** field;
    int column, row;
  };
  const Detail details[] = {{"st109", "edStartPartLun", &edStartPartLun, 0, 0},
                            {"st110", "edStartTotalLun", &edStartTotalLun, 0, 1},
                            {"st111", "edMaxLunarEclipse", &edMaxLunarEclipse, 0, 2},
                            {"st112", "edEndTotalLun", &edEndTotalLun, 0, 3},
                            {"st113", "edEndPartLun", &edEndPartLun, 0, 4},
                            {"st114", nullptr, nullptr, 1, 0},
                            {"st115", "edLunarShadow", &edLunarShadow, 1, 1},
                            {"st116", "edLunarSemiShadow", &edLunarSemiShadow, 1, 2}};
  for (const Detail& d : details) {
    const int x = 8 + d.column * 284, y = 288 + d.row * 19;
    const int labelWidth = d.column == 0 ? 114 : 126;
    TStaticText* l = st(astro, d.label, {x, y + 2, d.edit ? labelWidth : 160, 16});
    if (!d.edit) continue;
    *d.field = Edit(astro, d.edit, {x + labelWidth + 2, y, d.column == 0 ? 164 : 60, 19}, true);
    l->setBuddy(*d.field);
  }

  // ---- Historical Calendar page: st201 ... st210 ----
  st(history, "st201", {8, 11, 110, 16});
  edOlympCycle = Edit(history, "edOlympCycle", {120, 8, 70, 22}, false);
  st(history, "st202", {200, 11, 126, 16});
  cbOlympYear = Combo(history, "cbOlympYear", {328, 8, 50, 22}, true);
  btnCalcOlympiade = Placed<QPushButton>(history, "btnCalcOlympiade", {388, 7, 150, 24});
  st(history, "st206", {120, 44, 70, 16});
  st(history, "st207", {196, 44, 70, 16});
  st(history, "st203", {8, 65, 110, 16});
  cbCyclesIndicts = Combo(history, "cbCyclesIndicts", {120, 62, 64, 22}, true);
  chIndict = Placed<QCheckBox>(history, "chIndict", {272, 64, 150, 18});
  st(history, "st204", {8, 93, 110, 16});
  cbCyclesSol1 = Combo(history, "cbCyclesSol1", {120, 90, 64, 22}, true);
  cbCyclesSol2 = Combo(history, "cbCyclesSol2", {196, 90, 64, 22}, true);
  chSolar = Placed<QCheckBox>(history, "chSolar", {272, 92, 150, 18});
  st(history, "st205", {8, 121, 110, 16});
  cbCyclesLun1 = Combo(history, "cbCyclesLun1", {120, 118, 64, 22}, true);
  cbCyclesLun2 = Combo(history, "cbCyclesLun2", {196, 118, 64, 22}, true);
  chLunar = Placed<QCheckBox>(history, "chLunar", {272, 120, 150, 18});
  st(history, "st208", {440, 44, 160, 16});
  cbCycleList = Placed<QListWidget>(history, "cbCycleList", {440, 62, 150, 5 * kRowHeight + 4});
  cbCycleList->installEventFilter(this);
  btnCalcCycles = Placed<QPushButton>(history, "btnCalcCycles", {598, 62, 142, 24});
  st(history, "st209", {8, 180, 300, 16});
  cbCountry2 = Combo(history, "cbCountry2", {8, 200, 210, 22}, false);
  ed1stGreg2 = FirstDayEdit(history, "ed1stGreg2", {222, 200, 130, 22});
  cbIniDate2 = Combo(history, "cbIniDate2", {364, 200, 150, 22}, false);
  edFirstDay2 = FirstDayEdit(history, "edFirstDay2", {518, 200, 126, 22});
  st(history, "st210", {8, 235, 60, 16});
  edDay2 = Edit(history, "edDay2", {70, 232, 40, 22}, true);
  edMonth2 = Edit(history, "edMonth2", {114, 232, 104, 22}, true);
  edYear2 = Edit(history, "edYear2", {222, 232, 80, 22}, true);
  lblTypeOfCal2 = Placed<TStaticText>(history, "lblTypeOfCal2", {312, 235, 120, 16});
  statics_.push_back(lblTypeOfCal2);
  edLeap2 = Edit(history, "edLeap2", {436, 232, 44, 22}, true);

  // ---- Preferences page: st301, st302 ----
  st(prefs, "st301", {8, 10, 300, 16});
  rbGreenwich = Placed<QRadioButton>(prefs, "rbGreenwich", {20, 30, 290, 20});
  rbZoneTime = Placed<QRadioButton>(prefs, "rbZoneTime", {20, 54, 290, 20});
  rbLocalTime = Placed<QRadioButton>(prefs, "rbLocalTime", {20, 78, 214, 20});
  cbCities = Combo(prefs, "cbCities", {240, 77, 200, 22}, false);
  st(prefs, "st302", {20, 113, 140, 16});
  edZoneCorrection = Edit(prefs, "edZoneCorrection", {162, 110, 90, 22}, true);
  chBC = Placed<QCheckBox>(prefs, "chBC", {20, 150, 400, 20});
  chHints = Placed<QCheckBox>(prefs, "chHints", {20, 176, 400, 20});
  // The paired lists and the caption holders, never shown.
  cb1stGreg = Combo(prefs, "cb1stGreg", {0, 0, 10, 10}, false);
  cbFirstDay = Combo(prefs, "cbFirstDay", {0, 0, 10, 10}, false);
  cbLongitudes = Combo(prefs, "cbLongitudes", {0, 0, 10, 10}, false);
  cbSolarEclObservable = Combo(prefs, "cbSolarEclObservable", {0, 0, 10, 10}, false);
  lblGreg = Placed<TStaticText>(prefs, "lblGreg", {0, 0, 10, 10});
  lblJulian = Placed<TStaticText>(prefs, "lblJulian", {0, 0, 10, 10});
  lblBCExpression = Placed<TStaticText>(prefs, "lblBCExpression", {0, 0, 10, 10});
  for (QWidget* w : std::initializer_list<QWidget*>{cb1stGreg, cbFirstDay, cbLongitudes, cbSolarEclObservable, lblGreg,
                                                   lblJulian, lblBCExpression})
    w->hide();

  CmdExit = PlacedButton(this, "CmdExit", "Exit", {618, 526, 84, 25});
  CmdHelp = PlacedButton(this, "CmdHelp", "Help", {708, 526, 84, 25});

  // ---- actions ----
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [] { TB_Help(kHelpAstroCalendar, ""); });
  for (QLineEdit* e : {edYear, edDay, edHour, edMinute})
    connect(e, &QLineEdit::returnPressed, this, [this] { Act([this] { model.CalcAllFromJulGreg(); }); });
  connect(edJulianDay, &QLineEdit::returnPressed, this, [this] { Act([this] { model.RecomputeFromJD(); }); });
  connect(btnCalcJulGreg, &QPushButton::clicked, this, [this] { Act([this] { model.CalcAllFromJulGreg(); }); });
  connect(btnCalcJD, &QPushButton::clicked, this, [this] { Act([this] { model.RecomputeFromJD(); }); });
  connect(btnSetTo12h00m, &QPushButton::clicked, this, [this] { Act([this] { model.SetTo12h00m(); }); });
  connect(cbMonth, &QComboBox::activated, this, [this](int i) { Act([this, i] { model.MonthChange(i); }); });
  connect(udYear, &TSpinButton::UpClick, this, [this] { Act([this] { model.YearSpin(1); }); });
  connect(udYear, &TSpinButton::DownClick, this, [this] { Act([this] { model.YearSpin(-1); }); });
  connect(udMonth, &TSpinButton::UpClick, this, [this] { Act([this] { model.MonthSpin(1); }); });
  connect(udMonth, &TSpinButton::DownClick, this, [this] { Act([this] { model.MonthSpin(-1); }); });
  connect(udDay, &TSpinButton::UpClick, this, [this] { Act([this] { model.DaySpin(1); }); });
  connect(udDay, &TSpinButton::DownClick, this, [this] { Act([this] { model.DaySpin(-1); }); });
  connect(cbCountry, &QComboBox::activated, this, [this](int i) { Act([this, i] { model.CountryClick(i); }); });
  connect(cbIniDate, &QComboBox::activated, this, [this](int i) { Act([this, i] { model.IniDateClick(i); }); });
  connect(cbCountry2, &QComboBox::activated, this, [this](int i) { Act([this, i] { model.Country2Click(i); }); });
  connect(cbIniDate2, &QComboBox::activated, this, [this](int i) { Act([this, i] { model.IniDate2Click(i); }); });
  connect(cbCities, &QComboBox::activated, this, [this](int i) { Act([this, i] { model.CitiesClick(i); }); });
  const std::pair<QRadioButton*, int> modes[] = {
      {rbGreenwich, Astro::kGreenwich}, {rbZoneTime, Astro::kZoneTime}, {rbLocalTime, Astro::kLocalTime}};
  for (auto [button, mode] : modes)
    connect(button, &QRadioButton::toggled, this, [this, mode = mode](bool on) {
      if (on && !applying_) Act([this, mode] { model.SetTimeMode(mode); });
    });
  connect(chBC, &QCheckBox::toggled, this, [this](bool on) {
    if (!applying_) Act([this, on] { model.SetBCNegative(on); });
  });
  connect(chHints, &QCheckBox::toggled, this, [this](bool on) {
    if (applying_) return;
    model.hints = on;
    if (!on) QToolTip::hideText();
  });
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
    if (!applying_) model.page = i;
  });
  for (QListWidget* list : {cbNewMoon, cbFullMoon})
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem* item) {
      const int row = list->row(item);
      Act([this, list, row] { list == cbNewMoon ? model.NewMoonChoose(row) : model.FullMoonChoose(row); });
    });
  connect(cbNewMoon, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!applying_) model.newMoonSelected = row;
  });
  connect(cbFullMoon, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!applying_) model.fullMoonSelected = row;
  });

  connect(edOlympCycle, &QLineEdit::returnPressed, this, [this] { Act([this] { model.CalcFromOlympiade(); }); });
  connect(cbOlympYear->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { Act([this] { model.CalcFromOlympiade(); }); });
  connect(btnCalcOlympiade, &QPushButton::clicked, this, [this] { Act([this] { model.CalcFromOlympiade(); }); });
  using TChange = void (Astro::TModel::*)(const std::string&);
  struct TCycleBox {
    QComboBox* box;
    TChange change;
    std::string Astro::TModel::*value;
  };
  const TCycleBox boxes[] = {{cbCyclesIndicts, &Astro::TModel::IndictionChange, &Astro::TModel::indiction},
                             {cbCyclesSol1, &Astro::TModel::SolarChange, &Astro::TModel::solar},
                             {cbCyclesSol2, &Astro::TModel::SolarByzantineChange, &Astro::TModel::solarByzantine},
                             {cbCyclesLun1, &Astro::TModel::LunarChange, &Astro::TModel::lunar},
                             {cbCyclesLun2, &Astro::TModel::LunarByzantineChange, &Astro::TModel::lunarByzantine}};
  for (const TCycleBox& b : boxes) {
    // A changed number moves its partner and the suitable years; Enter then sets the year.
    auto changed = [this, b] {
      const std::string text = ToCodePage(b.box->currentText());
      if (!applying_ && text != model.*b.value) Act([this, b, text] { (model.*b.change)(text); });
    };
    connect(b.box, &QComboBox::activated, this, changed);
    connect(b.box->lineEdit(), &QLineEdit::editingFinished, this, changed);
    connect(b.box->lineEdit(), &QLineEdit::returnPressed, this, [this, changed] {
      changed();
      Act([this] { model.CalcFromCycles(); });
    });
  }
  for (QCheckBox* c : {chSolar, chLunar, chIndict})
    connect(c, &QCheckBox::toggled, this, [this] {
      if (!applying_)
        Act([this] { model.CycleChecks(chSolar->isChecked(), chLunar->isChecked(), chIndict->isChecked()); });
    });
  connect(cbCycleList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!applying_ && row >= 0) model.cycleSelected = row;
  });
  connect(cbCycleList, &QListWidget::itemDoubleClicked, this, [this] { Act([this] { model.CalcFromCycles(); }); });
  connect(btnCalcCycles, &QPushButton::clicked, this, [this] { Act([this] { model.CalcFromCycles(); }); });
}

TAstroCalculator::~TAstroCalculator() { SaveIni(); }

template <class F>
void TAstroCalculator::Act(F&& action) {
  if (applying_) return;
  Take();
  action();
  Apply();
}

void TAstroCalculator::Take() {
  model.year = Get(edYear);
  model.day = Get(edDay);
  model.hour = Get(edHour);
  model.minute = Get(edMinute);
  model.julianDay = Get(edJulianDay);
  model.month = cbMonth->currentIndex();
  model.olympiad = Get(edOlympCycle);
  model.olympiadYear = ToCodePage(cbOlympYear->currentText());
}

void TAstroCalculator::ApplyTexts() {
  const Astro::TAstroTexts& t = model.texts;
  setWindowTitle(PlainText(t.caption));
  for (int i = 0; i < 3; ++i) PageControl->setTabText(i, PlainText(t.pages[static_cast<std::size_t>(i)]));
  // Static texts in the order of the message file.
  std::vector<TStaticText*> order;
  auto find = [this](const std::string& name) { return findChild<TStaticText*>(QString::fromStdString(name)); };
  for (int i = 101; i <= 116; ++i) order.push_back(find("st" + std::to_string(i)));
  for (int i = 201; i <= 210; ++i) order.push_back(find("st" + std::to_string(i)));
  order.push_back(lblTypeOfCal2);
  order.push_back(find("st301"));
  order.push_back(find("st302"));
  for (TStaticText* l : Labels) order.push_back(l);
  for (TStaticText* l : {lblTypeOfCal, lblGreg, lblJulian, lblBCExpression}) order.push_back(l);
  for (std::size_t i = 0; i < order.size() && i < t.statics.size(); ++i) {
    order[i]->setText(PlainText(t.statics[i].caption));
    Tip(order[i], t.statics[i].hint);
  }
  const std::array<QPushButton*, 5> buttons = {btnCalcCycles, btnCalcOlympiade, btnCalcJulGreg, btnSetTo12h00m,
                                               btnCalcJD};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    buttons[i]->setText(PlainText(t.buttons[i].caption));
    Tip(buttons[i], t.buttons[i].hint);
  }
  const std::array<QRadioButton*, 3> radios = {rbGreenwich, rbZoneTime, rbLocalTime};
  for (std::size_t i = 0; i < radios.size(); ++i) {
    radios[i]->setText(PlainText(t.modes[i].caption));
    Tip(radios[i], t.modes[i].hint);
  }
  const std::array<QCheckBox*, Astro::kCheckBoxes> checks = {chBC, chHints, chSolar, chLunar, chIndict};
  for (std::size_t i = 0; i < checks.size(); ++i) {
    checks[i]->setText(PlainText(t.checks[i].caption));
    Tip(checks[i], t.checks[i].hint);
  }
  for (std::size_t i = 0; i < Astro::kEditNames.size(); ++i)
    if (auto* w = findChild<QWidget*>(Astro::kEditNames[i])) Tip(w, t.editHints[i]);
  for (std::size_t i = 0; i < Astro::kListNames.size(); ++i)
    if (auto* w = findChild<QWidget*>(Astro::kListNames[i])) Tip(w, t.listHints[i]);

  SetItems(cbCountry, t.countries);
  SetItems(cbCountry2, t.countries);
  SetItems(cb1stGreg, t.firstGregorianDays);
  SetItems(cbIniDate, t.eras);
  SetItems(cbIniDate2, t.eras);
  SetItems(cbFirstDay, t.eraBeginnings);
  SetItems(cbCities, t.cities);
  SetItems(cbLongitudes, t.longitudes);
  SetItems(cbSolarEclObservable, t.zones);
  SetItems(cbMonth, TStringList(t.months.begin(), t.months.end()));
  SetItems(cbDayOfWeek, TStringList(t.days.begin(), t.days.end()));
  SetNumbers(cbOlympYear, {{1, 4}});
  SetNumbers(cbCyclesIndicts, {{1, 15}});
  SetNumbers(cbCyclesSol1, {{1, 28}});
  SetNumbers(cbCyclesSol2, {{12, 28}, {1, 11}});
  SetNumbers(cbCyclesLun1, {{1, 19}});
  SetNumbers(cbCyclesLun2, {{17, 19}, {1, 16}});
}

void TAstroCalculator::Apply() {
  applying_ = true;
  const Astro::TModel& m = model;
  Set(edYear, m.year);
  Set(edDay, m.day);
  Set(edHour, m.hour);
  Set(edMinute, m.minute);
  Set(edJulianDay, m.julianDay);
  cbMonth->setCurrentIndex(m.month);
  cbDayOfWeek->setCurrentIndex(m.dayOfWeek);
  cbCountry->setCurrentIndex(m.country);
  Tip(cbCountry, m.countryHint);
  cbIniDate->setCurrentIndex(m.era);
  Tip(cbIniDate, m.eraHint);
  Set(ed1stGreg, m.firstGregorianText);
  Set(edFirstDay, m.firstDayText);
  lblTypeOfCal->setText(PlainText(m.calendarType.caption));
  Tip(lblTypeOfCal, m.calendarType.hint);
  Set(edLeap, m.leapText);
  edLeap->setVisible(m.gregorian);

  rbGreenwich->setChecked(m.timeMode == Astro::kGreenwich);
  rbZoneTime->setChecked(m.timeMode == Astro::kZoneTime);
  rbLocalTime->setChecked(m.timeMode == Astro::kLocalTime);
  cbCities->setCurrentIndex(m.city);
  cbCities->setEnabled(m.citiesEnabled);
  Set(edZoneCorrection, m.zoneText);
  chBC->setChecked(m.bcNegative);
  chHints->setChecked(m.hints);
  PageControl->setCurrentIndex(m.page);

  cbCountry2->setCurrentIndex(m.country2);
  Tip(cbCountry2, m.country2Hint);
  cbIniDate2->setCurrentIndex(m.era2);
  Tip(cbIniDate2, m.era2Hint);
  Set(ed1stGreg2, m.firstGregorian2Text);
  Set(edFirstDay2, m.firstDay2Text);
  Set(edYear2, m.year2);
  Set(edMonth2, m.month2);
  Set(edDay2, m.day2);
  lblTypeOfCal2->setText(PlainText(m.calendarType2.caption));
  Tip(lblTypeOfCal2, m.calendarType2.hint);
  Set(edLeap2, m.leap2Text);
  edLeap2->setVisible(m.gregorian2);

  // The moons, their data and the eclipse pictures.
  TStringList newMoons, fullMoons, newData, fullData;
  for (std::size_t i = 0; i < m.astro.lunations.size(); ++i) {
    const Astro::TLunation& l = m.astro.lunations[i];
    newMoons.push_back(l.newMoonText);
    fullMoons.push_back(l.fullMoonText);
    newData.push_back(Astro::FormatJulianDay(l.newMoon));
    fullData.push_back(Astro::FormatJulianDay(l.fullMoon));
    TImage* sol = imgSolEclipse[i];
    if (l.solar.kind != Astro::TSolarKind::None)
      sol->setPixmap((l.solar.kind == Astro::TSolarKind::Central ? imgSolTotal : imgSolPart)->pixmap());
    sol->setVisible(l.solar.kind != Astro::TSolarKind::None);
    TImage* lun = imgLunEclipse[i];
    const bool shown = l.lunar.kind == Astro::TLunarKind::Partial || l.lunar.kind == Astro::TLunarKind::Total;
    if (shown) lun->setPixmap((l.lunar.kind == Astro::TLunarKind::Total ? imgLunTotal : imgLunPart)->pixmap());
    lun->setVisible(shown);
  }
  SetRows(cbNewMoon, newMoons, m.newMoonSelected, true);
  SetRows(cbFullMoon, fullMoons, m.fullMoonSelected, true);
  SetRows(cbNewMoonData, newData, m.newMoonSelected, false);
  SetRows(cbFullMoonData, fullData, m.fullMoonSelected, false);
  SetBoxLines(reSolarEclipse, m.astro.solarLines);
  SetBoxLines(reLunarEclipse, m.astro.lunarLines);
  const Astro::TLunarFields& lf = m.astro.lunarFields;
  Set(edStartPartLun, lf.startPartial);
  Set(edStartTotalLun, lf.startTotal);
  Set(edMaxLunarEclipse, lf.maximum);
  Set(edEndTotalLun, lf.endTotal);
  Set(edEndPartLun, lf.endPartial);
  Set(edLunarShadow, lf.penumbral);
  Set(edLunarSemiShadow, lf.umbral);
  Set(edSolarEclObservable, m.solarZone);

  Set(edOlympCycle, m.olympiad);
  SetBoxText(cbOlympYear, m.olympiadYear);
  SetBoxText(cbCyclesIndicts, m.indiction);
  SetBoxText(cbCyclesSol1, m.solar);
  SetBoxText(cbCyclesSol2, m.solarByzantine);
  SetBoxText(cbCyclesLun1, m.lunar);
  SetBoxText(cbCyclesLun2, m.lunarByzantine);
  chSolar->setChecked(m.useSolar);
  chLunar->setChecked(m.useLunar);
  chIndict->setChecked(m.useIndiction);
  SetRows(cbCycleList, TStringList(m.cycleYears.begin(), m.cycleYears.end()), m.cycleSelected, true);
  applying_ = false;
}

void TAstroCalculator::FormShow() {
  model.texts = Astro::LoadAstroTexts();
  ApplyTexts();
  RetrieveIni();
  model.FormInit(StudyShell::shell().AstroCalendarSettings());
  Apply();
  {
    TTextFontSwap swap;
    SetFormDefaults(*this);
  }
  for (QLineEdit* e : {ed1stGreg, edFirstDay, ed1stGreg2, edFirstDay2}) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, kFirstDayColour);
    e->setPalette(p);
  }
  const QColor background(gOpt.BackgroundColour[0] & 0xFF, (gOpt.BackgroundColour[0] >> 8) & 0xFF,
                          (gOpt.BackgroundColour[0] >> 16) & 0xFF);
  for (plat::RichBox* box : {reSolarEclipse, reLunarEclipse}) {
    box->setColours(background, Qt::black);
  }
  for (QListWidget* l : {cbNewMoon, cbFullMoon}) {
    QFont f = l->font();
    f.setPointSize(9);
    l->setFont(f);
  }
}

// The dialog's own hints: shown as soon as the mouse rests on a control and kept a minute, or
// not at all while "Show Explanatory Hints" is off. The application's hint settings stay.
void TAstroCalculator::RetrieveIni() {
  if (hintFilter_) return;
  hintFilter_ = true;
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TAstroCalculator::SaveIni() {
  if (!hintFilter_) return;
  hintFilter_ = false;
  for (QWidget* w : findChildren<QWidget*>())
    if (w != cbNewMoon && w != cbFullMoon && w != cbCycleList) w->removeEventFilter(this);
  QToolTip::hideText();
}

void TAstroCalculator::SaveSettings() {
  if (saved_) return;
  saved_ = true;
  Take();
  StudyShell::shell().SetAstroCalendarSettings(model.SaveSettings());
}

void TAstroCalculator::CmdExitClick() {
  SaveIni();
  SaveSettings();
  reject();
}

void TAstroCalculator::done(int result) {
  SaveIni();
  SaveSettings();
  QDialog::done(result);
}

bool TAstroCalculator::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (hintFilter_ && w && (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip)) {
    if (event->type() == QEvent::ToolTip && !model.hints) return true;
    if (model.hints && !w->toolTip().isEmpty()) {
      const QPoint at = event->type() == QEvent::ToolTip ? static_cast<QHelpEvent*>(event)->globalPos() : QCursor::pos();
      QToolTip::showText(at, w->toolTip(), w, QRect(), kHintShownMs);
      if (event->type() == QEvent::ToolTip) return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (watched == cbNewMoon || watched == cbFullMoon)) {
      auto* list = static_cast<QListWidget*>(watched);
      const int row = list->currentRow();
      if (row >= 0) Act([this, list, row] { list == cbNewMoon ? model.NewMoonChoose(row) : model.FullMoonChoose(row); });
      return true;
    }
    if (enter && watched == cbCycleList) {
      Act([this] { model.CalcFromCycles(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TAstroCalculator::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  // No OK button: Enter acts only in the fields that take it.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return;
  if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    CmdExitClick();
    return;
  }
  if (!VBFormKeyDown(nullptr, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void ShowAstroCalculator() {
  auto* form = new TAstroCalculator(QApplication::activeWindow());
  form->FormShow();
  QPointer<QWidget> shown = form;
  ShowForm(shown);
}
