#include "setup/install/setupcopy.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/files/lzcopy.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/hooks_ext.h"
#include "platform/inistore.h"
#include "platform/testsandbox.h"
#include "foundation/config/installplace.h"
#include "setup/archives/restore.h"
#include "setup/archives/restorefind.h"
#include "setup/install/setup.h"
#include "setup/install/setupdirectory.h"
#include "setup/install/setupui.h"
#include "foundation/system/shelllnk.h"

namespace setup {

// The program files are "Vrn" and "VrnDel" here (rows 13 and 21).
const std::array<const char*, 22> kSetupFileTable = {
    "Modules.Lst",  "RichEd32.Dll", "Lib???.801",  "NoHelp.Scr",    "NoSplash.Scr", "_vorlan.dll",
    "_atx40h.vbx",  "astrocal.???", "man???.*",    "zuvur.evu",     "desktop_.???", "Desktop.Idt",
    "~Install.Msg", "Vrn",          "titles.v6",   "help???.???",   "vireadme.???", "WhatsNew.???",
    "pellacor.exe", "Paragrap.Map", "messages.???", "VrnDel"};

const std::array<const char*, 6> kOldDesktopNames = {"Advanced User Desktop", "Basic User Desktop",
                                                      "Vorlan Bible Desktop",  "VorlanBibleDesktop",
                                                      "Normal User Desktop",   "Professional User Desktop"};

namespace {

constexpr const char* kAsideName = ".vrn-setup-old";

std::string Msg(int n) { return n < static_cast<int>(gSetupMessages.size()) ? gSetupMessages[n] : std::string(); }

bool Exists(const std::string& path) { return EntryExists(path); }
bool IsFolder(const std::string& path) { return IsFolderEntry(path); }

void Failed(const std::string& text, const std::string& caption = "Setup3") {
  setupUi().Box(text, caption, TBoxKind::Error);
  StartupLog(text);
  gSetupOK = false;
}

void FailedFile(const std::string& file) { Failed(Msg(16) + " \"" + file + "\" " + Msg(21)); }

// For the duration of a scope the program folder's routines see the staging folder, so the
// restore and the message-file load write and read there.
class StagedProgramPath {
 public:
  explicit StagedProgramPath(const std::string& stage) : saved_(gProgramPath) { gProgramPath = stage; }
  ~StagedProgramPath() { gProgramPath = saved_; }

 private:
  std::string saved_;
};

bool CopyKeepingMode(const std::string& source, const std::string& target) {
  plat::GuardChange(target);
  if (!FileCopy(source, target)) return false;
  struct stat st {};
  if (::stat(plat::ResolvePath(source).c_str(), &st) == 0) ::chmod(plat::ResolvePath(target).c_str(), st.st_mode & 0777);
  return true;
}

// Moves with undo: every step is noted, and Undo walks them back.
class Journal {
 public:
  bool Move(const std::string& from, const std::string& to) {
    plat::GuardChange(from);
    plat::GuardChange(to);
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    moves_.emplace_back(from, to);
    return true;
  }
  bool MakeFolder(const std::string& folder) {
    if (IsFolder(folder)) return true;
    plat::GuardChange(folder);
    if (::mkdir(folder.c_str(), 0755) != 0) return false;
    made_.push_back(folder);
    return true;
  }
  // The moves into a folder (the entries set aside there), in their order.
  std::vector<std::pair<std::string, std::string>> MovesInto(const std::string& folder) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& m : moves_)
      if (m.second.compare(0, folder.size(), folder) == 0) out.push_back(m);
    return out;
  }
  void Undo() {
    for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) ::rename(it->second.c_str(), it->first.c_str());
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) ::rmdir(it->c_str());
    moves_.clear();
    made_.clear();
  }

 private:
  std::vector<std::pair<std::string, std::string>> moves_;
  std::vector<std::string> made_;
};

// The program folder's entry of a name, found without regard to case; "" when none.
std::string Present(const std::string& folder, const std::string& name) {
  const std::string p = plat::ResolvePath(folder + name);
  return !p.empty() && Exists(p) ? p : "";
}

// Sets an entry of the program folder aside under the same relative path.
bool SetAsideEntry(Journal& j, const std::string& hd, const std::string& aside, const std::string& entry) {
  const std::string relative = entry.substr(hd.size());
  std::string folder = aside;
  for (std::size_t p = relative.find('/'); p != std::string::npos; p = relative.find('/', p + 1))
    if (!j.MakeFolder(folder + relative.substr(0, p))) return false;
  return j.Move(entry, aside + relative);
}

