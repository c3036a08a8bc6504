#include "shell/mainwindow/ui/customise.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "editor/editor.h"
#include "editor/spelling/spelldict.h"
#include "engine/versions/charsetnames.h"
#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "setup/archives/backup.h"
#include "shell/desktops/desktop.h"
#include "shell/documents/childwin.h"
#include "shell/documents/ui/floatingwindow.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/automation/fserver.h"
#include "shell/mainwindow/arrange.h"
#include "shell/startup/leastforms.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/startup/startup.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "study/media/audio.h"
#include "study/printing/ui/printrtf_ui.h"

namespace {

constexpr int kCaptionSection = 165, kEditorSection = 166, kFontsSection = 167, kPrinterSection = 168,
              kColoursSection = 169, kToolBarSection = 170, kPreferencesSection = 171, kFontObjectsSection = 14;
constexpr int kHelpTopics[] = {105, 109, 108, 98, 95, 107};
// Options > Floating Window Lookup and Floating Window Word Lookup.
constexpr int kMenuFloatingWindowLookup = 49, kMenuFloatingWindowWordLookup = 50;
// The engine's character-set table in its order.
const char* const kCharSets[] = {"Ansi",   "Default", "Symbol",  "Mac",     "Shiftjis",   "Hangeul", "Johab",
                                 "Gb2312", "ChineseBig5", "Greek", "Turkish", "Vietnamese", "Hebrew", "Arabic",
                                 "Baltic", "Russian", "Thai",    "EastEurope", "OEM"};

TMdiFormFields* Fields() { return MdiForm ? &MdiForm->f : nullptr; }
TMdiForm* Window() { return MdiForm ? dynamic_cast<TMdiForm*>(MdiForm) : nullptr; }

template <class W>
W* Place(W* w, QWidget* parent, const char* name, int x, int y, int width, int height) {
  w->setParent(parent);
  w->setObjectName(name);
  w->setGeometry(x, y, width, height);
  return w;
}

// The lines 2.. of a message section (line 1 is not used).
std::vector<std::string> SectionLines(int section) {
  TStringList lines;
  GetMessageList(section, lines, "");
  return std::vector<std::string>(lines.begin() + (lines.empty() ? 0 : 1), lines.end());
}
void Caption(QWidget* w, const std::vector<std::string>& lines, std::size_t i) {
  if (i >= lines.size()) return;
  const QString text = PlainText(lines[i]);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
}

// The seven font objects over gOpt.
struct FontRef {
  std::string* name;
  std::int32_t* size;
  std::uint8_t* style;
  TFontCharSet* charSet;
};
FontRef FontObject(int i) {
  switch (i) {
    case 0: return {&gOpt.FontName, &gOpt.FontSize, &gOpt.FontStyle, &gOpt.FontCharSet};
    case 1: return {&gOpt.FixedFontName, &gOpt.FixedFontSize, &gOpt.FontStyle, &gOpt.FixedFontCharSet};
    case 2: return {&gOpt.PrinterFontName, &gOpt.PrinterFontSize, &gOpt.PrinterFontStyle, &gOpt.PrinterFontCharSet};
    case 3:
      return {&gOpt.PrinterFixedFontName, &gOpt.PrinterFixedFontSize, &gOpt.PrinterFontStyle,
              &gOpt.PrinterFixedFontCharSet};
    case 4: return {&gOpt.PersonalNotesFontName, &gOpt.EditorFontSize, &gOpt.EditorFontStyle, &gOpt.PersonalNotesFontCharSet};
    case 5: return {&gOpt.EditorFontName, &gOpt.EditorFontSize, &gOpt.EditorFontStyle, &gOpt.EditorFontCharSet};
    default:
      return {&gOpt.StandardFontName, &gOpt.StandardFontSize, &gOpt.StandardFontStyle, &gOpt.StandardFontCharSet};
  }
}

int CharSetRow(TFontCharSet set) {
  const std::string name = GetFontCharSetStr(set);
  for (int i = 0; i < 19; ++i)
    if (name == kCharSets[i]) return i;
  return 1;
}

QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
std::uint32_t FromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

bool SameFileName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}


TCustomiseChoosers gDefaultChoosers;
TCustomiseChoosers* gChoosers = &gDefaultChoosers;

}  // namespace

bool TCustomiseChoosers::ChooseFont(QWidget* owner, TCustomiseFont& font, bool fixedOnly, bool printer) {
  QFont f(FromCodePage(font.name), font.size);
  f.setBold(font.style & kFontBold);
  f.setItalic(font.style & kFontItalic);
  f.setUnderline(font.style & kFontUnderline);
  f.setStrikeOut(font.style & kFontStrikeOut);
  QFontDialog dialog(f, owner);
  QFontDialog::FontDialogOptions options;
  if (fixedOnly) options |= QFontDialog::MonospacedFonts;
  (void)printer;  // one font list here: the printer draws with the screen's fonts
  dialog.setOptions(options);
  if (plat::modalRunner()->Run(dialog) != QDialog::Accepted) return false;
  const QFont c = dialog.selectedFont();
  font.name = ToCodePage(c.family());
  font.size = c.pointSize();
  font.style = (c.bold() ? kFontBold : 0) | (c.italic() ? kFontItalic : 0) | (c.underline() ? kFontUnderline : 0) |
               (c.strikeOut() ? kFontStrikeOut : 0);
  return true;
}

bool TCustomiseChoosers::ChooseColour(QWidget* owner, std::uint32_t& colour, const std::string&) {
  QColorDialog dialog(ToQColor(colour), owner);
  QColorDialog::setCustomColor(0, ToQColor(colour));
  if (plat::modalRunner()->Run(dialog) != QDialog::Accepted) return false;
  colour = FromQColor(dialog.selectedColor());
  return true;
}

