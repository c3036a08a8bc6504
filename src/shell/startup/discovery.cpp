#include "shell/startup/discovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/catalogue/notesctl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/data/mds.h"
#include "engine/links/modresources.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/common.h"
#include "foundation/files/iolib.h"
#include "foundation/files/linktarget.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/swapjournal.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "setup/cd/cdopt.h"
#include "setup/maintenance/maintenancehooks.h"
#include "shell/startup/leastforms.h"
#include "shell/startup/modulefolders.h"
#include "shell/startup/startup.h"
#include "shell/mainwindow/seams.h"
#include "shell/startup/upkeep.h"

const TBasicModule BasicModuleTable[16] = {
    {"Hebrew", 3, 8, 3, 50, 1, "HebEng"},  {"2Hebrew", 3, 8, 3, 50, 1, ""},   {"Greek", 3, 5, 2, 50, 0, "GrkEng"},
    {"2Greek", 3, 5, 2, 50, 0, ""},        {"Topics", 3, 32, 5, 50, 2, "TpcEng"}, {"2Topic", 3, 32, 5, 50, 2, ""},
    {"3Topic", 3, 32, 5, 12, 2, "3TpEng"}, {"4Topic", 1, 32, 5, 4, 2, "4TpEng"}, {"Image", 2, 30, 10, 1, 3, "ImgEng00"},
    {"2Image", 2, 30, 10, 1, 3, ""},       {"Heb???", 3, 8, 3, 50, 1, ""},    {"Grk???", 3, 5, 2, 50, 0, ""},
    {"Tpc???", 3, 32, 5, 50, 2, ""},       {"3Tp???", 3, 32, 5, 12, 2, ""},   {"4Tp???", 1, 30, 5, 4, 2, ""},
    {"Img???", 2, 30, 10, 1, 3, ""},
};
const int NoteDirectorySuffixes[14] = {0, 1, 2, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 32};
const char* const kDiscoveryExcludedFolder = "lost+found";
const char* const kProgramDate = "June 21, 2006";
TStringList gScannedFolders;
TStringList gCDDirectories;

