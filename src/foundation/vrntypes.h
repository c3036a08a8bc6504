// Unit VrnTypes: the types and globals every subsystem shares, and the first unit start.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/basetypes.h"
#include "foundation/files/linktarget.h"

// One value per main-menu command. 1..106 stand for a real menu item (76 and 102 are
// reserved and bound to no item); 107 is a button that runs a hypertext command.
enum TMenuItems : std::uint8_t {
  miUndefined = 0,
  mimnuFile = 1,
  miFileOpen = 2,
  miFileOpenUserMaterial = 3,
  miEditCurrentNote = 4,
  miEditAnnotateVerse = 5,
  miEditNote = 6,
  miEditModule = 7,
  miEditTextFile = 8,
  miEditVerseList = 9,
  miFileImport = 10,
  miImportModule = 11,
  miImportVerseList = 12,
  miFileExport = 13,
  miExportModule = 14,
  miExportVerseList = 15,
  miExportVerses = 16,
  miPrint = 17,
  miPrintSetPrinterOptions = 18,
  miFileExit = 19,
  mimnuEdit = 20,
  miEditTools = 21,
  miEditModuleCheck = 22,
  miEditCompileModule = 23,
  miEditConversionTools = 24,
  miEditCut = 25,
  miEditCopy = 26,
  miEditPaste = 27,
  mimnuSearch = 28,
  miSearchForPhrase = 29,
  miSearchForWord = 30,
  miSearchBookMark = 31,
  mimnuView = 32,
  miViewPassage = 33,
  miViewVerseList = 34,
  miViewNote = 35,
  miViewDefinition = 36,
  miViewLibrary = 37,
  miViewTopic = 38,
  miViewDictionary = 39,
  miViewMaps = 40,
  miViewNext = 41,
  miViewPrevious = 42,
  miViewBibleStories = 43,
  miViewCrossReferences = 44,
  miOptionsStrongs = 45,
  miOptionsFootnotes = 46,
  miOptionsVariants = 47,
  miOptionsParagraphMode = 48,
  miOptionsFloatingWindowLookup = 49,
  miOptionsFloatingWindowWordLookup = 50,
  miViewApplyProjectorOptions = 51,
  mimnuWindow = 52,
  miWindowTileCascade = 53,
  miWindowTileHorizontal = 54,
  miWindowTileVertical = 55,
  miWindowTileVerticalHorizontal = 56,
  miWindowTileVrnStyle = 57,
  miWindowTileSingleWindow = 58,
  miWindowTileCustomCascade = 59,
  miWindowSynchroniseScrolling = 60,
  miWindowOpenNewWindow = 61,
  miWindowCloseAllWindows = 62,
  miWindowArrangeIcons = 63,
  miWindowQuickStudyMenu = 64,
  miDeskTopLoad = 65,
  mimnuTools = 66,
  miToolsUserMaterialTools = 67,
  miToolsCustomise = 68,
  miToolsCreateUserMaterial = 69,
  miToolsCopyCDFilesToDisk = 70,
  miToolsDeleteFilesFromDisk = 71,
  miToolsModuleStatus = 72,
  miToolsBackup = 73,
  miToolsRestore = 74,
  miToolsAddSupplementaryMaterial = 75,
  miReserved76 = 76,
  miToolsPDASync = 77,
  miToolsDirectoryBackup = 78,
  miToolsReconfigureSystem = 79,
  miToolsDiagnostics = 80,
  miToolsDiagnosticsTestPrinter = 81,
  miToolsDiagnosticsTestMouse = 82,
  miToolsDiagnosticsTestVGA = 83,
  miToolsDiagnosticsTestAudio = 84,
  miToolsDiagnosticsTestCDRom = 85,
  miToolsDiagnosticsWindowsResources = 86,
  miToolsResetProgram = 87,
  miToolsCalendar = 88,
  miToolsAstroCalendar = 89,
  mimnuLibrary = 90,
  miLibraryIndicies = 91,
  miLibrarySelectionPreferences = 92,
  mimnuAudio = 93,
  miAudioReadCurrentVerse = 94,
  miAudioStartReadingFromCurrentVerse = 95,
  mimnuHelp = 96,
  miHelpGettingStartedTutorial = 97,
  miHelpWhatisNew = 98,
  miHelpTableOfContents = 99,
  miHelpTechSupport = 100,
  miHelpWebSite = 101,
  miReserved102 = 102,
  miHelpOrdering = 103,
  miHelpSubmitErrorReport = 104,
  miHelpHallOfShame = 105,
  miHelpAbout = 106,
  miHypertext = 107,
  miUnknown = 108,
};
inline constexpr int kMenuItemsCount = 109;
// The subrange of TMenuItems that stands for a real menu item.
using TMenuItemsSubSet = TMenuItems;
inline constexpr TMenuItems kMenuItemsSubSetFirst = mimnuFile;
inline constexpr TMenuItems kMenuItemsSubSetLast = miHelpAbout;
inline constexpr bool IsMenuItemsSubSet(int value) {
  return value >= kMenuItemsSubSetFirst && value <= kMenuItemsSubSetLast;
}

