// labels: gui shell automation dialogs
// The preferences dialog offscreen on the real main window (no start-up), opened through the
// form runner with a scripted modal runner, the font and colour dialogs and the printer list
// scripted, two recorded document windows: every page filled from the window's fields and
// gOpt, OK applying the page it is on, Exit leaving it unapplied, a page applied when the user
// leaves it, the printer list with none, one and three printers, the font, colour and
// dictionary rules, and a picture of each page in <build>/screenshots/automation/.
#include "shell/mainwindow/ui/customise.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "editor/spelling/spelldict.h"
#include "engine/versions/charsetnames.h"
#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/windowservices_qt.h"
#include "platform/windowservices.h"
#include "shell/documents/childwin.h"
#include "shell/desktops/desktop.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/toolbar.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

namespace fs = std::filesystem;

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

std::string ShotFolder() {
  const std::string folder = fs::current_path().parent_path().string() + "/screenshots/automation/";
  fs::create_directories(folder);
  return folder;
}

// A picture of the dialog; it must show more than its background.
void Shoot(QWidget& w, const std::string& name) {
  Pump();
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull()) << name;
  const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
  int differing = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) differing += image.pixel(x, y) != background;
  EXPECT_GT(differing, 200) << name << " looks blank";
  EXPECT_TRUE(image.save(QString::fromStdString(ShotFolder() + name + ".png"))) << name;
}

// Every visible control of a page lies inside the page and no two overlap (a group's own
// buttons are inside the group).
void ExpectLaidOut(QWidget& page, const std::string& name) {
  std::vector<QWidget*> shown;
  for (QWidget* w : page.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) shown.push_back(w);
  for (QWidget* w : shown) {
    EXPECT_TRUE(page.rect().contains(w->geometry())) << name << ": " << w->objectName().toStdString() << " clipped";
    for (QWidget* o : shown)
      if (o != w && w->objectName() < o->objectName())
        EXPECT_FALSE(w->geometry().intersects(o->geometry()))
            << name << ": " << w->objectName().toStdString() << " over " << o->objectName().toStdString();
  }
}

class ScriptedChoosers : public TCustomiseChoosers {
 public:
  struct FontCall {
    TCustomiseFont preset;
    bool fixedOnly, printer;
  };
  std::vector<FontCall> fontCalls;
  TCustomiseFont fontAnswer{"DejaVu Sans Mono", 20, kFontItalic};
  bool fontOk = true;
  std::vector<std::string> customColours;
  std::uint32_t colourAnswer = 0x123456;
  bool colourOk = true;
  std::vector<std::string> printers = {"Office", "Laser", "Pdf"};
  std::string defaultPrinter = "laser";

  bool ChooseFont(QWidget*, TCustomiseFont& font, bool fixedOnly, bool printer) override {
    fontCalls.push_back({font, fixedOnly, printer});
    if (fontOk) font = fontAnswer;
    return fontOk;
  }
  bool ChooseColour(QWidget*, std::uint32_t& colour, const std::string& custom) override {
    customColours.push_back(custom);
    if (colourOk) colour = colourAnswer;
    return colourOk;
  }
  std::vector<std::string> Printers() override { return printers; }
  std::string DefaultPrinter() override { return defaultPrinter; }
};

