#include "setup/cd/copy2hd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/data/mds.h"
#include "engine/links/modresources.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "setup/maintenance/folderpaths.h"
#include "setup/maintenance/maintenancehooks.h"

namespace copy2hd {

namespace {

using setuppaths::IsFolder;
using setuppaths::NoSlash;

std::string Fold(const std::string& s) { return plat::FoldName(s); }

void Show(int message, const std::string& insert) {
  std::string shown;
  ErrMsgRtn(message, insert, shown);
}

bool MakeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(NoSlash(path), ec);
  return IsFolder(path);
}

std::string FreeSpaceLine(const TCopyCDForm& form, std::int64_t kb) {
  return form.freeSpaceCaption + " " + std::to_string(kb / 1024) + " MB";
}

std::string MessageTitle(int message) {
  std::string line;
  GetMessage(message, line);
  ClearExcessMessageLines();
  return line;
}

// One staged folder and where it goes.
struct TStaged {
  std::string staging, target;
};

// Shows the status and lets messages run; Exit sets the stop flag meanwhile.
void Pump(TCopyCDForm& form) {
  if (!form.events) return;  // a run without a window has nothing to show
  form.events->Status(form.status);
  if (form.events->Pump()) form.stop = true;
}

void Discard(std::vector<TStaged>& staged) {
  for (const TStaged& s : staged) DirectoryDeleteTree(s.staging);
  staged.clear();
}

}  // namespace

void FormInit(TCopyCDForm& form, bool copyAll) { form.copyEverything = copyAll; }

void FormShow(TCopyCDForm& form) {
  std::string first;
  GetMessage(kSection, first);
  form.caption = first + " <" + gCDPath + " --> " + gProgramPath + ">";
  for (std::string* s : {&form.selectionLabel, &form.copyAllCaption, &form.copyCaption, &form.copyCDCaption,
                         &form.selectCaption, &form.copyingText, &form.freeSpaceCaption, &form.storiesText,
                         &form.audioText})
    GetMessage(0, *s);
  CheckExcessMessageLines();
  TMaintenanceHost& host = maintenanceHost();
  form.freeSpace = FreeSpaceLine(form, host.FreeKb(gProgramPath));
  form.items.clear();
  for (TNoteType t : {4, 5, 2, 0, 1, 3}) SelectMaterial(form, static_cast<TNoteType>(t));
  if (IsOnCDRom(host.BibleLandPath())) form.items.push_back(form.storiesText);
  if (host.AudioBibleOnCDDrive()) form.items.push_back(form.audioText);
  std::stable_sort(form.items.begin(), form.items.end(),
                   [](const std::string& a, const std::string& b) { return Fold(a) < Fold(b); });
  ShutDownAllDatabases();
  form.selected = -1;
  form.copyEnabled = false;
  form.stop = false;
  form.closed = false;
  if (form.items.empty()) {
    host.SetCopyCDItemEnabled(false);
    form.closed = true;
    return;
  }
  if (form.copyEverything) {
    form.copyAllTicked = true;
    form.copyEnabled = true;
    form.postEnter = true;
  }
}

void SelectMaterial(TCopyCDForm& form, TNoteType noteType) {
  if (!gBibleCtl) return;
  for (TNotePtr p = 0; p < gBibleCtl->TypeCount[noteType]; ++p) {
    if (!gBibleCtl->FindModuleType(noteType, p)) continue;
    const std::string abbreviation = gBibleCtl->GetModuleAbr();
    gBibleCtl->EndAccess();
    if (!(SelectItem(noteType, p) || form.copyEverything)) continue;
    if (IsInstallationModule(abbreviation) || !gBibleCtl->ModuleOnCDRom(noteType, p)) continue;
    form.items.push_back(gBibleCtl->Title(noteType, p));
  }
}

bool CmdCopyItem(TCopyCDForm& form, int index) {
  if (index < 0 || index >= static_cast<int>(form.items.size())) return false;
  const std::string item = form.items[static_cast<std::size_t>(index)];
  TMaintenanceHost& host = maintenanceHost();
  form.copyEnabled = false;
  Pump(form);
  form.freeKb = host.FreeKb(gProgramPath);
  bool ok = false;
  if (item == form.audioText) {
    ok = CopyAudioFiles(form);
  } else if (item == form.storiesText) {
    ok = CopyBibleStories(form);
  } else {
    std::string abbreviation;
    if (host.PopNoteName(item, abbreviation) && gBibleCtl && gBibleCtl->FindModule(abbreviation)) {
      const TNoteType type = gBibleCtl->GetModuleNoteType();
      gBibleCtl->EndAccess();
      switch (type) {
        case 0: case 1: ok = CopyLex(form, abbreviation); break;
        case 2: ok = CopyTopics(form, abbreviation); break;
        case 3: ok = CopyImages(form, abbreviation); break;
        case 4: ok = CopyNotes(form, abbreviation); break;
        case 5: ok = CopyVersion(form, abbreviation); break;
        default: break;
      }
    } else if (gBibleCtl) {
      gBibleCtl->EndAccess();
    }
  }
  if (!ok) ++form.failures;
  form.items.erase(form.items.begin() + index);
  form.selected = -1;
  form.status.clear();
  form.freeSpace = FreeSpaceLine(form, host.FreeKb(gProgramPath));
  return ok;
}