// Moves a staged tree into the program folder: a staged folder whose name is a folder there is
// merged, anything else replaces the entry of its name (set aside first).
bool MoveIn(Journal& j, const std::string& from, const std::string& to, const std::string& hd, const std::string& aside,
            std::vector<std::string>& entries) {
  for (const plat::DirEntry& e : plat::ListFolder(from)) {
    const std::string source = from + e.name;
    const std::string existing = Present(to, e.name);
    const std::string target = existing.empty() ? to + e.name : existing;
    if (e.isDir && !e.isSymlink && !existing.empty() && IsFolder(existing)) {
      entries.push_back(ManifestEntry(hd, target) + "/");
      if (!MoveIn(j, source + "/", target + "/", hd, aside, entries)) return false;
      continue;
    }
    if (!existing.empty() && !SetAsideEntry(j, hd, aside, existing)) return false;
    if (!j.Move(source, target)) return false;
    if (e.isDir && !e.isSymlink) {
      entries.push_back(ManifestEntry(hd, target) + "/");
      for (const auto& f : std::filesystem::recursive_directory_iterator(target))
        entries.push_back(ManifestEntry(hd, f.path().string()) + (f.is_directory() ? "/" : ""));
    } else {
      entries.push_back(ManifestEntry(hd, target));
    }
  }
  return true;
}

std::string DateToday() { return LocalTimeText("%Y/%m/%d"); }

}  // namespace

bool IsOldVersionDesktop(const std::string& file) {
  TStringList lines;
  if (!LoadFromFile(lines, file, false)) return false;
  const std::string current = "ProgramVersion=" + gProgramVersion + " ";
  for (const std::string& l : lines)
    if (l.compare(0, current.size(), current) == 0) return false;
  return true;
}

std::string UninstallDisplayName() {
  std::string version = gProgramVersion;
  if (!version.empty() && version[0] >= '0' && version[0] <= '9')
    version = std::to_string(version[0] - '0' + 8) + version.substr(1);
  return Msg(14) + " " + version;
}

std::string UninstallString(const std::string& hd) {
  return hd + "VrnDel" + " \"" + gProductName + "\" \"" + gProductName + "\" \"" + gUserDataPath + "\" \"" +
         gSharedPath + "\"";
}

bool InstallFileCopy(const std::string& source, const std::string& target) {
  if (CopyKeepingMode(source, target)) return true;
  FailedFile(target);
  return false;
}

bool InstallFileRename(const std::string& source, const std::string& target) {
  plat::GuardChange(source);
  plat::GuardChange(target);
  if (FileRename(source, target)) return true;
  FailedFile(target);
  return false;
}

std::string GetStartupCdPath() {
  if (!IniRegistryBool(IniRegistryRead("ScanForVrnCD", 1))) return "";
  SysSetErrorMode(true);
  std::string found;
  for (char letter : std::string("cdefghijklmnoprstuvwxzqy")) {
    if (!SysGetDriveType(letter)) continue;
    const std::string folder = plat::MapDrivePath(std::string(1, letter) + ":/vrn/");
    if (!folder.empty() && Directory_Exists(folder)) {
      found = MakePath(folder);
      break;
    }
  }
  SysSetErrorMode(false);
  return found;
}

bool CheckInstalledFiles(const std::string& folder) {
  const std::string& lng = gOpt.Language;
  bool complete = true;
  for (int row = 12; row <= 21; ++row) {
    if (row == 14 || row == 18) continue;
    std::string name = kSetupFileTable[row];
    if (name[0] == '~') name.erase(0, 1);
    if (const std::size_t q = name.find("???"); q != std::string::npos) {
      std::string own = name;
      own.replace(q, 3, lng);
      name.replace(q, 3, plat::ListFolder(folder, own).empty() ? "ENG" : lng);
    }
    const bool present = plat::HasWildcards(name) ? !plat::ListFolder(folder, name).empty() : !Present(folder, name).empty();
    if (!present) {
      FailedFile(gProgramPath + name);
      complete = false;
    }
  }
  return complete;
}

