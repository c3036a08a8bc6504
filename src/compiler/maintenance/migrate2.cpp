#include "compiler/maintenance/migrate2.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "compiler/notes/usermodules.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/data/mds.h"
#include "engine/links/sysdict.h"
#include "engine/versions/oldheaders.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace Migrate {

namespace {

constexpr int kMessageNoteModuleNotRenamed = 65;

constexpr std::array<const char*, 17> kModuleKeys = {
    "NotePtr=",       "NotePtrImage=",  "VersionId=",   "AltVersionId=", "DefaultDictionary=", "DefaultLibrary=",
    "TopicPtr=",      "Notes=",         "GreekLexicon=", "HebrewLexicon=", "Topics=",           "Images=",
    "DefaultNotes=",  "Versions=",      "DefaultVersion=", "DefaultAltVersion=", "WindowTabModule="};

TMigrateSeams DefaultSeams() {
  TMigrateSeams seams;
  seams.IsModuleAbrKeyword = IsDesktopModuleKey;
  seams.RenameNoteModule = [](const std::string& oldName, const std::string& newName) {
    return ::RenameNoteModule(oldName, newName, gUserDataPath);
  };
  return seams;
}

bool Fault(const std::string& step) {
  const auto& fault = MigrateSeams().Fault;
  return fault && fault(step);
}

std::string NoSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder holding the module's folder, with its trailing delimiter.
std::string ParentOf(const std::string& folder) {
  const std::string bare = NoSlash(folder);
  const std::size_t slash = bare.find_last_of('/');
  return slash == std::string::npos ? std::string() : bare.substr(0, slash + 1);
}

// The header files a migration rewrites, as they were before it, put back byte for byte.
class THeaderCopies {
 public:
  explicit THeaderCopies(std::string folder) : folder_(std::move(folder)) {
    for (const char* name : {"Version.Dat", "Version.Ext", "TextOpt.Dat"}) {
      std::ifstream in(plat::ResolvePath(folder_ + name), std::ios::binary);
      if (!in) continue;
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files_[name] = bytes.str();
    }
  }
  // Under the folder it now has.
  void Restore(const std::string& folder) const {
    for (const auto& [name, bytes] : files_) {
      plat::AtomicWriter out;
      if (!out.Open(folder + name, plat::AtomicWriter::ReadOnlyTarget::Replace) || !out.Write(bytes) || !out.Commit())
        StartupLog("MigrateBinaryModule: Unable to restore <" + folder + name + ">");
    }
  }

 private:
  std::string folder_;
  std::map<std::string, std::string> files_;
};

// The stored path of the entry for a folder, keeping the form (trailing delimiter) it had.
std::string LikeStored(const std::string& stored, const std::string& folder) {
  return !stored.empty() && stored.back() == '/' ? folder : NoSlash(folder);
}

}  // namespace

TMigrateSeams& MigrateSeams() {
  static TMigrateSeams seams = DefaultSeams();
  return seams;
}

void ResetMigrateSeams() { MigrateSeams() = DefaultSeams(); }

// The desktop reader takes "versionid=" for no key of its own, so neither does the migration.
bool IsDesktopModuleKey(const std::string& key) {
  return std::any_of(kModuleKeys.begin(), kModuleKeys.end(), [&](const char* k) { return key == k; });
}

std::string DeskTopKeyWord(const std::string& line) {
  const std::size_t eq = line.find('=');
  return eq == std::string::npos ? line : line.substr(0, eq + 1);
}