// Two document windows; what the dialog gives each one and the refreshes it asks for.
class RecordedWindows : public TChildWindows {
 public:
  int markers[2] = {0, 0};
  std::vector<std::string> calls;
  int GetChildCount() override { return 2; }
  bool GetChild(int& cursor, TMdiChild*& child) override {
    child = cursor < 2 ? reinterpret_cast<TMdiChild*>(&markers[cursor]) : nullptr;
    ++cursor;
    return child != nullptr;
  }
  void MdiRefresh(std::uint8_t kinds) override { calls.push_back("refresh " + std::to_string(kinds)); }
  void ApplyPreferences(TMdiChild* child, bool hints, bool multiLine, bool wrap) override {
    calls.push_back("window " + std::to_string(reinterpret_cast<int*>(child) - markers) + (hints ? " hints" : "") +
                    (multiLine ? " multiline" : "") + (wrap ? " wrap" : ""));
  }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

class ScriptedRunner : public plat::ModalRunner {
 public:
  std::function<void(TCustomise&)> script;
  int runs = 0;
  int Run(QDialog& d) override {
    ++runs;
    d.show();
    Pump();
    auto* form = qobject_cast<TCustomise*>(&d);
    EXPECT_NE(form, nullptr);
    if (form && script) script(*form);
    Pump();
    if (d.isVisible()) d.hide();
    return d.result();
  }
};

void Click(QAbstractButton* b) {
  ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  b->click();
}
void ClickRow(QListWidget* list, int row) {
  list->setCurrentRow(row);
  emit list->itemClicked(list->item(row));
}
void Page(TCustomise& d, int page) { d.PageControl->setCurrentIndex(page - 1); }

class CustomiseGui : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  RecordedWindows windows;
  ScriptedChoosers choosers;
  ScriptedRunner runner;
  std::unique_ptr<TMdiForm> form;
  TMdiFormFields* f = nullptr;

  void SetUp() override {
    ResetVrnTypes();
    ResetConfigur();
    gUserDataPath = box.Dir("user");
    gProgramPath = box.Dir("pgm");
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
    SetChildWindows(&windows);
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    f = &form->f;
    customiseChoosers() = &choosers;
    plat::modalRunner() = &runner;
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gOpt.PrinterFontName = "DejaVu Serif";
    gOpt.PrinterFontSize = 11;
    gOpt.EditorFontSize = 10;
    // The start-up's values, and a few that differ from the defaults.
    f->PowerUser = false;
    f->StandardMenuCaptions = 2;
    f->ShortBookNames = 1;
    f->MultiLineTabs = false;
    f->WordWrap = true;
    f->AutomaticPasteIntoWordProcessor = true;
    f->Sockets = false;
    f->ShowHints = true;
    f->ShowToolBar = true;
    f->IconToolBar = 2;
    f->ButtonsPerRow = 6;
    f->ShowStatusLine = true;
    f->ShowTabs = true;
    f->IconSize = 24;
    f->VerseStyle = 1;
    f->EditorWrapEditorText = true;
    f->DeskTopName = "Study";
    gOpt.PrinterLineSize = 70;
    gOpt.PrinterPageSize = 60;
    gOpt.PrinterLeftMargin = 4;
    gOpt.PrinterTopMargin = 300;
    gOpt.PrinterLineSpacing = 150;
    gOpt.PrintInColour = 1;
    gOpt.TranslateNotes = 0;
    gOpt.EditorTabSize = 4;
    gOpt.EditorMaximumMemoLines = 400;
    gPowerUser = true;           // the power-user level shows Socket Support
    gAdministratorState = 2;     // the program administrator may change the scan boxes
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    plat::ResetModalRunner();
    ResetCustomiseChoosers();
    MdiForm = nullptr;
    form.reset();
    SetChildWindows(nullptr);
    ResetMsgs();
    ResetConfigur();
    ResetVrnTypes();
    gUserDataPath.clear();
    gProgramPath.clear();
  }
  void Run(int page, const std::function<void(TCustomise&)>& script) {
    runner.script = script;
    ShowCustomise(form.get(), page);
  }
  std::string UserIni(const std::string& key) {
    return TIniFile(UserConfigurationFileName()).ReadString("Registry", key, "");
  }
};

