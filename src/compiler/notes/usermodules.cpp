#include "compiler/notes/usermodules.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/notesctl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/links/hypertext.h"
#include "engine/notes/notemaps.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "engine/text/engstrings.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/swapjournal.h"
#include "platform/files.h"

namespace {

constexpr std::array<TInt, 6> kRadixButtons = {250, 50, 25, 12, 5, 4};
constexpr const char* kStagePrefix = ".reindex-stage-";
constexpr const char* kBackupPrefix = ".reindex-backup-";

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDir(const std::string& path) {
  struct stat st;
  const std::string resolved = plat::ResolvePath(path);
  return !resolved.empty() && ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadBytes(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(plat::ResolvePath(path).c_str(), "rb");
  if (f == nullptr) return false;
  bytes.clear();
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  if (plat::InjectedWriteFault(plat::WriteStep::Write, path) != 0) return false;
  std::FILE* f = std::fopen(plat::ResolvePath(path).c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// Lines of a note file with their line ends, so a copy keeps every byte of a body line.
std::vector<std::string> SplitKeepingEnds(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t b = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(bytes.substr(b, i + 1 - b));
    b = i + 1;
  }
  if (b < bytes.size()) lines.push_back(bytes.substr(b));
  return lines;
}

std::string WithoutEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

bool IsNumericHeader(const std::string& line, TInt& number) {
  if (!IsHeaderLine(line) || line.size() < 5) return false;
  for (int i = 0; i < 5; ++i)
    if (line[static_cast<std::size_t>(i)] < '0' || line[static_cast<std::size_t>(i)] > '9') return false;
  number = static_cast<TInt>(std::stol(line.substr(0, 5)));
  return true;
}

// A move done, to be undone in reverse.
struct Move {
  std::string from, to;
};
void Undo(std::vector<Move>& moves) {
  for (auto it = moves.rbegin(); it != moves.rend(); ++it) FileRename(it->to, it->from);
  moves.clear();
}

struct ModuleFacts {
  std::string path;     // D + A
  std::string control;  // the notes control file
  char suffix = 'v';
  TInt radix = 50;
};

bool Facts(const std::string& abbreviation, ModuleFacts& facts) {
  if (gBibleCtl == nullptr || !gBibleCtl->FindActiveModule(abbreviation)) {
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    return false;
  }
  const bool usable = gBibleCtl->GetModuleNoteType() == ntNTS && gBibleCtl->GetModuleDBCode() != 1;
  facts.path = gBibleCtl->GetModulePath();
  facts.control = gBibleCtl->GetModuleNoteControlFile(ntNTS);
  const std::string suffix = gBibleCtl->GetModuleSuffix();
  facts.radix = gBibleCtl->GetModuleRadix();
  gBibleCtl->EndAccess();
  while (!facts.path.empty() && facts.path.back() == '/') facts.path.pop_back();
  if (!suffix.empty()) facts.suffix = suffix[0];
  return usable && !facts.path.empty() && PlainPathName(NameOf(facts.path));
}

bool SetCatalogueRadix(const std::string& abbreviation, TInt radix) {
  if (!gBibleCtl->FindActiveModule(abbreviation)) {
    gBibleCtl->EndAccess();
    return false;
  }
  gBibleCtl->SetModuleRadix(radix);
  gBibleCtl->EndAccess();
  return true;
}

bool SaveCatalogue(const std::string& folder) {
  return !folder.empty() && gBibleCtl->FileSave(folder.back() == '/' ? folder : folder + "/");
}

// The two digits of the note folder of note n (the note paths' rule for spans of 1000 and 3000).
std::string FolderDigits(TInt n, TInt span) { return FmtDec(span * (n / span)).substr(0, 2); }

}  // namespace

std::string GetModuleName(const std::string& typed) {
  std::string name = TrimBlanks(typed);
  for (char& c : name) {
    const bool keep = c == '&' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!keep) c = '_';
  }
  return name;
}

TInt GetUserRadix(int checked) {
  return checked >= 0 && checked < static_cast<int>(kRadixButtons.size()) ? kRadixButtons[static_cast<std::size_t>(checked)]
                                                                          : 50;
}

TInt GetUserRadixInHex(TInt radix) {
  TInt hex = 0;
  for (char c : std::to_string(radix)) hex = hex * 16 + (c - '0');
  return hex;
}

std::string LeftoverReIndexFolder(const std::string& modulePath) {
  std::string path = modulePath;
  while (!path.empty() && path.back() == '/') path.pop_back();
  const std::string parent = ParentOf(path), name = NameOf(path);
  // Beside the module (older runs, the folders a run adds) and inside each note folder.
  std::vector<std::string> folders = {parent};
  for (int n = 0; n <= 99; ++n) folders.push_back(path + CreateNoteDirectory("", n) + "/");
  for (const std::string& folder : folders) {
    DIR* dir = ::opendir(plat::ResolvePath(folder).c_str());
    if (dir == nullptr) continue;
    std::string found;
    while (dirent* e = ::readdir(dir)) {
      const std::string entry = e->d_name;
      for (const char* prefix : {kStagePrefix, kBackupPrefix})
        if (entry.rfind(std::string(prefix) + name + ".", 0) == 0) found = folder + entry;
    }
    ::closedir(dir);
    if (!found.empty()) return found;
  }
  return "";
}

bool ReIndexNote(const std::string& abbreviation, TInt radix, const std::function<void(const std::string&)>& status,
                 const std::string& userDataFolder) {
  ModuleFacts m;
  if (radix < 1 || 3000 % radix != 0 || !Facts(abbreviation, m)) return false;
  // An interrupted run's journaled swap is finished or undone first (its journal lies with
  // the catalogue); a folder left after that belongs to a run still going on, or to an older
  // run without a journal, and refuses this one.
  swapj::Sweep(ParentOf(m.path), {});
  if (!userDataFolder.empty()) swapj::Sweep(userDataFolder, {});
  for (int n = 0; n <= 99; ++n) swapj::Sweep(m.path + CreateNoteDirectory("", n), {});
  if (const std::string left = LeftoverReIndexFolder(m.path); !left.empty()) {
    StartupLog("ReIndexNote: an interrupted run left " + left);
    return false;
  }
  // Nothing the note buffer holds may be written later in the old layout.
  if (!NoteTextFlushNoteBuffer()) return false;
  NoteTextReset();

  // 1: every note file read, headers rising, each line kept for the file of its range. That
  // file goes into the folder of the file being read, unless the new radix changes the span of
  // the note folders (to or from 4): then into the folder the notes are read from under it.
  const TInt span = radix == 4 ? 1000 : 3000, oldSpan = m.radix == 4 ? 1000 : 3000;
  const std::string parent = ParentOf(m.path), name = NameOf(m.path);
  struct OldFile {
    std::string digits, file;
  };
  std::vector<OldFile> old;
  std::map<std::pair<std::string, TInt>, std::string> files;  // (folder digits, range start) -> bytes
  TInt last = -1;
  std::string* out = nullptr;  // a file may go on with the note the one before ended in
  for (int n = 0; n <= 99; ++n) {
    const std::string digits = CreateNoteDirectory("", n);
    const std::string folder = m.path + digits + "/";
    DIR* dir = ::opendir(plat::ResolvePath(folder).c_str());
    if (dir == nullptr) continue;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
      const std::string entry = e->d_name;
      if (entry.size() != 6 || (entry[0] | 0x20) != (m.suffix | 0x20)) continue;
      if (n == 0 && entry.compare(1, 5, "03000") == 0) continue;  // the control file
      names.push_back(entry);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& file : names) {
      if (status) status(file);
      std::string bytes;
      if (!ReadBytes(folder + file, bytes)) return false;
      old.push_back({digits, file});
      for (const std::string& line : SplitKeepingEnds(bytes)) {
        TInt number = 0;
        if (IsNumericHeader(WithoutEnd(line), number)) {
          if (number <= last) {
            StartupLog("ReIndexNote: note " + std::to_string(number) + " after " + std::to_string(last) + " in " +
                       folder + file);
            return false;
          }
          last = number;
          out = &files[{span == oldSpan ? digits : FolderDigits(number, span), radix * (number / radix)}];
        } else if (out == nullptr) {
          if (WithoutEnd(line).empty()) continue;  // a blank line before the first header holds nothing
          StartupLog("ReIndexNote: text before the first note in " + folder + file);
          return false;
        }
        *out += line;
      }
    }
  }