namespace {

constexpr int kProgressSetup = 7;

std::string Fold(const std::string& s) { return plat::FoldName(s); }
bool EqualNoCase(const std::string& a, const std::string& b) { return Fold(a) == Fold(b); }
bool StartsNoCase(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && EqualNoCase(s.substr(0, p.size()), p);
}
std::string NoSlash(std::string f) {
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}
bool IsFolder(const std::string& p) {
  const std::string r = plat::ResolvePath(p);
  struct stat st;
  return !r.empty() && ::stat(r.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool CdPresent() { return !gCDPath.empty(); }

void Status(const std::string& text) { plat::hooks().progress->Status(text); }

bool HasNoteSuffix(const std::string& name) {
  if (name.size() < 2) return false;
  const std::string two = name.substr(name.size() - 2);
  if (!std::isdigit(static_cast<unsigned char>(two[0])) || !std::isdigit(static_cast<unsigned char>(two[1]))) return false;
  const int n = std::stoi(two);
  return std::find(std::begin(NoteDirectorySuffixes), std::end(NoteDirectorySuffixes), n) != std::end(NoteDirectorySuffixes);
}

void LogList(const TStringList& list) {
  for (const std::string& e : list) StartupLog(std::string(e[0] == '1' ? "  Lst: Dir: " : "  Lst: File: ") + e.substr(1));
}

// A header read into a scratch data set, current while it is examined.
struct HeaderScope {
  TMds set;
  TMds* saved = gCurrentMds;
  HeaderScope() { gCurrentMds = &set; }
  ~HeaderScope() { gCurrentMds = saved; }
};

bool HasHeaderFiles(const std::string& folder) {
  return File_Exists(folder + "Version.Dat") || File_Exists(folder + "Id.Dat");
}

// The module code of a note map the folders name no code for: a "TSK" map is cross
// references (7, "Xrefs"), any other notes (6, "Notes").
std::uint8_t NoteMapModuleCode(const std::string& name) { return StartsNoCase(name, "TSK") ? 7 : 6; }

}  // namespace

void CorrectNoteMapCodes() {
  if (!gBibleCtl) return;
  for (TNotePtr p = 0; p < gBibleCtl->TypeCount[ntNTS]; ++p) {
    if (!gBibleCtl->FindModuleType(ntNTS, p)) continue;
    const std::string name = gBibleCtl->GetModuleAbr();
    const std::uint8_t code = gBibleCtl->GetModuleCode();
    const bool map = gBibleCtl->GetModuleDBCode() == 0 && (code == 6 || code == 7) && !IsInstallationModule(name);
    // A notes control file gives the module's own code; only the code from its name is in question.
    TNoteControl record;
    const std::string control = map ? gBibleCtl->GetModuleNoteControlFile(4) : std::string();
    const bool ownCode = !control.empty() && File_Exists(control) && LoadNotesCtl(control, record);
    if (map && !ownCode && code != NoteMapModuleCode(name)) {
      gBibleCtl->SetModuleCode(NoteMapModuleCode(name));
      StartupLog("  Map: Module code corrected for " + name + ": " + ConvertFromModuleCode(code) + " -> " +
                 ConvertFromModuleCode(NoteMapModuleCode(name)));
    }
    gBibleCtl->EndAccess();
  }
}

void GetReferenceWorks(TStringList& folders) {
  SysSetErrorMode(true);
  TStringList extra;
  LoadAdditionalVRNDirectories(extra);
  for (std::string folder : extra) {
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    const std::size_t lead = folder.find_first_not_of(' ');
    folder = lead == std::string::npos ? std::string() : folder.substr(lead);
    if (folder.empty()) continue;
    const std::string resolved = plat::ResolvePath(folder);
    const bool usable = folder.size() < 2 || folder[1] != ':' || SysGetDriveType(folder[0]);
    if (usable && !resolved.empty() && IsFolder(resolved)) {
      StartupLog("VrnRefWk - Path to Scan: " + folder);
      folders.push_back(NoSlash(resolved));
    } else {
      StartupLog("VrnRefWk - Path not found: " + folder);
    }
  }
  for (char letter : std::string("cdefghijklmnoprstuvwxzqy")) {
    if (!SysGetDriveType(letter)) continue;
    const std::string folder = std::string(1, letter) + ":\\vrnrefwk";
    const std::string resolved = plat::ResolvePath(folder);
    if (resolved.empty() || !IsFolder(resolved)) continue;
    StartupLog("VrnRefWk - Path to Scan: " + std::string(1, letter) + ":" + "vrnrefwk");
    folders.push_back(NoSlash(resolved));
  }
  SysSetErrorMode(false);
}

bool CheckDirectories(TStringList& list, std::string& name, int step, int last) {
  const std::size_t wild = name.find("???");
  for (int offset = 0; offset <= last; offset += step) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string entry = list[i].substr(1);
      std::string resolved = name;
      if (wild != std::string::npos) {
        if (entry.size() < wild + 3) continue;
        resolved.replace(wild, 3, entry.substr(wild, 3));
      }
      if (EqualNoCase(CreateNoteDirectory(resolved, offset), entry)) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        name = resolved;
        return true;
      }
    }
    if (step <= 0) break;
  }
  return false;
}

bool CheckDBFiles(const TStringList& list, const std::string& name, char kind) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& e) {
    return !e.empty() && e[0] == kind && EqualNoCase(e.substr(1), name);
  });
}

int CheckUpdate(const std::string& abbr, const std::string& folder) {
  if (!gBibleCtl->FindActiveModule(abbr)) return 1;
  int result = 0;
  const std::string path = MakePath(gBibleCtl->GetModulePath());
  if (gBibleCtl->GetModuleCombined()) {
    result = 2;
  } else if (gCurrentMds && gCurrentMds->DBControl &&
             gBibleCtl->GetModuleLanguageCode() != gCurrentMds->DBControl->VersionStd.LanguageCode) {
    result = 0;
  } else if (gBibleCtl->GetModuleDBCode() != 0) {
    if (!File_Exists(path + "Text.Dat")) {
      result = 4;
    } else if (GetFDT(path + "Text.Dat") < GetFDT(MakePath(folder) + "Text.Dat")) {
      gBibleCtl->EndAccess();
      return UpdateModule(abbr, folder, path) ? 5 : 6;
    }
  } else {
    result = IsOnHardDrive(path) || IsOnUserHardDrive(path) ? 3 : 0;
  }
  gBibleCtl->EndAccess();
  return result;
}

