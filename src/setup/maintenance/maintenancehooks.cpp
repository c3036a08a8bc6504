#include "setup/maintenance/maintenancehooks.h"

#include "engine/catalogue/biblectl.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_ext.h"

bool TMaintenanceHost::PopNoteName(const std::string& text, std::string& abbreviation) {
  abbreviation = Tools::Token(text, 1);
  if (abbreviation.empty() || !gBibleCtl) return false;
  const bool found = gBibleCtl->FindModule(abbreviation);
  gBibleCtl->EndAccess();
  return found;
}

// A header that names the display font plainly; the shell's names the whole font table.
std::string TMaintenanceHost::RtfHeader() {
  return "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fnil " + gOpt.FontName + ";}}\\pard\\plain\\f1\\fs" +
         std::to_string(2 * (gOpt.FontSize > 0 ? gOpt.FontSize : 10)) + " ";
}

void TMaintenanceHost::RunSystemTool(const TSystemToolRun& run) {
  if (maintenanceForms().SystemTool) {
    maintenanceForms().SystemTool(run);
    return;
  }
  StartupLog("System Tools " + std::to_string(run.tool) + ": not run (no tools dialog)");
}

std::int64_t TMaintenanceHost::FreeKb(const std::string& folder) { return FreeHardDriveSpace(folder); }

bool TMaintenanceHost::AudioBibleOnCDDrive() { return plat::hooksExt().audio->AudioBibleOnCDDrive(); }
bool TMaintenanceHost::AudioBibleOnHardDrive() { return plat::hooksExt().audio->AudioBibleOnHardDrive(); }

namespace {
TMaintenanceHost gDefaultHost;
TMaintenanceHost* gHost = &gDefaultHost;
}  // namespace

TMaintenanceHost& maintenanceHost() { return *gHost; }
void SetMaintenanceHost(TMaintenanceHost* host) { gHost = host ? host : &gDefaultHost; }

TMaintenanceForms& maintenanceForms() {
  static TMaintenanceForms forms;
  return forms;
}
void ResetMaintenanceForms() { maintenanceForms() = TMaintenanceForms{}; }