TEST_F(CustomiseGui, EveryPageIsFilledFromTheFieldsAndOptionsAndExitKeepsThem) {
  const TMdiFormFields before = *f;
  const TOpt optBefore = gOpt;
  IniRegistryWrite("ScanForVrnCD", "0");
  IniRegistryWrite("ScanForAudioCD", "1");
  box.Write("pgm/SpellSys/English.Dct", "x");
  box.Write("pgm/SpellSys/Greek.Dct", "x");
  box.Write("pgm/SpellSys/American.dct", "x");
  box.Write("user/SpellUsr/Mine.Dct", "x");
  IniRegistryWrite("SystemSpellingDictionaryFileName", "english.dct");
  Run(3, [&](TCustomise& d) {
    EXPECT_EQ(d.CurrentPage(), 3);
    EXPECT_EQ(d.PageControl->currentWidget(), d.VrnPrinter);
    EXPECT_FALSE(d.Pending());
    const char* tabs[] = {"Preferences", "ToolBar", "VrnPrinter", "Fonts", "Colours", "Editor"};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(d.PageControl->widget(i)->objectName().toStdString(), tabs[i]);
      EXPECT_FALSE(d.PageControl->tabText(i).isEmpty());
      EXPECT_NE(d.PageControl->tabText(i).toStdString(), tabs[i]) << "caption from the message file";
    }
    EXPECT_NE(d.windowTitle().toStdString(), "Customise*");

    Page(d, 1);
    EXPECT_TRUE(f->PowerUser) << "filling the Preferences page sets it";
    EXPECT_TRUE(d.PreferencesMenuCaptions->isChecked());
    EXPECT_FALSE(d.PreferencesMenuBookNames->isChecked());
    EXPECT_FALSE(d.PreferencesScreenReader->isChecked());
    EXPECT_FALSE(d.PreferencesMultiLineTabs->isChecked());
    EXPECT_TRUE(d.PreferencesWordWrap->isChecked());
    EXPECT_TRUE(d.PreferencesWordWrap->isEnabled());
    EXPECT_TRUE(d.PreferencesAutomaticPasteIntoWordProcessor->isChecked());
    EXPECT_FALSE(d.PreferencesSockets->isChecked());
    EXPECT_FALSE(d.PreferencesSockets->isHidden());
    EXPECT_FALSE(d.PreferencesScanForVrnCD->isChecked());
    EXPECT_TRUE(d.PreferencesScanForAudioCD->isChecked());
    EXPECT_TRUE(d.PreferencesScanForVrnCD->isEnabled());
    for (QCheckBox* c : d.Preferences->findChildren<QCheckBox*>()) EXPECT_FALSE(c->text().isEmpty());
    ExpectLaidOut(*d.Preferences, "Preferences");
    Shoot(d, "customise-1-preferences");

    Page(d, 2);
    EXPECT_TRUE(d.PreferencesToolBar->isChecked());
    EXPECT_FALSE(d.PreferencesIconToolBar->isChecked());
    EXPECT_FALSE(d.PreferencesDefaultToolBar->isChecked());
    EXPECT_TRUE(d.PreferencesStatusLine->isChecked());
    EXPECT_TRUE(d.PreferencesShowTabs->isChecked());
    EXPECT_TRUE(d.PreferencesMediumIcons->isChecked());
    EXPECT_FALSE(d.ToolBarIcons->title().isEmpty());
    ExpectLaidOut(*d.ToolBar, "ToolBar");
    ExpectLaidOut(*d.ToolBarIcons, "ToolBarIcons");
    Shoot(d, "customise-2-toolbar");

    Page(d, 3);
    EXPECT_EQ(d.POLineSizeSpin->value(), 70);
    EXPECT_EQ(d.POPageSizeSpin->value(), 60);
    EXPECT_EQ(d.POLeftMarginSpin->value(), 4);
    EXPECT_EQ(d.POTopMarginSpin->value(), 300);
    EXPECT_EQ(d.POLineSpacingSpin->value(), 150);
    EXPECT_TRUE(d.PrintInColour->isChecked());
    ASSERT_EQ(d.WindowsPrinter->count(), 3);
    EXPECT_EQ(d.WindowsPrinter->currentText().toStdString(), "Laser") << "the default printer, compared without case";
    EXPECT_EQ(gOpt.PrinterIndex, 1);
    EXPECT_TRUE(d.WindowsPrinter->isEnabled());
    ExpectLaidOut(*d.VrnPrinter, "VrnPrinter");
    Shoot(d, "customise-3-printer");

    Page(d, 4);
    EXPECT_EQ(d.FontObjects->count(), 7);
    ASSERT_EQ(d.FontCharSets->count(), 19);
    EXPECT_EQ(d.FontCharSets->item(0)->text().toStdString(), "Ansi");
    EXPECT_EQ(d.FontCharSets->item(18)->text().toStdString(), "OEM");
    EXPECT_FALSE(d.CmdFontsSelect->isEnabled());
    EXPECT_FALSE(d.CmdFontCharSet->isEnabled());
    ExpectLaidOut(*d.Fonts, "Fonts");
    Shoot(d, "customise-4-fonts");

    Page(d, 5);
    EXPECT_EQ(d.ColourObjects->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(d.ColourObjects->item(i)->text().isEmpty()) << i;
    EXPECT_EQ(d.ColourKind(), 0);
    EXPECT_EQ(d.WorkBackground(), gOpt.BackgroundColour);
    ASSERT_NE(d.ColourSample->pixmap().toImage().pixel(2, 2), 0u);
    EXPECT_EQ(QColor(d.ColourSample->pixmap().toImage().pixel(2, 2)), QColor(0xFF, 0xFF, 0xE1))
        << "the sample on kind 0's background";
    ExpectLaidOut(*d.Colours, "Colours");
    // Each colour object shown whole: its text within its row less the view's text margins
    // (before, two were cut to "Cross references and s...").
    const int margins = 2 * (d.ColourObjects->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int i = 0; i < d.ColourObjects->count(); ++i) {
      const QListWidgetItem* row = d.ColourObjects->item(i);
      EXPECT_LE(d.ColourObjects->fontMetrics().horizontalAdvance(row->text()) + margins,
                d.ColourObjects->visualItemRect(row).width())
          << row->text().toStdString();
    }
    Shoot(d, "customise-5-colours");

    Page(d, 6);
    EXPECT_FALSE(d.PreferencesTranslateNotes->isChecked());
    EXPECT_TRUE(d.PreferencesFrenchVerseStyle->isChecked());
    EXPECT_TRUE(d.PreferencesWrapEditorText->isChecked());
    EXPECT_EQ(d.EditorTabSizeSpin->value(), 4);
    EXPECT_EQ(d.EditorMaximumMemoLinesSpin->value(), 400);
    ASSERT_EQ(d.EditorSystemSpellingDictionary->count(), 2) << "no original-language dictionary";
    EXPECT_EQ(d.EditorSystemSpellingDictionary->item(0)->text().toStdString(), "American.dct");
    EXPECT_EQ(d.EditorSystemSpellingDictionary->currentItem()->text().toStdString(), "English.Dct");
    EXPECT_EQ(d.EditorUserSpellingDictionary->currentText().toStdString(), "Mine.Dct");
    EXPECT_FALSE(d.EditorSystemSpellingDictionary->isHidden());
    ExpectLaidOut(*d.Editor, "Editor");
    ExpectLaidOut(*d.AutoFormatOptions, "AutoFormatOptions");
    Shoot(d, "customise-6-editor");

    // Touch nothing but leave with Esc: Exit.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
  });
  EXPECT_EQ(runner.runs, 1);
  // Only PowerUser changed, and the default printer's index the printer page chose.
  EXPECT_TRUE(f->PowerUser);
  EXPECT_EQ(f->StandardMenuCaptions, before.StandardMenuCaptions);
  EXPECT_EQ(f->ShortBookNames, before.ShortBookNames);
  EXPECT_EQ(f->IconSize, before.IconSize);
  EXPECT_EQ(f->IconToolBar, before.IconToolBar);
  EXPECT_EQ(f->VerseStyle, before.VerseStyle);
  EXPECT_EQ(gOpt.PrinterLineSize, optBefore.PrinterLineSize);
  EXPECT_EQ(gOpt.EditorTabSize, optBefore.EditorTabSize);
  EXPECT_EQ(gOpt.BackgroundColour, optBefore.BackgroundColour);
  EXPECT_EQ(UserIni("SystemSpellingDictionaryFileName"), "english.dct");
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(CustomiseGui, OkAppliesThePreferencesPageToTheWindowAndEveryDocumentWindow) {
  box.Write("user/Server.Vrn", "old");
  form->Menu()->SetChecked(49, true);
  form->Menu()->SetChecked(50, true);
  Run(1, [&](TCustomise& d) {
    // The two caption boxes exclude each other, both ways.
    Click(d.PreferencesMenuBookNames);
    EXPECT_FALSE(d.PreferencesMenuCaptions->isChecked());
    Click(d.PreferencesMenuCaptions);
    EXPECT_FALSE(d.PreferencesMenuBookNames->isChecked());
    Click(d.PreferencesMenuBookNames);
    Click(d.PreferencesMultiLineTabs);
    Click(d.PreferencesWordWrap);
    Click(d.PreferencesAutomaticPasteIntoWordProcessor);
    Click(d.PreferencesSockets);
    Click(d.PreferencesScanForVrnCD);
    Click(d.PreferencesScreenReader);
    EXPECT_TRUE(d.Pending());
    Click(d.CmdOK);
  });
  EXPECT_EQ(f->ShortBookNames, 3);
  EXPECT_EQ(f->StandardMenuCaptions, 3) << "the book-name style when English abbreviations are off";
  EXPECT_TRUE(f->MultiLineTabs);
  EXPECT_FALSE(f->WordWrap);
  EXPECT_FALSE(f->AutomaticPasteIntoWordProcessor);
  EXPECT_TRUE(f->Sockets);
  EXPECT_FALSE(fs::exists(gUserDataPath + "Server.Vrn")) << "Socket Support opens the transport layer";
  EXPECT_TRUE(gConfigScreenReader);
  EXPECT_FALSE(f->FloatingWindowLookup);
  EXPECT_FALSE(form->Menu()->Checked(49));
  EXPECT_FALSE(form->Menu()->Checked(50));
  EXPECT_EQ(f->WindowMode, 6) << "a screen reader gets one window at a time";
  EXPECT_EQ(UserIni("ScanForVrnCD"), "1");
  // Each window takes the hints, tab and wrap flags, then the full refresh follows.
  EXPECT_EQ(windows.Count("window 0 hints multiline"), 1);
  EXPECT_EQ(windows.Count("window 1 hints multiline"), 1);
  ASSERT_FALSE(windows.calls.empty());
  EXPECT_EQ(windows.calls.back(), "refresh 15");
}

TEST_F(CustomiseGui, OnlyChangedPagesApplyAndExitDropsTheCurrentOne) {
  // No change on the Preferences page: leaving it applies nothing, mode 8 is never asked.
  Run(1, [&](TCustomise& d) {
    Page(d, 2);
    EXPECT_TRUE(windows.calls.empty());
    // The ToolBar page changed and left: applied.
    Click(d.PreferencesLargeIcons);
    Click(d.PreferencesIconToolBar);
    Click(d.PreferencesStatusLine);
    Page(d, 3);
    EXPECT_EQ(f->IconSize, 32);
    EXPECT_EQ(f->IconToolBar, 1);
    EXPECT_EQ(f->ButtonsPerRow, 12);
    EXPECT_FALSE(f->ShowStatusLine);
    EXPECT_FALSE(d.Pending());
    // The printer page changed, then Exit: not applied.
    d.POLineSizeSpin->setValue(80);
    Click(d.CmdPOMetricDefault);
    EXPECT_EQ(d.POPageSizeSpin->value(), 66);
    Click(d.CmdExit);
  });
  EXPECT_EQ(gOpt.PrinterLineSize, 70);
  EXPECT_EQ(gOpt.PrinterPageSize, 60);
  EXPECT_EQ(f->IconSize, 32) << "a page applied on leaving it stays applied";
  // The English paper size, applied by OK on the printer page.
  Run(3, [&](TCustomise& d) {
    Click(d.CmdPOEnglishDefault);
    d.WindowsPrinter->setCurrentIndex(2);
    Click(d.PrintInColour);
    Click(d.CmdOK);
  });
  EXPECT_EQ(gOpt.PrinterLineSize, 65);
  EXPECT_EQ(gOpt.PrinterPageSize, 59);
  EXPECT_EQ(gOpt.PrinterTopMargin, 6);
  EXPECT_EQ(gOpt.PrinterLeftMargin, 6);
  EXPECT_EQ(gOpt.PrinterIndex, 2);
  EXPECT_EQ(gOpt.Printer, "Pdf");
  EXPECT_EQ(gOpt.PrintInColour, 0);
}

// The icon tool bar's tick shows at once: unticked, the buttons lose their pictures as the
// bar turns to text; ticked again, the pictures come back.
TEST_F(CustomiseGui, TheIconToolBarTickShowsAtOnce) {
  box.Dir("pgm/icons");
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(Qt::darkBlue);
  ASSERT_TRUE(picture.save(QString::fromStdString(gProgramPath + "icons/Exit.Ico"), "ICO"));
  plat::InstallQtWindowServices();
  for (int i = 0; i < 12; ++i) FormButtonAdd(i);
  f->Buttons[0].Action = miFileExit;
  f->Buttons[0].IconName = "Exit";
  f->IconToolBar = 1;
  f->ButtonsPerRow = 12;
  form->RefreshButtons();
  // The picture of the Exit button (the bar carries each button's index as its tag).
  const auto pictures = [&] {
    int n = 0;
    for (const QToolButton* b : form->findChildren<QToolButton*>())
      if (b->property("tag").isValid() && b->property("tag").toInt() == 0 && !b->icon().isNull()) ++n;
    return n;
  };
  ASSERT_EQ(pictures(), 1) << "the icon bar's button has no picture to begin with";
  Run(2, [&](TCustomise& d) {
    ASSERT_TRUE(d.PreferencesIconToolBar->isChecked());
    Click(d.PreferencesIconToolBar);
    Click(d.CmdOK);
  });
  EXPECT_EQ(f->IconToolBar, 2);
  EXPECT_EQ(pictures(), 0) << "a text bar still shows a picture";
  Run(2, [&](TCustomise& d) {
    Click(d.PreferencesIconToolBar);
    Click(d.CmdOK);
  });
  EXPECT_EQ(f->IconToolBar, 1);
  EXPECT_EQ(pictures(), 1);
  plat::ResetWindowServices();
}

TEST_F(CustomiseGui, PrinterListWithNoneOneAndThreePrinters) {
  struct Case {
    std::vector<std::string> printers;
    std::string defaultPrinter;
    std::int32_t storedIndex;
    std::int32_t index;
    bool enabled;
  } cases[] = {
      {{}, "", -1, -1, true},
      {{"Only"}, "", -1, 0, false},
      {{"Only"}, "", 3, 0, false},
      {{"A", "B", "C"}, "c", -1, 2, true},
      {{"A", "B", "C"}, "c", 1, 1, true},  // a chosen printer is kept
      {{"A", "B", "C"}, "none", -1, -1, true},
  };
  for (const Case& c : cases) {
    choosers.printers = c.printers;
    choosers.defaultPrinter = c.defaultPrinter;
    gOpt.PrinterIndex = c.storedIndex;
    Run(3, [&](TCustomise& d) {
      EXPECT_EQ(d.WindowsPrinter->count(), static_cast<int>(c.printers.size()));
      EXPECT_EQ(d.WindowsPrinter->currentIndex(), c.index);
      EXPECT_EQ(d.WindowsPrinter->isEnabled(), c.enabled);
      EXPECT_EQ(d.WindowsPrinterLab->isEnabled(), c.enabled);
      Click(d.CmdExit);
    });
    EXPECT_EQ(gOpt.PrinterIndex, c.index) << c.printers.size() << " printers";
  }
}

TEST_F(CustomiseGui, FontObjectsGoThroughTheFontDialogWithTheirRules) {
  gOpt.StandardFontCharSet = GetFontCharSet("Ansi", "");
  gOpt.FontCharSet = GetFontCharSet("Greek", "");
  Run(4, [&](TCustomise& d) {
    // The fixed display font: fixed pitch only, on the screen; larger than the display font,
    // it keeps the display font's size.
    ClickRow(d.FontObjects, 1);
    EXPECT_TRUE(d.CmdFontsSelect->isEnabled());
    EXPECT_TRUE(d.CmdFontCharSet->isEnabled());
    Click(d.CmdFontsSelect);
    ASSERT_EQ(choosers.fontCalls.size(), 1u);
    EXPECT_TRUE(choosers.fontCalls[0].fixedOnly);
    EXPECT_FALSE(choosers.fontCalls[0].printer);
    EXPECT_EQ(gOpt.FixedFontName, "DejaVu Sans Mono");
    EXPECT_EQ(gOpt.FixedFontSize, 12);
    EXPECT_EQ(gOpt.FontStyle, kFontItalic) << "its style goes into the display font's";
    EXPECT_FALSE(d.CmdFontsSelect->isEnabled());
    EXPECT_EQ(d.FontObjects->currentRow(), -1);
    // The printer font: the printer's fonts, not fixed only; its own size.
    ClickRow(d.FontObjects, 2);
    Click(d.CmdFontsSelect);
    ASSERT_EQ(choosers.fontCalls.size(), 2u);
    EXPECT_FALSE(choosers.fontCalls[1].fixedOnly);
    EXPECT_TRUE(choosers.fontCalls[1].printer);
    EXPECT_EQ(choosers.fontCalls[1].preset.name, "DejaVu Serif");
    EXPECT_EQ(gOpt.PrinterFontSize, 20);
    // A cancelled dialog changes nothing.
    choosers.fontOk = false;
    ClickRow(d.FontObjects, 5);
    Click(d.CmdFontsSelect);
    EXPECT_EQ(gOpt.EditorFontName, "Courier New");
    // The menu font shows the display font's character set; Apply to all fonts leaves the
    // menu font's own.
    ClickRow(d.FontObjects, 6);
    EXPECT_EQ(d.FontCharSets->currentItem()->text().toStdString(), "Greek");
    ClickRow(d.FontCharSets, 15);  // Russian
    Click(d.CmdFontCharSet);
    Click(d.CmdExit);
  });
  const TFontCharSet russian = GetFontCharSet("Russian", "");
  for (TFontCharSet s : {gOpt.FontCharSet, gOpt.FixedFontCharSet, gOpt.PrinterFontCharSet, gOpt.PrinterFixedFontCharSet,
                         gOpt.PersonalNotesFontCharSet, gOpt.EditorFontCharSet})
    EXPECT_EQ(s, russian);
  EXPECT_EQ(gOpt.StandardFontCharSet, GetFontCharSet("Ansi", ""));
  // The fixed display font and Apply to all fonts refresh every window; the printer font
  // and a cancelled choice do not.
  EXPECT_EQ(windows.Count("refresh 15"), 2);
}

TEST_F(CustomiseGui, ColoursApplyOnlyAfterAChange) {
  const TOpt before = gOpt;
  // Looking at the page and leaving it applies nothing.
  Run(5, [&](TCustomise& d) {
    Page(d, 6);
    Click(d.CmdOK);
  });
  EXPECT_EQ(gOpt.BackgroundColour, before.BackgroundColour);
  EXPECT_TRUE(windows.calls.empty());
  // A new text colour for kind 2 through the scripted dialog, then Apply to All and OK.
  Run(5, [&](TCustomise& d) {
    ClickRow(d.ColourObjects, 2);
    EXPECT_EQ(d.ColourKind(), 2);
    Click(d.CmdText);
    ASSERT_EQ(choosers.customColours.size(), 1u);
    EXPECT_EQ(choosers.customColours[0], "ColorA=000000");
    choosers.colourAnswer = 0xFFFFFF;
    Click(d.CmdBackground);
    EXPECT_EQ(choosers.customColours[1], "ColorA=FFFFE1") << "red first";
    EXPECT_EQ(d.WorkText()[2], 0x123456u);
    EXPECT_EQ(d.WorkText()[0], 0u) << "only the selected kind";
    Shoot(d, "customise-5-colours-changed");
    Click(d.CmdApplyToAll);
    Click(d.CmdOK);
  });
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(gOpt.TextColour[k], 0x123456u) << k;
    EXPECT_EQ(gOpt.BackgroundColour[k], 0xFFFFFFu) << k;
    EXPECT_EQ(gOpt.HighlightColour[k], before.HighlightColour[2]) << k;
  }
  EXPECT_EQ(windows.Count("refresh 15"), 1);
  EXPECT_EQ(CustomColourText(0x0A0B0C), "ColorA=0C0B0A");
}

