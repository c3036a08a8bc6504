// Tools > Customise: the preferences dialog on six pages (preferences, tool bar, printer,
// fonts, colours, editor). A page's changes are applied when the user leaves it or presses
// OK on it; fonts at once. The font and colour dialogs and the printer list sit behind
// TCustomiseChoosers, which tests script.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

struct TCustomiseFont {
  std::string name;
  int size = 10;
  std::uint8_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
};

class TCustomiseChoosers {
 public:
  virtual ~TCustomiseChoosers() = default;
  // The font dialog preset with the font; fixedOnly lists fixed-pitch fonts only, printer
  // asks for the printer's fonts. True on OK.
  virtual bool ChooseFont(QWidget* owner, TCustomiseFont& font, bool fixedOnly, bool printer);
  // The colour dialog (full, any colour) preset with the colour (low byte red) and one custom
  // colour given as "ColorA=" and six hexadecimal digits. True on OK.
  virtual bool ChooseColour(QWidget* owner, std::uint32_t& colour, const std::string& customColour);
  // The system's printers and the default one's name.
  virtual std::vector<std::string> Printers();
  virtual std::string DefaultPrinter();
};
TCustomiseChoosers*& customiseChoosers();
void ResetCustomiseChoosers();

// "ColorA=" and the colour as six hexadecimal digits (red first).
std::string CustomColourText(std::uint32_t colour);

class TCustomise : public QDialog {
  Q_OBJECT
 public:
  // page 1..6: the page shown first.
  explicit TCustomise(QWidget* parent = nullptr, int page = 1);

  QTabWidget* PageControl;
  QWidget *Preferences, *ToolBar, *VrnPrinter, *Fonts, *Colours, *Editor;
  QPushButton *CmdOK, *CmdExit, *CmdHelp;
  // Preferences.
  QCheckBox *PreferencesMenuCaptions, *PreferencesMenuBookNames, *PreferencesScreenReader, *PreferencesMultiLineTabs,
      *PreferencesWordWrap, *PreferencesAutomaticPasteIntoWordProcessor, *PreferencesSockets, *PreferencesScanForVrnCD,
      *PreferencesScanForAudioCD;
  // Tool bar.
  QCheckBox *PreferencesToolBar, *PreferencesIconToolBar, *PreferencesDefaultToolBar, *PreferencesStatusLine,
      *PreferencesShowTabs;
  QGroupBox* ToolBarIcons;
  QRadioButton *PreferencesSmallIcons, *PreferencesMediumIcons, *PreferencesLargeIcons;
  // Printer.
  QLabel *POLineSizeLab, *POPageSizeLab, *POLeftMarginLab, *POTopMarginLab, *POLineSpacingLab, *WindowsPrinterLab,
      *POUnits;
  QSpinBox *POLineSizeSpin, *POPageSizeSpin, *POLeftMarginSpin, *POTopMarginSpin, *POLineSpacingSpin;
  QComboBox* WindowsPrinter;
  QPushButton *CmdPOEnglishDefault, *CmdPOMetricDefault;
  QCheckBox* PrintInColour;
  // Fonts.
  QLabel *FontObjectsLab, *FontCharSetsLab;
  QListWidget *FontObjects, *FontCharSets;
  QPushButton *CmdFontCharSet, *CmdFontsSelect, *CmdDefaultFonts;
  // Colours.
  QLabel *ColourObjectsLab, *ColourSample;
  QListWidget* ColourObjects;
  QPushButton *CmdText, *CmdHighLight, *CmdBackground, *CmdDefaults, *CmdApplyToAll;
  // Editor.
  QCheckBox *PreferencesTranslateNotes, *PreferencesWrapEditorText, *PreferencesEnglishGrammarCheck;
  QGroupBox* AutoFormatOptions;
  QRadioButton *PreferencesEnglishVerseStyle, *PreferencesFrenchVerseStyle, *PreferencesGermanVerseStyle;
  QLabel *EditorTabSizeLab, *EditorMaximumMemoLinesLab, *EditorSystemSpellingDictionaryLab,
      *EditorUserSpellingDictionaryLab;
  QSpinBox *EditorTabSizeSpin, *EditorMaximumMemoLinesSpin;
  QListWidget* EditorSystemSpellingDictionary;
  QComboBox* EditorUserSpellingDictionary;

  void FormInit(int page);
  int CurrentPage() const { return page_; }
  bool Pending() const { return pending_; }
  // The working colours and the selected kind (Colours page).
  const std::array<std::uint32_t, 6>& WorkBackground() const { return background_; }
  const std::array<std::uint32_t, 6>& WorkText() const { return text_; }
  const std::array<std::uint32_t, 6>& WorkHighlight() const { return highlight_; }
  int ColourKind() const { return kind_; }

  void PageControlChange();
  void CmdOKClick();
  void CmdExitClick();
  void CmdHelpClick();
  void CmdFontsSelectClick();
  void CmdFontCharSetClick();
  void CmdDefaultFontsClick();
  void FontObjectClick();
  void ColourObjectClick();
  void CmdColourClick(int which);  // 0 text, 1 highlight, 2 background
  void CmdDefaultsClick();
  void CmdApplyToAllClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void SetCaptions();
  void FormInitPreferences();
  void FormInitToolBar();
  void FormInitPrinter();
  void FormInitFonts();
  void FormInitColours();
  void FormInitEditor();
  void ApplyPage(int page);
  void ApplyPreferences();
  void ApplyToolBar();
  void ApplyPrinter();
  void ApplyFonts();
  void ApplyColours();
  void ApplyEditor();
  void PaintSample();
  void RefreshDialog();
  void Changed() { pending_ = true; }

  int page_ = 1;
  bool pending_ = false, shown_ = false, captionGuard_ = false;
  // The editor page shows dictionaries the user never chose (the first system list, a user list).
  bool editorShownChoice_ = false;
  bool screenReaderAtFill_ = false;
  std::array<std::uint32_t, 6> background_{}, text_{}, highlight_{};
  int kind_ = 0;
};

// Opens the dialog on the page (1..6) through the form runner.
void ShowCustomise(QWidget* parent, int page);