// A widget or menu item of the user interface, seen from below the UI layers.
using TControlHandle = void*;

// One tool-bar or function-key button.
struct TButtons {
  TControlHandle Control = nullptr;  // the bitmap button on the tool bar
  std::uint8_t NotDefined = 0;       // 1 while the desktop being loaded has not defined it
  std::string IconFile;              // icon or bitmap last drawn into the glyph; empty when none
  std::int32_t IconSize = 0;         // pixel size IconFile was drawn for
  std::uint8_t Action = miUndefined; // 0 none, 1..106 a menu command, 107 a hypertext command
  std::string IconName;              // desktop key "FunctionIcon="
  std::uint16_t ShortCut = 0;        // desktop key "FunctionShortCut="
  std::string Hypertext;             // desktop key "FunctionHypertext="
  std::string Hint;                  // desktop key "FunctionHint="
  // Where the hypertext command came from: read from a desktop file, or set by the user.
  TLinkOrigin Origin = TLinkOrigin::UserButton;
};

// The items of one pop-up sub-menu of a child window.
using TPopMenus = std::vector<TControlHandle>;

// One file of a backup or install archive: its name, then the fields of the archive's
// per-file header, which the backup and restore tools declare with their format.
struct TArchive {
  std::string FileName;
};

// Font-style bits of the option record.
inline constexpr std::uint8_t kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikeOut = 8;
// Display-option bits of gDisplayOptions.
inline constexpr std::uint8_t kDisplayStrongs = 1, kDisplayFootnotes = 2, kDisplayVariants = 4;
// Window kinds of the colour arrays: 0..3 child windows and list-like controls, 4 edit
// boxes, 5 the floating window.
inline constexpr int kColourKinds = 6;