bool MigrateBinaryModule(const std::string& oldName, const std::string& newName, TStringList& results) {
  TBibleCtl* c = gBibleCtl;
  if (!c) return false;
  if (!ValidateModuleAbr(newName)) {
    SignalContinue("Migrate:MigrateBinaryModule: Invalid Module Name " + newName);
    return false;
  }
  if (!c->FindModule(oldName)) {
    c->EndAccess();
    return false;
  }
  const TInt oldHandle = c->GetModuleHandle();
  const std::string stored = c->GetModulePath();
  c->EndAccess();
  if (stored.empty() || stored == "*") return false;
  const std::string oldFolder = MakePath(stored);

  // 1: the new module is installed already, in a folder of its own.
  if (CompareModuleAbr(oldName, newName) != 0 && c->FindModule(newName)) {
    const std::string other = MakePath(c->GetModulePath());
    c->EndAccess();
    if (CompareFileName(other, oldFolder) != 0) {
      if (!Fault("recycle " + oldFolder) && SendToRecycleBin(oldFolder)) {
        StartupLog("MigrateBinaryModule: To Recycle Bin <" + oldFolder + ">");
        std::string line;
        c->DeleteEntry(oldHandle, line);
      } else {
        SignalContinue("Migrate:MigrateBinaryModule: Unable to move " + oldName + " to Recycle Bin");
      }
      return false;
    }
  } else {
    c->EndAccess();
  }

  // 2: the folder first, never over another one.
  const std::string parent = ParentOf(oldFolder);
  const std::string newFolder = parent + newName + "/";
  const bool sameFolder = CompareFileName(oldFolder, newFolder) == 0;
  auto renameError = [&] {
    SignalContinue("Migrate:MigrateBinaryModule: Rename Error " + oldFolder + " " + newFolder);
    StartupLog("MigrateBinaryModule: Renamed failed");
    return false;
  };
  if (parent.empty() || (!sameFolder && (Directory_Exists(newFolder) || File_Exists(NoSlash(newFolder)))))
    return renameError();
  if (Fault("rename " + oldFolder) || !DirectoryRename(oldFolder, newFolder)) return renameError();

  // 3: the entry at the new folder, then the header under the new name.
  const THeaderCopies copies(newFolder);
  auto pointAt = [&](const std::string& folder) {
    if (c->FindModule(oldName)) c->SetModulePath(LikeStored(stored, folder));
    c->EndAccess();
  };
  pointAt(newFolder);
  if (!MigrateToVersion8(oldName, newName)) {
    copies.Restore(newFolder);
    if (File_Exists(newFolder + newName + ".Doc") && !File_Exists(newFolder + oldName + ".Doc"))
      FileRename(newFolder + newName + ".Doc", newFolder + oldName + ".Doc");
    if (!DirectoryRename(newFolder, oldFolder)) StartupLog("MigrateBinaryModule: Unable to restore <" + oldFolder + ">");
    pointAt(oldFolder);
    StartupLog("MigrateBinaryModule: Header not migrated <" + oldFolder + ">");
    return false;
  }
  if (c->FindModule(oldName)) c->SetModuleAbr(newName);
  c->EndAccess();
  StartupLog("MigrateBinaryModule: Renamed <" + oldFolder + "> to <" + newFolder + ">");
  results.push_back(oldName + " " + newName);
  return true;
}

bool MigrateBinaryModules(TStringList& results) {
  TStringList list;
  if (!LoadFromFile(list, gProgramPath + "Module.Lst", false)) return false;
  TStringList queue = gMigrateQueue;
  std::stable_sort(queue.begin(), queue.end(),
                   [](const std::string& a, const std::string& b) { return Tools::FoldLower(a) < Tools::FoldLower(b); });
  // Every entry is checked, the first one too.
  for (std::size_t i = queue.size(); i-- > 0;) {
    bool drop = i > 0 && CompareModuleAbr(queue[i], queue[i - 1]) == 0;
    if (!drop) {
      if (!gBibleCtl || !gBibleCtl->FindModule(queue[i])) {
        drop = true;
      } else {
        const std::string path = gBibleCtl->GetModulePath();
        drop = path.empty() || path == "*" || !ReadWriteAccess(MakePath(path));
      }
      if (gBibleCtl) gBibleCtl->EndAccess();
    }
    if (drop) queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
  }
  TModules table;
  SetupModules(list, table);
  bool ok = true;
  for (std::size_t i = queue.size(); i-- > 0;)
    if (!MigrateBinaryModule(queue[i], LookupModuleName(queue[i], table), results)) ok = false;
  return ok;
}