std::vector<std::string> TCustomiseChoosers::Printers() { return PrntRTF::PrinterChoices(); }
std::string TCustomiseChoosers::DefaultPrinter() { return PrntRTF::DefaultPrinterChoice(); }

TCustomiseChoosers*& customiseChoosers() { return gChoosers; }
void ResetCustomiseChoosers() { gChoosers = &gDefaultChoosers; }

std::string CustomColourText(std::uint32_t colour) {
  char b[16];
  std::snprintf(b, sizeof b, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return std::string("ColorA=") + b;
}

TCustomise::TCustomise(QWidget* parent, int page) : QDialog(parent) {
  setObjectName("Customise");
  setWindowTitle("Customise*");
  setFixedSize(520, 420);
  PageControl = Place(new QTabWidget, this, "PageControl", 8, 8, 504, 364);
  const auto sheet = [&](const char* name) {
    auto* w = new QWidget;
    w->setObjectName(name);
    PageControl->addTab(w, name);
    return w;
  };
  Preferences = sheet("Preferences");
  ToolBar = sheet("ToolBar");
  VrnPrinter = sheet("VrnPrinter");
  Fonts = sheet("Fonts");
  Colours = sheet("Colours");
  Editor = sheet("Editor");
  CmdOK = Place(new QPushButton("OK"), this, "CmdOK", 272, 382, 76, 26);
  CmdExit = Place(new QPushButton("Exit"), this, "CmdExit", 354, 382, 76, 26);
  CmdHelp = Place(new QPushButton("Help"), this, "CmdHelp", 436, 382, 76, 26);
  CmdOK->setDefault(true);

  // Preferences.
  const auto check = [&](QWidget* page, const char* name, int y) {
    auto* c = Place(new QCheckBox(name), page, name, 12, y, 470, 22);
    connect(c, &QCheckBox::toggled, this, [this] { Changed(); });
    return c;
  };
  PreferencesMenuCaptions = check(Preferences, "PreferencesMenuCaptions", 10);
  PreferencesMenuBookNames = check(Preferences, "PreferencesMenuBookNames", 36);
  PreferencesScreenReader = check(Preferences, "PreferencesScreenReader", 62);
  PreferencesMultiLineTabs = check(Preferences, "PreferencesMultiLineTabs", 88);
  PreferencesWordWrap = check(Preferences, "PreferencesWordWrap", 114);
  PreferencesAutomaticPasteIntoWordProcessor = check(Preferences, "PreferencesAutomaticPasteIntoWordProcessor", 140);
  PreferencesSockets = check(Preferences, "PreferencesSockets", 166);
  PreferencesScanForVrnCD = check(Preferences, "PreferencesScanForVrnCD", 192);
  PreferencesScanForAudioCD = check(Preferences, "PreferencesScanForAudioCD", 218);
  // The two caption styles exclude each other.
  connect(PreferencesMenuCaptions, &QCheckBox::toggled, this, [this](bool on) {
    if (captionGuard_ || !on) return;
    captionGuard_ = true;
    PreferencesMenuBookNames->setChecked(false);
    captionGuard_ = false;
  });
  connect(PreferencesMenuBookNames, &QCheckBox::toggled, this, [this](bool on) {
    if (captionGuard_ || !on) return;
    captionGuard_ = true;
    PreferencesMenuCaptions->setChecked(false);
    captionGuard_ = false;
  });

  // Tool bar.
  PreferencesToolBar = check(ToolBar, "PreferencesToolBar", 10);
  PreferencesIconToolBar = check(ToolBar, "PreferencesIconToolBar", 36);
  PreferencesDefaultToolBar = check(ToolBar, "PreferencesDefaultToolBar", 62);
  PreferencesStatusLine = check(ToolBar, "PreferencesStatusLine", 88);
  PreferencesShowTabs = check(ToolBar, "PreferencesShowTabs", 114);
  ToolBarIcons = Place(new QGroupBox("ToolBarIcons"), ToolBar, "ToolBarIcons", 12, 146, 220, 110);
  const auto radio = [&](QWidget* group, const char* name, int y) {
    auto* r = Place(new QRadioButton(name), group, name, 12, y, 196, 22);
    connect(r, &QRadioButton::toggled, this, [this] { Changed(); });
    return r;
  };
  PreferencesSmallIcons = radio(ToolBarIcons, "PreferencesSmallIcons", 24);
  PreferencesMediumIcons = radio(ToolBarIcons, "PreferencesMediumIcons", 50);
  PreferencesLargeIcons = radio(ToolBarIcons, "PreferencesLargeIcons", 76);

  // Printer.
  const auto spin = [&](QWidget* page, const char* label, const char* name, int y, int lo, int hi, QLabel*& lab) {
    lab = Place(new TStaticText, page, label, 12, y + 3, 250, 20);
    lab->setText(label);
    auto* s = Place(new QSpinBox, page, name, 270, y, 80, 24);
    s->setRange(lo, hi);
    lab->setBuddy(s);
    connect(s, &QSpinBox::valueChanged, this, [this] { Changed(); });
    return s;
  };
  POLineSizeSpin = spin(VrnPrinter, "POLineSizeLab", "POLineSizeSpin", 10, 0, 100, POLineSizeLab);
  POPageSizeSpin = spin(VrnPrinter, "POPageSizeLab", "POPageSizeSpin", 40, 0, 100, POPageSizeLab);
  POLeftMarginSpin = spin(VrnPrinter, "POLeftMarginLab", "POLeftMarginSpin", 70, 0, 100, POLeftMarginLab);
  POTopMarginSpin = spin(VrnPrinter, "POTopMarginLab", "POTopMarginSpin", 100, 0, 500, POTopMarginLab);
  POLineSpacingSpin = spin(VrnPrinter, "POLineSpacingLab", "POLineSpacingSpin", 130, 50, 200, POLineSpacingLab);
  // Two lines beside the spin boxes: the units' words do not fit on one.
  POUnits = Place(new TStaticText, VrnPrinter, "POUnits", 360, 13, 130, 44);
  POUnits->setWordWrap(true);
  POUnits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  WindowsPrinterLab = Place(new TStaticText, VrnPrinter, "WindowsPrinterLab", 12, 168, 250, 20);
  WindowsPrinter = Place(new QComboBox, VrnPrinter, "WindowsPrinter", 12, 190, 470, 24);
  WindowsPrinterLab->setBuddy(WindowsPrinter);
  connect(WindowsPrinter, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  CmdPOEnglishDefault = Place(new QPushButton("CmdPOEnglishDefault"), VrnPrinter, "CmdPOEnglishDefault", 12, 230, 150, 26);
  CmdPOMetricDefault = Place(new QPushButton("CmdPOMetricDefault"), VrnPrinter, "CmdPOMetricDefault", 170, 230, 150, 26);
  PrintInColour = check(VrnPrinter, "PrintInColour", 268);
  const auto paper = [this](int page) {
    POLineSizeSpin->setValue(65);
    POPageSizeSpin->setValue(page);
    POTopMarginSpin->setValue(6);
    POLeftMarginSpin->setValue(6);
    Changed();
  };
  connect(CmdPOEnglishDefault, &QPushButton::clicked, this, [paper] { paper(59); });
  connect(CmdPOMetricDefault, &QPushButton::clicked, this, [paper] { paper(66); });

  // Fonts.
  FontObjectsLab = Place(new TStaticText, Fonts, "FontObjectsLab", 12, 8, 230, 20);
  FontObjects = Place(new QListWidget, Fonts, "FontObjects", 12, 30, 230, 230);
  FontCharSetsLab = Place(new TStaticText, Fonts, "FontCharSetsLab", 252, 8, 230, 20);
  FontCharSets = Place(new QListWidget, Fonts, "FontCharSets", 252, 30, 230, 230);
  FontObjectsLab->setBuddy(FontObjects);
  FontCharSetsLab->setBuddy(FontCharSets);
  CmdFontCharSet = Place(new QPushButton("CmdFontCharSet"), Fonts, "CmdFontCharSet", 12, 272, 150, 26);
  CmdFontsSelect = Place(new QPushButton("CmdFontsSelect"), Fonts, "CmdFontsSelect", 170, 272, 150, 26);
  CmdDefaultFonts = Place(new QPushButton("CmdDefaultFonts"), Fonts, "CmdDefaultFonts", 328, 272, 154, 26);
  connect(FontObjects, &QListWidget::itemClicked, this, [this] { FontObjectClick(); });
  connect(FontCharSets, &QListWidget::itemClicked, this, [this] {
    Changed();
    CmdFontCharSet->setEnabled(true);
  });
  connect(CmdFontsSelect, &QPushButton::clicked, this, [this] { CmdFontsSelectClick(); });
  connect(CmdFontCharSet, &QPushButton::clicked, this, [this] { CmdFontCharSetClick(); });
  connect(CmdDefaultFonts, &QPushButton::clicked, this, [this] { CmdDefaultFontsClick(); });

  // Colours.
  ColourObjectsLab = Place(new TStaticText, Colours, "ColourObjectsLab", 12, 8, 200, 20);
  ColourObjects = Place(new QListWidget, Colours, "ColourObjects", 12, 30, 170, 150);
  ColourObjectsLab->setBuddy(ColourObjects);
  // A picture the page paints, not a text: the form defaults leave it as it is.
  ColourSample = Place(new TImage, Colours, "ColourSample", 192, 30, 290, 150);
  ColourSample->setFrameShape(QFrame::Box);
  CmdText = Place(new QPushButton("CmdText"), Colours, "CmdText", 12, 196, 150, 26);
  CmdHighLight = Place(new QPushButton("CmdHighLight"), Colours, "CmdHighLight", 170, 196, 150, 26);
  CmdBackground = Place(new QPushButton("CmdBackground"), Colours, "CmdBackground", 328, 196, 154, 26);
  CmdDefaults = Place(new QPushButton("CmdDefaults"), Colours, "CmdDefaults", 12, 230, 150, 26);
  CmdApplyToAll = Place(new QPushButton("CmdApplyToAll"), Colours, "CmdApplyToAll", 170, 230, 150, 26);
  connect(ColourObjects, &QListWidget::itemClicked, this, [this] { ColourObjectClick(); });
  connect(CmdText, &QPushButton::clicked, this, [this] { CmdColourClick(0); });
  connect(CmdHighLight, &QPushButton::clicked, this, [this] { CmdColourClick(1); });
  connect(CmdBackground, &QPushButton::clicked, this, [this] { CmdColourClick(2); });
  connect(CmdDefaults, &QPushButton::clicked, this, [this] { CmdDefaultsClick(); });
  connect(CmdApplyToAll, &QPushButton::clicked, this, [this] { CmdApplyToAllClick(); });

  // Editor.
  PreferencesTranslateNotes = check(Editor, "PreferencesTranslateNotes", 8);
  AutoFormatOptions = Place(new QGroupBox("AutoFormatOptions"), Editor, "AutoFormatOptions", 12, 34, 230, 100);
  PreferencesEnglishVerseStyle = radio(AutoFormatOptions, "PreferencesEnglishVerseStyle", 22);
  PreferencesFrenchVerseStyle = radio(AutoFormatOptions, "PreferencesFrenchVerseStyle", 46);
  PreferencesGermanVerseStyle = radio(AutoFormatOptions, "PreferencesGermanVerseStyle", 70);
  PreferencesWrapEditorText = Place(new QCheckBox, Editor, "PreferencesWrapEditorText", 252, 40, 230, 22);
  PreferencesEnglishGrammarCheck = Place(new QCheckBox, Editor, "PreferencesEnglishGrammarCheck", 252, 66, 230, 22);
  for (QCheckBox* c : {PreferencesWrapEditorText, PreferencesEnglishGrammarCheck})
    connect(c, &QCheckBox::toggled, this, [this] { Changed(); });
  EditorTabSizeSpin = spin(Editor, "EditorTabSizeLab", "EditorTabSizeSpin", 144, 1, 100, EditorTabSizeLab);
  EditorMaximumMemoLinesSpin =
      spin(Editor, "EditorMaximumMemoLinesLab", "EditorMaximumMemoLinesSpin", 174, 50, 2000, EditorMaximumMemoLinesLab);
  EditorMaximumMemoLinesSpin->setSingleStep(50);
  EditorSystemSpellingDictionaryLab = Place(new TStaticText, Editor, "EditorSystemSpellingDictionaryLab", 12, 206, 230, 20);
  EditorSystemSpellingDictionary = Place(new QListWidget, Editor, "EditorSystemSpellingDictionary", 12, 228, 230, 96);
  EditorUserSpellingDictionaryLab = Place(new TStaticText, Editor, "EditorUserSpellingDictionaryLab", 252, 206, 230, 20);
  EditorUserSpellingDictionary = Place(new QComboBox, Editor, "EditorUserSpellingDictionary", 252, 228, 230, 24);
  EditorUserSpellingDictionary->setEditable(true);
  EditorSystemSpellingDictionaryLab->setBuddy(EditorSystemSpellingDictionary);
  EditorUserSpellingDictionaryLab->setBuddy(EditorUserSpellingDictionary);
  connect(EditorSystemSpellingDictionary, &QListWidget::itemClicked, this, [this] { Changed(); });
  connect(EditorUserSpellingDictionary, &QComboBox::editTextChanged, this, [this] { Changed(); });

  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
  FormInit(page);
}

void TCustomise::FormInit(int page) {
  page_ = page < 1 || page > 6 ? 1 : page;
  const QSignalBlocker block(PageControl);
  PageControl->setCurrentIndex(page_ - 1);
}

void TCustomise::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TCustomise::FormShow() {
  SetCaptions();
  FormInitPreferences();
  FormInitToolBar();
  FormInitPrinter();
  FormInitFonts();
  FormInitColours();
  FormInitEditor();
  PageControl->setTabVisible(4, true);
  PageControl->setTabVisible(5, true);
  SetFormDefaults(*this);
  // The buttons keep their place at the right edge of a form the tab row widened.
  if (const int grow = FitTabRow(*this, *PageControl); grow > 0)
    for (QPushButton* b : {CmdOK, CmdExit, CmdHelp}) b->move(b->x() + grow, b->y());
  // The paper-size buttons hold their captions whole in the font they have, side by side.
  int left = CmdPOEnglishDefault->x();
  for (QPushButton* b : {CmdPOEnglishDefault, CmdPOMetricDefault}) {
    QString caption = b->text();
    caption.remove('&');
    const int need = b->fontMetrics().horizontalAdvance(caption) + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin) + 4;
    b->setGeometry(left, b->y(), std::max(b->width(), need), b->height());
    left = b->x() + b->width() + 8;
  }
  // The colour objects' list as wide as its longest row in its font (it scrolls no row
  // sideways); the sample keeps its right edge and takes what is left.
  int rowWidth = 0;
  for (int i = 0; i < ColourObjects->count(); ++i)
    rowWidth = std::max(rowWidth, ColourObjects->fontMetrics().horizontalAdvance(ColourObjects->item(i)->text()));
  if (const int need = rowWidth + 2 * ColourObjects->frameWidth() + 12; need > ColourObjects->width()) {
    const int right = ColourSample->geometry().right();
    ColourObjects->resize(need, ColourObjects->height());
    const int left = ColourObjects->geometry().right() + 11;
    ColourSample->setGeometry(left, ColourSample->y(), right - left + 1, ColourSample->height());
  }
  PaintSample();
  // The form opens in the first control of its page, not on the tab row before it.
  if (!FocusFirstControl(*PageControl->currentWidget())) CmdOK->setFocus(Qt::OtherFocusReason);
  // A dictionary the editor page shows chosen for a user who never chose one is the choice
  // OK stores.
  pending_ = page_ == 6 && editorShownChoice_;
}

void TCustomise::SetCaptions() {
  std::string line;
  GetMessage(kCaptionSection, line);
  if (!line.empty()) setWindowTitle(PlainText(line));
  for (int i = 0; i < 6; ++i) {
    GetMessage(0, line);
    if (!line.empty()) PageControl->setTabText(i, PlainText(line));
  }
  const auto lines = SectionLines(kPreferencesSection);
  QWidget* prefs[] = {PreferencesMenuCaptions, PreferencesMenuBookNames, PreferencesScreenReader,
                      PreferencesMultiLineTabs, PreferencesWordWrap, PreferencesAutomaticPasteIntoWordProcessor,
                      PreferencesSockets, PreferencesScanForVrnCD, PreferencesScanForAudioCD};
  for (std::size_t i = 0; i < 9; ++i) Caption(prefs[i], lines, i);
  const auto tb = SectionLines(kToolBarSection);
  QWidget* bar[] = {PreferencesToolBar, PreferencesIconToolBar,
                    PreferencesDefaultToolBar, PreferencesStatusLine, PreferencesShowTabs, ToolBarIcons,
                    PreferencesSmallIcons, PreferencesMediumIcons, PreferencesLargeIcons};
  for (std::size_t i = 0; i < 9; ++i) Caption(bar[i], tb, i);
  const auto pr = SectionLines(kPrinterSection);
  QWidget* printer[] = {POLineSizeLab, POPageSizeLab, POLeftMarginLab, POTopMarginLab, POLineSpacingLab,
                        WindowsPrinterLab, CmdPOEnglishDefault, CmdPOMetricDefault, POUnits, PrintInColour};
  for (std::size_t i = 0; i < 10; ++i) Caption(printer[i], pr, i);
  const auto fo = SectionLines(kFontsSection);
  QWidget* fonts[] = {FontObjectsLab, FontCharSetsLab, CmdFontCharSet, CmdFontsSelect, CmdDefaultFonts};
  for (std::size_t i = 0; i < 5; ++i) Caption(fonts[i], fo, i);
  const auto co = SectionLines(kColoursSection);
  QWidget* colours[] = {CmdText, CmdHighLight, CmdBackground, CmdDefaults, ColourObjectsLab, CmdApplyToAll};
  for (std::size_t i = 0; i < 6; ++i) Caption(colours[i], co, i);
  const auto ed = SectionLines(kEditorSection);
  QWidget* editor[] = {PreferencesTranslateNotes, AutoFormatOptions, PreferencesEnglishVerseStyle,
                       PreferencesFrenchVerseStyle, PreferencesGermanVerseStyle, PreferencesWrapEditorText,
                       PreferencesEnglishGrammarCheck, EditorTabSizeLab, EditorMaximumMemoLinesLab,
                       EditorSystemSpellingDictionaryLab, EditorUserSpellingDictionaryLab};
  for (std::size_t i = 0; i < 11; ++i) Caption(editor[i], ed, i);
}

// ---- Preferences ---------------------------------------------------------------------------

void TCustomise::FormInitPreferences() {
  TMdiFormFields* f = Fields();
  if (!f) return;
  f->PowerUser = true;  // filling the page sets it, as the desktop then records
  captionGuard_ = true;
  PreferencesMenuCaptions->setChecked(f->StandardMenuCaptions == 2);
  PreferencesMenuBookNames->setChecked(f->ShortBookNames == 3);
  captionGuard_ = false;
  PreferencesScreenReader->setChecked(gConfigScreenReader);
  screenReaderAtFill_ = gConfigScreenReader;
  PreferencesMultiLineTabs->setChecked(f->MultiLineTabs);
  PreferencesWordWrap->setChecked(f->WordWrap);
  PreferencesWordWrap->setEnabled(f->PowerUser);
  PreferencesAutomaticPasteIntoWordProcessor->setChecked(f->AutomaticPasteIntoWordProcessor);
  PreferencesSockets->setChecked(f->Sockets);
  PreferencesSockets->setVisible(Userlevel(1));
  PreferencesScanForVrnCD->setChecked(IniRegistryBool(IniRegistryRead("ScanForVrnCD", 1)));
  PreferencesScanForAudioCD->setChecked(IniRegistryBool(IniRegistryRead("ScanForAudioCD", 1)));
  for (QCheckBox* c : {PreferencesScanForVrnCD, PreferencesScanForAudioCD}) {
    c->setVisible(f->PowerUser);
    c->setEnabled(IsVrnAdministrator());
  }
}

void TCustomise::ApplyPreferences() {
  TMdiFormFields* f = Fields();
  if (!f) return;
  f->Sockets = PreferencesSockets->isChecked();
  if (f->Sockets) OpenServerTransportLayer();
  int mode = 8;
  if (PreferencesScreenReader->isChecked() != gConfigScreenReader) {
    gConfigScreenReader = PreferencesScreenReader->isChecked();
    if (gConfigScreenReader) {
      // The floating window reads under the mouse, which a screen reader does itself.
      f->FloatingWindowLookup = false;
      if (TMenuModel* menu = MdiForm->Menu()) {
        menu->SetChecked(kMenuFloatingWindowLookup, false);
        menu->SetChecked(kMenuFloatingWindowWordLookup, false);
      }
    }
    SaveUserConfiguration();
    mode = 15;
  }
  if (PreferencesMultiLineTabs->isChecked() != f->MultiLineTabs) {
    f->MultiLineTabs = PreferencesMultiLineTabs->isChecked();
    mode = 15;
  }
  if (PreferencesScreenReader->isChecked() != screenReaderAtFill_) {
    OptSave();
    MdiForm->RefreshButtons();
    ChildWindows().MdiRefresh(15);
  }
  gConfigScreenReader = PreferencesScreenReader->isChecked();
  if (gConfigScreenReader)
    if (TMdiForm* w = Window()) w->WindowTileSingleWindowClick(nullptr);
  f->ShortBookNames = PreferencesMenuBookNames->isChecked() ? 3 : 1;
  f->StandardMenuCaptions = PreferencesMenuCaptions->isChecked() ? 2 : f->ShortBookNames;
  f->WordWrap = PreferencesWordWrap->isChecked();
  f->AutomaticPasteIntoWordProcessor = PreferencesAutomaticPasteIntoWordProcessor->isChecked();
  if (PreferencesScanForAudioCD->isEnabled()) {
    IniRegistryWrite("ScanForAudioCD", PreferencesScanForAudioCD->isChecked() ? "1" : "0");
    InitialAudio(PreferencesScanForAudioCD->isChecked());
    TMenuModel* menu = MdiForm->Menu();
    if (menu && menu->HasItem(mimnuAudio) && !menu->Enabled(mimnuAudio)) AudioBibleDisable();
  }
  if (PreferencesScanForVrnCD->isEnabled())
    IniRegistryWrite("ScanForVrnCD", PreferencesScanForVrnCD->isChecked() ? "1" : "0");
  TChildWindows& windows = ChildWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (windows.GetChild(cursor, child)) windows.ApplyPreferences(child, f->ShowHints, f->MultiLineTabs, f->WordWrap);
  windows.MdiRefresh(static_cast<std::uint8_t>(mode));
}

// ---- Tool bar ------------------------------------------------------------------------------

void TCustomise::FormInitToolBar() {
  TMdiFormFields* f = Fields();
  if (!f) return;
  PreferencesToolBar->setChecked(f->ShowToolBar);
  PreferencesIconToolBar->setChecked(f->IconToolBar == 1);
  PreferencesDefaultToolBar->setChecked(false);
  PreferencesStatusLine->setChecked(f->ShowStatusLine);
  PreferencesShowTabs->setChecked(f->ShowTabs);
  (f->IconSize == 16 ? PreferencesSmallIcons : f->IconSize == 24 ? PreferencesMediumIcons : PreferencesLargeIcons)
      ->setChecked(true);
}

void TCustomise::ApplyToolBar() {
  TMdiFormFields* f = Fields();
  if (!f) return;
  ++f->DesktopUpdateCount;
  bool changed = false, tabs = false;
  const int size = PreferencesSmallIcons->isChecked() ? 16 : PreferencesMediumIcons->isChecked() ? 24 : 32;
  if (size != f->IconSize) f->IconSize = size, changed = true;
  if (PreferencesShowTabs->isChecked() != f->ShowTabs) f->ShowTabs = PreferencesShowTabs->isChecked(), changed = tabs = true;
  if (PreferencesIconToolBar->isChecked()) {
    if (f->IconToolBar != 1) f->IconToolBar = 1, f->ButtonsPerRow = 12, changed = true;
  } else if (f->IconToolBar == 1) {
    f->IconToolBar = 2;
    f->ButtonsPerRow = 6;
    for (TButtons& b : f->Buttons) b.IconFile.clear();
    changed = true;
  }
  if (PreferencesToolBar->isChecked() != f->ShowToolBar) f->ShowToolBar = PreferencesToolBar->isChecked(), changed = true;
  if (PreferencesStatusLine->isChecked() != f->ShowStatusLine)
    f->ShowStatusLine = PreferencesStatusLine->isChecked(), changed = true;
  if (PreferencesDefaultToolBar->isChecked()) {
    f->IconSize = 32;
    f->IconToolBar = 1;
    SetButtonDefaults(f->Buttons);
    changed = true;
  }
  if (tabs) {
    TChildWindows& windows = ChildWindows();
    int cursor = 0;
    TMdiChild* child = nullptr;
    while (windows.GetChild(cursor, child)) windows.ShowTabs(child);
  }
  if (changed) {
    // The bars at once, the windows in the area they leave.
    MdiForm->TileToolBar();
    MdiForm->ShowStatusArea(f->ShowStatusLine);
    MdiForm->RefreshButtons();
    MdiForm->FormResize();
    TileWindow();
  }
  --f->DesktopUpdateCount;
}

// ---- Printer -------------------------------------------------------------------------------

void TCustomise::FormInitPrinter() {
  POLineSizeSpin->setValue(gOpt.PrinterLineSize);
  POPageSizeSpin->setValue(gOpt.PrinterPageSize);
  POLeftMarginSpin->setValue(gOpt.PrinterLeftMargin);
  POTopMarginSpin->setValue(gOpt.PrinterTopMargin);
  POLineSpacingSpin->setValue(gOpt.PrinterLineSpacing);
  PrintInColour->setChecked(gOpt.PrintInColour != 0);
  WindowsPrinter->clear();
  const std::vector<std::string> printers = gChoosers->Printers();
  for (const std::string& p : printers) WindowsPrinter->addItem(PlainText(p));
  if (gOpt.PrinterIndex == -1) {
    const std::string d = gChoosers->DefaultPrinter();
    for (std::size_t i = 0; i < printers.size(); ++i)
      if (SameFileName(printers[i], d)) gOpt.PrinterIndex = static_cast<std::int32_t>(i);
  }
  if (printers.size() == 1) {
    gOpt.PrinterIndex = 0;
    WindowsPrinter->setEnabled(false);
    WindowsPrinterLab->setEnabled(false);
  }
  if (gOpt.PrinterIndex >= static_cast<std::int32_t>(printers.size())) gOpt.PrinterIndex = -1;
  WindowsPrinter->setCurrentIndex(gOpt.PrinterIndex);
}

void TCustomise::ApplyPrinter() {
  gOpt.PrinterLineSize = POLineSizeSpin->value();
  gOpt.PrinterPageSize = POPageSizeSpin->value();
  gOpt.PrinterLeftMargin = POLeftMarginSpin->value();
  gOpt.PrinterTopMargin = POTopMarginSpin->value();
  gOpt.PrinterLineSpacing = POLineSpacingSpin->value();
  gOpt.PrinterIndex = WindowsPrinter->currentIndex();
  if (gOpt.PrinterIndex >= 0) gOpt.Printer = ToCodePage(WindowsPrinter->currentText());
  gOpt.PrintInColour = PrintInColour->isChecked() ? 1 : 0;
}

// ---- Fonts ---------------------------------------------------------------------------------

void TCustomise::FormInitFonts() {
  FontObjects->clear();
  for (const std::string& n : SectionLines(kFontObjectsSection)) FontObjects->addItem(PlainText(n));
  FontCharSets->clear();
  for (const char* n : kCharSets) FontCharSets->addItem(n);
  CmdFontsSelect->setEnabled(false);
  CmdFontCharSet->setEnabled(false);
}

void TCustomise::FontObjectClick() {
  const int i = FontObjects->currentRow();
  if (i < 0) return;
  FontCharSets->setCurrentRow(CharSetRow(*FontObject(i == 6 ? 0 : i).charSet));
  CmdFontsSelect->setEnabled(true);
  CmdFontCharSet->setEnabled(true);
  Changed();
}

void TCustomise::CmdFontsSelectClick() {
  ApplyFonts();
  pending_ = false;
}

void TCustomise::ApplyFonts() {
  const int i = FontObjects->currentRow();
  if (i < 0 || FontObjects->selectedItems().isEmpty()) return;
  const FontRef ref = FontObject(i);
  TCustomiseFont font{*ref.name, *ref.size, *ref.style};
  const TFontCharSet set = FontCharSets->currentRow() >= 0
                               ? GetFontCharSet(kCharSets[FontCharSets->currentRow()], "")
                               : *ref.charSet;
  const bool fixed = i == 1 || i == 3, printer = i == 2 || i == 3;
  if (gChoosers->ChooseFont(this, font, fixed, printer)) {
    *ref.name = font.name;
    *ref.charSet = set;
    switch (i) {
      case 1: *ref.size = std::min(font.size, gOpt.FontSize); break;
      case 3: *ref.size = std::min(font.size, gOpt.PrinterFontSize); break;
      default: *ref.size = font.size; break;
    }
    *ref.style = font.style;
    if (i == 6) gOpt.StandardFontChosen = 1;
    OptSave();
    EditorRefresh();
    if (i == 0 || i == 6) {
      if (TMdiForm* w = Window()) SetFormDefaults(*w);
      RefreshDialog();
    }
    if (i == 0 || i == 1) ChildWindows().MdiRefresh(15);
    if (i == 4) ChildWindows().MdiRefresh(8);
    if (i == 5) EditorRefresh();
  }
  FontObjects->clearSelection();
  FontCharSets->clearSelection();
  FontObjects->setCurrentRow(-1);
  CmdFontsSelect->setEnabled(false);
}

void TCustomise::CmdFontCharSetClick() {
  const int row = FontCharSets->currentRow();
  if (row < 0) return;
  const TFontCharSet set = GetFontCharSet(kCharSets[row], "");
  for (int i = 0; i < 6; ++i) *FontObject(i).charSet = set;  // the menu font keeps its own
  if (TMdiForm* w = Window()) SetFormDefaults(*w);
  RefreshDialog();
  OptSave();
  EditorRefresh();
  ChildWindows().MdiRefresh(15);
  EditorRefresh();
  pending_ = false;
}

void TCustomise::CmdDefaultFontsClick() {
  SetDefaultFonts();
  FontCharSets->setCurrentRow(1);
  OptSave();
  EditorRefresh();
  if (TMdiForm* w = Window()) SetFormDefaults(*w);
  RefreshDialog();
  ChildWindows().MdiRefresh(15);
  // The floating window keeps the fonts it was made with until it is set up again.
  if (!FloatingWindows().empty() && FloatingWindows().front()) FloatingWindows().front()->FormCreate();
  pending_ = false;
}

void TCustomise::RefreshDialog() { SetFormDefaults(*this); }

// ---- Colours -------------------------------------------------------------------------------

void TCustomise::FormInitColours() {
  background_ = gOpt.BackgroundColour;
  text_ = gOpt.TextColour;
  highlight_ = gOpt.HighlightColour;
  ColourObjects->clear();
  const auto lines = SectionLines(kColoursSection);
  for (std::size_t i = 6; i < 12; ++i) ColourObjects->addItem(PlainText(i < lines.size() ? lines[i] : ""));
  kind_ = 0;
  ColourObjects->setCurrentRow(0);
}

void TCustomise::ColourObjectClick() {
  kind_ = std::max(0, ColourObjects->currentRow());
  PaintSample();
}

void TCustomise::CmdColourClick(int which) {
  std::uint32_t& c = which == 0 ? text_[kind_] : which == 1 ? highlight_[kind_] : background_[kind_];
  std::uint32_t chosen = c;
  if (!gChoosers->ChooseColour(this, chosen, CustomColourText(c))) return;
  c = chosen;
  Changed();
  PaintSample();
}

void TCustomise::CmdDefaultsClick() {
  GetDefaultColours(text_[kind_], highlight_[kind_], background_[kind_], kind_);
  Changed();
  PaintSample();
}

void TCustomise::CmdApplyToAllClick() {
  for (int k = 0; k < 6; ++k) {
    background_[k] = background_[kind_];
    text_[k] = text_[kind_];
    highlight_[k] = highlight_[kind_];
  }
  Changed();
  PaintSample();
}

void TCustomise::PaintSample() {
  QPixmap p(ColourSample->size());
  p.fill(ToQColor(background_[kind_]));
  QPainter g(&p);
  QFont font = g.font();
  font.setPointSize(30);
  // A longer caption is drawn smaller rather than cut off at the sample's edges.
  const QString first = CmdText->text().remove('&'), second = CmdHighLight->text().remove('&');
  while (font.pointSize() > 8 &&
         std::max(QFontMetrics(font).horizontalAdvance(first), QFontMetrics(font).horizontalAdvance(second)) >
             p.width() - 8)
    font.setPointSize(font.pointSize() - 1);
  g.setFont(font);
  const int half = p.height() / 2;
  g.setPen(ToQColor(text_[kind_]));
  g.drawText(QRect(0, 0, p.width(), half), Qt::AlignCenter, first);
  g.setPen(ToQColor(highlight_[kind_]));
  g.drawText(QRect(0, half, p.width(), half), Qt::AlignCenter, second);
  g.end();
  ColourSample->setPixmap(p);
}

void TCustomise::ApplyColours() {
  gOpt.BackgroundColour = background_;
  gOpt.TextColour = text_;
  gOpt.HighlightColour = highlight_;
  OptSave();
  ChildWindows().MdiRefresh(15);
  if (TMdiForm* w = Window()) {
    SetFormDefaults(*w);
    // The tool-bar buttons' text in the text colour of the document windows' first kind.
    if (w->ToolBarArea)
      for (QToolButton* b : w->ToolBarArea->findChildren<QToolButton*>()) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, ToQColor(gOpt.TextColour[0]));
        b->setPalette(p);
      }
  }
  EditorRefresh();
}

