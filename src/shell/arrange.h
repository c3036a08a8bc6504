// Arranging the document windows in the main window's area by the window mode, over the real
// windows. The arithmetic is shell/tiling.h; until the windows exist to arrange, these
// routines find none and do nothing.
#pragma once

class TMdiChild;

void TileWindow();                         // re-arranges every window by the window mode
void TileWindowNew(TMdiChild* child);      // gives a window a custom-cascade slot
void TileRestoreMaximizedWindows();        // windows in their own maximise go back to normal
void TileVRNCloseExcessWindows();          // closes what the window style has no place for
void TileMinimized();                      // places the minimised windows
void TileCustomCascade(bool show);         // custom cascade with or without the Quick Study panel
void CustomCascadeSetWindowPosition();     // applies the stored custom positions
void CustomCascadeStoreWindow(TMdiChild* child);  // stores a window's custom position
void CustomCascadeUpdate();                // writes the stored positions back to the store
