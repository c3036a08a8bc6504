// Synchronised scrolling between document windows: a window whose current entry changed
// moves every other window that shows the same kind of module to that entry. Both the main
// window's Synchronise Scrolling and each window's Sync Scrolling item must be on.
#pragma once

#include "foundation/basetypes.h"

class TMdiChild;

// Moves the other document windows to `entry` of `child` (a verse for Bible windows, a note
// entry for note windows). The main window's synchronisation is off and focus changes are
// blocked while the others load, so their own loading does not start a second pass.
void MdiSync(TMdiChild& child, TInt entry);

// One window follows a synchronisation to `entry` (only with its own Sync Scrolling on).
void FormSync(TMdiChild& child, TInt entry);

// Whether focus changes of the document windows are blocked (a synchronisation is running).
bool MdiSyncFocusBlocked();