void CmdCopyClick(TCopyCDForm& form) {
  if (form.copyAllTicked) {
    IniRegistryWrite("ScanForVrnCD", "true");
    form.failures = 0;
    for (int i = static_cast<int>(form.items.size()) - 1; i >= 0 && !form.stop; --i) {
      form.selected = i;
      CmdCopyItem(form, i);
    }
    // The CD is looked for again at the next start while anything still lies on it.
    const bool complete = !form.stop && form.failures == 0 && form.items.empty();
    IniRegistryWrite("ScanForVrnCD", complete ? "false" : "true");
    form.closed = true;
  } else {
    CmdCopyItem(form, form.selected);
  }
  SetAdministratorRunNumber();
}

void CmdCopyCDClick(TCopyCDForm& form) {
  form.copyEverything = true;
  FormShow(form);
}

void CmdSelectClick(TCopyCDForm& form) {
  form.closed = true;
  maintenanceHost().LibrarySelectionPreferences();
}

void CmdExitClick(TCopyCDForm& form) {
  form.stop = true;
  form.closed = true;
}

// ---- Copies ---------------------------------------------------------------------------

bool CopyDir(TCopyCDForm& form, const std::string& from, const std::string& to) {
  const std::string source = MakePath(plat::ResolvePath(NoSlash(from)));
  std::vector<plat::DirEntry> files;
  for (const plat::DirEntry& e : plat::ListFolder(source))
    if (!e.isDir && !e.isSymlink) files.push_back(e);
  if (form.estimate) {
    for (const plat::DirEntry& e : files) {
      form.freeKb -= (e.size + kClusterBytes - 1) / kClusterBytes * (kClusterBytes / 1024);
      form.status = form.freeSpaceCaption + " " + std::to_string(form.freeKb) + " KB";
      if (form.freeKb < 0) return false;
    }
    return true;
  }
  const std::string target = MakePath(NoSlash(to));
  if (!MakeFolder(target)) return false;
  for (const plat::DirEntry& e : files) {
    form.status = form.copyingText + " " + target + e.name;
    Pump(form);
    if (!FileCopy(source + e.name, target + e.name)) {
      form.status = MessageTitle(kMsgFileFailed);
      Show(kMsgFileFailed, source + e.name);
      return false;
    }
  }
  if (DirectoryEmpty(target)) DirectoryDelete(target);
  return true;
}

void DeleteDirs(const std::string& name, int step, int highest) {
  for (int n = 0; n <= highest; n += step) {
    const std::string folder = gProgramPath + CreateNoteDirectory(name, n);
    if (IsFolder(folder)) SendToRecycleBin(folder);
  }
}

bool CopyDirectories(TCopyCDForm& form, const std::string& cdFolder, const std::string& name, int step, int highest) {
  for (int n = 0; n <= highest; n += step) {
    const std::string folder = CreateNoteDirectory(name, n);
    if (!IsFolder(cdFolder + folder)) continue;
    if (!CopyDir(form, cdFolder + folder, gProgramPath + folder)) return false;
  }
  return true;
}

bool CopyDirs(TCopyCDForm& form, const std::string& cdFolder, const std::string& name, int step, int highest,
              bool notes) {
  if (form.freeKb < kEstimateBelowKb) {
    form.estimate = true;
    const bool fits = CopyDirectories(form, cdFolder, name, step, highest);
    form.estimate = false;
    if (!fits) {
      Show(kMsgNoSpace, name);
      return false;
    }
  }
  std::vector<TStaged> staged;
  for (int n = 0; n <= highest; n += step) {
    const std::string folder = CreateNoteDirectory(name, n);
    if (!IsFolder(cdFolder + folder)) continue;
    const std::string target = gProgramPath + folder;
    TStaged s{StagingFolderFor(target, ".copy"), target};
    DirectoryDeleteTree(s.staging);
    staged.push_back(s);
    if (!CopyDir(form, cdFolder + folder, s.staging)) {
      Discard(staged);
      return false;
    }
    if (!IsFolder(s.staging)) staged.pop_back();  // nothing in it: nothing to put in place
  }
  std::string stagedMap;
  const std::string map = gProgramPath + name + ".Map";
  if (notes) {
    const std::string cdMap = cdFolder + name + ".Map";
    stagedMap = StagingFolderFor(map, ".copy");
    if (!FileCopy(cdMap, stagedMap)) {
      ::unlink(stagedMap.c_str());
      Discard(staged);
      Show(kMsgMapFailed, cdMap);
      return false;
    }
  }
  for (const TStaged& s : staged) {
    if (!ReplaceFolderFromStaging(s.staging, s.target, true)) {
      StartupLog("CopyCD: Folder not put in place: " + s.target);
      Discard(staged);
      if (!stagedMap.empty()) ::unlink(stagedMap.c_str());
      return false;
    }
  }
  if (!stagedMap.empty() && !FileRename(stagedMap, map)) {
    ::unlink(stagedMap.c_str());
    Show(kMsgMapFailed, cdFolder + name + ".Map");
    return false;
  }
  return true;
}

