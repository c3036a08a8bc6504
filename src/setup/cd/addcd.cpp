#include "setup/cd/addcd.h"

#include <algorithm>
#include <cctype>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/htcommon.h"
#include "engine/links/modresources.h"
#include "engine/notes/noterich.h"
#include "engine/notes/stringlist.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "setup/maintenance/maintenancehooks.h"
#include "setup/archives/restore.h"

namespace addcd {

std::string gSupplementaryFolder;

namespace {

constexpr int kProgressSearch = 1;

std::string Fold(const std::string& s) { return plat::FoldName(s); }

std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string PrefixOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool Numeric(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool Query(int message, const std::string& insert) { return QueryMessage(message, insert, 0); }

void Show(int message, const std::string& insert) {
  std::string shown;
  ErrMsgRtn(message, insert, shown);
}

std::string FreeSpaceLine(const TAddCDForm& form) {
  return form.freeSpaceCaption + " " + std::to_string(maintenanceHost().FreeKb(gProgramPath) / 1024) + " MB";
}

void TrashIfThere(const std::string& file) {
  if (File_Exists(file)) SendToRecycleBin(file);
}

}  // namespace

void FinalAddCD() { gSupplementaryFolder.clear(); }

bool CheckForSupplementaryCD() {
  // A marker copied into one of the program's own folders is not a CD.
  for (const std::string& folder : {gProgramPath, gUserDataPath, gSharedPath})
    if (!folder.empty()) TrashIfThere(folder + kOwnerFile);
  plat::hooks().progress->Begin(kProgressSearch, "");
  std::string letters;
  FindDirectory(std::string(":\\") + kOwnerFile, kDriveOrder, false, letters);
  bool found = false;
  for (char letter : letters) {
    const std::string root = plat::MapDrivePath(std::string(1, letter) + ":\\");
    if (root.empty()) continue;
    if (Query(kMsgSupplementaryFound, root)) {
      gSupplementaryFolder = MakePath(root);
      found = true;
      break;
    }
  }
  plat::hooks().progress->End(kProgressSearch);
  return found;
}

void AddSupplementaryMaterial(const std::string& text) {
  gSupplementaryFolder.clear();
  const std::string current = CurDir();
  if (maintenanceHost().StartupComplete()) ShutDownAllDatabases();
  for (;;) {
    if (CheckForSupplementaryCD()) {
      if (maintenanceForms().AddCD)
        maintenanceForms().AddCD();
      else
        StartupLog("AddCD: Supplementary material found at " + gSupplementaryFolder + " (no dialog installed)");
      break;
    }
    if (!Query(kMsgQuerySupplementary, text)) break;
  }
  SetPath(current);
}

// ---- The dialog ---------------------------------------------------------------------------

void FormShow(TAddCDForm& form) {
  if (!gSupplementaryFolder.empty()) SetPath(gSupplementaryFolder);
  GetMessage(kSection, form.caption);
  for (std::string* s : {&form.selectionLabel, &form.copyAllCaption, &form.copyCaption, &form.copyingText,
                         &form.freeSpaceCaption, &form.descriptionLabel, &form.audioText})
    GetMessage(0, *s);
  CheckExcessMessageLines();
  form.copyEnabled = false;
  PopulateControls(form);
}

void PopulateControls(TAddCDForm& form) {
  if (gSupplementaryFolder.empty()) {
    form.browseEnabled = true;
    return;
  }
  SetPath(gSupplementaryFolder);
  DisplayOwnerDescription(form);
  LoadItems(form);
  std::stable_sort(form.items.begin(), form.items.end(),
                   [](const TAddCDItem& a, const TAddCDItem& b) { return Fold(a.text) < Fold(b.text); });
  form.selected = -1;
  form.browseEnabled = form.items.empty();
}

void DisplayOwnerDescription(TAddCDForm& form) {
  form.freeSpace = FreeSpaceLine(form);
  form.description.clear();
  const std::string file = gSupplementaryFolder + kOwnerFile;
  const std::int64_t length = FileLength(file);
  if (length < 0) return;
  if (length > kMaxDescriptionBytes) {
    SignalContinue("AddCD:DisplayOwnerDescription - Description too large: " + file);
    return;
  }
  TStringList lines;
  if (!LoadFromFile(lines, file, false)) return;
  if (!lines.empty() && lines[0].rfind("{\\rtf", 0) == 0) {
    for (std::size_t i = 0; i < lines.size(); ++i) form.description += (i ? "\r\n" : "") + lines[i];
    return;
  }
  for (std::string& line : lines) line = " " + line;
  const TNotePtr version = std::max<TNotePtr>(gMainVersion, 0);
  HTXTBOX(5, version, kDisplayEntries, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
  TVerseStringList rich(lines);
  NoteConvertToRTF(rich, 1, 5, version);
  form.description = maintenanceHost().RtfHeader();
  for (const std::string& line : rich.Strings()) form.description += line;
  form.description += "}";
}

void LoadItems(TAddCDForm& form) {
  form.items.clear();
  std::vector<plat::DirEntry> entries = plat::ListFolder(gSupplementaryFolder);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const plat::DirEntry& a, const plat::DirEntry& b) { return Fold(a.name) < Fold(b.name); });
  for (const plat::DirEntry& e : entries) {
    if (e.isDir) continue;
    const std::string ext = ExtensionOf(e.name);
    if (ext == "101" || ext == "801") {
      const std::string path = gSupplementaryFolder + e.name;
      std::string title = GetModuleTitle(path);
      if (title.empty()) title = e.name;
      form.items.push_back({title, PrefixOf(e.name), e.size, false});
    } else if (Numeric(ext) && !form.items.empty() && Fold(PrefixOf(e.name)) == Fold(form.items.back().name)) {
      form.items.back().size += e.size;  // a further volume of the archive before it
    }
  }
  TMaintenanceHost& host = maintenanceHost();
  host.InitialAudio(false);
  const std::string audio = host.AudioPath();
  if (!audio.empty() && Fold(MakePath(audio)) == Fold(gSupplementaryFolder + "Audio/"))
    form.items.push_back({form.audioText, "", kAudioBibleBytes, true});
}

bool CmdCopyItem(TAddCDForm& form, int index) {
  if (index < 0 || index >= static_cast<int>(form.items.size())) return false;
  const TAddCDItem item = form.items[static_cast<std::size_t>(index)];
  TMaintenanceHost& host = maintenanceHost();
  form.freeSpace = FreeSpaceLine(form);
  const std::string name = item.audio ? item.text : item.name;
  StartupLog("AddCD: Adding archive: " + name);
  const std::string target = (IsVrnAdministrator() ? gProgramPath : gUserDataPath) + item.name + "/";
  // The space that counts is the target's own file system.
  if (host.FreeKb(item.audio ? gProgramPath : target) < item.size / 1024) {
    Show(kMsgNoSpace, name);
    return false;
  }
  form.status = form.copyingText + " " + name;
  bool ok;
  if (item.audio) {
    ok = host.CopyAudioBibleToHardDrive();
    if (!ok) Show(kMsgAudioCopyFailed, "");
  } else {
    ok = InstallArchive(item.name, target, 0, true, gSupplementaryFolder);
    if (ok) {
      host.AddNewModule(item.name);
      AddWindowTabModule(item.name, false);
    } else {
      Show(kMsgRestoreFailed, name);
    }
  }
  form.status.clear();
  if (!ok) return false;
  form.added = true;
  form.items.erase(form.items.begin() + index);
  form.selected = -1;
  form.copyEnabled = false;
  form.freeSpace = FreeSpaceLine(form);
  if (form.items.empty()) CmdExitClick(form);
  return true;
}

void CmdCopyClick(TAddCDForm& form) {
  if (!form.copyAll) {
    CmdCopyItem(form, form.selected);
    return;
  }
  for (int i = static_cast<int>(form.items.size()) - 1; i >= 0 && !form.closed; --i) {
    form.selected = i;
    if (!CmdCopyItem(form, i)) break;
  }
  if (!form.closed) CmdExitClick(form);
}

void CopyAllClick(TAddCDForm& form, bool ticked) {
  form.copyAll = ticked;
  form.copyEnabled = ticked || form.selected >= 0;
}

void ItemClick(TAddCDForm& form, int index) {
  if (index < 0 || index >= static_cast<int>(form.items.size())) return;
  form.selected = index;
  form.copyAll = false;
  form.copyEnabled = true;
}

void CmdBrowseClick(TAddCDForm& form) {
  if (!CheckForSupplementaryCD()) {
    std::string folder = gSupplementaryFolder.empty() ? CurDir() : gSupplementaryFolder;
    BrowseDirectories(folder);
    if (folder.empty()) return;
    gSupplementaryFolder = MakePath(folder);
  }
  PopulateControls(form);
}

void CmdExitClick(TAddCDForm& form) {
  if (form.closed) return;
  form.closed = true;
  if (!gCDPath.empty() && IniRegistryBool(IniRegistryRead("ScanForVrnCD", 1))) {
    // The program CD was taken out for the supplementary one: ask for it back until it is
    // found or the user gives up.
    const bool recent = gBibleCtl && gBibleCtl->GetCDDate() > "1999/10/01";
    auto present = [recent] {
      return recent ? File_Exists(gCDPath + "filechk.crc") : Directory_Exists(gCDPath + "Bible");
    };
    while (!present() && Query(kMsgQueryProgramCD, gCDPath)) {
    }
  }
  IniRegistryWrite("RebuildSystemLibrary", "true");
  IniRegistryWrite("RebuildSystemDictionary", "true");
  if (maintenanceHost().StartupComplete() && form.added) {
    SetAdministratorRunNumber();
    Show(kMsgNewModules, "");
    ShutDownProgram();
  }
}

}  // namespace addcd