bool UpdateModule(const std::string& abbr, const std::string& source, const std::string& target) {
  (void)abbr;
  if (!CdPresent()) return false;
  const std::string s = NoSlash(source), t = NoSlash(target);
  const std::string sName = s.substr(s.rfind('/') + 1), tName = t.substr(t.rfind('/') + 1);
  if (!EqualNoCase(sName, tName)) return false;
  for (const TBasicModule& row : BasicModuleTable)
    if (EqualNoCase(sName, row.name)) return false;
  Status(source + " --> " + target);
  // The new copy is made whole beside the module; the module is replaced only after it, in a
  // journaled swap that the next start finishes or undoes after a kill.
  const std::string onDisk = NoSlash(plat::ResolvePath(t));
  swapj::TSwap swap;
  const std::string area = swap.Area(onDisk.substr(0, onDisk.rfind('/') + 1));
  if (area.empty()) return false;
  const std::string staging = area + "/" + tName;
  if (!MakeDir(staging + "/")) return false;
  for (const plat::DirEntry& e : plat::ListFolder(s + "/")) {
    if (e.isDir) continue;
    if (!FileCopy(s + "/" + e.name, staging + "/" + e.name)) {
      StartupLog("Module update on hard disk failed for " + e.name);
      return false;
    }
    StartupLog("Module updated on hard disk for " + e.name);
  }
  swap.Replace(staging, onDisk);
  std::string failed;
  if (!swap.Commit(failed)) {
    StartupLog("Module update on hard disk failed for " + t);
    return false;
  }
  return true;
}