  // 2: the new files staged as "$" and their first note in the note folder they go to (a
  // note folder the new radix adds is staged whole beside the module), read back; the control
  // file and the catalogue with the new radix staged beside theirs; 3: all of it swapped in as
  // one journaled set (swapj), so a kill at any step is finished or undone by the next start
  // (which sweeps the user data folder, where the journal goes with the catalogue) or run
  if (plat::InjectedWriteFault(plat::WriteStep::MakeDir, parent) != 0) return false;
  swapj::TSwap swap;
  const std::string prefix = std::string(kStagePrefix) + name + ".";
  const std::string into = userDataFolder.empty() || userDataFolder.back() == '/' ? userDataFolder : userDataFolder + "/";
  const std::string catalogue = swap.Area(plat::ResolvePath(into), prefix);
  if (catalogue.empty()) return false;
  std::map<std::string, std::string> newFolders;  // digits -> the folder staged beside the module
  std::set<std::string> placed;
  for (const auto& [key, bytes] : files) {
    const std::string folder = m.path + key.first, file = m.suffix + FmtDec(key.second);
    const std::string final = plat::ResolvePath(folder + "/" + file);
    std::string path;
    if (IsDir(folder)) {
      const std::string area = swap.Area(plat::ResolvePath(folder), prefix);
      if (area.empty()) return false;
      path = area + "/$" + FmtDec(key.second);
      swap.Replace(path, final);
    } else {
      std::string& staged = newFolders[key.first];
      if (staged.empty()) {
        const std::string area = swap.Area(plat::ResolvePath(parent), prefix);
        if (area.empty()) return false;
        staged = area + "/" + name + key.first;
        swap.Replace(staged, plat::ResolvePath(folder));
      }
      path = staged + "/" + file;
    }
    std::string back;
    if (!MakeDir4File(path) || !WriteBytes(path, bytes) || !ReadBytes(path, back) || back != bytes) return false;
    placed.insert(final);
  }
  for (const OldFile& f : old) {
    const std::string folder = m.path + f.digits;
    const std::string final = plat::ResolvePath(folder + "/" + f.file);
    if (placed.count(final)) continue;
    const std::string area = swap.Area(plat::ResolvePath(folder), prefix);
    if (area.empty()) return false;
    swap.Remove(final, area);
  }
  TNoteControl record;
  const std::string controlArea = swap.Area(plat::ResolvePath(ParentOf(m.control)), prefix);
  if (controlArea.empty()) return false;
  const std::string control = controlArea + "/control";
  if (!LoadNotesCtl(m.control, record)) return false;
  record.Radix = radix;
  if (!SaveNotesCtl(control, record)) return false;
  swap.Replace(control, plat::ResolvePath(m.control));
  // The catalogue goes with the files: its radix names the folders the notes are read from.
  const std::string saved = catalogue + "/catalogue/";
  auto restoreRadix = [&] { SetCatalogueRadix(abbreviation, m.radix); };
  if (!MakeDir(saved) || !SetCatalogueRadix(abbreviation, radix) || !SaveCatalogue(saved)) {
    restoreRadix();
    return false;
  }
  for (const plat::DirEntry& e : plat::ListFolder(saved))
    if (!e.isDir) swap.Replace(saved + e.name, plat::ResolvePath(into + e.name));
  std::string failed;
  if (!swap.Commit(failed)) {
    StartupLog("ReIndexNote: unable to replace " + failed);
    restoreRadix();
    return false;
  }
  return true;
}

