#include "shell/arrange.h"

// No document window exists to arrange until the child windows are built.
void TileWindow() {}
void TileWindowNew(TMdiChild*) {}
void TileRestoreMaximizedWindows() {}
void TileVRNCloseExcessWindows() {}
void TileMinimized() {}
void TileCustomCascade(bool) {}
void CustomCascadeSetWindowPosition() {}
void CustomCascadeStoreWindow(TMdiChild*) {}
void CustomCascadeUpdate() {}