void GetDirectoryContents(TStringList& folders, bool first) {
  std::string dir = folders[0];
  Status(dir);
  StartupLog("**Processing " + dir);
  if (dir.size() > 2) {
    const std::string onDisk = plat::ResolvePath(dir);
    if (!onDisk.empty()) dir = NoSlash(onDisk);
  }
  const std::string base = dir + "/";
  TStringList list;
  for (const plat::DirEntry& e : plat::ListFolder(base)) {
    if (e.name.empty() || e.name[0] == '.') continue;
    if (e.isDir) {
      if (DirectoryEmpty(base + e.name) && DirectoryDelete(base + e.name)) {
        StartupLog("  Dir: Dir Dropped: " + e.name);
        continue;
      }
      list.push_back("1" + e.name);
    } else {
      const std::size_t dot = e.name.rfind('.');
      if (dot != std::string::npos && EqualNoCase(e.name.substr(dot), ".Map") && !EqualNoCase(e.name, "Paragrap.Map"))
        list.push_back("2" + e.name.substr(0, dot));
      else
        StartupLog("  Dir: File Dropped: " + e.name);
    }
  }
  std::sort(list.begin(), list.end());
  StartupLog("  Sorted Directory Contents");
  LogList(list);

  StartupLog("  Empty Directories Ignored");
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i][0] != '1') continue;
    const std::string sub = base + list[i].substr(1) + "/";
    const auto entries = plat::ListFolder(sub);
    if (!std::all_of(entries.begin(), entries.end(), [](const plat::DirEntry& e) { return e.name[0] == '.'; })) continue;
    StartupLog("  Ignored: Dir: " + list[i].substr(1));
    DirectoryDelete(sub);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  StartupLog("  Non-Vrn Directories Ignored");
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i][0] != '1') continue;
    const std::string name = list[i].substr(1);
    if (HasNoteSuffix(name) || File_Exists(base + name + "/Text.Dat")) continue;
    StartupLog("  Ignored: Non-Vrn Dir: " + name);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  TStringList maps;
  for (const std::string& e : list)
    if (e[0] == '2') maps.push_back(e.substr(1));
  for (std::size_t i = maps.size(); i-- > 0;) {
    std::string map = maps[i];
    while (CheckDirectories(list, map, 3, 30)) {
    }
  }
  StartupLog("  Purged Directory Contents of extraneous Note Directories");
  LogList(list);

  const bool onHardDrive = IsOnHardDrive(base) || IsOnUserHardDrive(base) || IsOnSharedHardDrive(base);
  for (const TBasicModule& row : BasicModuleTable) {
    std::string name = row.name;
    if (!CheckDirectories(list, name, row.step, row.last) && !(name[0] == '2' && onHardDrive)) continue;
    const std::string abbr = ModifyModuleAbr(name, 15, base);
    if (gBibleCtl->FindActiveModule(abbr) && !first) {
      if (gBibleCtl->GetModuleCDPath().empty()) {
        gBibleCtl->SetModuleCDPath(dir + "/" + name);
        StartupLog("  Misc: Module CD Path " + dir + "/" + name);
      }
      gBibleCtl->EndAccess();
      StartupLog("  Misc: Module already in system " + name);
      continue;
    }
    gBibleCtl->EndAccess();
    const auto obsoleteWithout = [&](const char* module, const char* folder) {
      return EqualNoCase(name, module) && !IsFolder(base + folder);
    };
    if (obsoleteWithout("2Topic", "2Topic00") || obsoleteWithout("Image", "Image00") ||
        obsoleteWithout("2Image", "2Image00")) {
      StartupLog("  Misc: Obsolete Module Not Added to Zuvur.Evu " + name);
      continue;
    }
    if (StartsNoCase(name, "3Tp") || StartsNoCase(name, "4Tp") || IsFolder(base + name)) {
      StartupLog("  Misc: Module Added to Zuvur.Evu " + name);
      gBibleCtl->AddModuleWithModuleCode(abbr, row.code);
      gBibleCtl->SetModuleCode(row.code);  // the add leaves the code undefined, which the next load drops
      gBibleCtl->SetModuleCodePage(0);
      gBibleCtl->SetModuleRadix(row.radix);
      gBibleCtl->SetModuleDBCode(0);
      gBibleCtl->SetModuleIndex(0);
      gBibleCtl->SetModulePath(dir + "/" + name);
      gBibleCtl->SetModuleTitle(name);
      TNoteControl record;
      const std::string control = gBibleCtl->GetModuleNoteControlFile(row.noteType);
      if (!control.empty() && File_Exists(control) && LoadNotesCtl(control, record)) {
        StartupLog("  Misc: Processing Notes Control for Basic: " + name);
        gBibleCtl->AddModuleFromNoteControlData(record, dir + "/" + name);
      } else {
        gBibleCtl->SetModuleDate(gBibleCtl->GetModuleLastAccessDate(gBibleCtl->GetModuleNoteType(),
                                                                      gBibleCtl->GetModuleNotePtr()));
      }
      gBibleCtl->EndAccess();
    } else {
      StartupLog("  Misc: Obsolete Module Not Added to Zuvur.Evu " + name);
    }
  }

  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i][0] != '2') continue;
    const std::string name = list[i].substr(1);
    if (!CheckDBFiles(list, name, '1')) continue;
    StartupLog("  Map: Directory ignored, Note Map File Exists " + name);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }

  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i][0] != '1') continue;
    const std::string name = list[i].substr(1);
    if (name == kDiscoveryExcludedFolder) continue;
    const std::string folder = base + name + "/";
    Status(dir + "/" + name);
    HeaderScope scope;
    bool loaded = false;
    if (HasHeaderFiles(folder)) {
      try {
        loaded = scope.set.DBControl->VersionLoad(folder, folder);
      } catch (const std::exception& e) {
        StartupLog("  Vsn8: Header not readable for " + name + ": " + e.what());
      }
    }
    if (loaded) {
      const TDBControl& h = *scope.set.DBControl;
      const std::string abbr = h.VersionExt.ModuleShortTitle;
      const int errors = h.VersionStd.ErrorCount;
      if (!QualityCheck(abbr, errors)) {
        MessageBox("Uncertified module " + dir + "/" + name + " contains " + std::to_string(errors) +
                       " compile errors." + " Complain to the provider of this module." +
                       " Every module offered on the maker's own web sites is certified.",
                   kMsgError, kMsgStylePlain, "Compiled Module");
      } else {
        if (gBibleCtl->FindModule(abbr) && gBibleCtl->GetModuleCDPath().empty()) {
          gBibleCtl->SetModuleCDPath(dir + "/" + name);
          StartupLog("  Vsn8: ModuleCDPath: " + abbr);
        }
        gBibleCtl->EndAccess();
        if (errors > 10) StartupLog("  Vsn8: Excessive Module Error " + std::to_string(errors));
        const int format = h.HeaderFormat == 8 ? std::max<int>(8, h.VersionStd.VersionID) : h.HeaderFormat;
        if (format == 8) {
          const int c = CheckUpdate(abbr, folder);
          if ((c == 0 || c == 5) && !first) {
            StartupLog("  Vsn8: Version not added, already exists in Zuvur.Evu " + name);
          } else {
            StartupLog("  Vsn8:  Version added to Zuvur.Evu " + name + " " + std::to_string(c));
            gBibleCtl->AddModuleFromVersionData(folder);
            if (c == 5) gBibleCtl->SetModuleCDPath(dir + "/" + name);
            gBibleCtl->EndAccess();
            // A version found in a folder is offered as an installed one is: selected by the
            // desktop that loads next, and from then on kept in its version list.
            maintenanceHost().AddNewModule(abbr);
            if (File_Exists(folder + "Fonts.Win")) gFontLoadRoutine(folder + "Fonts.Win");
          }
        } else if (format >= 9) {
          StartupLog("  Vsn8: Ignored corrupted Version.Dat file for " + name);
        }
      }
    } else if (name.size() < 2 || name.substr(name.size() - 2) != "00") {
      StartupLog("  Vsn5b: Obsolete Version 5 or Unknown Directory Ignored " + name);
      if (DirectoryEmpty(folder)) DirectoryDelete(folder);
    } else {
      TNoteControl record;
      bool found = false;
      for (const char* file : {"T03000", "G03000", "H03000"})
        if (File_Exists(folder + file) && LoadNotesCtl(folder + file, record)) {
          found = true;
          break;
        }
      if (!found) {
        StartupLog("  Vsn: No Notes Control File. Unknown Directory Ignored " + name);
      } else if (gBibleCtl->FindActiveModule(record.ModuleAbr)) {
        gBibleCtl->EndAccess();
        StartupLog("  Vsn: Module already exists and not added: " + record.ModuleAbr);
      } else {
        StartupLog("  Vsn: Processing Notes Control for Topics: " + record.ModuleAbr);
        gBibleCtl->AddModuleFromNoteControlData(record, dir + "/" + record.ModuleAbr);
        gBibleCtl->EndAccess();
        const std::string a = record.ModuleAbr;
        if (a.size() < 2 || !EqualNoCase(a.substr(0, a.size() - 2), name.substr(0, name.size() - 2)))
          StartupLog("  Vsn: Notes Control ModuleAbr does not match directory: " + a + " " + name);
      }
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }

  for (const std::string& entry : list) {
    const std::string name = entry.substr(1);
    if (entry[0] == '1') {
      StartupLog("  Map: Directory Dropped " + name);
      continue;
    }
    if (gBibleCtl->FindModule(name) && gBibleCtl->GetModuleCDPath().empty()) {
      gBibleCtl->SetModuleCDPath(dir + "/" + name);
      StartupLog("  Map: ModuleCDPath: " + dir + "/" + name);
    }
    gBibleCtl->EndAccess();
    if (gBibleCtl->FindActiveModule(name) && !first) {
      gBibleCtl->EndAccess();
      continue;
    }
    gBibleCtl->EndAccess();
    Status("Directory/" + name);
    gBibleCtl->AddModuleWithNoteType(name, 4);
    StartupLog("  Map:  Note Added to Zuvur.Evu " + name);
    gBibleCtl->SetModuleCode(NoteMapModuleCode(name));
    gBibleCtl->SetModuleCodePage(0);
    gBibleCtl->SetModuleIndex(0);
    if (IsInstallationModule(name)) {
      gBibleCtl->SetModuleDBCode(1);
      gBibleCtl->SetModuleTitle("Install Files - DO NOT ACCESS");
      gBibleCtl->SetModulePath(gProgramPath + name.substr(1));
    } else {
      gBibleCtl->SetModuleDBCode(0);
      gBibleCtl->SetModulePath(dir + "/" + name);
      TNoteControl record;
      const std::string control = gBibleCtl->GetModuleNoteControlFile(4);
      if (!control.empty() && File_Exists(control) && LoadNotesCtl(control, record)) {
        StartupLog("  Map: Processing Notes Control for Notes: " + name);
        gBibleCtl->AddModuleFromNoteControlData(record, dir + "/" + name);
      } else {
        gBibleCtl->SetModuleDate(gBibleCtl->GetModuleLastAccessDate(4, gBibleCtl->GetModuleNotePtr()));
      }
    }
    gBibleCtl->EndAccess();
  }
  StartupLog("** End **");
}

