#include "setup/archives/backup.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include <unistd.h>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "foundation/files/notefolders.h"
#include "foundation/common.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"

namespace backup {

namespace {

std::string TwoDigits(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Characters 2 to 6 as a number; -1 when they are not five digits.
TInt FileNumber(const std::string& name) {
  if (name.size() < 6) return -1;
  const std::string digits = name.substr(1, 5);
  return AllDigits(digits) ? std::stoi(digits) : -1;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string Folded(const std::string& s) { return plat::FoldName(s); }

// The files of folder, a folder inside the module folder root. A link is stored as the file
// it names only when that file lies inside the module folder: a link leading elsewhere would
// put a file the module does not own into the archive.
std::vector<std::string> FilesOf(const std::string& folder, const std::string& mask, const std::string& root) {
  std::vector<std::string> names;
  for (const plat::DirEntry& e : plat::ListFolder(folder, mask)) {
    if (e.isDir) continue;
    if (e.isSymlink) {
      // The target, as the link names it, must lie inside the module folder once every
      // further link is followed; a missing target inside it is tried (and reported) as a file.
      std::string target;
      char buf[PATH_MAX];
      const ssize_t n = ::readlink((folder + e.name).c_str(), buf, sizeof buf);
      if (n > 0) target.assign(buf, static_cast<std::size_t>(n));
      if (!target.empty() && target[0] != '/') target = folder + target;
      const bool under = !target.empty() && target.compare(0, root.size(), root) == 0;
      if (!under || !plat::IsConfined(root, target.substr(root.size()))) {
        StartupLog("Backup: " + folder + e.name + " skipped: a link that leads out of the module folder " + root);
        continue;
      }
    }
    names.push_back(e.name);
  }
  return names;
}

// The module folder of the note folders base + "00/", "03/", ...
std::string NoteFoldersRoot(const std::string& base) {
  const std::size_t slash = base.find_last_of('/');
  return slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
}

// Folders 00, step, 2*step, ... up to top of base; each file the filter accepts.
template <typename Accept>
void Walk(const std::string& base, int step, TInt top, const std::string& mask, Accept accept,
          std::vector<TPick>& picks) {
  for (int n = 0; n <= top && n <= 99; n += step) {
    const std::string folder = base + TwoDigits(n) + "/";
    for (const std::string& name : FilesOf(folder, mask, NoteFoldersRoot(base)))
      if (accept(name, n == 0)) picks.push_back({folder, name});
  }
}

// The candidates of a topic (T) or notes (V) folder and the rule that writes them.
int SelectTextFiles(const std::string& base, char letter, bool skip2999, TInt radix, TInt span, TInt first,
                    TInt last, std::vector<TPick>& picks) {
  if (radix <= 0 || span <= 0) return kMsgNoRadix;
  first = (first / radix) * radix;
  const TInt top = span >= 1000 ? (last / span) * (span / 1000) : (last / span) * (span / 100);
  const int step = letter == 'T' ? std::max<TInt>(1, span / 1000) : 3;
  Walk(base, step, top, "*.*",
       [&](const std::string& name, bool folder00) {
         const std::string folded = Folded(name);
         if (skip2999 && folded == "t02999") return false;
         const bool special = folded == "fonts.map" || folded == "replace.lst" || folded == "fonts.win";
         const char c = Upper(name[0]);
         const TInt number = FileNumber(name);
         const bool numbered = number >= 0 && (c == 'I' || c == 'M' || c == letter) &&
                               (c != letter || name.size() == 6);
         if (!special && !numbered) return false;
         if (numbered && number >= first && number <= last) return true;
         if (folder00 && number == 3000) return true;
         return c == 'F' || c == 'I' || c == 'L' || c == 'M' || c == 'R';
       },
       picks);
  return 0;
}

std::string ArchiveNameOf(const std::string& abbreviation) {
  const std::string alias = gBibleCtl ? gBibleCtl->GetModuleAlias() : "";
  return alias.empty() ? abbreviation : alias;
}

bool PowerUserFlag(const std::string& folder) {
  return Userlevel(1) || (!gCDPath.empty() && PosText(gCDPath, folder) > 0);
}

bool WriteArchive(const TBackupJob& job, const std::string& name, int radix, int noteType,
                  const std::vector<TPick>& picks, arc::TArchiveEvents& events) {
  arc::TArchiveWriter writer(events);
  const std::int64_t nominal = job.internetFormat ? arc::kInternetVolume : arc::kFloppyVolume;
  const std::string target = MakePath(job.target);
  if (!writer.Init(target, name, job.title, nominal, job.internetFormat ? false : job.compress)) return false;
  for (const TPick& p : picks) {
    if (events.Pump()) {
      writer.Abort();
      events.Error(0, "Backup stopped: no backup was made of " + job.abbreviation + ".");
      return false;
    }
    if (!writer.AddFile(p.folder, p.name, radix, noteType, PowerUserFlag(p.folder))) {
      events.Error(0, "No backup was made of " + job.abbreviation + ".");
      return false;
    }
  }
  if (!writer.End()) {
    events.Error(0, "No backup was made of " + job.abbreviation + ".");
    return false;
  }
  events.Log("Backup: " + job.abbreviation + " into " + target + name + " (" +
             std::to_string(writer.volumeCount()) + " volumes)");
  return true;
}

bool SelectModule(const TBackupJob& job) {
  return gBibleCtl && gBibleCtl->FindActiveModule(job.abbreviation);
}

bool ParseRange(const TBackupJob& job, const std::string& text, TNoteType rangeType, TNotePtr rangePtr,
                TInt& first, TInt& last) {
  first = 0;
  last = 0;
  return GetRange(rangeType, rangePtr, text, last, first) == 0;
}

}  // namespace

int SelectLexFiles(const std::string& base, int noteType, TInt radix, TInt span, TInt first, TInt last,
                   std::vector<TPick>& picks) {
  if (radix <= 0 || span <= 0) return kMsgNoRadix;
  first = (first / radix) * radix;
  const TInt top = (last / span) * std::max<TInt>(1, span / 1000);
  const std::string mask = noteType == 1 ? "h?????" : "g?????";
  Walk(base, 3, top, mask,
       [&](const std::string& name, bool folder00) {
         const TInt number = FileNumber(name);
         if (number < 0 || name.size() != 6) return false;
         return (number >= first && number <= last) || (folder00 && number == 3000);
       },
       picks);
  return 0;
}

int SelectTopicFiles(const std::string& base, TInt radix, TInt span, TInt first, TInt last, std::vector<TPick>& picks) {
  return SelectTextFiles(base, 'T', true, radix, span, first, last, picks);
}

int SelectNoteFiles(const std::string& base, TInt radix, TInt span, TInt first, TInt last, std::vector<TPick>& picks) {
  return SelectTextFiles(base, 'V', false, radix, span, first, last, picks);
}

int VersesToNotes(TInt& first, TInt& last) {
  if (first == 1 && last == kBibleVerses) return 0;
  if (first < kNewTestamentStart && last >= kNewTestamentStart) return kMsgInvalidModuleRange;
  if (last < kNewTestamentStart) {
    first += kBibleVerses - (kNewTestamentStart - 1);
    last += kBibleVerses - (kNewTestamentStart - 1);
  } else {
    first -= kNewTestamentStart - 1;
    last -= kNewTestamentStart - 1;
  }
  return 0;
}

std::vector<TPick> SelectFolderFiles(const std::string& folder, bool skipCtl, const std::string& root) {
  std::vector<TPick> picks;
  const std::string base = MakePath(folder);
  for (const std::string& name : FilesOf(base, "*.*", root.empty() ? base : MakePath(root))) {
    if (skipCtl && name.size() > 4 && Folded(name.substr(name.size() - 4)) == ".ctl") continue;
    picks.push_back({base, name});
  }
  return picks;
}

bool SpellingDictionariesExist() {
  for (const std::string& folder : {GetSystemSpellDictionaryPath(), GetUserSpellDictionaryPath()})
    if (!FilesOf(folder, "*.Dct", folder).empty()) return true;
  return false;
}

bool IsSystemMarkup(const std::string& abbreviation, TNoteType noteType) {
  return noteType == 4 && Folded(abbreviation) == "sysmrk";
}

bool BackupLex(const TBackupJob& job, arc::TArchiveEvents& events) {
  // An empty range is every definition ("1 - 8853" Hebrew, "1 - 5999" Greek).
  const std::string range = job.range;
  TInt first = 1, last = job.noteType == 1 ? 8853 : 5999;
  if (!range.empty() && !ParseRange(job, range, job.noteType, job.notePtr, first, last)) {
    events.Error(kMsgInvalidDefinitionRange, range);
    return false;
  }
  if (job.noteType == 0 && last > 5998) last = 5999;
  if (!SelectModule(job)) return false;
  if (gBibleCtl->GetModuleDBCode() == 1) return BackUpVsn(job, events);
  const std::string base = CreateNoteDirectoryPath(job.abbreviation, -1);
  gBibleCtl->FindActiveModule(job.abbreviation);
  const std::string name = ArchiveNameOf(job.abbreviation);
  const TInt radix = gBibleCtl->GetModuleRadix(), span = gBibleCtl->GetModuleSpan();
  std::vector<TPick> picks;
  if (const int m = SelectLexFiles(base, job.noteType, radix, span, first, last, picks)) {
    events.Error(m, job.abbreviation);
    return false;
  }
  return WriteArchive(job, name, radix, job.noteType, picks, events);
}

bool BackupTpc(const TBackupJob& job, arc::TArchiveEvents& events) {
  const std::string range = job.range;  // empty: "0 - 99997"
  TInt first = 0, last = 99997;
  if (!range.empty() && !ParseRange(job, range, job.noteType, job.notePtr, first, last)) {
    events.Error(kMsgInvalidTopicRange, range);
    return false;
  }
  if (!SelectModule(job)) return false;
  if (gBibleCtl->GetModuleDBCode() == 1) return BackUpVsn(job, events);
  const std::string base = CreateNoteDirectoryPath(job.abbreviation, -1);
  gBibleCtl->FindActiveModule(job.abbreviation);
  const std::string name = ArchiveNameOf(job.abbreviation);
  const TInt radix = gBibleCtl->GetModuleRadix(), span = gBibleCtl->GetModuleSpan();
  std::vector<TPick> picks;
  if (const int m = SelectTopicFiles(base, radix, span, first, last, picks)) {
    events.Error(m, job.abbreviation);
    return false;
  }
  return WriteArchive(job, name, radix, 2, picks, events);
}

bool BackupNts(const TBackupJob& job, arc::TArchiveEvents& events) {
  if (!SelectModule(job)) return false;
  if (gBibleCtl->GetModuleDBCode() == 1) return BackUpVsn(job, events);
  const std::string range = job.range;  // empty: "ge - re", the whole Bible
  TInt first = 1, last = kBibleVerses;
  if ((!range.empty() && !ParseRange(job, range, 5, gMainVersion, first, last)) || VersesToNotes(first, last) != 0) {
    events.Error(kMsgInvalidModuleRange, range);
    return false;
  }
  const std::string base = CreateNoteDirectoryPath(job.abbreviation, -1);
  gBibleCtl->FindActiveModule(job.abbreviation);
  const std::string name = ArchiveNameOf(job.abbreviation);
  const TInt radix = gBibleCtl->GetModuleRadix(), span = gBibleCtl->GetModuleSpan();
  std::vector<TPick> picks;
  if (const int m = SelectNoteFiles(base, radix, span, first, last, picks)) {
    events.Error(m, job.abbreviation);
    return false;
  }
  return WriteArchive(job, name, radix, 4, picks, events);
}

bool BackUpVsn(const TBackupJob& job, arc::TArchiveEvents& events) {
  std::string folder, name;
  bool skipCtl = false;
  if (gBibleCtl && gBibleCtl->FindActiveModule(job.abbreviation)) {
    folder = gBibleCtl->GetModulePath();
    name = IsInstallationModule(job.abbreviation) ? job.abbreviation.substr(1) : ArchiveNameOf(job.abbreviation);
  } else if (Folded(job.abbreviation) == "spellsys" || Folded(job.abbreviation) == "spellusr") {
    folder = Folded(job.abbreviation) == "spellsys" ? GetSystemSpellDictionaryPath() : GetUserSpellDictionaryPath();
    name = job.abbreviation;
    skipCtl = true;
  } else {
    events.Error(0, "Backup:BackUpVsn - Module not found: " + job.abbreviation);
    return false;
  }
  return WriteArchive(job, name, 0, 5, SelectFolderFiles(folder, skipCtl), events);
}

bool RunBackup(TBackupJob job, arc::TArchiveEvents& events) {
  if (job.title.empty() && job.noteType != 12) {
    job.title = IsInstallationModule(job.abbreviation) || !gBibleCtl
                    ? job.abbreviation
                    : gBibleCtl->Title(job.noteType, job.notePtr);
  }
  switch (job.noteType) {
    case 0: case 1: return BackupLex(job, events);
    case 2: return BackupTpc(job, events);
    case 4: return BackupNts(job, events);
    case 5: case 12: return BackUpVsn(job, events);
    default:
      events.Error(0, "Backup: no backup for module " + job.abbreviation);
      return false;
  }
}

}  // namespace backup
