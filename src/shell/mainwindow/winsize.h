// The main window's geometry as the document windows see it: the usable child area, the
// Quick Study scaling of horizontal positions and widths, and moving a rectangle into the
// area. Pure over a few facts of the main window (its client size, the tool bar's and the
// status area's heights when shown, the Quick Study panel's width), which the window answers
// through TWinSizeHost; the arithmetic itself is the tiling unit's (shell/mainwindow/tiling.h).
//
// Rectangles are in the document area's pixels with the Quick Study panel over its left
// edge: with the panel open the usable area starts at the panel's right edge.
#pragma once

#include <cstdint>

#include "shell/mainwindow/tiling.h"

using TWinRect = Tiling::TRect;

// What the main window answers.
struct TWinSizeFacts {
  std::int32_t ClientWidth = 0, ClientHeight = 0;  // the main window's client area
  std::int32_t WindowLeft = 0, WindowHeight = 0;   // its frame
  bool ToolBarShown = false, StatusShown = false;
  std::int32_t ToolBarHeight = 0, StatusHeight = 0;
  std::int32_t PanelWidth = 0;  // the Quick Study panel; open when above 0
};

class TWinSizeHost {
 public:
  virtual ~TWinSizeHost() = default;
  virtual TWinSizeFacts WinSizeFacts() const = 0;
};

// The host in use (the main window), null without one; then every fact is 0.
TWinSizeHost*& winSizeHost();
TWinSizeFacts CurrentWinSizeFacts();

// The tiling unit's view of the same facts.
Tiling::TTileMain TileMainOf(const TWinSizeFacts& f);

// Left and top 0; the client size less 5 each way, less the status line's and the tool
// bar's heights when they are shown.
TWinRect GetWindowSize(const TWinSizeFacts& f);
// GetWindowSize; with the panel open it starts at the panel's right edge and ends 5 short of
// the client's. Top always 0.
TWinRect GetWindowChildSize(const TWinSizeFacts& f);
// Quick-Study-free widths and lefts to the compressed ones on screen and back. A divisor of
// 0 or less (the panel closed, the window minimised, or the panel filling the client) leaves
// the value as it is.
std::int32_t ScaleFormWidth(const TWinSizeFacts& f, std::int32_t w);
std::int32_t ScaleFormLeft(const TWinSizeFacts& f, std::int32_t x);
std::int32_t UnScaleFormWidth(const TWinSizeFacts& f, std::int32_t w);
std::int32_t UnScaleFormLeft(const TWinSizeFacts& f, std::int32_t x);
// Moves the rectangle into the usable child area: left and top at least the area's, the
// right and bottom edges at most the area's own.
void AdjustDimensions(const TWinSizeFacts& f, TWinRect& r);

// The same over the main window's present facts.
TWinRect GetWindowSize();
TWinRect GetWindowChildSize();
std::int32_t ScaleFormWidth(std::int32_t w);
std::int32_t ScaleFormLeft(std::int32_t x);
std::int32_t UnScaleFormWidth(std::int32_t w);
std::int32_t UnScaleFormLeft(std::int32_t x);
void AdjustDimensions(TWinRect& r);