bool MigrateTextModules(const TModules& table, TStringList& results) {
  bool renamed = false;
  for (const TModule& row : table) {
    const std::string oldText = !row.Old.empty() && row.Old.back() == '_' ? row.Old.substr(0, row.Old.size() - 1)
                                                                          : CreateUserCompiledTextModuleName(row.Old);
    const std::string newText = CreateUserCompiledTextModuleName(row.New);
    if (!gBibleCtl) break;
    const bool newThere = gBibleCtl->FindModule(newText);
    gBibleCtl->EndAccess();
    const bool oldThere = !newThere && gBibleCtl->FindModule(oldText) && gBibleCtl->GetModuleDBCode() == 0;
    gBibleCtl->EndAccess();
    if (!oldThere) continue;
    const auto& rename = MigrateSeams().RenameNoteModule;
    if (!rename) {
      StartupLog("Migrate: text module kept under its old name, no rename routine: " + oldText);
      continue;
    }
    if (rename(oldText, newText)) {
      results.push_back(oldText + " " + newText);
      renamed = true;
    } else {
      std::string shown;
      ErrMsgRtn(kMessageNoteModuleNotRenamed, newText, shown);
    }
  }
  return renamed;
}

bool MigrateDeskTop(TStringList& lines, const TModules& table) {
  const auto& isKey = MigrateSeams().IsModuleAbrKeyword;
  bool changed = false;
  for (std::string& line : lines) {
    // A setting line: a key before its first "=", which is not the line's first character.
    const std::string key = DeskTopKeyWord(line);
    if (key.size() < 2 || key.back() != '=') continue;
    if (!isKey || !isKey(key)) continue;
    const std::string value = line.substr(key.size());
    const std::string renamed = LookupModuleName(value, table);
    if (renamed != value) {
      line = key + renamed;
      changed = true;
    }
  }
  return changed;
}

bool MigrateDesktops(const TModules& table, const std::string& pattern) {
  const std::size_t slash = pattern.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
  const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::vector<plat::DirEntry> entries = plat::ListFolder(folder, mask);
  std::sort(entries.begin(), entries.end(), [](const plat::DirEntry& a, const plat::DirEntry& b) { return a.name < b.name; });
  bool ok = true;
  for (const plat::DirEntry& entry : entries) {
    if (entry.isDir) continue;
    const std::string file = folder + entry.name;
    TStringList lines;
    if (!LoadFromFile(lines, file, false)) {
      StartupLog("MigrateDesktops: Unable to read <" + file + ">");
      ok = false;
      continue;
    }
    if (!MigrateDeskTop(lines, table)) continue;
    if (SaveToFile(lines, file, false)) {
      StartupLog("MigrateDesktops: Updated <" + file + ">");
    } else {
      SignalContinue("Migrate:MigrateDesktops - Unable to save " + file);
      ok = false;
    }
  }
  return ok;
}

void MigrateModulesToVersionTwo() {
  if (gMigrateQueue.empty()) return;
  gMigrateQueueOpen = false;
  ShutDownAllDatabases();
  TStringList results;
  MigrateBinaryModules(results);
  TModules table;
  SetupModules(results, table);
  if (MigrateTextModules(table, results)) SetupModules(results, table);
  MigrateDesktops(table, gUserDataPath + "Desktops/" + "*.Usr");
  if (gBibleCtl) {
    // After a failed save the reload would bring back the old paths of renamed modules; the
    // catalogue stays as it is in memory and the shutdown saves it again.
    if (gBibleCtl->FileSave(gUserDataPath)) {
      gBibleCtl->FileLoad(gUserDataPath);
      ZuvurEvuLog(gProgramPath + "Zuvur.Evu" + " After Migration");
    } else {
      SignalContinue("Migrate:MigrateModulesToVersionTwo - Module catalogue not saved: " + gUserDataPath);
    }
  }
  IniRegistryWrite(kRebuildSystemDictionary, BoolToStr(true));
  IniRegistryWrite(kRebuildSystemLibrary, BoolToStr(true));
  gMigrateQueue.clear();
  gMigrateQueueOpen = true;
}

}  // namespace Migrate