// ---- Editor --------------------------------------------------------------------------------

void TCustomise::FormInitEditor() {
  TMdiFormFields* f = Fields();
  PreferencesTranslateNotes->setChecked(gOpt.TranslateNotes != 0);
  const int style = f ? f->VerseStyle : 0;
  (style == 1 ? PreferencesFrenchVerseStyle : style == 2 ? PreferencesGermanVerseStyle : PreferencesEnglishVerseStyle)
      ->setChecked(true);
  PreferencesWrapEditorText->setChecked(f && f->EditorWrapEditorText);
  PreferencesEnglishGrammarCheck->setChecked(gEditorEnglishGrammarCheck);
  EditorTabSizeSpin->setValue(gOpt.EditorTabSize);
  EditorMaximumMemoLinesSpin->setValue(gOpt.EditorMaximumMemoLines);
  EditorSystemSpellingDictionary->clear();
  const std::string configured = IniRegistryRead("SystemSpellingDictionaryFileName", 1);
  for (const std::string& n : Spell::DictionaryFiles(GetSystemSpellDictionaryPath()))
    if (!Spell::IsOriginalLanguageDictionary(n) && Spell::IsPlainDictionaryName(n)) {
      EditorSystemSpellingDictionary->addItem(PlainText(n));
      if (SameFileName(n, configured)) EditorSystemSpellingDictionary->setCurrentRow(EditorSystemSpellingDictionary->count() - 1);
    }
  const bool none = EditorSystemSpellingDictionary->count() == 0;
  editorShownChoice_ = false;
  if (!none && EditorSystemSpellingDictionary->currentRow() < 0) {
    EditorSystemSpellingDictionary->setCurrentRow(0);
    editorShownChoice_ = true;
  }
  EditorUserSpellingDictionary->clear();
  const std::vector<std::string> users = Spell::DictionaryFiles(GetUserSpellDictionaryPath());
  for (const std::string& n : users) EditorUserSpellingDictionary->addItem(PlainText(n));
  std::string user = IniRegistryRead("UserSpellingDictionaryFileName", 1);
  if (user.empty()) {
    user = users.empty() ? "User.Dct" : users.front();
    editorShownChoice_ = !none;
  }
  EditorUserSpellingDictionary->setEditText(PlainText(user));
  for (QWidget* w : std::initializer_list<QWidget*>{EditorSystemSpellingDictionary, EditorUserSpellingDictionary,
                                                    EditorSystemSpellingDictionaryLab, EditorUserSpellingDictionaryLab}) {
    w->setEnabled(!none);
    w->setVisible(!none);
  }
}