bool CommitInstall() {
  TSetupSession& s = session();
  const std::string hd = gProgramPath;
  const std::string stage = s.Stage();
  std::string aside = hd + kAsideName + "-XXXXXX";
  plat::GuardChange(aside);
  if (!::mkdtemp(aside.data())) return false;
  aside += "/";
  Journal j;
  const auto ours = [&](const std::string& name) {
    return name == kStageName || name.rfind(kAsideName, 0) == 0 || name == kMarkerName || name == kManifestName;
  };
  bool ok = true;
  // The old files the steps asked to delete, and the renames, in their order.
  for (const auto& [what, renamed] : s.changes) {
    if (!ok) break;
    if (!renamed.empty()) {
      const std::string from = Present(hd, what);
      if (from.empty()) continue;
      if (const std::string old = Present(hd, renamed); !old.empty()) ok = SetAsideEntry(j, hd, aside, old);
      ok = ok && j.Move(from, hd + renamed);
      continue;
    }
    std::vector<std::string> names;
    if (plat::HasWildcards(what)) {
      for (const plat::DirEntry& e : plat::ListFolder(hd, what))
        if (!e.isDir && !ours(e.name)) names.push_back(hd + e.name);
    } else if (const std::string p = Present(hd, what); !p.empty() && !IsFolder(p)) {
      names.push_back(p);
    }
    for (const std::string& n : names) ok = ok && SetAsideEntry(j, hd, aside, n);
  }
  std::vector<std::string> entries;
  ok = ok && MoveIn(j, stage, hd, hd, aside, entries);
  // The manifest keeps what earlier setups listed and is still there.
  TManifest manifest;
  TManifest previous;
  if (previous.Load(hd))
    for (const std::string& e : previous.entries)
      if (const std::string p = ManifestEntryPath(hd, e); !p.empty() && Exists(NoSlash(p))) manifest.Add(e);
  for (const std::string& e : entries) manifest.Add(e);
  manifest.id = s.installId;
  manifest.scope = s.place.scope;
  manifest.source = gSetupPath;
  if (s.copyAdministratorConfiguration) manifest.Add("User.Ini");
  ok = ok && WriteMarker(hd, kRoleProgram, s.installId) && manifest.Save(hd);
  if (!ok) {
    j.Undo();
    DirectoryDeleteTree(aside);
    StartupLog("Setup: the new program files could not be put in place; " + hd + " is as it was");
    return false;
  }
  s.committed = true;
  setupUi().Committed();
  DirectoryDeleteTree(stage);  // only the folders merged into the program folder's are left
  // What was set aside goes to the trash, under the name it had in the program folder; what
  // the trash does not take stays in the aside folder.
  bool trashed = true;
  for (const auto& [from, to] : j.MovesInto(aside)) trashed = TrashSetupFile(to, from) && trashed;
  if (trashed) DirectoryDeleteTree(aside);
  if (!WriteMarker(gUserDataPath, kRoleUserData, s.installId)) StartupLog("Setup: no marker in " + gUserDataPath);
  plat::GuardChange(gSharedPath);
  std::error_code ec;
  std::filesystem::create_directories(gSharedPath, ec);
  if (!WriteMarker(gSharedPath, kRoleShared, s.installId)) StartupLog("Setup: no marker in " + gSharedPath);
  // The folder page's settings, now that the new program is in place.
  if (s.copyAdministratorConfiguration) {
    SetupDirectoryCommitSettings();
    plat::GuardChange(hd + "User.Ini");
    UpdateAdministratorConfiguration();
  }
  PrepareDirectory(hd);
  return true;
}

