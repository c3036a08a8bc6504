// Window tiling arithmetic: the seven window modes and the custom-cascade store as pure
// functions over a list of window records. The main window applies the answers (rectangles,
// windows to close, the order windows come to the front in, the window to focus) to its
// document windows; nothing here touches a widget.
//
// Coordinates are client pixels of the document area with the Quick Study panel over its
// left edge, so a window's left already includes the panel's width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

namespace Tiling {

enum TFormId : std::uint8_t { ctXRF = 0, ctSCH = 1, ctVSN = 2, ctNTS = 3, ctIMG = 4 };
enum class TWinState { Normal, Minimized, Maximized };

struct TRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// One document window as tiling sees it.
struct TTileWindow {
  TFormId kind = ctVSN;
  std::uint8_t noteType = 5;
  std::int32_t notePtr = 0;
  std::uint8_t moduleCode = 0;
  TWinState state = TWinState::Normal;
  bool ownMaximized = false;  // maximised by its own command, not by the platform
  bool excluded = false;      // not counted for tiling
  TRect rect;
  bool closedByTiling = false;  // set by the VRN style's clean-up: the caller closes it
  std::int32_t singleWidth = 0, singleHeight = 0;
};
using TTileWindows = std::vector<TTileWindow>;

// The main window's facts and the VRN-style sizes (which the VRN-style routines change).
struct TTileMain {
  std::int32_t clientWidth = 0, clientHeight = 0;
  std::int32_t windowLeft = 0, windowHeight = 0;  // the main window's frame
  std::int32_t panelWidth = 0;                    // Quick Study panel, open when above 0
  bool toolBarShown = false, statusShown = false;
  std::int32_t toolBarHeight = 0, statusHeight = 0;
  std::int32_t titleBarHeight = 20;  // one step of the cascade
  std::int32_t vrnStyleHeight = 0, vrnStyleWidth = 0, vrnStyleNoteWidth = 0;
};

// What an arrangement asks of the caller besides the new rectangles.
struct TTileOrder {
  std::vector<int> toFront;  // indexes, brought to the front in this order
  int focus = -1;            // the window that gets the focus, -1 none
};

// ---- geometry ----
TRect GetWindowSize(const TTileMain& m);
TRect GetWindowChildSize(const TTileMain& m);
TRect GetClientAreaLocation(const TTileMain& m);
std::int32_t ScaleFormWidth(const TTileMain& m, std::int32_t w);
std::int32_t ScaleFormLeft(const TTileMain& m, std::int32_t x);
std::int32_t UnScaleFormWidth(const TTileMain& m, std::int32_t w);
std::int32_t UnScaleFormLeft(const TTileMain& m, std::int32_t x);
// Moves the rectangle into the usable child area; its right and bottom edges stop at the
// area's own right and bottom edges (FitInArea).
void AdjustDimensions(const TTileMain& m, TRect& r);
// The rectangle inside the area: no larger than it, its left and top edges inside, its right
// and bottom edges stopped at the area's; a window that would keep less than the smallest
// shown size (or its own size when smaller) moves back into the area instead.
inline constexpr std::int32_t kMinShownWidth = 100, kMinShownHeight = 50;
TRect FitInArea(TRect r, const TRect& area);
bool WindowStateIsNormal(const TTileWindow& w);
// Sets the bounds of a normal window relative to the usable child area.
void TileAssign(const TTileMain& m, TTileWindow& w, std::int32_t top, std::int32_t left, std::int32_t width,
                std::int32_t height);
void TileCount(const TTileWindows& windows, int& notes, int& others);

// ---- arrangements (child -1: every window) ----
TTileOrder SetWindowPosition(const TTileMain& m, const TTileWindows& windows);
void TileMaximized(const TTileMain& m, TTileWindows& windows);
TTileOrder TileCascade(const TTileMain& m, TTileWindows& windows);
// A new window of the cascade (its rectangle holds its size): one title bar right of and
// below the normal document window made before it, at the usable area's corner when there is
// none or the step would pass the area's edge; its size fitted to the area.
void CascadeNewWindow(const TTileMain& m, TTileWindows& windows, int child);
TTileOrder TileHorizontal(const TTileMain& m, TTileWindows& windows, int child = -1);
TTileOrder TileVertical(const TTileMain& m, TTileWindows& windows, int child = -1);
TTileOrder TileVerticalHorizontal(const TTileMain& m, TTileWindows& windows, int child = -1);
void TileVRNCloseExcessWindows(TTileWindows& windows);
bool TileCheckVrnStyleParms(TTileMain& m);
void TileVrnStyleInitial(TTileMain& m);
TTileOrder TileVRNStyle(TTileMain& m, TTileWindows& windows, int child = -1);
void TileSingleWindow(const TTileMain& m, TTileWindows& windows);

// ---- custom cascade ----
enum TCustomCascade : int {
  ccNone = 0, ccGrk = 1, ccHeb = 2, ccTpc = 3, ccNts = 4, ccVsn = 5, ccSch = 6, ccXrf = 7, ccDct = 8
};
TCustomCascade CustomCascadeType(TFormId kind, std::uint8_t noteType, std::uint8_t moduleCode);
inline TCustomCascade CustomCascadeType(const TTileWindow& w) {
  return CustomCascadeType(w.kind, w.noteType, w.moduleCode);
}
std::string CustomCascadeID(TCustomCascade c);
// Token 1 a class name or number, tokens 2 to 5 top, left, height and width; a token that is
// no number raises the engine's conversion error.
void CustomCascadeReadValue(const std::string& line, TCustomCascade& c, TRect& r);
std::string CustomCascadeWriteValue(TCustomCascade c, const TRect& r);  // "" for ccNone
bool CustomCascadeGet(const TStringList& store, TCustomCascade c, TRect& r);
// Stores an unscaled rectangle line for the class; with another window of the class open
// (other than child) an existing line keeps its left and top.
void CustomCascadeUpdate(TStringList& store, const TTileWindows& windows, int child, const std::string& line);
// Places one window against the windows before position limit, then orders all of them.
TTileOrder TileCustomCascadeChild(const TTileMain& m, const TStringList& store, TTileWindows& windows, int child,
                                  int limit);
TTileOrder CustomCascadeSetWindowPosition(const TTileMain& m, TTileWindows& windows);

}  // namespace Tiling
