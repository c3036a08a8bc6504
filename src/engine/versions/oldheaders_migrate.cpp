// Rewriting an older module header in the current form. The new TextOpt.Dat, Version.Dat
// and the ".Doc" rename are staged first and Version.Ext, whose presence marks a current
// header, comes last; a failure anywhere puts every file back as it was.
#include "engine/catalogue/biblectl.h"
#include "engine/data/cachetable.h"
#include "engine/versions/oldheaders.h"
#include "engine/data/stagedfiles.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"

namespace {

// Keeps the caller's catalogue selection across a look-up made on its behalf.
class TSavedSelection {
 public:
  TSavedSelection() : handle_(gBibleCtl ? gBibleCtl->GetModuleHandle() : -1) {}
  ~TSavedSelection() {
    if (!gBibleCtl) return;
    if (handle_ >= 0)
      gBibleCtl->SetModuleHandle(handle_);
    else
      gBibleCtl->EndAccess();
  }
  TSavedSelection(const TSavedSelection&) = delete;
  TSavedSelection& operator=(const TSavedSelection&) = delete;

 private:
  TInt handle_;
};

constexpr std::uint8_t kBinaryModule = 1;

// The module's folder with its trailing delimiter; "" when the catalogue does not know it.
std::string ModuleFolder(const std::string& abbreviation, std::uint8_t* dbCode = nullptr) {
  if (!gBibleCtl || !gBibleCtl->FindModule(abbreviation)) return {};
  if (dbCode) *dbCode = gBibleCtl->GetModuleDBCode();
  const std::string path = gBibleCtl->GetModulePath();
  return path.empty() || path == "*" ? std::string() : MakePath(path);
}

}  // namespace

bool IsVersion7Module(const std::string& abbreviation) {
  TSavedSelection keep;
  std::uint8_t dbCode = 0;
  const std::string folder = ModuleFolder(abbreviation, &dbCode);
  return !folder.empty() && dbCode == kBinaryModule && !File_Exists(folder + "Version.Ext");
}

std::string Version7CacheImage(const std::string& folder) {
  std::string table;
  if (ReadFileBytes(folder + "TextOpt.Dat", kCacheTableSize + 1, table) && IsValidCacheTable(table)) return table;
  // Without a readable table the current format still needs one to open the module.
  return EmptyCacheTable();
}

bool Version7CacheUpdateSave(const std::string& folder, int /*format: enciphered tables are not read*/) {
  TStagedFiles files(folder);
  return files.StageWrite("TextOpt.Dat", Version7CacheImage(folder)) && files.Commit();
}

bool MigrateToVersion8(const std::string& abbreviation, const std::string& newAbbreviation) {
  std::string folder;
  {
    TSavedSelection keep;
    if (!gBibleCtl || !gBibleCtl->FindModule(abbreviation)) {
      StartupLog("MigrateToVersion8: Module not found <" + abbreviation + ">");
      return false;
    }
    folder = ModuleFolder(abbreviation);
  }
  // Both names become file names in the module folder.
  if (!ValidateModuleAbr(abbreviation) || !ValidateModuleAbr(newAbbreviation)) {
    StartupLog("MigrateToVersion8: Invalid Module Abbreviation <" + abbreviation + "> <" + newAbbreviation + ">");
    return false;
  }
  // A header of its own, so that no open data set's header is disturbed.
  TDBControl header;
  if (folder.empty() || !header.VersionLoad(folder, folder)) {
    StartupLog("MigrateToVersion8: VersionLoad Failed <" + folder + ">");
    return false;
  }
  TStagedFiles files(folder);
  const std::string cache = Version7CacheImage(folder);
  std::string present;
  const bool cacheKept = ReadFileBytes(folder + "TextOpt.Dat", kCacheTableSize + 1, present) && present == cache;
  header.HeaderFormat = 8;
  header.VersionExt.ModuleShortTitle = newAbbreviation;
  VersionOptimizeStructures(header);
  const bool ok = (cacheKept || files.StageWrite("TextOpt.Dat", cache)) &&
                  files.StageWrite("Version.Dat", VersionStdImage(header.VersionStd)) &&
                  files.StageRename(abbreviation + ".Doc", newAbbreviation + ".Doc") &&
                  files.StageWrite("Version.Ext", header.VersionExtText()) && files.Commit();
  if (!ok) StartupLog("MigrateToVersion8: Update Failed <" + folder + ">");
  return ok;
}
