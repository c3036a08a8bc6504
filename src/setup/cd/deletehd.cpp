#include "setup/cd/deletehd.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/data/mds.h"
#include "engine/links/modresources.h"
#include "engine/links/sysdict.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "foundation/system/shellrtns.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "setup/maintenance/folderpaths.h"
#include "setup/archives/backup.h"
#include "setup/maintenance/maintenancehooks.h"

namespace deletehd {

namespace {

using setuppaths::IsFolder;
using setuppaths::NoSlash;
using setuppaths::ParentFolder;

std::string Fold(const std::string& s) { return plat::FoldName(s); }

std::string Normal(const std::string& path) {
  if (path.empty() || path[0] != '/') return "";
  return NoSlash(std::filesystem::path(path).lexically_normal().string());
}

bool Exists(const std::string& path) {
  const std::string p = plat::ResolvePath(NoSlash(path));
  struct stat st;
  return !p.empty() && ::lstat(p.c_str(), &st) == 0;
}

void Show(int message, const std::string& insert) {
  std::string shown;
  ErrMsgRtn(message, insert, shown);
}

// A module offered for deletion: where it lies decides whether this user may remove it.
bool Offered(const std::string& path) {
  if (IsOnHardDrive(path)) return gProgramDriveFlag;
  if (IsOnSharedHardDrive(path)) return IsVrnAdministrator();
  return true;
}

bool ElsewhereLine(const std::string& path) {
  return !IsOnHardDrive(path) && !IsOnUserHardDrive(path) && !IsOnSharedHardDrive(path);
}

bool Trash(const std::string& path) {
  if (!Exists(path)) return true;
  if (!RefusalOf(path).empty()) {
    Show(kMsgNotDeleted, path);
    return false;
  }
  if (SendToRecycleBin(path)) return true;
  Show(kMsgNotDeleted, path);
  return false;
}

bool DeleteModule(const std::string& abbreviation) {
  if (!gBibleCtl || !gBibleCtl->FindModule(abbreviation)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return false;
  }
  const TInt handle = gBibleCtl->GetModuleHandle();
  const std::string path = NoSlash(gBibleCtl->GetModulePath());
  const std::string cdPath = gBibleCtl->GetModuleCDPath();
  const bool text = gBibleCtl->GetModuleDBCode() == 0;
  gBibleCtl->EndAccess();
  // Every folder is checked before anything moves, so a refusal leaves the module whole.
  std::vector<std::string> folders;
  if (text) {
    for (int n = 0; n <= 99; ++n) {
      const std::string folder = NoSlash(CreateNoteDirectoryPath(abbreviation, n));
      if (!folder.empty() && folder[0] == '/' && IsFolder(folder)) folders.push_back(folder);
    }
    if (folders.empty() && !File_Exists(path + ".Map")) {
      Show(kMsgNotDeleted, path);
      return false;
    }
  } else {
    if (!IsFolder(path) || !File_Exists(path + "/Version.Dat")) {
      Show(kMsgNotDeleted, path);
      return false;
    }
    folders.push_back(path);
  }
  for (const std::string& folder : folders)
    if (!RefusalOf(folder).empty()) {
      Show(kMsgNotDeleted, folder);
      return false;
    }
  bool ok = Trash(path + ".Map");
  if (text) ok = Trash(gUserDataPath + abbreviation + ".Map") && ok;
  for (const std::string& folder : folders) ok = Trash(folder) && ok;
  gBibleCtl->SetModuleHandle(handle);
  if (!gCDPath.empty() && Directory_Exists(gCDPath) && !cdPath.empty())
    gBibleCtl->SetModulePath(cdPath);
  else
    gBibleCtl->SetModuleHeader(2);
  gBibleCtl->EndAccess();
  const std::string holder = ParentFolder(path);
  if (RefusalOf(holder).empty() && IsFolder(holder) && DirectoryEmpty(holder)) DirectoryDelete(holder);
  return ok;
}

}  // namespace

std::string RefusalOf(const std::string& folder) {
  const std::string p = Normal(folder);
  if (p.empty()) return "not an absolute path";
  if (p == "/") return "the root folder";
  const std::string parent = ParentFolder(p);
  if (parent == "/home" || p == "/root") return "a home folder";
  for (const std::string& user : UserFolders())
    if (Fold(Normal(user)) == Fold(p)) return "a user folder";
  for (const std::string& own : {gProgramPath, gUserDataPath, gSharedPath, gCDPath})
    if (!own.empty() && Fold(Normal(own)) == Fold(p)) return "a folder of the program";
  return "";
}

void FormShow(TDeleteHDForm& form) {
  std::string first;
  GetMessage(kSection, first);
  form.caption = first + " <" + gProgramPath + ">";
  for (std::string* s : {&form.deleteItemsLabel, &form.deleteCaption, &form.storiesText, &form.audioText})
    GetMessage(0, *s);
  CheckExcessMessageLines();
  form.items.clear();
  for (TNoteType t : {5, 0, 1, 2, 4, 3}) AddItems(form, static_cast<TNoteType>(t));
  TMaintenanceHost& host = maintenanceHost();
  const std::string stories = host.BibleLandPath();
  if (!stories.empty() && IsOnHardDrive(stories) && IsVrnAdministrator() && IsFolder(stories))
    form.items.push_back(form.storiesText);
  if (host.IsAudioBibleEnabled() && host.NewAudioFormat() && host.AudioBibleOnHardDrive())
    form.items.push_back(form.audioText);
  form.selected = form.lastClicked = -1;
  form.deleteEnabled = false;
  if (form.items.empty()) {
    form.closed = true;
    return;
  }
  std::stable_sort(form.items.begin(), form.items.end(),
                   [](const std::string& a, const std::string& b) { return Fold(a) < Fold(b); });
  ShutDownAllDatabases();
}

void AddItems(TDeleteHDForm& form, TNoteType noteType) {
  if (!gBibleCtl) return;
  for (TNotePtr p = 0; p < gBibleCtl->TypeCount[noteType]; ++p) {
    if (!gBibleCtl->FindModuleType(noteType, p)) continue;
    const std::string abbreviation = gBibleCtl->GetModuleAbr();
    const std::string path = gBibleCtl->GetModulePath();
    gBibleCtl->EndAccess();
    if (path.empty() || path == "*" || IsOnCDRom(path) || IsInstallationModule(abbreviation)) continue;
    if (IsSystemLibrary(noteType, p) || IsSystemDictionary(noteType, p) ||
        backup::IsSystemMarkup(abbreviation, noteType) || Fold(abbreviation) == Fold("Notes"))
      continue;
    // An entry with nothing on the disk (a basic module never installed) has nothing to delete.
    if (!Offered(path) || !ModuleOnDisk(abbreviation)) continue;
    std::string line = gBibleCtl->Title(noteType, p);
    if (ElsewhereLine(path)) line += kElsewhere + path;
    form.items.push_back(line);
  }
}

void ItemClick(TDeleteHDForm& form, int index) {
  if (index < 0 || index >= static_cast<int>(form.items.size())) return;
  if (index == form.lastClicked && form.selected == index) {
    form.selected = -1;
    form.deleteEnabled = false;
  } else {
    form.selected = index;
    form.deleteEnabled = true;
  }
  form.lastClicked = form.selected;
}

bool CmdDeleteClick(TDeleteHDForm& form) {
  if (form.selected < 0 || form.selected >= static_cast<int>(form.items.size())) return false;
  const std::string item = form.items[static_cast<std::size_t>(form.selected)];
  TMaintenanceHost& host = maintenanceHost();
  bool ok = false;
  if (item == form.audioText) {
    ok = host.DeleteAudioBibleFromHardDrive();
  } else if (item == form.storiesText) {
    ok = Trash(host.BibleLandPath());
    host.SetBibleLandPath();
  } else {
    std::string abbreviation;
    ok = host.PopNoteName(item, abbreviation) && DeleteModule(abbreviation);
  }
  if (!ok) return false;
  form.items.erase(form.items.begin() + form.selected);
  form.selected = form.lastClicked = -1;
  form.deleteEnabled = false;
  form.changed = true;
  if (form.items.empty()) CmdExitClick(form);
  return true;
}

void CmdExitClick(TDeleteHDForm& form) {
  if (form.closed) return;
  form.closed = true;
  if (!form.changed) return;
  if (gBibleCtl) gBibleCtl->DeleteInactiveEntries();
  SetAdministratorRunNumber();
  Show(kMsgDeletedRestart, "");
  ShutDownProgram();
}

}  // namespace deletehd