void RegisterVorlanBible() {
  // 1. The shortcuts of an earlier entry; only files of our own are removed.
  for (const auto& [value, what] : {std::pair<const char*, const char*>{"ProgramShortCut", "Program"},
                                    std::pair<const char*, const char*>{"DeskTopShortCut", "Desktop"}}) {
    const std::string path = RegistryRead(value);
    if (path.empty() || !Exists(path)) continue;
    plat::GuardChange(path);
    if (DesktopEntryInstallId(path).empty() || !FileDelete(path))
      setupUi().Box(std::string("Unable to delete old ") + what + " shortcut. Delete manually. <" + path + ">", "Setup",
                    TBoxKind::Error);
  }
  // 2-3. Each root's key is written whole, in one replacement of its file.
  const std::string hd = gProgramPath;
  std::string role, id;
  ReadMarker(hd, role, id);
  // A user registered again after a reconfiguration: this user's data folder is the
  // installation's too, for this user's uninstall.
  if (!id.empty() && !gUserDataPath.empty() && Directory_Exists(gUserDataPath) && !IsMarkedOurs(gUserDataPath))
    WriteMarker(gUserDataPath, kRoleUserData, id);
  const std::string uninstall = UninstallString(hd);
  const RegRoot main = RegistryRootKey();
  std::vector<std::pair<std::string, std::string>> machine, user;
  auto& first = main == RegRoot::LocalMachine ? machine : user;
  first = {{"InstallPath", hd}, {"DisplayName", UninstallDisplayName()}};
  user.emplace_back("DisplayName", UninstallDisplayName());
  user.emplace_back("UninstallString", uninstall);
  user.emplace_back("Manifest", hd + kManifestName);
  user.emplace_back("InstallId", id);
  bool ok = true;
  for (const auto& [root, values] : {std::pair<plat::StoreRoot, decltype(machine)*>{plat::StoreRoot::Machine, &machine},
                                     std::pair<plat::StoreRoot, decltype(machine)*>{plat::StoreRoot::User, &user}}) {
    const std::string file = plat::RegistryFile(root);
    plat::IniStore store;
    if (file.empty() || !store.Load(file)) {
      ok = ok && values->empty();
      continue;
    }
    const bool had = store.KeyExists(RegistryVRNPath);
    if (values->empty() && !had) continue;
    if (!plat::RegOpenForWrite(root)) {
      if (!values->empty()) ok = false;
      continue;
    }
    plat::GuardChange(file);
    store.DeleteKey(RegistryVRNPath);
    for (const auto& [name, value] : *values) store.Write(RegistryVRNPath, name, value);
    if (!store.Save()) ok = false;
  }
  if (!ok) {
    StartupLog("Registry Open Failed on Uninstall Update");
    return;
  }
  if (IsAdministrator()) StartupLog("Registry Uninstall Entry: \"" + uninstall + "\"");
}

