#include "foundation/messages/errors.h"

#include <execinfo.h>

#include "foundation/messages/startuplog.h"
#include "platform/hooks.h"

void Signal(const std::string& message) {
  VrnError error(message);
  void* frames[64];
  const int n = backtrace(frames, 64);
  if (n > 0) error.Frames.assign(frames, frames + n);
  throw error;
}

void SignalContinue(const std::string& message) {
  plat::hooks().mainWindow->ResetCursor();
  StartupLog(message);
  plat::hooks().messageDialog->Show(message, "Error", "", 0);
}

void ErrChk(const std::string& text, bool flag) {
  if (!flag) Signal("Fatal Error No. " + text);
}