TEST_F(CustomiseGui, EditorPageWithAndWithoutSpellingDictionaries) {
  // None installed: no dictionary controls, and OK writes no dictionary keys.
  gEditorEnglishGrammarCheck = true;
  Run(6, [&](TCustomise& d) {
    EXPECT_TRUE(d.PreferencesEnglishGrammarCheck->isChecked());
    Click(d.PreferencesEnglishGrammarCheck);
    for (QWidget* w : std::initializer_list<QWidget*>{d.EditorSystemSpellingDictionary, d.EditorUserSpellingDictionary,
                                                      d.EditorSystemSpellingDictionaryLab,
                                                      d.EditorUserSpellingDictionaryLab})
      EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    Click(d.PreferencesGermanVerseStyle);
    Click(d.PreferencesTranslateNotes);
    d.EditorTabSizeSpin->setValue(12);
    Click(d.CmdOK);
  });
  EXPECT_EQ(f->VerseStyle, 2);
  EXPECT_FALSE(gEditorEnglishGrammarCheck);
  EXPECT_EQ(gOpt.TranslateNotes, 1);
  EXPECT_EQ(gOpt.EditorTabSize, 12);
  EXPECT_EQ(UserIni("SystemSpellingDictionaryFileName"), "");
  EXPECT_EQ(UserIni("UserSpellingDictionaryFileName"), "");
  // Installed but not configured: the first is chosen and, with the user name "User.Dct",
  // written by OK.
  // The original-language lists (Latin among them) are not offered; a changed choice empties
  // the loaded lists so that the next check loads the new ones.
  box.Write("pgm/SpellSys/English.Dct", "x");
  box.Write("pgm/SpellSys/Hebrew.Dct", "x");
  box.Write("pgm/SpellSys/Latin.Dct", "x");
  Spell::gSystemWords = Spell::gSystemSoundex = Spell::gUserWords = Spell::gUserSoundex = {"loaded"};
  Run(6, [&](TCustomise& d) {
    EXPECT_EQ(d.EditorSystemSpellingDictionary->count(), 1);
    EXPECT_EQ(d.EditorUserSpellingDictionary->currentText().toStdString(), "User.Dct");
    d.EditorUserSpellingDictionary->setEditText("  Own.Dct ");
    Click(d.CmdOK);
  });
  EXPECT_EQ(UserIni("SystemSpellingDictionaryFileName"), "English.Dct");
  EXPECT_EQ(UserIni("UserSpellingDictionaryFileName"), "Own.Dct");
  EXPECT_TRUE(Spell::gSystemWords.empty() && Spell::gSystemSoundex.empty());
  EXPECT_TRUE(Spell::gUserWords.empty() && Spell::gUserSoundex.empty());
  // Unchanged: the lists stay; a user name that is not a plain name is not written.
  Spell::gSystemWords = Spell::gUserWords = {"loaded"};
  Run(6, [&](TCustomise& d) {
    d.EditorUserSpellingDictionary->setEditText("../Other.Dct");
    Click(d.CmdOK);
  });
  EXPECT_EQ(UserIni("UserSpellingDictionaryFileName"), "Own.Dct");
  EXPECT_EQ(Spell::gSystemWords, (TStringList{"loaded"}));
  EXPECT_EQ(Spell::gUserWords, (TStringList{"loaded"}));
  Spell::ResetSpell();
}

TEST_F(CustomiseGui, ToolsCustomiseAndSetPrinterOptionsOpenTheirPages) {
  int page = 0;
  runner.script = [&](TCustomise& d) {
    page = d.CurrentPage();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&d, &enter);
  };
  form->ToolsCustomiseClick(nullptr);
  EXPECT_EQ(page, 1);
  form->PrintSetPrinterOptionsClick(nullptr);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(runner.runs, 2);
}

// The tab row is laid out at its captions and font as the form shows, before any event is
// handled: before, it kept the size of the page names in the default font until a posted
// request came, and a busy machine painted and read it cut.
TEST_F(CustomiseGui, TheTabRowIsWholeAsTheFormShows) {
  gOpt.StandardFontSize = 10;  // not the program's default font: the row grows as it shows
  TCustomise d(form.get(), 3);
  d.show();
  const QTabBar* bar = d.PageControl->tabBar();
  EXPECT_GE(bar->width(), bar->sizeHint().width());
  EXPECT_GE(bar->height(), bar->sizeHint().height());
  EXPECT_LE(bar->geometry().right(), d.PageControl->width() - 1);
  d.hide();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