void CopyDeskTops() {
  const std::string hd = gProgramPath, ud = gUserDataPath;
  const std::string desktops = ud + "Desktops/";
  plat::GuardChange(desktops);
  if (Directory_Exists(hd + "Desktops/") && !Directory_Exists(desktops)) {
    if (DirectoryRename(hd + "Desktops/", desktops)) StartupLog("Desktop: Directory renamed " + desktops);
  } else if (!Directory_Exists(desktops)) {
    std::error_code ec;
    if (std::filesystem::create_directories(desktops, ec)) StartupLog("Desktop: Directory created " + desktops);
  }
  for (const char* f : {"Replace.Lst", "VrnRefWk.Lst", "BookName.Lst"}) {
    if (!File_Exists(hd + f)) continue;
    if (File_Exists(ud + f)) TrashSetupFile(plat::ResolvePath(ud + f));
    FileRename(hd + f, ud + f);
  }
  if (File_Exists(hd + "CDOpt.Dat")) TrashSetupFile(plat::ResolvePath(hd + "CDOpt.Dat"));
  TStringList daily;
  const bool keepDaily = LoadFromFile(daily, hd + "Daily.DTP", false) && daily.size() == 2;
  for (const plat::DirEntry& e : plat::ListFolder(hd, "desktop.*")) {
    if (e.isDir || CompareFileName(e.name, "Desktop.Idt") == 0) continue;
    const std::string ext = e.name.substr(e.name.find('.') + 1);
    if (ext.empty() || !std::all_of(ext.begin(), ext.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    TStringList lines;
    LoadFromFile(lines, hd + e.name, false);
    std::string title;
    for (const std::string& l : lines)
      if (l.rfind("DeskTop=", 0) == 0) {
        title = l.substr(8);
        break;
      }
    if (title.empty()) continue;
    const std::string name = CreateValidFileName(title) + ".Usr";
    if (keepDaily && CompareFileName(daily[0], e.name) == 0) daily[0] = name;
    const std::string old = hd + e.name, target = desktops + name;
    if (File_Exists(target)) {
      struct stat a {}, b {};
      ::stat(plat::ResolvePath(target).c_str(), &a);
      ::stat(old.c_str(), &b);
      if (a.st_mtime < b.st_mtime) {
        const bool copied = TrashSetupFile(plat::ResolvePath(target)) && FileCopy(old, target) && FileDelete(old);
        StartupLog(copied ? "Desktop: Newer Replaced " + old + " by " + target : "Desktop: NOT Replaced " + old);
      } else {
        StartupLog("Desktop: Older not Replaced " + old);
      }
    } else {
      const bool copied = FileCopy(old, target) && FileDelete(old);
      StartupLog(copied ? "Desktop: Copied " + old + " to " + target : "Desktop: NOT Copied " + old);
    }
  }
  // The old versions' own desktops: by their exact names (a case variant is today's default
  // desktop or one of the user's), and only when an old version wrote them.
  for (const char* n : kOldDesktopNames) {
    const std::string file = desktops + n + ".Usr";
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsOldVersionDesktop(file)) TrashSetupFile(file);
  }
  if (keepDaily) {
    SaveToFile(daily, desktops + "Daily.DTP", false);
    FileDelete(hd + "Daily.DTP");
  }
}

void SetUpFileCopyRun() {
  TSetupUi& ui = setupUi();
  TSetupSession& s = session();
  const std::string sp = gSetupPath, hd = gProgramPath, lng = gOpt.Language;
  // The work happens in the staging folder; the program folder is made when it is missing.
  if (s.installId.empty()) {
    std::string role, id;
    s.installId = ReadMarker(hd, role, id) && role == kRoleProgram ? id : NewInstallId();
  }
  plat::GuardChange(hd);
  std::error_code ec;
  std::filesystem::create_directories(hd, ec);
  const std::string w = s.Stage();
  DirectoryDeleteTree(w);
  plat::GuardChange(w);
  if (!IsFolder(NoSlash(hd)) || ::mkdir(NoSlash(w).c_str(), 0755) != 0) {
    Failed(Msg(12) + " <" + hd + ">", gProductName);
    return;
  }
  // 1. The table's rows go at the commit.
  ui.DestinationPath(hd);
  for (const char* row : kSetupFileTable)
    if (row[0] != '~') s.SetAside(row);
  // 2.
  StartupLog(">>>> Starting Phase 1 of Setup at " + DateToday() + " <<<<");
  for (const plat::DirEntry& e : plat::ListFolder(sp)) StartupLog("Install Directory: " + sp + e.name);
  // 3-4. The beta and the language archive.
  std::string beta;
  if (File_Exists(sp + "Beta" + lng + ".801")) beta = "Beta" + lng;
  else if (File_Exists(sp + "BetaEng.801")) beta = "BetaEng";
  ui.Gauge(10);
  std::string language;
  for (;;) {
    for (const std::string& n : {"Lang" + lng, std::string("LangENG")})
      if (File_Exists(sp + n + ".101") || File_Exists(sp + n + ".801")) {
        language = n;
        break;
      }
    if (!language.empty()) break;
    if (!ui.Box(Msg(16) + " Lengxxx.801", gProductName, TBoxKind::RetryCancel)) {
      gSetupOK = false;
      break;
    }
  }
  // 5-6.
  if (!language.empty()) {
    ui.SourcePath(sp + language);
    ui.DestinationPath(hd + language);
    StagedProgramPath staged(w);
    InstallArchive(language, w, 1, true, sp);
    if (!beta.empty()) InstallArchive(beta, w, 1, true, sp);
  }
  // A language without a message file of its own runs in English, as the start-up's load does.
  if (gSetupOK && LoadMessages(w + "Messages." + lng) != 0 &&
      (File_Exists(w + "Messages." + lng) || LoadMessages(w + "Messages.ENG") != 0))
    Failed("Unable to load Message File.");
  ui.Gauge(40);
  // 7-8. The language table, the program (never onto itself: it goes to the staging folder)
  //      and the uninstaller.
  InstallFileCopy(sp + "Install.Msg", w + "Install.Msg");
  ui.SourcePath(s.startFolder + "Vrn");
  ui.DestinationPath(hd + "Vrn");
  InstallFileCopy(s.startFolder + "Vrn", w + "Vrn");
  if (!CopyKeepingMode(sp + "VrnSetup", w + "VrnDel")) Failed("Unable to create Uninstall program from :" + sp + "VrnSetup");
  ui.Gauge(50);
  // 9.
  ui.SourcePath(sp + "Common.101");
  ui.DestinationPath(hd + "Common.101");
  {
    StagedProgramPath staged(w);
    InstallArchive("Common", w, 1, true, sp);
    ui.Gauge(70);
    if (!beta.empty()) InstallArchive(beta, w, 1, true, sp);
  }
  ui.Gauge(85);
  // 10. What's New, and the help pages of the language.
  if (File_Exists(sp + "WhatsNew." + lng)) InstallFileCopy(sp + "WhatsNew." + lng, w + "WhatsNew." + lng);
  else if (File_Exists(sp + "WhatsNew.ENG")) InstallFileCopy(sp + "WhatsNew.ENG", w + "WhatsNew." + lng);
  for (const std::string& help : {"Help" + lng, std::string("HelpENG")}) {
    const std::string folder = plat::ResolvePath(sp + help);
    if (folder.empty() || !IsFolder(folder)) continue;
    const std::string name = folder.substr(folder.rfind('/') + 1);
    if (!DirectoryCopyTree(folder + "/", w + name + "/", 0, "*.*")) FailedFile(hd + name);
    break;
  }
  // 11. The manuals of the source and of the program CD.
  std::vector<std::string> manuals;
  for (const plat::DirEntry& e : plat::ListFolder(sp, "??????.PD_")) manuals.push_back(sp + e.name);
  gCDPath = GetStartupCdPath();
  if (!gCDPath.empty())
    for (const plat::DirEntry& e : plat::ListFolder(gCDPath + "Win32/", "??????.PD_"))
      manuals.push_back(gCDPath + "Win32/" + e.name);
  gManualFile.clear();
  gAdvancedManualFile.clear();
  std::string manual, advanced;
  for (const std::string& m : manuals) {
    const std::string prefix = ExtractFilePrefix(m);
    if (CompareFileName(prefix, "Man" + lng) == 0) manual = m;
    else if (CompareFileName(prefix, "Adv" + lng) == 0) advanced = m;
    else if (CompareFileName(prefix, "ManEng") == 0 && manual.empty()) manual = m;
    else if (CompareFileName(prefix, "AdvEng") == 0 && advanced.empty()) advanced = m;
  }
  if (!manual.empty() && CopyFile(manual, w + ExtractFilePrefix(manual) + ".PDF", 0644))
    gManualFile = ExtractFilePrefix(manual) + ".PDF";
  if (!advanced.empty() && CopyFile(advanced, w + ExtractFilePrefix(advanced) + ".PDF", 0644))
    gAdvancedManualFile = ExtractFilePrefix(advanced) + ".PDF";
  // 12.
  if (!File_Exists(w + "WhatsNew." + lng) && File_Exists(w + "WhatsNew.ENG"))
    InstallFileRename(w + "WhatsNew.ENG", w + "WhatsNew." + lng);
  ui.Gauge(90);
  // The check, then the commit; a failure before it leaves the program folder as it was.
  if (gSetupOK) CheckInstalledFiles(w);
  if (!gSetupOK || !CommitInstall()) {
    gSetupOK = false;
    DirectoryDeleteTree(w);
    if (!s.programFolderExisted) ::rmdir(NoSlash(hd).c_str());
    return;
  }
  // 13-15.
  plat::SetProgramFolder(hd);
  gIsAdministrator = plat::MachineRootWritable();
  const bool registryExisted = File_Exists(hd + "Registry.ini");
  if (File_Exists(hd + "VrnDel")) {
    RegisterVorlanBible();
  } else {
    Failed("Unable to find Uninstall program:" + hd + "VrnDel");
  }
  if (gSetupOK) FindRestoreArchiveFiles(sp, true);
  CopyDeskTops();
  ui.Gauge(100);
  CreateGroup();
  std::vector<std::string> made = s.outsideEntries;
  if (!registryExisted && File_Exists(hd + "Registry.ini")) made.push_back(hd + "Registry.ini");
  AppendToManifest(hd, sp, made);
  for (const plat::DirEntry& e : plat::ListFolder(hd)) StartupLog("Target Directory: " + hd + e.name);
  // The first start copies the new template, and rebuilds the default desktop with it, where
  // this one is gone: only where the user has no default desktop of their own.
  if (File_Exists(gUserDataPath + "Desktop.Idt") && !HasDefaultDesktop())
    TrashSetupFile(plat::ResolvePath(gUserDataPath + "Desktop.Idt"));
}

void InstallSetupServices() {
  class Services final : public plat::InstallServices {
   public:
    void RegisterVorlanBible() override { setup::RegisterVorlanBible(); }
  };
  static Services services;
  plat::hooksExt().install = &services;
}

}  // namespace setup
