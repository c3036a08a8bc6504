// The main window's copy of the system palette on 256-colour displays: taken when the program
// is deactivated and put back when it is activated again. On a true-colour display there is
// no palette, so nothing is kept and nothing restored.
#pragma once

#include <vector>

#include "foundation/system/winsys_gui.h"

struct TWinPalette {
  unsigned Count = 0;                  // 0: no palette kept
  std::vector<TPaletteEntry> Entries;  // at most 256
};
extern TWinPalette gWinPalette;
void ResetWinColours();

// Copies the screen's system palette when the screen has one; without one the count is 0.
void GetWinColours();
// Realises the kept palette on the screen; false when none is kept or a step failed (each
// failure shown in a box titled "SetWinColours").
bool SetWinColours();