void TCustomise::ApplyEditor() {
  TMdiFormFields* f = Fields();
  gOpt.TranslateNotes = PreferencesTranslateNotes->isChecked() ? 1 : 0;
  if (f) {
    f->VerseStyle = PreferencesFrenchVerseStyle->isChecked() ? 1 : PreferencesGermanVerseStyle->isChecked() ? 2 : 0;
    f->EditorWrapEditorText = PreferencesWrapEditorText->isChecked();
  }
  gEditorEnglishGrammarCheck = PreferencesEnglishGrammarCheck->isChecked();
  gOpt.EditorTabSize = EditorTabSizeSpin->value();
  gOpt.EditorMaximumMemoLines = EditorMaximumMemoLinesSpin->value();
  editorShownChoice_ = false;
  if (EditorSystemSpellingDictionary->isHidden()) return;
  const int row = std::max(0, EditorSystemSpellingDictionary->currentRow());
  const std::string system = ToCodePage(EditorSystemSpellingDictionary->item(row)->text());
  // A changed choice empties the loaded lists, so the next check loads the new dictionary.
  if (!SameFileName(system, IniRegistryRead("SystemSpellingDictionaryFileName", 1))) {
    IniRegistryWrite("SystemSpellingDictionaryFileName", system);
    Spell::ClearSystemDictionary();
  }
  std::string user = ToCodePage(EditorUserSpellingDictionary->currentText().trimmed());
  if (!Spell::IsPlainDictionaryName(user)) return;
  if (user != IniRegistryRead("UserSpellingDictionaryFileName", 1)) {
    IniRegistryWrite("UserSpellingDictionaryFileName", user);
    Spell::ClearUserDictionary();
  }
}