bool CopyModule(TCopyCDForm& form, const std::string& abbreviation, int step, int message, int highest) {
  if (!gBibleCtl || !gBibleCtl->FindModule(abbreviation)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return false;
  }
  const std::string path = gBibleCtl->GetModulePath();
  const std::string name = gBibleCtl->GetModuleAlias();
  const bool binary = gBibleCtl->GetModuleDBCode() != 0;
  const bool notes = gBibleCtl->GetModuleNoteType() == 4;
  gBibleCtl->EndAccess();
  const std::string cdFolder = path.find('/') == std::string::npos ? std::string() : MakePath(setuppaths::ParentFolder(path));
  if (name.empty() || cdFolder.empty()) return false;
  if (binary) {
    const std::string target = gProgramPath + name;
    form.estimate = true;
    const bool fits = CopyDir(form, cdFolder + name, target);
    form.estimate = false;
    if (!fits) {
      Show(message, abbreviation);
      return false;
    }
    const std::string staging = StagingFolderFor(target, ".copy");
    DirectoryDeleteTree(staging);
    if (!CopyDir(form, cdFolder + name, staging)) {
      DirectoryDeleteTree(staging);
      Show(message, abbreviation);
      return false;
    }
    // The module's folders of the older layout go only once the new copy is whole.
    DeleteDirs(name, step, highest);
    if (!ReplaceFolderFromStaging(staging, target, true)) {
      Show(message, abbreviation);
      return false;
    }
  } else if (!CopyDirs(form, cdFolder, name, step, highest, notes)) {
    return false;
  }
  if (!gBibleCtl->FindModule(abbreviation)) return false;
  gBibleCtl->SetModulePath(gProgramPath + name);
  gBibleCtl->EndAccess();
  return true;
}

bool CopyLex(TCopyCDForm& form, const std::string& abbreviation) {
  return CopyModule(form, abbreviation, 3, kMsgLexiconFailed, 6);
}

bool CopyTopics(TCopyCDForm& form, const std::string& abbreviation) {
  TInt radix = 50;
  if (gBibleCtl && gBibleCtl->FindModule(abbreviation)) radix = gBibleCtl->GetModuleRadix();
  if (gBibleCtl) gBibleCtl->EndAccess();
  return CopyModule(form, abbreviation, radix == 4 ? 3 : 1, kMsgTopicsFailed, 30);
}

bool CopyImages(TCopyCDForm& form, const std::string& abbreviation) {
  return CopyModule(form, abbreviation, 2, kMsgImagesFailed, 28);
}

bool CopyNotes(TCopyCDForm& form, const std::string& abbreviation) {
  return CopyModule(form, abbreviation, 3, kMsgNotesFailed, 30);
}

bool CopyVersion(TCopyCDForm& form, const std::string& abbreviation) {
  return CopyModule(form, abbreviation, 3, kMsgVersionFailed, 30);
}

bool CopyBibleStories(TCopyCDForm& form) {
  TMaintenanceHost& host = maintenanceHost();
  const std::string stories = MakePath(host.BibleLandPath());
  const std::string target = gProgramPath + "BibleLnd";
  if (form.freeKb < kStoriesEstimateKb) {
    form.estimate = true;
    const bool fits = CopyDir(form, stories, target);
    form.estimate = false;
    if (!fits) {
      Show(kMsgStoriesFailed, stories);
      return false;
    }
  }
  const std::string staging = StagingFolderFor(target, ".copy");
  DirectoryDeleteTree(staging);
  form.status = form.copyingText + " " + target;
  if (!DirectoryCopyTree(stories, staging + "/", 0, "*.*") || !ReplaceFolderFromStaging(staging, target, true)) {
    DirectoryDeleteTree(staging);
    Show(kMsgStoriesFailed, stories);
    return false;
  }
  host.SetBibleLandPath();
  return true;
}

bool CopyAudioFiles(TCopyCDForm& form) {
  if (form.freeKb < kAudioNeedsKb) {
    Show(kMsgAudioNoSpace, FreeSpaceLine(form, form.freeKb));
    return false;
  }
  if (maintenanceHost().CopyAudioBibleToHardDrive()) return true;
  Show(kMsgAudioCopyFailed, "");
  return false;
}

void RunCopyCD(bool copyAll) {
  if (maintenanceForms().CopyCD) {
    maintenanceForms().CopyCD(copyAll);
    return;
  }
  if (!copyAll) return;
  TCopyCDForm form;
  FormInit(form, true);
  FormShow(form);
  if (!form.closed) CmdCopyClick(form);
}

}  // namespace copy2hd
