#include "foundation/config/debugmode.h"

#include "platform/hooks.h"

bool DebugMode() {
  const auto* main = plat::hooks().mainWindow;
  return main->Exists() && main->DebugFlag();
}