std::function<void(const std::string&, const std::string&)> gRenameToolBarCommands;

namespace {

bool ExistsPath(const std::string& path) {
  struct stat st;
  const std::string resolved = plat::ResolvePath(path);
  return !resolved.empty() && ::lstat(resolved.c_str(), &st) == 0;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

bool RenameNoteModule(const std::string& oldName, const std::string& newName, const std::string& userDataFolder) {
  auto refused = [&] {
    StartupLog("RenameNoteModule: Failed: <" + oldName + ">");
    return false;
  };
  const bool caseOnly = SameIgnoringCase(oldName, newName);
  if (gBibleCtl == nullptr || !ValidateModuleAbr(newName) || oldName == newName) return refused();
  if (!caseOnly && gBibleCtl->FindActiveModule(newName)) {
    gBibleCtl->EndAccess();
    return refused();
  }
  gBibleCtl->EndAccess();
  if (!gBibleCtl->FindActiveModule(oldName)) {
    gBibleCtl->EndAccess();
    return refused();
  }
  const TNoteType type = gBibleCtl->GetModuleNoteType();
  const TNotePtr pointer = gBibleCtl->GetModuleNotePtr();
  const bool text = gBibleCtl->GetModuleDBCode() == 0;
  std::string path = gBibleCtl->GetModulePath();
  const std::string oldControl = gBibleCtl->GetModuleNoteControlFile(type);
  gBibleCtl->EndAccess();
  while (!path.empty() && path.back() == '/') path.pop_back();
  const std::string parent = ParentOf(path), alias = NameOf(path);
  if (!text || !PlainPathName(alias) || !LeftoverReIndexFolder(path).empty()) return refused();
  TNoteControl record;
  if (!LoadNotesCtl(oldControl, record)) return refused();
  StartupLog("RenameNoteModule: <" + path + "> to <" + newName);
  // Nothing buffered may later recreate the old folders.
  if (!NoteTextFlushNoteBuffer()) return refused();
  NoteTextReset();
  if (type == ntNTS) NoteMapSave(type, pointer);
  FreeNoteMaps();

  // The renames, all checked first: each target free unless it is the same entry.
  std::vector<Move> moves;
  for (int n = 0; n <= 99; ++n) {
    const std::string digits = CreateNoteDirectory("", n);
    if (ExistsPath(path + digits)) moves.push_back({path + digits, parent + newName + digits});
  }
  if (type == ntNTS && ExistsPath(path + ".Map")) moves.push_back({path + ".Map", parent + newName + ".Map"});
  for (const Move& m : moves)
    if (!caseOnly && ExistsPath(m.to)) return refused();
  const std::string oldDoc = UserCompiledModuleName(oldName) + ".Doc", newDoc = UserCompiledModuleName(newName) + ".Doc";
  std::vector<Move> done;
  auto undo = [&] {
    Undo(done);
    return refused();
  };
  for (const Move& m : moves) {
    if (!FileRename(m.from, m.to)) return undo();
    done.push_back(m);
  }
  const std::string newControlFolder = parent + newName + "00/";
  if (ExistsPath(newControlFolder + oldDoc) && oldDoc != newDoc) {
    if (!FileRename(newControlFolder + oldDoc, newControlFolder + newDoc)) return undo();
    done.push_back({newControlFolder + oldDoc, newControlFolder + newDoc});
  }

  // The catalogue entry, the control file, the fast index, the catalogue saved.
  auto setEntry = [&](const std::string& from, const std::string& name, const std::string& modulePath) {
    if (!gBibleCtl->FindActiveModule(from)) {
      gBibleCtl->EndAccess();
      return false;
    }
    gBibleCtl->SetModuleAbr(name);
    gBibleCtl->SetModulePath(modulePath);
    gBibleCtl->EndAccess();
    gBibleCtl->InitialFastIndexing();
    return true;
  };
  if (!setEntry(oldName, newName, parent + newName)) return undo();
  if (!gBibleCtl->FindActiveModule(newName)) return undo();
  const std::string newControl = gBibleCtl->GetModuleNoteControlFile(type);
  gBibleCtl->EndAccess();
  TNoteControl renamed = record;
  renamed.ModuleAbr = newName;
  if (!SaveNotesCtl(newControl, renamed)) {
    setEntry(newName, oldName, path);
    return undo();
  }
  if (!SaveCatalogue(userDataFolder)) {
    SaveNotesCtl(newControl, record);
    setEntry(newName, oldName, path);
    // A save that failed part way may have replaced some of the catalogue's files: the old
    // entry is written again, so the files on disk name the module as it still is.
    SaveCatalogue(userDataFolder);
    return undo();
  }
  if (gRenameToolBarCommands) gRenameToolBarCommands(oldName, newName);
  return true;
}

std::vector<std::string> LoadLanguages() {
  return {"English", "Dutch",  "German",  "French",  "Italian",   "Spanish", "Portuguese", "Russian",
          "Special", "Ukraine", "Romanian", "Afrikaans", "Danish", "Swedish", "Polish"};
}

bool PathEndsInName(const std::string& path, const std::string& name) {
  std::string p = path;
  while (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  const std::size_t cut = p.find_last_of("/\\");
  return !name.empty() && (cut == std::string::npos ? p : p.substr(cut + 1)) == name;
}

void Config(const std::string& path) {
  if (!IsVrnAdministrator()) return;
  std::string shared = GetSharedDirectoryPath();
  if (shared.empty()) return;
  if (shared.back() != '/') shared += '/';
  const std::string p = path.empty() || path.back() == '/' ? path : path + "/";
  if (p.compare(0, shared.size(), shared) == 0) ReconfigureSystem();
}

int RebuildNoteModule(const std::string& abbreviation, TInt radix, const std::string& userDataFolder) {
  constexpr int kNotRebuilt = 53;
  ModuleFacts m;
  if (!Facts(abbreviation, m)) return kNotRebuilt;
  const std::string parent = ParentOf(m.path), name = NameOf(m.path);
  if (!ReadWriteAccess(parent) || !ReadWriteAccess(m.path + "00")) return kNotRebuilt;
  if (radix != m.radix && !ReIndexNote(abbreviation, radix, {}, userDataFolder)) return kNotRebuilt;
  if (!NoteTextFlushNoteBuffer()) return kNotRebuilt;
  NoteTextReset();
  FreeNoteMaps();
  BldNoteMap(name, static_cast<int>(radix), 0, parent);
  return 0;
}
