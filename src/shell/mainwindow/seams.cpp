#include "shell/mainwindow/seams.h"

#include "shell/mainwindow/mainstate.h"

#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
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
// An archive that cannot be installed raises; reported here, a damaged one is set aside (to
// the trash) so that the next start does not report it again, and start-up or discovery goes on.
bool LoadFontArchive(const std::string& fontsFile) {
  try {
    return FontLoad(fontsFile);
  } catch (const VrnError& e) {
    SignalContinue(e.what());
    // Only the archive itself is at fault; a folder it could not write to is kept trying.
    if (std::string(e.what()).find("Damaged Font Archive") == std::string::npos) return false;
    if (SendToRecycleBin(fontsFile))
      StartupLog("  Font: Damaged archive moved to the trash: " + fontsFile);
    else
      StartupLog("  Font: Damaged archive left in place (not moved to the trash): " + fontsFile);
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