// ---- Pages and buttons ---------------------------------------------------------------------

void TCustomise::ApplyPage(int page) {
  switch (page) {
    case 1: ApplyPreferences(); break;
    case 2: ApplyToolBar(); break;
    case 3: ApplyPrinter(); break;
    case 4: break;  // fonts apply at once; leaving the page applies nothing
    case 5: ApplyColours(); break;
    case 6: ApplyEditor(); break;
  }
}

void TCustomise::PageControlChange() {
  if (pending_) {
    if (page_ == 4) FontObjects->clearSelection();
    ApplyPage(page_);
    pending_ = false;
  }
  page_ = PageControl->currentIndex() + 1;
  if (page_ == 6 && editorShownChoice_) pending_ = true;
  if (page_ == 5) {
    kind_ = 0;
    ColourObjects->setCurrentRow(0);
    PaintSample();
  }
}

void TCustomise::CmdOKClick() {
  if (pending_) {
    if (page_ == 4) FontObjects->clearSelection();
    ApplyPage(page_);
    pending_ = false;
  }
  accept();
  CreateNewDesktop();
}

void TCustomise::CmdExitClick() {
  hide();
  reject();
}

void TCustomise::CmdHelpClick() { TB_Help(kHelpTopics[page_ - 1], ""); }

void TCustomise::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  if (!VBFormKeyDown(CmdOK, CmdExit, CmdHelp, event->modifiers(), key)) QDialog::keyPressEvent(event);
}

void ShowCustomise(QWidget* parent, int page) {
  QPointer<QWidget> form = new TCustomise(parent, page);
  ShowForm(form);
}
