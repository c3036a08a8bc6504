// The catalogue files: Bible.Ctl (38-byte records), Bible.Ext (nine lines per entry) and the
// listing Zuvur.Evu, the save order, loading with its repairs, the pseudo-entries and the
// catalogue's start.
//
// A save writes Bible.Ctl.new, Bible.Ext.new and Zuvur.Evu.new completely (each created
// exclusively and flushed), then renames them into place in that order and flushes the
// folder. An interrupted save is settled before the next save or load: while Bible.Ctl.new is
// there nothing was renamed yet and the new files are dropped; once it is gone the remaining
// ones are renamed. Bible.Ctl and Bible.Ext therefore always belong together.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/catalogue/biblectl.h"
#include "engine/versions/charsetnames.h"
#include "engine/catalogue/modulepaths.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/system/screenchars.h"
#include "foundation/text/textlines.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/hooks.h"

std::function<bool(const std::string& step)> gCatalogueSaveFault;

namespace {

constexpr const char* kCtl = "Bible.Ctl";
constexpr const char* kExt = "Bible.Ext";
constexpr const char* kZuvur = "Zuvur.Evu";
constexpr const char* kNew = ".new";
constexpr int kCatalogueProgress = 20;
constexpr std::int64_t kMaxCatalogueBytes = std::int64_t{kBibleControlRecordSize} * (kMaxModuleHandle + 1);
constexpr std::int64_t kMaxExtBytes = std::int64_t{64} << 20;

bool Fault(const std::string& step) { return gCatalogueSaveFault && gCatalogueSaveFault(step); }

// The file of a folder as it exists on disk (a case variant when there is one).
std::string OnDisk(const std::string& folder, const std::string& name) { return plat::ResolvePath(folder + name); }

bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void SyncFolder(const std::string& folder) {
  const std::string native = plat::ResolvePath(folder);
  const int fd = ::open(native.empty() ? "." : native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes a new file completely: created exclusively (a stale file or a planted link in the
// way is removed, never followed), flushed to disk. A failure leaves no file behind.
bool WriteNew(const std::string& path, const std::string& bytes, const std::string& step) {
  if (path.empty()) return false;
  // The write-fault hook's step (the kill tests stop the program here).
  if (Fault(step) || plat::InjectedWriteFault(plat::WriteStep::Write, path) != 0) {
    ::unlink(path.c_str());
    return false;
  }
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool RenameInto(const std::string& folder, const std::string& name, const std::string& step) {
  if (Fault(step)) return false;
  const std::string from = OnDisk(folder, name + kNew);
  const std::string to = OnDisk(folder, name);
  if (!to.empty() && plat::InjectedWriteFault(plat::WriteStep::Rename, to) != 0) return false;
  return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

void DropNewFiles(const std::string& folder) {
  for (const char* name : {kCtl, kExt, kZuvur}) {
    const std::string path = OnDisk(folder, std::string(name) + kNew);
    if (Exists(path)) ::unlink(path.c_str());
  }
}

std::string JoinLines(const TStringList& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Reads a whole file of at most `limit` bytes; false when it is missing, unreadable or larger.
bool ReadBytes(const std::string& path, std::int64_t limit, std::string& bytes) {
  bytes.clear();
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<std::int64_t>(bytes.size()) > limit) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  return ok;
}

// Bible.Ext as lines: CR LF, LF and CR end a line. Unlike text files in general, a trailing
// end-of-file mark is a character of the last string, so what was written reads back.
bool ReadExtLines(const std::string& folder, TStringList& lines) {
  lines.clear();
  std::string text;
  if (!ReadBytes(OnDisk(folder, kExt), kMaxExtBytes, text)) return false;
  SplitLines(text, lines);
  return true;
}

bool HasLineBreak(const TBibleControlV& s) {
  for (const std::string* text : {&s.ModuleAbr, &s.ModulePath, &s.ModuleTitle, &s.ModuleFontName,
                                  &s.ModuleFixedFontName, &s.ModuleCDPath, &s.ModuleAssociatedBibleVersion,
                                  &s.ModuleAuthor, &s.ModuleCategories})
    if (text->find_first_of("\r\n") != std::string::npos) return true;
  return false;
}

void PushStrings(const TBibleControlV& s, TStringList& lines) {
  for (const std::string* text : {&s.ModuleAbr, &s.ModulePath, &s.ModuleTitle, &s.ModuleFontName,
                                  &s.ModuleFixedFontName, &s.ModuleCDPath, &s.ModuleAssociatedBibleVersion,
                                  &s.ModuleAuthor, &s.ModuleCategories})
    lines.push_back(*text);
}

TBibleControlV StringsOfGroup(const TStringList& lines, std::size_t first) {
  TBibleControlV s;
  std::string* fields[] = {&s.ModuleAbr, &s.ModulePath, &s.ModuleTitle, &s.ModuleFontName, &s.ModuleFixedFontName,
                           &s.ModuleCDPath, &s.ModuleAssociatedBibleVersion, &s.ModuleAuthor, &s.ModuleCategories};
  for (std::size_t i = 0; i < kBibleExtLinesPerEntry; ++i) *fields[i] = lines[first + i];
  return s;
}

// Sort keys compare byte by byte up to the longer one, a missing character counting as a blank.
bool KeyLess(const std::string& a, const std::string& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (x != y) return x < y;
  }
  return false;
}

bool IsSystemModuleName(const std::string& name) {
  for (const char* system : {"Greek", "Hebrew", "Topics", "2Topic", "3Topic", "4Topic", "Image", "Notes"})
    if (CompareModuleAbr(name, system) == 0) return true;
  return false;
}

std::string SortGroup(const std::string& abbreviation, std::uint8_t code) {
  if (IsSystemModuleName(abbreviation)) {
    const bool digit = !abbreviation.empty() && abbreviation[0] >= '0' && abbreviation[0] <= '9';
    return ConvertFromModuleCode(code) + " " + (digit ? "" : " ");
  }
  switch (code) {
    case 1: case 11: case 14: return "Bible";
    case 5: case 8: case 19: return "Book";
    case 7: case 20: case 21: case 22: case 23: case 24: return "Notes";
    default: return ConvertFromModuleCode(code);
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// "<system> Version (<platform>) <major>.<minor>" of the running system.
std::string SystemDescription() {
  TOSVersionInfo info;
  info.dwOSVersionInfoSize = sizeof info;
  SysGetVersionEx(info);
  std::string system = "Unknown";
  int major = static_cast<int>(info.dwMajorVersion), minor = static_cast<int>(info.dwMinorVersion);
  struct utsname names;
  if (::uname(&names) == 0) {
    system = names.sysname;
    std::sscanf(names.release, "%d.%d", &major, &minor);
  }
  return system + " Version (" + std::to_string(info.dwPlatformId) + ") " + std::to_string(major) + "." +
         std::to_string(minor);
}

}  // namespace

// ---- Record, listing line, raw reading ----------------------------------------------------------

void FileSaveBibleControlEntry(const TBibleControlEntry& e, const TBibleControlV& s, std::string& line) {
  line = ConvertFromModuleHeader(e.ModuleHeader) + " " + ConvertFromModuleCode(e.ModuleCode) + " " + s.ModuleAbr +
         " " + ConvertFromCodePage(e.ModuleCodePage) + " " + ConvertFromLanguageCode(e.ModuleLanguageCode) + " " +
         ConvertFromModuleDBCode(e.ModuleDBCode) + " " + std::to_string(e.ModuleIndex) + " " +
         Quoted(s.ModulePath) + " " + Quoted(s.ModuleTitle) + " " + Quoted(s.ModuleFontName) + " " +
         ConvertFromModuleFontTranslate(e.ModuleFontTranslate) + " " + FontStyleToStr(e.ModuleFontStyle) + " " +
         GetFontCharSetStr(e.ModuleFontCharSet) + " " + Quoted(s.ModuleFixedFontName) + " " +
         std::to_string(e.ModuleRadix) + " " + BoolToStr(e.ModuleExtension != 0) + " " + Quoted(s.ModuleCDPath) +
         " " + std::to_string(e.ModuleNoteIndex) + " " + BoolToStr(e.ModuleUserCompiled != 0) + " " +
         std::to_string(e.ModuleErrorCount) + " " + Quoted(e.ModuleDate) + " " +
         Quoted(s.ModuleAssociatedBibleVersion) + " " + BoolToStr(e.ModuleSmartScrolling != 0) + " " +
         Quoted(s.ModuleAuthor) + " " + Quoted(s.ModuleCategories);
  line = ReplaceString(line, " \"\"", " \"*\"");
}

bool CatalogueFilesFit(std::size_t extLines, std::int64_t ctlBytes) {
  if (extLines % kBibleExtLinesPerEntry != 0) return false;
  const std::int64_t entries = static_cast<std::int64_t>(extLines / kBibleExtLinesPerEntry);
  if (entries > kMaxModuleHandle + 1) return false;
  // A missing Bible.Ctl (-1) leaves every entry inactive; one of the wrong size is damage.
  return ctlBytes < 0 || ctlBytes == entries * kBibleControlRecordSize;
}

bool ReadCatalogueFiles(const std::string& folder, std::vector<TBibleControlEntry>& entries,
                        std::vector<TBibleControlV>& strings) {
  entries.clear();
  strings.clear();
  TStringList lines;
  if (!ReadExtLines(folder, lines)) return false;
  std::string records;
  const bool haveCtl = ReadBytes(OnDisk(folder, kCtl), kMaxCatalogueBytes, records);
  if (!haveCtl && Exists(OnDisk(folder, kCtl))) return false;
  if (!CatalogueFilesFit(lines.size(), haveCtl ? static_cast<std::int64_t>(records.size()) : -1)) return false;
  const std::size_t n = lines.size() / kBibleExtLinesPerEntry;
  entries.resize(n);
  strings.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (haveCtl)
      entries[i] = DecodeBibleControlEntry(reinterpret_cast<const std::uint8_t*>(records.data()) +
                                           i * kBibleControlRecordSize);
    strings[i] = StringsOfGroup(lines, i * kBibleExtLinesPerEntry);
  }
  return true;
}

void SettleCatalogueCommit(const std::string& folder) {
  const std::string ctlNew = OnDisk(folder, std::string(kCtl) + kNew);
  if (Exists(ctlNew)) {
    DropNewFiles(folder);
  } else {
    for (const char* name : {kExt, kZuvur}) {
      const std::string from = OnDisk(folder, std::string(name) + kNew);
      const std::string to = OnDisk(folder, name);
      // Only files this writer made are put in place; anything else in the way goes.
      if (IsRegularFile(from) && !to.empty())
        ::rename(from.c_str(), to.c_str());
      else if (Exists(from))
        ::unlink(from.c_str());
    }
  }
  SyncFolder(folder);
}

// ---- Save order and saving ------------------------------------------------------------------------

void TBibleCtl::BibleControlSort(TModuleHandles& handles) {
  Dirty = true;
  std::vector<std::pair<std::string, TInt>> keys;
  for (TInt h = 0; h < Count; ++h) {
    const std::uint8_t header = Entries[h].ModuleHeader;
    if (header != 1 && header != 2) continue;
    std::string abbreviation = Strings[h].ModuleAbr;
    const std::string group = SortGroup(abbreviation, Entries[h].ModuleCode);
    if (IsUserCompiledTextModuleName(abbreviation)) abbreviation[0] = '!';
    keys.emplace_back(ModuleAbrUpper(std::string(gModuleHeaderNames[header]) + " " + group + " " + abbreviation), h);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
  handles.clear();
  for (const auto& key : keys) handles.push_back(key.second);
  EndAccess();
}

void TBibleCtl::BuildCatalogueFiles(std::string& records, TStringList& extLines, TStringList& listing) {
  TModuleHandles order;
  BibleControlSort(order);
  for (const TInt h : order) {
    const TBibleControlEntry& e = Entries[h];
    const TBibleControlV& s = Strings[h];
    // A line break inside a string would shift every later group of Bible.Ext.
    if (HasLineBreak(s)) {
      SignalContinue("Damaged Module: " + s.ModuleAbr + " " + s.ModulePath);
      continue;
    }
    std::string line;
    try {
      FileSaveBibleControlEntry(e, s, line);
      listing.push_back(line);
    } catch (const VrnError&) {
      SignalContinue("Damaged Module: " + s.ModuleAbr + " " + s.ModulePath);
    }
    std::uint8_t record[kBibleControlRecordSize];
    EncodeBibleControlEntry(e, record);
    records.append(reinterpret_cast<const char*>(record), sizeof record);
    PushStrings(s, extLines);
  }
}

bool TBibleCtl::FileSaveBibleControl(const std::string& folder, TStringList& listing) {
  listing.clear();
  std::string records;
  TStringList extLines;
  BuildCatalogueFiles(records, extLines, listing);
  return WriteNew(OnDisk(folder, std::string(kCtl) + kNew), records, "Bible.Ctl.new") &&
         WriteNew(OnDisk(folder, std::string(kExt) + kNew), JoinLines(extLines), "Bible.Ext.new");
}

bool TBibleCtl::FileSave(const std::string& folder) {
  if (!Dirty) return true;
  plat::Progress& progress = *plat::hooks().progress;
  progress.Begin(kCatalogueProgress, "FileSave");
  progress.Status("Saving: " + folder + kZuvur);
  SettleCatalogueCommit(folder);
  TStringList listing;
  bool saved = FileSaveBibleControl(folder, listing) &&
               WriteNew(OnDisk(folder, std::string(kZuvur) + kNew), JoinLines(listing), "Zuvur.Evu.new");
  if (!saved || !RenameInto(folder, kCtl, kCtl)) {
    // Nothing is in place yet: the old files stay as they were.
    DropNewFiles(folder);
    saved = false;
  } else {
    // From here the next settle completes what a failure leaves.
    saved = RenameInto(folder, kExt, kExt) && RenameInto(folder, kZuvur, kZuvur);
  }
  SyncFolder(folder);
  if (saved) Dirty = false;
  progress.End(kCatalogueProgress);
  return saved;
}

// ---- Loading -----------------------------------------------------------------------------------------

void TBibleCtl::FileLoad(const std::string& folder, bool inactivateForRebuild) {
  plat::Progress& progress = *plat::hooks().progress;
  progress.Begin(kCatalogueProgress, "FileLoad");
  progress.Status("Loading: " + folder + kCtl);
  InitialBibleCtl();
  SettleCatalogueCommit(folder);

  TStringList lines;
  if (ReadExtLines(folder, lines)) {
    std::string records;
    const std::string ctl = OnDisk(folder, kCtl);
    const bool haveCtl = ReadBytes(ctl, kMaxCatalogueBytes, records);
    const bool ctlDamaged = !haveCtl && Exists(ctl);
    if (ctlDamaged || !CatalogueFilesFit(lines.size(), haveCtl ? static_cast<std::int64_t>(records.size()) : -1)) {
      // The pair is kept for inspection and this start rebuilds the catalogue. The log names
      // the file at fault: Bible.Ext when its lines are not whole entries, else Bible.Ctl (it
      // cannot be read, or its records are not one per entry).
      const bool extWhole = lines.size() % kBibleExtLinesPerEntry == 0 &&
                            lines.size() / kBibleExtLinesPerEntry <= static_cast<std::size_t>(kMaxModuleHandle) + 1;
      const char* const atFault = !ctlDamaged && !extWhole ? kExt : kCtl;
      StartupLog(std::string(atFault) + " Corrupted");
      // Both files leave the folder whole (the trash, else a ".bad" name no earlier damage
      // took), and the start says once which was damaged and where it went.
      TDamagedFileNotice notice;
      notice.kind = TDamagedFileKind::Catalogue;
      for (const char* name : {atFault, atFault == kExt ? kCtl : kExt}) {
        const std::string from = OnDisk(folder, name);
        if (!Exists(from)) continue;
        std::string keptAt;
        const TSetAside where = SetDamagedFileAside(from, keptAt);
        StartupLog(std::string("  ") + name + (where == TSetAside::Trash     ? " moved to the trash"
                                               : where == TSetAside::Renamed ? " renamed to " + keptAt
                                                                             : " left in place"));
        if (name == atFault) {
          notice.file = from;
          notice.where = where;
          notice.keptAt = keptAt;
        }
      }
      if (!notice.file.empty()) NoteDamagedFile(notice);
      SyncFolder(folder);
      DeleteControlFile();
    } else {
      const TInt n = static_cast<TInt>(lines.size() / kBibleExtLinesPerEntry);
      GrowArrays(n);
      for (TInt i = 0; i < n; ++i) {
        if (haveCtl)
          Entries[i] = DecodeBibleControlEntry(reinterpret_cast<const std::uint8_t*>(records.data()) +
                                               static_cast<std::size_t>(i) * kBibleControlRecordSize);
        States[i].NoteType = ModuleCodeToNoteType(Entries[i].ModuleCode);
        Strings[i] = StringsOfGroup(lines, static_cast<std::size_t>(i) * kBibleExtLinesPerEntry);
      }
      Count = n;
    }
  }

  InitialFastIndexing();
  progress.Status("Deleting Invalid Entries from: " + folder + kCtl);
  std::string line;
  for (TInt h = Count - 1; h >= 0; --h) {
    const std::string& abbreviation = Strings[h].ModuleAbr;
    if (IsInstallationModule(abbreviation)) continue;
    const TBibleControlEntry& e = Entries[h];
    const std::string& stored = Strings[h].ModulePath;
    bool invalid = (e.ModuleHeader != 1 && e.ModuleHeader != 2) || e.ModuleCode == kModuleCodeUndefined ||
                   !ValidateModuleAbr(abbreviation) || !IsValidStoredPath(stored);
    if (!invalid && e.ModuleDBCode == 1) {
      const std::string path = ResolveStoredPath(stored);
      invalid = IsOnHardDrive(path) && !Directory_Exists(path);
    }
    if (invalid) DeleteEntry(h, line);
  }

  if (!GetControlFileExists()) {
    if (inactivateForRebuild) DeleteControlFile();
    SetCdRomPath("");
    SetCdDate("0000/00/00");
    SetHardDiskPath("");
    SetUserHardDiskPath("");
  }
  ModuleDefault.fill(0);
  EndAccess();
  progress.End(kCatalogueProgress);
}

bool TBibleCtl::GetControlFileExists() {
  bool usable = true;
  if (!FindModuleType(ntVSN, 0)) {
    StartupLog("ControlFile - No Bible Modules");
    usable = false;
  } else if (GetModulePath().empty()) {
    StartupLog("ControlFile - No Path for Bible Module");
    usable = false;
  } else if (GetPgm() == "Reconfigure") {
    StartupLog("ControlFile - Reconfigure");
    usable = false;
  }
  EndAccess();
  return usable;
}

void TBibleCtl::DeleteControlFile() {
  for (TInt h = 0; h < Count; ++h) {
    if (Entries[h].ModuleCode == kModuleCodeControl) continue;
    const std::string path = ResolveStoredPath(Strings[h].ModulePath);
    if (path.empty() || IsOnHardDrive(path) || IsOnUserHardDrive(path) || IsOnCDRom(path))
      Entries[h].ModuleHeader = 0;
  }
  Dirty = true;
  SetPgm("Reconfigure");
  if (!gUserDataPath.empty() && gUserDataPath != gProgramPath) FileSave(gUserDataPath);
  InitialFastIndexing();
  EndAccess();
}

// ---- Pseudo-entries ------------------------------------------------------------------------------------

void TBibleCtl::SetPseudoEntry(const char* name, const char* property, const std::string& value) {
  const TInt saved = ModuleHandle;
  if (!FindModule(name)) AddModuleWithModuleCode(name, kModuleCodeControl);
  RangeCheck(property);
  SetModuleCode(kModuleCodeControl);
  SetModuleTitle(value);
  Restore(saved);
}

std::string TBibleCtl::PseudoEntryTitle(const char* name) {
  const TInt saved = ModuleHandle;
  const bool found = FindModule(name);
  const std::string title = found ? Strings[ModuleHandle].ModuleTitle : std::string();
  Restore(saved);
  return title;
}

void TBibleCtl::SetCdRomPath(const std::string& value) { SetPseudoEntry("&CD", "CdRomPath", value); }
std::string TBibleCtl::GetCdRomPath() { return PseudoEntryTitle("&CD"); }

void TBibleCtl::SetCdDate(const std::string& value) { SetPseudoEntry("&CDDATE", "CdDate", value); }
std::string TBibleCtl::GetCDDate() {
  const TInt saved = ModuleHandle;
  const bool found = FindModule("&CDDATE");
  Restore(saved);
  return found ? PseudoEntryTitle("&CDDATE") : "0000/00/00";
}

void TBibleCtl::SetCdType(TInt edition) {
  const std::string name =
      edition >= 0 && edition < kCdEditionCount ? std::string(gCdEditionNames[edition]) : std::to_string(edition);
  SetPseudoEntry("&CDTYPE", "CdType", name);
}

TInt TBibleCtl::GetCdType() {
  const TInt saved = ModuleHandle;
  const bool found = FindModule("&CDTYPE");
  Restore(saved);
  if (!found) SetCdType(GetCDRomType());
  const std::string name = PseudoEntryTitle("&CDTYPE");
  for (int edition = 0; edition < kCdEditionCount; ++edition)
    if (gCdEditionNames[edition] == name) return edition;
  return 3;
}

void TBibleCtl::SetHardDiskPath(const std::string& value) { SetPseudoEntry("&HD", "HardDiskPath", value); }
void TBibleCtl::SetUserHardDiskPath(const std::string& value) { SetPseudoEntry("&UD", "UserHardDiskPath", value); }
void TBibleCtl::SetSharedHardDiskPath(const std::string& value) {
  SetPseudoEntry("&SD", "SharedHardDiskPath", value);
}

void TBibleCtl::SetPgm(const std::string& value) { SetPseudoEntry("&&PGM", "Pgm", value); }
std::string TBibleCtl::GetPgm() { return PseudoEntryTitle("&&PGM"); }

void TBibleCtl::SetSystemInfo(const std::string& value) {
  std::string text = value;
  if (text.empty()) {
    std::string screen;
    GetScreenCharacteristicsValues(75, screen);
    text = SystemDescription() + "; " + screen;
  }
  SetPseudoEntry("&SYSTEM", "SystemInfo", text);
}

std::string TBibleCtl::GetSystemInfo() {
  SetSystemInfo("");
  return PseudoEntryTitle("&SYSTEM");
}

// ---- The unit's routines ----------------------------------------------------------------------------------

void ZuvurEvuLog(const std::string& text) {
  if (!gBibleCtl) return;
  if (gBibleCtl->Dirty) gBibleCtl->FileSave(gUserDataPath);
  StartupLog(text);
  TStringList lines;
  LoadFromFile(lines, gUserDataPath + kZuvur, false);
  for (const std::string& line : lines) StartupLog(line);
}

void InitialBibleCtl() {
  plat::Progress& progress = *plat::hooks().progress;
  progress.Begin(kCatalogueProgress, "InitialBibleCtl");
  if (gSetupPath != ".") GetSPPath();
  delete gBibleCtl;
  gBibleCtl = new TBibleCtl;
  if (!gSetupPath.empty() && File_Exists(MakePath(gSetupPath) + "Common.801")) {
    // Running from the install source: a placeholder Bible, no folders, nothing loaded.
    gBibleCtl->AddModuleWithNoteType("_DUMMY_", ntVSN);
    ++gBibleCtl->Count;
    gProgramPath.clear();
    gUserDataPath.clear();
    gSharedPath.clear();
    gCDPath.clear();
  } else {
    gSetupPath.clear();
    gBibleCtl->GetHDPath();
    SaveStartupLogFile();
    gBibleCtl->GetCdPath();
    if (gBibleCtl->Dirty) {
      gBibleCtl->FileSave(gUserDataPath);
      gBibleCtl->FileLoad(gUserDataPath);
    }
  }
  gBibleCtl->EndAccess();
  progress.End(kCatalogueProgress);
}
