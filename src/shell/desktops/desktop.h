// Unit Desktop: the desktop file (*.Usr) as text. The value codecs, the writer of the system
// part and of one child block (EnvSysSave, EnvChildSave), and the reader that applies a
// file's lines to the main window's fields, gOpt, the catalogue and the input histories
// (EnvLoad). Window-free: the window itself is reached through TDesktopHost and the document
// windows through ChildWindows() (shell/documents/childwin.h).
//
// Text is Windows-1252 bytes; lines are written with CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"
#include "shell/desktops/desktopwindow.h"
#include "shell/mainwindow/tiling.h"

using TNoteType = std::uint8_t;

// Message numbers and the texts the desktop shows.
inline constexpr int kMsgDesktopCannotSave = 61;
inline constexpr int kMsgDesktopName = 62;
inline constexpr int kMsgObsoleteToolBar = 125;
inline constexpr int kQueryCreateDesktop = 296;
inline constexpr int kQueryLoadLocked = 297;
inline constexpr int kDesktopProgressStep = 21;

// ---- the main window, as the desktop drives it ---------------------------------------------

// Steps only the window can take. The default works on MdiForm's fields and the window
// manager's arranging routines and keeps the main window's bounds itself (a headless host);
// the Qt side installs one over the real window (shell/desktops/ui/desktops.cpp).
class TDesktopHost {
 public:
  virtual ~TDesktopHost() = default;
  // The screen's present work area and the number of monitors.
  virtual TDesktopRect WorkArea();
  virtual int MonitorCount() { return 1; }
  // The main window's bounds and its maximised state.
  virtual TDesktopRect MainBounds();
  virtual void SetMainBounds(const TDesktopRect& r);
  virtual bool MainMaximized();
  virtual void SetMainMaximized(bool on);
  // The facts tiling and scaling need (client size, Quick Study panel, bars).
  virtual Tiling::TTileMain TileMain();
  // Window > <mode> (1..7): the mode and its tick.
  virtual void SetWindowMode(int mode);
  // Window > Quick Study: open or close the panel.
  virtual bool QuickStudyOpen();
  virtual void ToggleQuickStudy();
  virtual void TileToolBar() {}
  virtual void FormResize();
  virtual void SetButtons();
  virtual void TileWindow();
  virtual void SetFormDefaults() {}
  // The font new windows and controls take when they set none of their own.
  virtual void SetDefaultFontName(const std::string&) {}
  virtual void ShowStatusArea(bool) {}
  virtual void PaintBackground() {}
  virtual void CustomCascadeSetWindowPosition();
  virtual void DebugFlagToggle() {}
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual void SetBusy(bool busy);
  // Today as "yyyymmdd"; tests set one clock for every date the desktop reads.
  virtual std::string Today();
};
TDesktopHost& DesktopHost();
// A test's host; nullptr restores the program's own.
void SetDesktopHost(TDesktopHost* host);
// The program's own host (the Qt side's); nullptr the window-free one.
void InstallProgramDesktopHost(TDesktopHost* host);

// ---- codecs --------------------------------------------------------------------------------

std::string GetKeyWord(const std::string& line);
std::string GetModifier(const std::string& line);
std::string FormIdToStr(int kind);
// The whole line ("FormId=ctVSN"); clears it. Legacy numbers 3..7; any other raises.
int StrToFormId(std::string& line);
// The whole line; clears it. Names, else 0-4 themselves, 5-7 give 5, else 12.
TNoteType StrToNoteTypeInternal(std::string& line);
std::string NotePtrToStr(TNoteType noteType, TNotePtr notePtr);
TNotePtr StrToNotePtr(TNoteType noteType, std::string& line);
TNotePtr DefaultStrToNotePtr(TNoteType noteType, std::string& line);
bool IsModuleAbrKeyword(const std::string& key);
// The value as an integer; an invalid number raises. Clears the line.
TInt EnvNumber(std::string& line);
TFontCharSet EnvCharSet(std::string& line);
void EnvGetColours(std::string& line, std::array<std::uint32_t, kColourKinds>& colours);
std::string EnvPutColours(const std::array<std::uint32_t, kColourKinds>& colours);
std::string ExportColour(std::int32_t colour);
// 32-bit wrap-around for large numbers; a token that is no number raises.
std::int32_t ImportColour(const std::string& text);
std::string VerseListToStr(const TVerseListArray& list);
void StrToVerseList(const std::string& text, TVerseListArray& list);
// The menu-item name or legacy value of "FunctionKey=" to a TMenuItems kind; miUnknown (logged)
// for a function that no longer exists or is not offered. The desktop load reports those.
int FunctionKeyNumber(std::string& line);
void CopyState(const TDesktopTopic& source, TDesktopTopic& destination);
// Module lists joined by "\".
std::string StringsToStr(const TStringList& list);
TStringList StrToStrings(const std::string& text);

// ---- input histories -----------------------------------------------------------------------

std::string KeyTypeToStr(int type);
// The type whose tag begins the text; the tag and the blank after it are removed. -1 none.
int StrToKeyType(std::string& text);
void KeySave(TStringList& out);
// From the line after "[KeyBoard Stack]"; the index of the line after the section. A damaged
// section raises.
std::size_t KeyLoad(const TStringList& lines, std::size_t index);

// ---- tool bar ------------------------------------------------------------------------------

// The kinds of buttons 0-11 (Ctrl+F1, F2..F12).
inline constexpr std::array<int, 12> kDefaultButtonKinds = {33, 35, 37, 40, 31, 65, 29, 16, 92, 6, 9, 17};
// Buttons 0-11 get their default kinds and icons "F1".."F12", no hypertext or hint; the
// array grows to 12 when shorter. The buttons are then drawn (SetButtons).
void SetButtonDefaults(std::vector<TButtons>& buttons);
void SetButtonDefaults();

// ---- writer and reader ---------------------------------------------------------------------

void EnvSysSave(TStringList& out);
void EnvChildSave(const TDesktopWindow& window, TStringList& out);
// The whole file: system part, child blocks (kinds 0-3 but the active one, the active one,
// then images).
TStringList EnvDeskTopText();

// What a load left behind for the steps after it.
struct TEnvLoadResult {
  bool Completed = false;  // every line read (false: the early pass stopped)
  int WindowsMade = 0, WindowsSkipped = 0;
  // The modules named by windows left out because they are not installed, each once, in the
  // file's order.
  std::vector<std::string> ModulesMissing;
  std::vector<std::string> ObsoleteButtons;  // "FunctionKey=" lines naming no offered function
};
// Applies the lines of a desktop file. merge: keep the open windows, ignore "DeskTop=" and
// the System Tools paths. Conversion errors raise (VrnError); invalid key words are shown.
TEnvLoadResult EnvLoad(const TStringList& lines, bool merge, const std::string& fileTitle = {});

// The desktop's own window state between loads (tests read it).
struct TDesktopLoadState {
  int WidthPercent = 100, HeightPercent = 100;
  TDesktopRect SavedScreen;
  bool ToolBarReshown = false;
};
const TDesktopLoadState& LastDesktopLoadState();

// Spell-check option the desktop can switch off (not written).
extern bool gIgnoreNumbersFilenamesInternetAddresses;
// Editor options without a field elsewhere.
extern bool gEditorEnglishGrammarCheck;
