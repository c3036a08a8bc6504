#include "setup/archives/restore.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/catalogue/notesctl.h"
#include "engine/data/mds.h"
#include "engine/links/modresources.h"
#include "engine/text/modulecheck.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/swapjournal.h"
#include "foundation/text/tools.h"
#include "foundation/files/trashentry.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "setup/archives/backup.h"

bool gSetupOK = true;

namespace restore {

namespace {

TRestoreServices gDefaultServices;
TRestoreServices* gServices = &gDefaultServices;

std::string Folded(const std::string& s) { return plat::FoldName(s); }

std::string WithSlash(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}
std::string NoSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}
std::string Parent(const std::string& path) {
  const std::string p = NoSlash(path);
  const std::size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string Prefix(const std::string& path) {
  std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Folded(name.substr(dot));
}
bool IsDir(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}
bool OutOfSpace(int error) { return error == ENOSPC || error == EDQUOT; }

bool FiveDigits(const std::string& line) {
  if (line.size() < 5) return false;
  for (int i = 0; i < 5; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return true;
}

// The staged files of one restore and the swap that puts them in place. The staging folder of
// a destination is made in the destination's own parent (made first when it is missing), so
// every rename stays on one file system and a kill at any moment is finished or undone by the
// next start (swapj).
class TStaging {
 public:
  ~TStaging() { Discard(); }

  // A new, exclusively created file in the staging folder of the root.
  int Create(const std::string& root, std::string& stagedPath) {
    const std::string area = AreaIn(root);
    if (area.empty()) return -1;
    stagedPath = swap_.NewPath(area);
    return ::open(stagedPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  void Add(const std::string& staged, const std::string& final) {
    swap_.Replace(staged, final);
    if (std::find(finals_.begin(), finals_.end(), final) == finals_.end()) finals_.push_back(final);
    staged_[final] = staged;
  }
  void Remove(const std::string& final, const std::string& root) {
    const std::string area = AreaIn(root);
    if (!area.empty() && Exists(final)) {
      swap_.Remove(final, area);
      removed_.push_back(final);
    }
  }
  // Whether a staged file goes into the folder, and the folder will then hold a module
  // header (its own or a staged one).
  bool StagesModuleInto(const std::string& folder) const {
    const std::string f = WithSlash(folder);
    bool into = false, header = false;
    for (const auto& [final, staged] : staged_) {
      if (Parent(final) != f) continue;
      into = true;
      header = header || Folded(FileNameOf(final)) == "version.dat";
    }
    return into && (header || HoldsModuleHeader(f));
  }
  // The folder as the commit would leave it, made of links inside its staging area: the
  // files there that the commit keeps and the staged ones under their final names. "" when
  // it cannot be made.
  std::string Preview(const std::string& folder) {
    const std::string f = WithSlash(folder);
    const std::string area = AreaIn(Parent(f));
    if (area.empty()) return "";
    const std::string preview = swap_.NewPath(area) + "/";
    if (::mkdir(preview.c_str(), 0700) != 0) return "";
    // A link's target is copied: the engine reads through it.
    auto place = [&](const std::string& from, const std::string& name, bool link) {
      if (!link && ::link(from.c_str(), (preview + name).c_str()) == 0) return true;
      std::error_code ec;
      return std::filesystem::copy_file(from, preview + name, ec) && !ec;
    };
    for (const plat::DirEntry& e : plat::ListFolder(f)) {
      const std::string path = f + e.name;
      if (e.isDir || staged_.count(path) || std::find(removed_.begin(), removed_.end(), path) != removed_.end())
        continue;
      if (!place(path, e.name, e.isSymlink)) return "";
    }
    for (const auto& [final, staged] : staged_)
      if (Parent(final) == f && !place(staged, FileNameOf(final), false)) return "";
    return preview;
  }

  // Puts every staged file in place; on a failure everything is as before and the path named.
  // What a staged file replaced goes to the trash under its own name and place.
  bool Commit(std::vector<std::string>& written, std::string& failedPath) {
    auto trashReplaced = [this] {
      for (const std::string& final : finals_) {
        const std::string old = swap_.Replaced(final);
        if (!old.empty() && !SendToRecycleBinAs(old, final)) StartupLog("Restore: " + final + " could not go to the trash");
      }
      for (const std::string& final : removed_) {
        const std::string old = swap_.Aside(final);
        if (!old.empty() && !SendToRecycleBinAs(old, final)) StartupLog("Restore: " + final + " could not go to the trash");
      }
    };
    if (!swap_.Commit(failedPath, trashReplaced)) {
      written.clear();
      Discard();
      return false;
    }
    written = finals_;
    made_.clear();  // the folders hold the restored files now
    return true;
  }

  void Discard() {
    swap_.Discard();
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) ::rmdir(it->c_str());
    made_.clear();
    finals_.clear();
    staged_.clear();
    removed_.clear();
  }

 private:
  std::string AreaIn(const std::string& root) {
    const std::string r = NoSlash(root);
    if (r.empty() || !MakeDirs(r, made_)) return "";
    return swap_.Area(r);
  }
  static bool MakeDirs(const std::string& folder, std::vector<std::string>& made) {
    const std::string f = NoSlash(folder);
    if (f.empty() || IsDir(f)) return !f.empty();
    if (Exists(f)) return false;  // a file or a link where the folder goes
    if (!MakeDirs(Parent(f), made)) return false;
    if (::mkdir(f.c_str(), 0755) != 0) return false;
    made.push_back(f);
    return true;
  }

  swapj::TSwap swap_;
  std::vector<std::string> made_;
  std::vector<std::string> finals_;
  std::map<std::string, std::string> staged_;  // final path -> its staged file
  std::vector<std::string> removed_;
};

std::string ResolveFile(const std::string& path) { return plat::ResolvePath(path); }

// The catalogue's topic span of the module, else 1000 for "4tp..." names and 3000.
TInt TopicSpan(const std::string& module) {
  if (gBibleCtl && gBibleCtl->FindActiveModule(module)) {
    const TInt span = gBibleCtl->GetModuleSpan();
    gBibleCtl->EndAccess();
    if (span > 0) return span;
  }
  return Folded(module).rfind("4tp", 0) == 0 ? 1000 : 3000;
}

struct TRoute {
  std::string root, relative;
  bool skip = false;
};

// The installed module of the archive's name, as the catalogue has it.
struct TInstalled {
  bool found = false;
  TNoteType noteType = 12;
  std::string folder;  // the module's folder, with a slash
};
TInstalled InstalledModule(const std::string& module) {
  TInstalled i;
  if (!gBibleCtl || module.empty() || !gBibleCtl->FindActiveModule(module)) return i;
  i.found = true;
  i.noteType = gBibleCtl->GetModuleNoteType();
  const std::string path = gBibleCtl->GetModulePath();
  gBibleCtl->EndAccess();
  if (!path.empty()) i.folder = WithSlash(path);
  return i;
}

// What the archive's files are, in the user's words.
std::string KindOf(int noteType) {
  switch (noteType) {
    case 0: return "a Greek lexicon";
    case 1: return "a Hebrew lexicon";
    case 2: return "a topics module";
    case 3: return "pictures";
    case 4: return "notes";
    case 5: return "a Bible version";
    default: return "a module of kind " + std::to_string(noteType);
  }
}

bool IsCommonArchive(const std::string& module) {
  const std::string m = Folded(module);
  return m == "common" || m == "betaeng";
}

}  // namespace

TRestoreServices& services() { return *gServices; }
void SetRestoreServices(TRestoreServices* s) { gServices = s ? s : &gDefaultServices; }

std::string ArcFolderNumber(TInt number, TInt span) {
  if (span <= 0) span = 3000;
  const TInt folder = span >= 1000 ? (number / span) * (span / 1000) : (number / span) * (span / 100);
  return folder < 10 ? "0" + std::to_string(folder) : std::to_string(folder);
}

std::string ArcPath(const std::string& restoreFolder, const std::string& module, TInt span,
                    const std::string& name, TNoteType noteType) {
  if (span <= 0) span = Folded(module).rfind("4tp", 0) == 0 ? 1000 : 3000;
  TInt number = 0;
  const std::string digits = name.size() > 1 ? name.substr(1) : "";
  if (!digits.empty() && digits.size() <= 9 &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    number = std::stoi(digits);
  std::string folder = ArcFolderNumber(number, span);
  const char first = name.empty() ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  if ((first == 'i' || first == 'm') && noteType != 3) folder = "00";
  return WithSlash(restoreFolder) + CreateNoteDirectory(module, -1) + folder + "/" + name;
}

bool IsControlFileName(const std::string& name) {
  const std::string n = Folded(name);
  return n == "g03000" || n == "h03000" || n == "t03000" || n == "v03000";
}

TRestoreResult ArcLoad(const TRestoreJob& job, arc::TArchiveEvents& events) {
  TRestoreResult result;
  result.moduleName = Prefix(job.archive);
  const std::string module = result.moduleName;
  // The archive's name names the module folder every file goes into: a name that is no
  // module abbreviation ("", ".", "..") would put them into the folder above it.
  if (!ValidateModuleAbr(module)) {
    events.Error(arc::kMsgDamaged, job.archive + " (not a module name)");
    return result;
  }
  // What a killed restore into this folder left is finished or undone first.
  swapj::Sweep(job.restoreFolder);
  arc::TArchiveReader reader(events);
  reader.maxEntryLength = job.maxEntryLength;
  if (!reader.Open(job.archive)) return result;
  TStaging staging;
  std::string restoreFolder = WithSlash(job.restoreFolder);
  std::string versionFolder;  // where a version's files went (its Fonts.Win and .Map)
  std::string accountingModule;
  if (job.accounting) {
    const std::string first = Tools::Token(reader.title(), 1);
    accountingModule = first.size() > 1 ? first.substr(1) : "";
  }
  arc::TEntry e;
  bool first = true;
  TInt span = 3000;
  while (reader.Next(e)) {
    if (first) {
      first = false;
      result.noteType = job.accounting ? 5 : static_cast<TNoteType>(e.noteType);
      result.radix = e.radix;
      const int t = result.noteType;
      // An install names the module's own folder; the entry is registered from its parent.
      if (job.install) restoreFolder = Parent(job.installTarget);
      if (!job.install && (t == 0 || t == 1 || t == 2 || t == 4) && Folded(restoreFolder) == Folded(gProgramPath))
        restoreFolder = gUserDataPath;
      span = t == 2 ? TopicSpan(module) : t == 3 ? 200 : 3000;
    }
    TRoute route;
    const std::string& name = e.fileName;
    if (result.noteType != 5) {
      route.root = restoreFolder;
      route.relative = ArcPath("", module, span, name, result.noteType);
    } else if (Folded(name) == "riched32.dll") {
      route.skip = true;
    } else if (job.install) {
      const std::string ext = Extension(name);
      const std::string f = Folded(name);
      if (f == "category.lst" || f == "internet.lst" || f == "module.lst" || f == "latin") {
        route.root = gProgramPath;
        route.relative = name;
      } else if (IsCommonArchive(module) && (ext == ".bmp" || ext == ".ico" || ext == ".png")) {
        // The program's pictures (the program icon's sizes among them) go into Icons/.
        route.root = Parent(job.installTarget);
        route.relative = FileNameOf(NoSlash(job.installTarget)) + "/Icons/" + name;
        const std::string stem = WithSlash(job.installTarget) + "Icons/" + name.substr(0, name.size() - 4);
        if (ext != ".png") {
          staging.Remove(ResolveFile(stem + ".Bmp"), route.root);
          staging.Remove(ResolveFile(stem + ".Ico"), route.root);
        }
      } else {
        route.root = Parent(job.installTarget);
        route.relative = FileNameOf(NoSlash(job.installTarget)) + "/" + name;
      }
      versionFolder = WithSlash(job.installTarget);
    } else {
      std::string folder;
      if (job.accounting) {
        restoreFolder = gUserDataPath;
        folder = gUserDataPath + module + ".acc/";
      } else if (Folded(module) == "spellusr") {
        folder = GetUserSpellDictionaryPath();
      } else if (Folded(module) == "spellsys") {
        folder = IsAdministrator() ? GetSystemSpellDictionaryPath() : GetUserSpellDictionaryPath();
      } else {
        folder = restoreFolder + module + "/";
      }
      if (versionFolder.empty() && (Folded(module) == "spellusr" || Folded(module) == "spellsys")) {
        for (const plat::DirEntry& d : plat::ListFolder(folder, "*.Ctl"))
          if (!d.isDir) staging.Remove(folder + d.name, Parent(folder));
      }
      versionFolder = folder;
      route.root = Parent(folder);
      route.relative = FileNameOf(NoSlash(folder)) + "/" + name;
    }
    if (route.skip) {
      events.Log("Restore: " + name + " skipped (a Windows library)");
      if (!reader.SkipData()) return result;
      continue;
    }
    const std::string final = plat::ConfinedPath(NoSlash(route.root), route.relative);
    if (final.empty() || route.root.empty()) {
      // The entry's name was checked: what leads out is a link in the way on the disk.
      events.Error(0, "Restore: " + WithSlash(route.root) + route.relative + " is a link that leads out of " +
                          WithSlash(route.root) + "; nothing was restored.");
      return result;
    }
    std::string staged;
    const int fd = staging.Create(route.root, staged);
    if (fd < 0) {
      events.Error(OutOfSpace(errno) ? arc::kMsgOutOfDiskSpace : arc::kMsgCannotRestore, final);
      return result;
    }
    bool writeOk = true;
    std::string firstLine;
    const bool control = IsControlFileName(name) && result.noteType != 5;
    const bool ok = reader.ReadData([&](const std::uint8_t* p, std::size_t n) {
      if (control && firstLine.size() < 5) firstLine.append(reinterpret_cast<const char*>(p), std::min<std::size_t>(n, 5));
      while (n > 0) {
        const int fault = plat::InjectedWriteFault(plat::WriteStep::Write, final);
        const ssize_t w = fault ? (errno = fault, -1) : ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
          if (w == 0 || OutOfSpace(errno)) {
            reader.sinkMessage = arc::kMsgOutOfDiskSpace;
            reader.sinkInsert = final;
          }
          return writeOk = false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
      }
      return true;
    });
    std::time_t when = 0;
    if (plat::TimeFromDosDateTime((static_cast<std::uint32_t>(e.header.date) << 16) | e.header.time, when)) {
      const timespec times[2] = {{when, 0}, {when, 0}};
      ::futimens(fd, times);
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0 && synced;
    if (!ok || !writeOk || !closed) {
      if (ok && (!writeOk || !closed))
        events.Error(OutOfSpace(synced ? errno : syncError) ? arc::kMsgOutOfDiskSpace : arc::kMsgDamaged, final);
      return result;
    }
    std::string target = final;
    if (control && !FiveDigits(firstLine)) {
      target = plat::ConfinedPath(NoSlash(restoreFolder), CreateNoteDirectory(module, -1) + "00/" + name);
      if (target.empty()) {
        events.Error(arc::kMsgDamaged, name);
        return result;
      }
    }
    staging.Add(staged, target);
  }
  if (reader.failed() || first) {
    if (first && !reader.failed()) events.Error(arc::kMsgDamaged, job.archive);
    return result;
  }
  // The archive's name names an installed module: its files must be of that module's kind (a
  // picture or notes archive titled as a Bible would take the Bible's catalogue entry).
  const TInstalled installed = job.accounting ? TInstalled{} : InstalledModule(module);
  auto refuse = [&](const std::string& why) {
    events.Log("Restore: module " + module + " refused: " + why);
    events.Error(arc::kMsgDamaged, job.archive + ", module " + module + ": " + why + "; the " + module +
                                       " installed is kept as it was");
    return result;
  };
  if (installed.found && installed.noteType != result.noteType)
    return refuse("the archive holds " + KindOf(result.noteType) + ", where " + module + " is " +
                  KindOf(installed.noteType));
  // A module is read as the engine will read it before anything is put in place: one that
  // does not read stays out, and the module there is kept as it is. An install's folder is
  // swapped in whole, so where a module of the name is installed the new folder must hold one.
  const std::string moduleFolder = versionFolder.empty() ? "" : WithSlash(ResolveFile(NoSlash(versionFolder)));
  const bool replacesVersion = installed.found && installed.noteType == 5 && !installed.folder.empty() &&
                               HoldsModuleHeader(installed.folder);
  if (result.noteType == 5 && !job.accounting && !moduleFolder.empty() &&
      (staging.StagesModuleInto(moduleFolder) || (job.install && replacesVersion))) {
    const std::string preview = staging.Preview(moduleFolder);
    std::string why = preview.empty() ? "its folder cannot be staged for the check" : "";
    if (!preview.empty()) {
      if (HoldsModuleHeader(preview))
        why = CheckModuleFolder(preview);
      else if (replacesVersion)
        why = "the archive holds no module header (" + std::string(gSlotFileNames[kSlotVersion]) + ")";
    }
    if (!why.empty()) {
      // The files are named by the module's folder: the check read them in a staging folder.
      const std::string shown = FileNameOf(NoSlash(moduleFolder)) + "/";
      for (std::size_t at; !preview.empty() && (at = why.find(preview)) != std::string::npos;)
        why.replace(at, preview.size(), shown);
      return refuse("the module in it is damaged (" + why + ")");
    }
  }
  std::string failedPath;
  if (!staging.Commit(result.written, failedPath)) {
    MessageDialogRtn("Unable to restore file " + failedPath + " File in use. Shutdown all windows applications",
                     "Restore", "", kMsgError);
    return result;
  }
  staging.Discard();
  // A version's note map is stale once its files are back (the restored one included).
  if (result.noteType == 5 && !versionFolder.empty()) {
    const std::string map = ResolveFile(versionFolder + (job.accounting ? accountingModule : module) + ".Map");
    if (::unlink(map.c_str()) == 0) result.written.erase(std::remove(result.written.begin(), result.written.end(), map), result.written.end());
  }
  // An installed version lies in the target folder itself: it is registered from its parent.
  result.restoreFolder = job.install && result.noteType == 5 ? Parent(job.installTarget) : restoreFolder;
  result.ok = true;
  if (result.noteType == 4) {
    try {
      BldNoteMap(module, result.radix, 0, restoreFolder);
    } catch (const VrnError& err) {
      events.Error(0, err.what());
    }
  }
  if (result.noteType == 5) {
    for (const std::string& w : result.written)
      if (Folded(FileNameOf(w)) == "fonts.win") services().FontLoad(w);
  }
  if (job.registerModule && !job.accounting) ArcUpdate(result, job.install, events);
  return result;
}

void ArcUpdate(const TRestoreResult& restored, bool installing, arc::TArchiveEvents& events) {
  const std::string name = restored.moduleName;
  if (IsInstallationModule(name) || !gBibleCtl) return;
  events.Log("Restore - Module: " + name);
  const std::string abbreviation = ModifyModuleAbr(name, 15, restored.restoreFolder);
  const TNoteType t = restored.noteType;
  const bool existed = gBibleCtl->FindModule(abbreviation);
  gBibleCtl->EndAccess();
  gBibleCtl->AddModuleWithNoteType(abbreviation, t);
  if (!gBibleCtl->FindModule(abbreviation)) return;
  gBibleCtl->SetModulePath(restored.restoreFolder + name);
  gBibleCtl->SetModuleSelected(true);
  AddWindowTabModule(abbreviation, false);
  if (t == 0 || t == 1 || t == 2 || t == 4) {
    static const std::uint8_t kCodes[] = {2, 3, 5, 0, 6};
    gBibleCtl->SetModuleCode(kCodes[t]);
    gBibleCtl->SetModuleCodePage(0);
    gBibleCtl->SetModuleDBCode(0);
    gBibleCtl->SetModuleIndex(0);
    gBibleCtl->SetModuleLanguageCode(0);
    const std::string control = gBibleCtl->GetModuleNoteControlPath();
    if (!control.empty()) ::unlink((MakePath(control) + "t02999").c_str());
    TNoteControl record;
    const std::string controlFile = gBibleCtl->GetModuleNoteControlFile(t);
    if (!controlFile.empty() && LoadNotesCtl(controlFile, record)) {
      record.ModuleAbr = abbreviation;
      gBibleCtl->AddModuleFromNoteControlData(record, restored.restoreFolder + name);
      if (gBibleCtl->FindModule(abbreviation) && gBibleCtl->GetModuleCode() == 8 && gBibleCtl->DefaultDictionary < 0)
        gBibleCtl->DefaultDictionary = gBibleCtl->GetModuleHandle();
    } else if (gBibleCtl->FindModule(abbreviation)) {
      gBibleCtl->SetModuleDate(gBibleCtl->GetModuleLastAccessDate(t, gBibleCtl->GetModuleNotePtr()));
    }
    // A text module on the program's disk goes to the user data folder, as the start-up's
    // upkeep would move it at the next start.
    std::string path;
    if (gBibleCtl->FindModule(abbreviation)) path = gBibleCtl->GetModulePath();
    gBibleCtl->EndAccess();
    if (!path.empty() && CompareFileName(gProgramPath, gUserDataPath) != 0 && IsOnHardDrive(path) &&
        !IsOnUserHardDrive(path)) {
      if (services().MoveTextFiles(abbreviation, t, gUserDataPath))
        events.Log("Restore - Module: " + abbreviation + " Moved to <" + gUserDataPath + ">");
    }
  } else if (t == 3) {
    gBibleCtl->SetModuleCode(10);
    gBibleCtl->SetModuleDBCode(1);
    gBibleCtl->SetModuleCodePage(0);
    gBibleCtl->SetModuleIndex(0);
    gBibleCtl->SetModuleLanguageCode(0);
  } else if (t == 5) {
    gBibleCtl->EndAccess();
    // A header that does not load takes back only the entry this restore added.
    if (!UpDateConfiguration(abbreviation, !installing) && !existed && gBibleCtl->FindModule(abbreviation)) {
      std::string line;
      gBibleCtl->DeleteEntry(gBibleCtl->GetModuleHandle(), line);
    }
  }
  gBibleCtl->EndAccess();
  gBibleCtl->FileSave(gUserDataPath);
  gBibleCtl->EndAccess();
}

bool RegisterInstalled(const std::string& archive, const std::string& folder) {
  arc::TProgramArchiveEvents events;
  events.caption = "Setup3";
  TRestoreResult r;
  {
    // Only the first entry's header is read, asking nothing (not even for a next volume).
    arc::TArchiveEvents silent;
    arc::TArchiveReader reader(silent);
    reader.quiet = true;
    arc::TEntry e;
    if (!reader.Open(archive) || !reader.Next(e)) return false;
    r.noteType = static_cast<TNoteType>(e.noteType);
    r.radix = e.radix;
  }
  r.ok = true;
  r.moduleName = Prefix(archive);
  r.restoreFolder = WithSlash(folder);
  ArcUpdate(r, true, events);
  return true;
}

TRestoreResult ArcRestore(const std::string& archive, arc::TArchiveEvents& events) {
  ShutDownAllDatabases();
  const std::string module = Prefix(archive);
  std::string folder;
  if (gBibleCtl && gBibleCtl->FindActiveModule(module)) {
    folder = Parent(gBibleCtl->GetModulePath());
    gBibleCtl->EndAccess();
  }
  if (folder.empty()) {
    if (IsAdministrator() && gProgramDriveFlag) {
      folder = gProgramPath;
      SetAdministratorRunNumber();
    } else {
      folder = gUserDataPath;
    }
  }
  TRestoreJob job;
  job.archive = archive;
  job.restoreFolder = folder;
  // A refusal names the archive, the module and the file at fault itself; the folder is named
  // only when nothing else was said, for then it is the folder that failed.
  struct TCounting final : arc::TArchiveEvents {
    explicit TCounting(arc::TArchiveEvents& to) : to(to) {}
    bool Pump() override { return to.Pump(); }
    bool Ask(int message, const std::string& insert) override { return to.Ask(message, insert); }
    void Error(int message, const std::string& insert) override {
      ++errors;
      to.Error(message, insert);
    }
    void Status(const std::string& text) override { to.Status(text); }
    void Volume(const std::string& path) override { to.Volume(path); }
    std::int64_t FreeKb(const std::string& f) override { return to.FreeKb(f); }
    void Log(const std::string& line) override { to.Log(line); }
    arc::TArchiveEvents& to;
    int errors = 0;
  } counting(events);
  TRestoreResult r = ArcLoad(job, counting);
  if (!r.ok && counting.errors == 0 && !events.Pump()) {
    const std::string text = gSetupMessages.size() > 12 && !gSetupMessages[12].empty()
                                 ? gSetupMessages[12]
                                 : "Unable to restore the module into";
    MessageDialogRtn(text + " <" + folder + ">", gProductName, "", kMsgError);
  }
  return r;
}

TRestoreResult ArcRestoreAccounting(const std::string& archive, const std::string& title,
                                    arc::TArchiveEvents& events) {
  ShutDownAllDatabases();
  const std::string module = Tools::Token(title, 1).substr(std::min<std::size_t>(1, Tools::Token(title, 1).size()));
  if (!ValidateModuleAbr(module)) {
    events.Error(arc::kMsgDamaged, title);
    return {};
  }
  TRestoreJob job;
  job.archive = archive;
  job.restoreFolder = gUserDataPath;
  job.accounting = true;
  return ArcLoad(job, events);
}

TRestoreResult RestoreSelected(const std::string& archive, arc::TArchiveEvents& events) {
  if (archive.empty()) {
    events.Error(arc::kMsgNoArchiveChosen, "");
    return {};
  }
  const std::string title = GetModuleTitle(archive);
  if (!Tools::Token(title, 1).empty() && Tools::Token(title, 1)[0] == '$') return ArcRestoreAccounting(archive, title, events);
  return ArcRestore(archive, events);
}

void FilePurge(std::vector<std::string>& names, arc::TArchiveEvents& events) {
  const bool power = Userlevel(1);
  const bool cdTopics = !gCDPath.empty() && File_Exists(gCDPath + "bible/tpceng/Text.Dat");
  for (std::size_t i = names.size(); i-- > 0;) {
    const std::string& n = names[i];
    const std::string f = Folded(n);
    const std::string ext = Extension(n);
    bool drop = (ext != ".801" && ext != ".101") || n.empty() || n[0] == '&';
    if (!drop && !power)
      drop = f == "install.801" || f == "betaeng.801" || f.rfind("common", 0) == 0 || f.rfind("lang", 0) == 0;
    if (!drop && cdTopics) {
      for (const char* p : {"topics", "3topics", "4topics", "greek", "hebrew"})
        if (f.rfind(p, 0) == 0) {
          drop = true;
          events.Error(kMsgObsoleteModule, n);
          break;
        }
    }
    if (drop) names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::vector<std::string> UpdateTitleBox(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> titles;
  for (const std::string& n : names) titles.push_back(GetModuleTitle(WithSlash(folder) + n));
  return titles;
}

bool FormInstall(const std::string& sourceFolder, const std::string& name, const std::string& target, int flag,
                 arc::TArchiveEvents& events, std::vector<std::string>* written) {
  ShutDownAllDatabases();
  const std::string source = WithSlash(sourceFolder);
  std::string archive = ResolveFile(source + name + ".101");
  if (!File_Exists(archive)) archive = ResolveFile(source + name + ".801");
  if (!File_Exists(archive)) return false;
  TRestoreJob job;
  job.archive = archive;
  job.restoreFolder = target;
  job.install = true;
  job.installTarget = WithSlash(target);
  job.registerModule = flag == 0;
  plat::hooks().progress->Begin(9, name);
  const TRestoreResult r = ArcLoad(job, events);
  plat::hooks().progress->End(9);
  if (written) *written = r.written;
  return r.ok;
}

}  // namespace restore

std::string GetModuleTitle(const std::string& fileName) { return arc::GetModuleTitle(fileName); }

bool InstallArchive(const std::string& name, const std::string& target, int flag, bool replace,
                    const std::string& sourceFolder) {
  if (!replace && gBibleCtl && gBibleCtl->FindActiveModule(name)) {
    gBibleCtl->EndAccess();
    StartupLog("AutoLoad Skipped (Module Exists) for: " + sourceFolder + name);
    return false;
  }
  arc::TProgramArchiveEvents events;
  events.caption = "Setup3";
  if (restore::FormInstall(sourceFolder, name, target, flag, events)) {
    StartupLog("Loading succeeded for Install Archive: " + name);
    return true;
  }
  const std::string text = "Loading FAILED for Install Archive: " + name;
  MessageDialogRtn(text, "Setup3", "", kMsgError);
  StartupLog(text);
  gSetupOK = false;
  if (gSetupMessages.size() > 21 && !gSetupMessages[16].empty())
    MessageDialogRtn(gSetupMessages[16] + " \"" + name + "\" " + gSetupMessages[21], gProductName, "", kMsgError);
  return false;
}

bool InstallArchive(const std::string& name, const std::string& target, int flag, bool replace) {
  return InstallArchive(name, target, flag, replace, gSetupPath);
}
