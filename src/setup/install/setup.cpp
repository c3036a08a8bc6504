#include "setup/install/setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "engine/catalogue/biblectl.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/trashentry.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/inistore.h"
#include "platform/testsandbox.h"
#include "setup/install/language.h"
#include "setup/archives/restore.h"
#include "setup/install/setupcopy.h"
#include "setup/install/setupdirectory.h"
#include "setup/install/setupui.h"
#include "foundation/system/shelllnk.h"

std::string gManualFile, gAdvancedManualFile;

namespace setup {

std::function<long long(const std::string& path)> gFreeSpace = [](const std::string& path) {
  return static_cast<long long>(FreeHardDriveSpace(path));
};

namespace {

constexpr int kStartupProgress = 19;

TSetupSession gSession;
TSetupRunner gDefaultRunner;
TSetupRunner* gRunner = &gDefaultRunner;

std::string Msg(int n) { return n < static_cast<int>(gSetupMessages.size()) ? gSetupMessages[n] : std::string(); }

bool IsFolder(const std::string& path) { return Directory_Exists(path); }

// The nearest folder at or above the path that exists can be written.
bool Creatable(const std::string& path) {
  std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  std::error_code ec;
  while (!std::filesystem::exists(p, ec) && p.has_parent_path() && p != p.parent_path()) p = p.parent_path();
  return IsFolder(p.string()) && ::access(p.c_str(), W_OK | X_OK) == 0;
}

// A folder made without a box (shortcut folders are logged only).
bool QuietFolder(const std::string& folder) {
  plat::GuardChange(folder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return IsFolder(folder);
}

bool IsBelow(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

void AddOutside(const std::string& path) {
  if (!path.empty()) gSession.outsideEntries.push_back(path);
}

}  // namespace

std::string TSetupSession::Stage() const { return gProgramPath.empty() ? "" : gProgramPath + kStageName + "/"; }

TSetupSession& session() { return gSession; }

void ResetSetup() {
  gSession = TSetupSession{};
  gManualFile.clear();
  gAdvancedManualFile.clear();
  gSetupOK = true;
  gFreeSpace = [](const std::string& path) { return static_cast<long long>(FreeHardDriveSpace(path)); };
  SetSetupRunner(nullptr);
}

int TSetupRunner::RunAndWait(const std::string& program, const std::vector<std::string>& args) {
  return WinExecuteWaitCode(program, args, "");
}

int TSetupRunner::Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder) {
  return SysWinExec(program, args, 1, folder);
}

TSetupRunner& runner() { return *gRunner; }
void SetSetupRunner(TSetupRunner* r) { gRunner = r ? r : &gDefaultRunner; }

bool TrashSetupFile(const std::string& path, const std::string& shownAs) {
  const std::string shown = shownAs.empty() ? path : shownAs;
  plat::GuardChange(path);
  // A file set aside is recorded at the place it came from (an absolute path).
  if (shownAs.empty() ? SendToRecycleBin(path) : shownAs[0] == '/' && SendToRecycleBinAs(path, shownAs)) {
    StartupLog("Setup: moved to the trash: " + shown);
    return true;
  }
  StartupLog("Setup: not moved to the trash, left in place: " + path);
  return false;
}

bool RemoveSetupLeftover(const std::string& line) {
  const std::size_t slash = line.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : line.substr(0, slash + 1), name = line.substr(slash + 1);
  const std::string temp = WindowsTempDirectory();
  const std::string prefix = kLauncherFolderPrefix;
  const bool launcher = !temp.empty() && folder.size() > temp.size() + prefix.size() && folder.compare(0, temp.size(), temp) == 0 &&
                        folder.compare(temp.size(), prefix.size(), prefix) == 0 && folder.find('/', temp.size()) == folder.size() - 1;
  const bool staging = !gProgramPath.empty() && folder == gProgramPath + kStageName + "/";
  struct stat st {};
  const bool own = !folder.empty() && ::lstat(NoSlash(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  if (name.empty() || name == "." || name == ".." || std::filesystem::path(line).lexically_normal().string() != line ||
      !(launcher || staging) || !own) {
    StartupLog("Setup.Del: not a file the setup made, left alone: " + line);
    return true;
  }
  std::vector<std::string> names;
  if (plat::HasWildcards(name)) {
    for (const plat::DirEntry& e : plat::ListFolder(folder, name))
      if (!e.isDir) names.push_back(e.name);
  } else if (::lstat(line.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    names.push_back(name);
  }
  bool done = true;
  for (const std::string& n : names) {
    plat::GuardChange(folder + n);
    if (::unlink((folder + n).c_str()) != 0 && errno != ENOENT) done = false;
  }
  if (done && launcher) ::rmdir(NoSlash(folder).c_str());
  return done;
}

bool ScopeRootWritable(const TInstallPlace& place) {
  if (place.scope == TScope::System) return ::geteuid() == 0 ? true : Creatable(place.prefix + "lib/");
  return !place.share.empty() && Creatable(place.share);
}

bool CheckInstallFiles() {
  const std::string caption = "Setup <" + gProgramPath + ">";
  TSetupUi& ui = setupUi();
  bool ok = true;
  const auto missing = [&](const std::string& what) {
    ui.Box("Missing \"" + gSetupPath + what + "\" File", caption, TBoxKind::Error);
    ok = false;
  };
  if (!File_Exists(gSetupPath + "Install.Msg")) missing("Install.Msg");
  if (!File_Exists(gSetupPath + "Common.801")) missing("Common.801");
  if (plat::ListFolder(gSetupPath, "Lang*.*").empty()) missing("Language");
  if (!ok) ui.Box("Damaged Install Disk, Install Aborted", caption, TBoxKind::Error);
  return ok;
}

bool CheckFreeSpace(const std::string& path, long long kilobytes) {
  const long long free = gFreeSpace(path);
  if (free >= kilobytes) return true;
  std::string text = Msg(6) + " " + Msg(7) + " " + std::to_string(kilobytes - free) + Msg(8);
  // The character after the first "*" stands for the drive: here the mount point.
  if (const std::size_t star = text.find('*'); star != std::string::npos)
    text = text.substr(0, star) + " " + MountFolder(path) + (star + 2 <= text.size() ? text.substr(star + 2) : "");
  setupUi().Box(text, gProductName, TBoxKind::Error);
  gSetupOK = false;
  return false;
}

void SetUpRtn() {
  TSetupUi& ui = setupUi();
  gProgramPath.clear();
  // 2. The language; its table raises for a missing or damaged Install.Msg.
  try {
    TLanguageTable table;
    if (table.Count() > 1) ui.LanguagePage(table);
    if (!table.Done()) table.CmdOKClick();
    // Without its messages every page and box of the setup would be empty: stop, in English.
    if (!table.Loaded()) {
      const int i = table.Selected();
      std::string code = i >= 0 && i < table.Count() ? table.Codes()[i] : gOpt.Language;
      if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); }))
        code = "ENG";
      const std::string text = "The language archive " + gSetupPath + "Lang" + code +
                               ".801 cannot be loaded, so the setup has no texts to show. The setup stops.";
      StartupLog("Setup: " + text);
      ui.Box(text, "Setup", TBoxKind::Error);
      gSetupOK = false;
      return;
    }
  } catch (const VrnError& e) {
    SignalContinue(e.what());
    gSetupOK = false;
    return;
  }
  ui.BackdropCaption(gProductName + " " + gProgramVersion);
  // 4. Administrator of this installation: whoever may write the root of its place.
  gSession.place = ThisRunsPlace();
  const bool administrator = ScopeRootWritable(gSession.place);
  gIsAdministrator = administrator;
  gAdministratorState = administrator ? 2 : 1;
  if (!administrator) {
    ui.Box(Msg(25), "Setup", TBoxKind::Error);
    gSetupOK = false;
    return;
  }
  gSetupOK = ui.Box(Msg(21), "Setup", TBoxKind::Question);
  // 6. This platform has no help viewer of the old kind to check.
  if (gSetupOK) StartupLog("HelpSys: HH.EXE not found in " + WindowsDirectory());
  if (gSetupOK) {
    TSetupDirectoryState page;
    SetupDirectoryFormCreate(page);
    if (!ui.DirectoryPage(page)) gSetupOK = false;
  }
  if (gSetupOK) {
    gSession.place = PlaceOf(gSession.place.scope, gProgramPath);
    gSession.Rename("Zuvur.Evu", "Bible.Tmp");
    for (const char* f : {"pellaCor.exe", "Vrn", "VrnDel", "messages.*", "*.Win", "man*.*", "tutorial.*", "*.gid",
                          "*.dll", "*.vbx", "msgs16.*", "vrndel16.exe", "help.*", "*.ttf"})
      gSession.SetAside(f);
    if (CheckFreeSpace(gProgramPath, kNeededKb)) {
      ui.Backdrop(TBackdropColour::Yellow);
      ui.CopyPage([] { SetUpFileCopyRun(); });
    }
  }
  if (gSetupOK) {
    ui.Backdrop(TBackdropColour::Green);
  } else {
    ui.Backdrop(TBackdropColour::Red);
    ui.Box(Msg(5), gProductName, TBoxKind::Error);
  }
}

bool DoSetup(const std::function<void()>& shellShutdown) {
  if (gSetupPath.empty()) return false;
  gSession.startFolder = plat::ProgramFolder();
  plat::hooks().progress->End(kStartupProgress);
  StartupLog("Starting Installation for " + gProductName + " " + gProgramVersion + " (" + kProgramDate + ")");
  if (!CheckInstallFiles()) return true;
  gSetupOK = true;
  TSetupUi& ui = setupUi();
  ui.RunBackdrop(SetUpRtn);
  VBCloseAll();
  const std::string hd = gProgramPath;
  const bool committed = gSession.committed;
  const bool done = gSetupOK && committed;
  if (committed) {
    // 6. Stale files of older installations go to the trash; the program folder is ours now.
    std::vector<std::string> stale = {"Go.Bat", "FvChk.Com", "Setup*.Ex?", "_ATX40H.VB_", "BIVBX11.DL_", "Readme.*", "*.fts"};
    if (CompareFileName(gSetupPath, hd) != 0) stale.insert(stale.begin(), "*.801");
    for (const std::string& pattern : stale)
      for (const plat::DirEntry& e : plat::ListFolder(hd, pattern))
        if (!e.isDir && !plat::IsHiddenName(e.name)) TrashSetupFile(hd + e.name);
    if (!IsWinXP() && !IsWin2000() && File_Exists(hd + "RichEd32.Dll") && TrashSetupFile(hd + "RichEd32.Dll"))
      StartupLog("Not XP System - deleted: RichEd32.Dll");
    // The next start deletes the expanded setup program, and only that: a file of the
    // launcher's own temporary folder.
    const std::string temp = WindowsTempDirectory();
    if (IsBelow(gSession.startFolder, temp) && !gUserDataPath.empty()) {
      plat::GuardChange(gUserDataPath + "Setup.Del");
      SaveToFile({gSession.startFolder + "Vrn"}, gUserDataPath + "Setup.Del", false);
    }
    // 7. The catalogue is rebuilt at the first start.
    if (File_Exists(gUserDataPath + "Bible.Tmp")) FileRename(gUserDataPath + "Bible.Tmp", gUserDataPath + "Zuvur.Evu");
    if (gBibleCtl) {
      gBibleCtl->FileLoad(gUserDataPath);
      gBibleCtl->DeleteControlFile();
      gBibleCtl->EndAccess();
    }
  } else if (gBibleCtl) {
    // Nothing was installed: the shutdown leaves the user data folder's catalogue alone.
    gBibleCtl->Dirty = false;
  }
  if (shellShutdown) shellShutdown();
  if (!done) {
    // 8. Only a program folder without a program loses its registration: a failed update
    //    leaves the working installation as it was.
    if (!hd.empty() && !File_Exists(hd + "Vrn")) {
      StartupLog("UnRegistering Com Interface: " + hd);
      runner().RunAndWait(gSession.startFolder + "Vrn", {"/unregserver", hd + "Vrn"});
    }
    return true;
  }
  // 9. The automation server, then the installed program, detached in its folder.
  StartupLog("Registering Com Interface: " + hd);
  runner().RunAndWait(hd + "Vrn", {"/regserver"});
  if (File_Exists(gSession.place.serviceFile)) AppendToManifest(hd, gSetupPath, {gSession.place.serviceFile});
  UpdateHelpSystem();
  ui.ProcessMessages();
  SetPath(hd);
  const int rc = runner().Start(hd + "Vrn", {}, hd);
  StartupLog("To complete the install, invoking: " + hd + "Vrn" + ", rc=" + std::to_string(rc));
  return true;
}

void CreateGroup() {
  const TInstallPlace& place = gSession.place;
  const std::string name = VBTrim(gProductName);
  const std::string& id = gSession.installId;
  const std::string& folder = place.applications;
  if (folder.empty() || !QuietFolder(folder)) {
    StartupLog("Program Group Not Created for: " + folder);
    return;
  }
  StartupLog("Program Group Created for: " + folder);
  const auto link = [&](const std::string& target, const std::string& file, const std::string& title, unsigned mode) {
    const bool made = CreateLink(target, file, title, id, mode);
    if (made) AddOutside(file);
    return made;
  };
  if (!gManualFile.empty()) {
    const bool made = link(gProgramPath + gManualFile, folder + kManualEntry, name + " Manual", 0644);
    StartupLog(std::string(made ? "StartMenu Shortcut created for: " : "StartMenu Shortcut not created for: ") + name +
               " " + gManualFile);
  }
  if (!gAdvancedManualFile.empty()) {
    const bool made =
        link(gProgramPath + gAdvancedManualFile, folder + kAdvancedManualEntry, name + " Advanced Manual", 0644);
    StartupLog(std::string(made ? "StartMenu Shortcut created for: " : "StartMenu Shortcut not created for: ") + name +
               " " + gAdvancedManualFile);
  }
  const std::string program = folder + kProgramEntry;
  RegistryWrite("ProgramShortCut", program, false);
  StartupLog(std::string(link(gProgramPath + "Vrn", program, name, 0644) ? "StartMenu Shortcut created for: "
                                                                        : "StartMenu Shortcut not created for: ") +
             name);
  // Only a per-user installation has a desktop to put a copy on; the entry names it only
  // once it is there.
  const std::string desktop = place.desktopCopy;
  if (!desktop.empty()) {
    const bool made = IsFolder(desktop.substr(0, desktop.rfind('/'))) && link(gProgramPath + "Vrn", desktop, name, 0755);
    if (made) RegistryWrite("DeskTopShortCut", desktop, false);
    StartupLog(std::string(made ? "Desktop Shortcut created for: " : "Desktop Shortcut not created for: ") + name);
  }
  for (int size : kIconSizes) {
    const std::string file = std::string(kIconName) + "-" + std::to_string(size) + ".png";
    std::string source = gProgramPath + "Icons/" + file;
    if (!File_Exists(source)) source = gProgramPath + file;
    const std::string target = IconFile(place, size);
    plat::GuardChange(target);
    const bool made = File_Exists(source) && QuietFolder(target.substr(0, target.rfind('/'))) && FileCopy(source, target);
    if (made) AddOutside(target);
    StartupLog(std::string(made ? "Icon installed: " : "Icon not installed: ") + target);
  }
}

void UpdateHelpSystem() {
  // The help pages are the program's own; there is no system help viewer to update.
  StartupLog("HelpSys: HH.EXE not found in " + WindowsDirectory());
}

}  // namespace setup