// The option record; saved field by field in the desktop file (all but Language and
// StandardFontChosen). Member defaults are the program's defaults where they do not
// depend on the screen; SetDefaultFonts, SetDefaultColours and OptInit fill the rest.
struct TOpt {
  std::string Language = "***";            // three-letter user language; "***" = not chosen
  std::uint8_t StandardFontChosen = 0;      // 1: SetDefaultFonts keeps the standard font
  std::uint8_t TranslateNotes = 1;
  std::string StandardFontName;
  std::string StandardFixedFont = "Courier New";
  TFontCharSet StandardFontCharSet = 1;
  std::uint8_t StandardFontStyle = 0;
  std::int32_t StandardFontSize = 0;
  std::string FontName;
  std::int32_t FontSize = 0;
  std::uint8_t FontStyle = 0;
  TFontCharSet FontCharSet = 1;
  std::string FixedFontName = "Courier New";
  std::int32_t FixedFontSize = 0;
  TFontCharSet FixedFontCharSet = 1;
  std::string PrinterFontName;
  std::int32_t PrinterFontSize = 11;
  std::int32_t PrinterFixedFontSize = 10;
  std::uint8_t PrinterFontStyle = 0;
  TFontCharSet PrinterFontCharSet = 1;
  std::string PrinterFixedFontName = "Courier New";
  TFontCharSet PrinterFixedFontCharSet = 1;
  std::uint8_t PrintInColour = 0;
  std::string EditorFontName = "Courier New";
  std::int32_t EditorFontSize = 0;
  std::uint8_t EditorFontStyle = kFontBold;
  TFontCharSet EditorFontCharSet = 1;
  std::int32_t EditorTabSize = 8;
  std::int32_t EditorMaximumMemoLines = 200;
  std::string PersonalNotesFontName;
  TFontCharSet PersonalNotesFontCharSet = 1;
  // Colours: low byte red, then green, then blue.
  std::array<std::uint32_t, kColourKinds> BackgroundColour = {0xE1FFFF, 0xE1FFFF, 0xE1FFFF,
                                                              0xE1FFFF, 0xFFFFFF, 0xE6FFE6};
  std::array<std::uint32_t, kColourKinds> TextColour = {0, 0, 0, 0, 0, 0};
  std::array<std::uint32_t, kColourKinds> HighlightColour = {0x008000, 0x008000, 0x008000,
                                                             0x008000, 0x008000, 0x008000};
  std::int32_t PrinterLeftMargin = 6;
  std::int32_t PrinterTopMargin = 6;
  std::int32_t PrinterLineSize = 65;
  std::int32_t PrinterPageSize = 59;
  std::int32_t PrinterLineSpacing = 100;  // per cent
  std::int32_t PrinterIndex = -1;         // -1 = default printer
  std::string Printer = "PRN";
};

extern std::string gProgramVersion;            // "2.00.04"
extern std::int32_t gProgramVersionNumber;     // 200040000
extern std::string gProductName;               // "Vorlan Bible"
extern TVerseListArray gVerseList;             // search results, hypertext and cross-reference lists
extern TVerseListArray gUserVerseList;         // the user's verse list
extern TNotePtr gMainVersion;
extern TAltVersion gAltVersions;
extern std::uint8_t gDisplayOptions;           // kDisplay* bits
extern std::string gSetupPath, gCDPath, gProgramPath, gSharedPath, gUserDataPath;  // each ends in '/'
extern std::uint8_t gProgramDriveFlag;
extern std::string gLocalPath;
extern std::string gLanguageFormValue;
extern std::uint8_t gResetProgram;
extern std::uint8_t gFontsAdded;
extern std::int32_t gCDOption;
extern TOpt gOpt;
extern std::int32_t gPrintVerseLimit, gCopyVerseLimit, gVerseListLimit;
extern std::string gDefaultFontName;
extern std::array<std::string, 13> gFontNames;  // font slots of the engine's font table
extern bool gPowerUser;
inline constexpr std::array<std::string_view, 2> gImageExtensions = {".Jpg", ".Jpeg"};

// The verse limit of printing, copying and verse-list export at each user level.
inline constexpr std::int32_t kPowerUserVerseLimit = 31102;
inline constexpr std::int32_t kUserVerseLimit = 200;

// First unit start of the program: versions, fonts, paths, power-user level, limits.
void InitialVRNTypes();
// Unit end: releases the strings, the option record's strings and the lists.
void FinalVRNTypes();
// Puts every global of the unit back to its state before InitialVRNTypes (tests).
void ResetVrnTypes();

// Font names, sizes, charsets and styles of gOpt from the primary screen's width.
void SetDefaultFonts();
// The three-letter code of the user's language, "***" when it has none.
void SetDefaultUserLanguage(std::string& code);
// gLocalPath := the user's documents folder + "VRN/".
void SetLocalPaths();
// True when level is the program's user level (1 at power-user level, else 0).
bool Userlevel(std::uint8_t level);
// Celsius text (whole degrees or one decimal) to Fahrenheit text with one decimal; a
// four-digit year "19xx"/"20xx" comes back unchanged; unreadable text ends in "*ERR".
std::string ConvertToFahrenheit(const std::string& celsius);
// Does nothing; a place to stop a debugger.
bool BreakPoint();
