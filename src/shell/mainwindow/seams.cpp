#include "shell/mainwindow/seams.h"

#include "shell/mainwindow/mainstate.h"

#include "foundation/errors.h"
#include "foundation/startuplog.h"
#include "shell/desktops/fontarchive.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mwpcntrl.h"

void FormResize() {
  if (MdiForm) MdiForm->FormResize();
}
void SetNewWindowFlg(bool on) {
  if (MdiForm) MdiForm->SetNewWindowFlg(on);
}

namespace {
// A damaged archive raises; reported here, it leaves the archive in place and start-up or
// discovery goes on.
bool LoadFontArchive(const std::string& fontsFile) {
  try {
    return FontLoad(fontsFile);
  } catch (const VrnError& e) {
    SignalContinue(e.what());
    return false;
  }
}
void CleanUpFonts() { FontsCleanup(); }
// The paragraph box's unit start, which also makes the display boxes' markup rows the
// engine's registrar.
void StartMwpCntrl() {
  InitialMwpCntrl();
  InstallHTStrings();
}
}  // namespace

bool (*gFontLoadRoutine)(const std::string&) = LoadFontArchive;
void (*gFontsCleanupRoutine)() = CleanUpFonts;
void (*gInitialMwpCntrlRoutine)() = StartMwpCntrl;
