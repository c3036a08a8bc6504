// What the document windows ask of the floating look-up window, which this build does not
// have: its display delayed on a key or click, and the mouse moving over a box. Unset, each
// call does nothing and the first one of a run says so in the start-up log.
#pragma once

#include <functional>

#include "foundation/basetypes.h"

class TMdiChild;

struct TFloaterHooks {
  std::function<void()> Delay;
  // The window, the point in the box, NoteNmbr, NotePtr, VersionId and NoteType.
  std::function<void(TMdiChild&, int x, int y, TInt noteNmbr, TNotePtr notePtr, TNotePtr versionId,
                     std::uint8_t noteType)>
      MouseMoveRtn;
};
TFloaterHooks& FloaterHooks();
void ResetFloaterHooks();

void FloaterDelay();
void FloaterMouseMove(TMdiChild& child, int x, int y, TInt noteNmbr, TNotePtr notePtr, TNotePtr versionId,
                      std::uint8_t noteType);
