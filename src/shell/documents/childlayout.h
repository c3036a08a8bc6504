// The document window's arithmetic without widgets: where its tab panel, box and scroll bar
// go for a client size and the main window's settings, how the VRN-style sizes follow a window
// the user resized, and what one smooth-scrolling step asks of the scroll bar after the box
// scrolled by lines. The Qt window (shell/documents/ui/mdichild_behaviour.cpp) applies the answers.
#pragma once

#include <cstdint>

#include "foundation/basetypes.h"
#include "shell/documents/mdichildfields.h"
#include "shell/documents/mwpcntrl.h"
#include "shell/mainwindow/tiling.h"

// ---- layout of the controls ------------------------------------------------------------------

struct TChildLayoutFacts {
  int ClientWidth = 0, ClientHeight = 0;
  TFormId Kind = ctVSN;
  TNoteType NoteType = 5;
  bool ScreenReader = false;
  // The main window's ShowTabs is on and its list of window-tab modules is not empty.
  bool TabsWanted = false;
  int TabRows = 1;    // rows the strip needs at the client width (0: no tab written)
  int TabHeight = 0;  // one row
  // The panel's and the strip's heights before this layout.
  int PanelHeight = 0, TabControlHeight = 0;
  int ScrollBarWidth = 0;
  bool ScrollBarEnabled = false;
};

struct TChildLayout {
  int PanelWidth = 0, PanelHeight = 0, TabControlHeight = 0;
  // The panel is shown and enabled (or hidden and disabled) only when SetPanelVisible is set.
  bool SetPanelVisible = false, PanelVisible = false;
  Tiling::TRect Box;
  // With the scroll bar enabled: the box's own vertical bar (screen-reader mode) and where
  // the window's scroll bar goes (at the box's right edge, the box's top and height).
  bool PlaceScrollBar = false, BoxOwnVScroll = false;
  Tiling::TRect ScrollBar;
};

// Verse-list windows and note windows of note type 0, 1 or 4 keep the tab strip.
bool KeepsTabStrip(TFormId kind, TNoteType noteType);
TChildLayout ChildControlsLayout(const TChildLayoutFacts& facts);

// ---- the VRN-style sizes after a resize ------------------------------------------------------

struct TVrnResizeFacts {
  TFormId Kind = ctVSN;
  TNoteType NoteType = 5;
  // Another document window shows a note of note type 0, 1, 2 or 4.
  bool NoteWindowExists = false;
  Tiling::TRect Window;  // the window's frame in the document area
};

// Whether the frame lies inside the rectangle.
bool RectInside(const Tiling::TRect& inner, const Tiling::TRect& outer);
// The sizes of m follow the window: verse lists (with a note window) take its height when it
// is lower than the child area and its width; a passage the same height and the rest of the
// area's width; a note window the rest of the area's height and its width (note type 4) or the
// rest of the area's width. Widths are stored unscaled (free of the Quick Study panel). False
// when the window lies outside the child area (nothing changes).
bool VrnStyleFollowResize(Tiling::TTileMain& m, const TVrnResizeFacts& facts);

// ---- smooth scrolling --------------------------------------------------------------------

// The list index of the entry at visible offset c (the first visible line's start) in the
// loaded text: the entry starting there; inside an entry that entry (the next one when
// scrolling up) negated; past the text the last entry.
TInt SmoothScrollParNo(const TMwpCntrl& cntrl, int versions, TInt srchIndexLow, TInt c, bool scrollingUp);

// What the scroll bar does after the box scrolled by a code (0 line up, 1 line down, 2 page
// up, 3 page down, 6 top, 7 bottom) from first visible line a to b.
struct TSmoothStep {
  enum Command { Stop, VersePosition, LineUp, LineDown, PageUp, PageDown };
  Command Cmd = Stop;
  TInt LargeChange = 0;  // page commands: the distance
  TInt Target = 0;
  bool MoveCaret = true;     // false: the text stays where the box scrolled it
  bool CaretToLineB = false; // the top line lies inside an entry: the caret to its start
};
// parNo is SmoothScrollParNo at line b; position, minimum and maximum are the scroll bar's.
TSmoothStep SmoothScrollStep(int code, TInt a, TInt b, TInt position, TInt minimum, TInt maximum, TInt parNo);

// ---- the wheel ----------------------------------------------------------------------------

// Accumulates angle delta; answers the whole notches of 120 units (positive up), keeping the
// rest for the next turn.
int WheelNotches(int& accumulated, int delta);
