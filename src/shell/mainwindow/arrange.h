// Arranging the document windows in the main window's area by the window mode, over the real
// windows: the arithmetic is shell/mainwindow/tiling.h, the windows are reached through the manager
// (shell/documents/mdictl.h) and their frames through its TMdiWindows. Without a main window or
// windows these routines find nothing and do nothing.
#pragma once

#include "shell/mainwindow/tiling.h"

class TMdiChild;

void TileWindow();                         // re-arranges every window by the window mode
// Places one new or changed window by the window mode, against the windows before it.
void TileWindowNew(TMdiChild* child);
void TileRestoreMaximizedWindows();        // windows in their own maximise go back to normal
void TileVRNCloseExcessWindows();          // closes what the VRN style has no place for
void TileMinimized();                      // minimised windows to the front, the focus back
void TileCustomCascade(bool show);         // the Quick Study panel opened (scale) or closed
void CustomCascadeSetWindowPosition();     // windows into the area and ordered by size
void CustomCascadeStoreWindow(TMdiChild* child);  // stores a window's unscaled rectangle
void CustomCascadeUpdate();                // the custom-cascade store in its sorted order
void TileVrnStyleInitial();                // the VRN-style sizes from the usable area

// The main window's facts as tiling sees them (its sizes, the panel, the VRN-style sizes).
Tiling::TTileMain CurrentTileMain();
// The windows as tiling reads them, in their order.
Tiling::TTileWindows TileRecords();
