#include "setup/cd/cdopt.h"

#include <algorithm>
#include <utility>

#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "setup/maintenance/maintenancehooks.h"

namespace cdopt {

const std::array<const char*, kSets> kCDOptionKeys = {
    "CDOptEnglish", "CDOptDutch", "CDOptFrench", "CDOptGerman", "CDOptEasternEurope",
    "CDOptSouthernEurope", "CDOptScandinavia", "CDOptAsia", "CDOptOthers", "CDOptUser"};

namespace {
constexpr const char* kIniSection = "CDOption";
}  // namespace

void FormShow(TCDOptionForm& form) {
  form.shown = true;
  if (File_Exists(gProgramPath + "CDOpt.Dat")) SendToRecycleBin(gProgramPath + "CDOpt.Dat");
  const TIniFile ini(UserConfigurationFileName());
  GetMessage(kSection, form.caption);
  GetMessage(0, form.label);
  for (std::string& caption : form.captions) GetMessage(0, caption);
  CheckExcessMessageLines();
  std::string first;
  GetMessage(kFolderSection, first);
  for (std::string& folder : form.folders) GetMessage(0, folder);
  CheckExcessMessageLines();
  int enabled = 0, only = -1;
  for (int i = 0; i < kSets; ++i) {
    form.ticked[i] = ini.ReadBool(kIniSection, kCDOptionKeys[i], true);
    form.enabled[i] = !gCDPath.empty() && !form.folders[i].empty() && Directory_Exists(gCDPath + form.folders[i]);
    if (!form.enabled[i]) form.ticked[i] = false;
    if (form.enabled[i]) {
      ++enabled;
      only = i;
    }
  }
  if (enabled == 1) form.ticked[only] = true;
  form.autoOK = !IsVrnAdministrator() || enabled == 1;
}

void CmdOKClick(TCDOptionForm& form) {
  form.done = true;
  form.ordered.clear();
  for (int i = 0; i < kSets; ++i)
    if (form.ticked[i] && form.enabled[i]) form.ordered.push_back(form.folders[i]);
  if (form.ordered.empty()) {
    const auto first = std::find(form.enabled.begin(), form.enabled.end(), true);
    form.ordered.push_back(form.folders[first == form.enabled.end() ? 0 : first - form.enabled.begin()]);
  } else if (form.ordered.size() > 1) {
    const std::string language = plat::FoldName(gOpt.Language);
    const auto own = std::find_if(form.ordered.begin(), form.ordered.end(), [&](const std::string& folder) {
      return folder.size() >= 8 && plat::FoldName(folder.substr(5, 3)) == language;
    });
    if (own != form.ordered.end()) std::iter_swap(form.ordered.begin(), own);
  }
  form.count = static_cast<int>(form.ordered.size());
  gCDOption = form.count;
  TIniFile ini(UserConfigurationFileName());
  for (int i = 0; i < kSets; ++i)
    if (form.enabled[i]) ini.WriteBool(kIniSection, kCDOptionKeys[i], form.ticked[i]);
}

TCDOptionForm RunCDOptions() {
  TCDOptionForm form;
  if (maintenanceForms().CDOption) maintenanceForms().CDOption(form);
  if (!form.shown) FormShow(form);
  if (!form.done) CmdOKClick(form);
  return form;
}

}  // namespace cdopt
