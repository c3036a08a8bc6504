#include "setup/archives/restorefind.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

bool StartsWithFolded(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && plat::FoldName(text.substr(0, prefix.size())) == plat::FoldName(prefix);
}

bool IsArchiveName(const std::string& name) {
  if (name.size() < 5) return false;
  const std::string ext = name.substr(name.size() - 4);
  return ext == ".101" || ext == ".801";
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

bool IsInstallModule(const std::string& name) {
  if (!ValidateModuleAbr(name)) return false;
  if (StartsWithFolded(name, "lang") && name.size() == 7) return true;
  if (StartsWithFolded(name, "beta")) return true;
  return plat::FoldName(name) == plat::FoldName("common");
}

std::string AutoLoadListPath() { return gUserDataPath + "AutoLoad.Lst"; }

TStringList FindRestoreArchiveFiles(const std::string& folder, bool log) {
  TStringList added;
  const std::string userList = AutoLoadListPath();
  const std::string programList = gProgramPath + "AutoLoad.Lst";
  if (CompareFileName(gProgramPath, gUserDataPath) != 0 && File_Exists(programList))
    FileRename(programList, userList);

  TStringList lines;
  if (File_Exists(userList)) LoadFromFile(lines, userList, false);
  const std::string base = WithSlash(folder);
  if (!base.empty() && Directory_Exists(base)) {
    for (const plat::DirEntry& e : plat::ListFolder(base)) {
      if (e.isDir || !IsArchiveName(e.name)) continue;
      if (IsInstallModule(ExtractFilePrefix(e.name))) continue;
      const std::string path = base + e.name;
      const bool listed = std::any_of(lines.begin(), lines.end(),
                                      [&](const std::string& l) { return CompareFileName(l, path) == 0; });
      if (listed) continue;
      lines.push_back(path);
      added.push_back(path);
      if (log) StartupLog("Auto Processing: " + path);
    }
  }
  if (!lines.empty()) {
    std::sort(lines.begin(), lines.end());
    SaveToFile(lines, userList, false);
  }
  return added;
}