bool GetModuleInfo() {
  plat::Hooks& h = plat::hooks();
  h.progress->Begin(kProgressSetup, NoSlash(gProgramPath));
  StartupLog("");
  StartupLog(">>>> Starting Phase 2 of Setup at " + LocalTimeText("%Y/%m/%d") + " for " + gProgramVersion + " " + kProgramDate +
             " <<<<");
  StartupLog("");
  if (CdPresent()) {
    const cdopt::TCDOptionForm options = cdopt::RunCDOptions();
    gCDDirectories = options.ordered;
    gCDOption = options.count;
    bool any = false;
    for (const char* f : {"3tpeng", "4tpeng", "3tpeng00", "4tpeng00", "3topic00", "4topic00"})
      any = any || IsFolder(gCDPath + "bible/" + f);
    if (!any) {
      // Old trees of these names go to the trash rather than away: a user's own module may
      // carry such a name.
      StartupLog("  Info: Deleting Obsolete 3Tp* Directory");
      StartupLog("  Info: Deleting Obsolete 4Tp* Directory");
      StartupLog("  Info: Deleting Obsolete Img* Directory");
      for (const plat::DirEntry& e : plat::ListFolder(gProgramPath)) {
        if (!e.isDir) continue;
        if (StartsNoCase(e.name, "3Tp") || StartsNoCase(e.name, "4Tp") || StartsNoCase(e.name, "Img")) {
          const bool sent = SendToRecycleBin(gProgramPath + e.name);
          StartupLog(std::string("  Info: ") + (sent ? "Moved to trash: " : "Not moved to trash: ") + gProgramPath + e.name);
        }
      }
    }
  }

  TStringList folders;
  folders.push_back(NoSlash(gProgramPath));
  if (!EqualNoCase(NoSlash(gUserDataPath), NoSlash(gProgramPath))) folders.push_back(NoSlash(gUserDataPath));
  if (!gSharedPath.empty() && IsFolder(gSharedPath)) folders.push_back(NoSlash(gSharedPath));
  GetReferenceWorks(folders);
  for (int i = 1; i <= std::min<int>(gCDOption, 10) && i <= static_cast<int>(gCDDirectories.size()); ++i)
    folders.push_back(NoSlash(gCDPath + gCDDirectories[i - 1]));
  gScannedFolders.clear();
  for (const std::string& f : folders) gScannedFolders.push_back(f + "/");
  gLinkTargetRoots = gScannedFolders;  // module text may name targets inside these only
  bool first = true;
  while (!folders.empty()) {
    GetDirectoryContents(folders, first);
    first = false;
    folders.erase(folders.begin());
  }

  for (int r = 0; r <= 9; ++r) {
    const TBasicModule& row = BasicModuleTable[r];
    const std::string name = row.name;
    if (name.empty()) continue;
    if (name == "4Topic" || name == "2Image") {
      StartupLog("  Dummy-3: Obsolete Module Not Added to Zuvur.Evu " + name);
      continue;
    }
    if (gBibleCtl->FindActiveModule(name)) {
      gBibleCtl->EndAccess();
      continue;
    }
    gBibleCtl->EndAccess();
    const std::string cdFolder = row.cdFolder;
    if (!cdFolder.empty() && CdPresent() && IsFolder(gCDPath + "bible/" + cdFolder)) {
      const std::string six = cdFolder.substr(0, 6);
      if (gBibleCtl->FindActiveModule(six)) {
        StartupLog("  Dummy-0: English V8 Module " + gBibleCtl->GetModuleAbr() + " Renamed to " + name);
        gBibleCtl->SetModuleAbr(name);
      } else {
        gBibleCtl->EndAccess();
        StartupLog("  Dummy-1: English V8 Module Added to Zuvur.Evu " + name);
        gBibleCtl->AddModuleWithModuleCode(name, row.code);
        gBibleCtl->SetModulePath(gCDPath + "Bible/" + six);
        gBibleCtl->EndAccess();
        if (!UpDateConfiguration(name, false) && gBibleCtl->FindModule(name)) {
          gBibleCtl->SetModuleCode(row.code);
          gBibleCtl->SetModuleCodePage(0);
          gBibleCtl->SetModuleRadix(row.radix);
          gBibleCtl->SetModuleDBCode(0);
          gBibleCtl->SetModuleIndex(0);
          gBibleCtl->SetModuleTitle(name);
        }
      }
    } else {
      StartupLog("  Dummy-2: Module Added to Zuvur.Evu " + name);
      gBibleCtl->AddModuleWithModuleCode(name, row.code);
      gBibleCtl->SetModuleCode(row.code);
      gBibleCtl->SetModuleCodePage(0);
      gBibleCtl->SetModuleDBCode(0);
      gBibleCtl->SetModuleIndex(0);
      gBibleCtl->SetModuleRadix(row.radix);
      gBibleCtl->SetModulePath(gProgramPath + name);
      gBibleCtl->SetModuleTitle(name);
    }
    gBibleCtl->EndAccess();
  }
  struct Pseudo {
    const char* name;
    TNoteType type;
    std::uint8_t code;
    const char* title;
  };
  for (const Pseudo& p : {Pseudo{"MMPLAYER", 6, 15, "Multi Media Player"}, Pseudo{"SPLAYER", 7, 16, "Sound Player"},
                          Pseudo{"EXPLORER", 8, 17, "Windows Explorer"}, Pseudo{"DOCUMENT", 9, 18, "Document Reader"}}) {
    gBibleCtl->AddModuleWithNoteType(p.name, p.type);
    gBibleCtl->SetModuleCode(p.code);
    gBibleCtl->SetModuleTitle(p.title);
    gBibleCtl->EndAccess();
    StartupLog(std::string("  Dummy-2: Module Added to Zuvur.Evu ") + p.name);
  }
  InstallLatinParser();
  CopyBibleLandStories();
  AudioBibleStartupLog();

  DeleteDummyModule("4Topic", 1, 32);
  const auto exists = [](const char* n) {
    const bool e = gBibleCtl->FindModule(n);
    gBibleCtl->EndAccess();
    return e;
  };
  if (!exists("4Topic")) {
    DeleteDummyModule("3Topic", 3, 30);
    if (!exists("3Topic")) {
      DeleteDummyModule("2Topic", 3, 30);
      if (!exists("2Topic")) DeleteDummyModule("Topics", 3, 30);
    }
  }
  DeleteDummyModule("Greek", 3, 5);
  DeleteDummyModule("Hebrew", 3, 8);
  DeleteDummyModule("2Greek", 3, 5);
  DeleteDummyModule("2Hebrew", 3, 8);
  h.progress->End(kProgressSetup);
  if (gSetupReadMeRunner) gSetupReadMeRunner();
  return true;
}
