#include "shell/documents/floaterhooks.h"

#include "foundation/startuplog.h"

namespace {
TFloaterHooks gHooks;
bool gLogged = false;

void NotBuilt() {
  if (gLogged) return;
  gLogged = true;
  StartupLog("Floating window: not available in this build");
}
}  // namespace

TFloaterHooks& FloaterHooks() { return gHooks; }
void ResetFloaterHooks() {
  gHooks = {};
  gLogged = false;
}

void FloaterDelay() {
  if (gHooks.Delay)
    gHooks.Delay();
  else
    NotBuilt();
}

void FloaterMouseMove(TMdiChild& child, int x, int y, TInt noteNmbr, TNotePtr notePtr, TNotePtr versionId,
                      std::uint8_t noteType) {
  if (gHooks.MouseMoveRtn)
    gHooks.MouseMoveRtn(child, x, y, noteNmbr, notePtr, versionId, noteType);
  else
    NotBuilt();
}
