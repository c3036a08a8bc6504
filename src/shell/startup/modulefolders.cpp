#include "shell/startup/modulefolders.h"

#include <algorithm>

#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/files/linktarget.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

namespace {

constexpr const char* kSection = "VrnRefWk.Lst";

std::string StoredFolder(std::string folder) {
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return MakePath(folder);
}

TStringList ReadSection() {
  TStringList folders;
  const TIniFile ini(UserConfigurationFileName());
  for (int i = 0;; ++i) {
    const std::string value = ini.ReadString(kSection, std::to_string(i), "");
    if (value.empty()) break;
    folders.push_back(StoredFolder(value));
  }
  return folders;
}

}  // namespace

void LoadAdditionalVRNDirectories(TStringList& folders) {
  folders.clear();
  const std::string old = gUserDataPath + kSection;
  if (!gUserDataPath.empty() && File_Exists(old)) {
    TStringList lines;
    LoadFromFile(lines, old, false);
    for (const std::string& line : lines) {
      const std::string folder = TrimBlanksRight(line);
      if (folder.find_first_not_of(' ') != std::string::npos) folders.push_back(StoredFolder(folder));
    }
    // The old list goes only once User.Ini holds the same folders.
    if (SaveAdditionalVRNDirectories(folders) && ReadSection() == folders)
      FileDelete(old);
    else
      StartupLog("Module folders: " + old + " kept, " + UserConfigurationFileName() + " not updated");
    return;
  }
  folders = ReadSection();
}

bool SaveAdditionalVRNDirectories(const TStringList& folders) {
  TIniFile ini(UserConfigurationFileName());
  if (ini.SectionExists(kSection) && !ini.EraseSection(kSection)) return false;
  for (std::size_t i = 0; i < folders.size(); ++i)
    if (!ini.WriteString(kSection, std::to_string(i), StoredFolder(folders[i]))) return false;
  return true;
}

void AddAdditionalVRNDirectoriesToLinkRoots() {
  TStringList extra;
  LoadAdditionalVRNDirectories(extra);
  TStringList roots = LinkTargetRoots();
  for (const std::string& folder : extra)
    if (std::find(roots.begin(), roots.end(), folder) == roots.end()) roots.push_back(folder);
  gLinkTargetRoots = roots;
}
