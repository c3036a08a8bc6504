#include "foundation/errors.h"

#include "foundation/startuplog.h"
#include "platform/hooks.h"

void Signal(const std::string& message) { throw VrnError(message); }

void SignalContinue(const std::string& message) {
  plat::hooks().mainWindow->ResetCursor();
  StartupLog(message);
  plat::hooks().messageDialog->Show(message, "Error", "", 0);
}

void ErrChk(const std::string& text, bool flag) {
  if (!flag) Signal("Fatal Error No. " + text);
}
