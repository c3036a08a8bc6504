#include "shell/arrange.h"

#include "shell/childwin.h"

// No document window exists to arrange yet: each routine looks and finds none.
namespace {
bool AnyWindow() { return ChildWindows().GetChildCount() > 0; }
}  // namespace

void TileWindow() { (void)AnyWindow(); }
void TileWindowNew(TMdiChild*) {}
void TileRestoreMaximizedWindows() { (void)AnyWindow(); }
void TileVRNCloseExcessWindows() { (void)AnyWindow(); }
void TileMinimized() { (void)AnyWindow(); }
void TileCustomCascade(bool) { (void)AnyWindow(); }
void CustomCascadeSetWindowPosition() { (void)AnyWindow(); }
void CustomCascadeStoreWindow(TMdiChild*) {}
void CustomCascadeUpdate() {}
