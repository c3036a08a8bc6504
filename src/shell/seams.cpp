#include "shell/seams.h"

#include "shell/mainstate.h"

#include "foundation/startuplog.h"
#include "shell/htstrings.h"
#include "shell/mwpcntrl.h"

void MdiCloseAll() {}
void InitialPopRtns() {}
void SetWinColours() {}
void GetWinColours() {}
void TileVrnStyleInitial() {}
void FormResize() {
  if (MdiForm) MdiForm->FormResize();
}
void SetNewWindowFlg(bool on) {
  if (MdiForm) MdiForm->SetNewWindowFlg(on);
}
void EnvDeskTopSetUp(bool) {}
std::string EnvDeskTopDefaults() { return "Default"; }
void RestoreDefaultDesktop(bool) {}
std::string GetDeskTopPath(const std::string&) { return ""; }
bool EnvDeskTopSave(const std::string&) { return false; }

namespace {
bool LogFontLoad(const std::string& fontsFile) {
  StartupLog("Fonts: " + fontsFile + " not installed (font installer not linked)");
  return false;
}
void LogFontsCleanup() { StartupLog("Fonts: font list clean-up not linked"); }
// The paragraph box's unit start, which also makes the display boxes' markup rows the
// engine's registrar.
void StartMwpCntrl() {
  InitialMwpCntrl();
  InstallHTStrings();
}
}  // namespace

bool (*gFontLoadRoutine)(const std::string&) = LogFontLoad;
void (*gFontsCleanupRoutine)() = LogFontsCleanup;
void (*gInitialMwpCntrlRoutine)() = StartMwpCntrl;
bool IsServerOpen() { return false; }
void OpenServerTransportLayer() {}
void CloseServerTransportLayer() {}
bool ShowSplashMenu() { return false; }
void ShowTextWindow(const std::string&, const TStringList&) {}
