// Catalogue look-up: the sorted abbreviation list with its search cache, the fast index by
// (note type, note pointer) and the small queries built on them.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

#include "engine/catalogue/biblectl.h"
#include "engine/enginestate.h"
#include "engine/catalogue/modulepaths.h"
#include "foundation/messages/errors.h"
#include "foundation/text/tools.h"
#include "platform/files.h"

namespace {

bool Equal(const std::string& a, const std::string& b) { return CompareModuleAbr(a, b) == 0; }

// The local date of a modification time as "yyyymmdd".
std::string DayOf(std::time_t t) {
  std::tm local{};
  if (!localtime_r(&t, &local)) return "00000000";
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

std::string Slashed(const std::string& day) {
  return day.substr(0, 4) + "/" + day.substr(4, 2) + "/" + day.substr(6, 2);
}

std::string NoSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The newest date of the files of a folder, leaving out names of `skip` (without case).
std::string NewestFileDay(const std::string& folder, const std::vector<std::string>& skip) {
  std::string newest = "00000000";
  const std::string native = plat::ResolvePath(folder);
  if (native.empty()) return newest;
  for (const plat::DirEntry& e : plat::ListFolder(native)) {
    if (e.isDir) continue;
    const std::string folded = plat::FoldName(e.name);
    if (std::any_of(skip.begin(), skip.end(), [&](const std::string& s) { return plat::FoldName(s) == folded; }))
      continue;
    newest = std::max(newest, DayOf(e.mtime));
  }
  return newest;
}

}  // namespace

// ---- The abbreviation list -------------------------------------------------------------------

void InitialFastIndexingModuleAbrAdd(TAbbreviationList& list, const std::string& name, TInt handle, TInt position) {
  const std::string upper = ModuleAbrUpper(name);
  std::size_t at = static_cast<std::size_t>(std::max(std::abs(position) - 1, 0));
  if (at > list.size()) at = list.size();
  // A position that does not bracket the name (a stale one) starts the walk from the front.
  if (at > 0 && CompareModuleAbr(upper, list[at - 1].Name) < 0) at = 0;
  while (at < list.size() && CompareModuleAbr(upper, list[at].Name) > 0) ++at;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), TAbbreviationLine{upper, handle});
}

void TBibleCtl::AbbreviationInsert(const std::string& name, TInt handle) {
  const std::string upper = ModuleAbrUpper(name);
  auto at = std::lower_bound(AbbreviationList.begin(), AbbreviationList.end(), upper,
                             [](const TAbbreviationLine& l, const std::string& n) { return CompareModuleAbr(l.Name, n) < 0; });
  AbbreviationList.insert(at, TAbbreviationLine{upper, handle});
}

bool TBibleCtl::FindModule(const std::string& name) {
  const TInt length = static_cast<TInt>(AbbreviationList.size());
  if (length == 0) {
    LastFindPosition = 0;
    EndAccess();
    return false;
  }
  if (gLastFindIndex >= 0 && gLastFindIndex < length && Equal(AbbreviationList[gLastFindIndex].Name, name)) {
    Select(AbbreviationList[gLastFindIndex].Handle);
    LastFindPosition = gLastFindIndex;
    return true;
  }
  TInt lo = 0, hi = length - 1;
  while (hi - lo > 1) {
    const TInt mid = (lo + hi) / 2;
    if (CompareModuleAbr(name, AbbreviationList[mid].Name) > 0)
      lo = mid;
    else
      hi = mid;
  }
  TInt hit = -1;
  if (Equal(AbbreviationList[lo].Name, name))
    hit = lo;
  else if (Equal(AbbreviationList[hi].Name, name))
    hit = hi;
  if (hit < 0) {
    LastFindPosition = -lo;
    EndAccess();
    return false;
  }
  Select(AbbreviationList[hit].Handle);
  gLastFindIndex = LastFindPosition = hit;
  return true;
}

bool TBibleCtl::FindActiveModule(const std::string& name) {
  if (FindModule(name) && Entries[ModuleHandle].ModuleHeader == 1) return true;
  EndAccess();
  return false;
}

bool TBibleCtl::FindModuleType(TNoteType noteType, TNotePtr notePtr) {
  if (noteType >= kNoteTypeSlots || notePtr < 0 || notePtr >= TypeCount[noteType]) {
    EndAccess();
    return false;
  }
  const TInt handle = States[notePtr].FastIndex[noteType];
  if (handle < 0 || handle >= Count || Entries[handle].ModuleCode == kModuleCodeUndefined) {
    EndAccess();
    return false;
  }
  Select(handle);
  return Entries[handle].ModuleHeader == 1;
}

// ---- The fast index ----------------------------------------------------------------------------

void TBibleCtl::InitialFastIndexing() {
  AbbreviationList.clear();
  TypeCount.fill(0);
  for (TBibleControlState& state : States) state.IndexedType = -1;
  for (TInt h = 0; h < Count; ++h) {
    if (Entries[h].ModuleHeader != 1) continue;
    const std::string& abbreviation = Strings[h].ModuleAbr;
    AbbreviationList.push_back({ModuleAbrUpper(abbreviation), h});
    const std::string alias = ModuleAbrUpper(StoredPathPrefix(Strings[h].ModulePath));
    if (IsValidAlias(abbreviation, alias)) AbbreviationList.push_back({alias, h});
    FastIndexAppend(h, States[h].NoteType);
  }
  std::stable_sort(AbbreviationList.begin(), AbbreviationList.end(),
                   [](const TAbbreviationLine& a, const TAbbreviationLine& b) { return CompareModuleAbr(a.Name, b.Name) < 0; });
  ++ChangeCount;
}

void TBibleCtl::InitialFastIndexingEntryAdd(TInt handle, TNoteType noteType) {
  if (handle < 0 || handle >= Capacity()) Signal("BibleCtl: InitialFastIndexingEntryAdd - Range Error " + std::to_string(handle));
  FastIndexAppend(handle, noteType);
}

void TBibleCtl::FastIndexAppend(TInt handle, TNoteType noteType) {
  if (noteType >= kNoteTypeSlots)
    Signal("BibleCtl: InitialFastIndexingEntryAdd - Invalid NoteType " + std::to_string(noteType));
  ColumnRemove(handle);
  const TInt row = TypeCount[noteType];
  if (row >= Capacity()) Signal("BibleCtl: InitialFastIndexingEntryAdd - Range Error " + std::to_string(row));
  States[row].FastIndex[noteType] = handle;
  States[handle].NotePtr = row;
  States[handle].IndexedType = noteType;
  TypeCount[noteType] = row + 1;
  ++ChangeCount;
}

void TBibleCtl::ColumnRemove(TInt handle) {
  TBibleControlState& state = States[handle];
  const int t = state.IndexedType;
  if (t < 0) return;
  state.IndexedType = -1;
  const TInt p = state.NotePtr;
  const TInt last = TypeCount[t] - 1;
  if (p < 0 || p > last || States[p].FastIndex[t] != handle) return;
  // The rows below close up; exactly those entries get a note pointer one lower.
  for (TInt r = p + 1; r <= last; ++r) {
    const TInt moved = States[r].FastIndex[t];
    States[r - 1].FastIndex[t] = moved;
    States[moved].NotePtr = r - 1;
  }
  States[last].FastIndex[t] = 0;
  TypeCount[t] = last;
  ++ChangeCount;
}

void TBibleCtl::FastIndexRemove(TInt handle) {
  ColumnRemove(handle);
  AbbreviationList.erase(std::remove_if(AbbreviationList.begin(), AbbreviationList.end(),
                                        [&](const TAbbreviationLine& l) { return l.Handle == handle; }),
                         AbbreviationList.end());
}

void TBibleCtl::InitialFastIndexingEntryDelete(const std::string& name, TNoteType) {
  if (!FindModule(name)) return;
  const TInt handle = ModuleHandle;
  FastIndexRemove(handle);
  Entries[handle].ModuleHeader = 0;
}

bool TBibleCtl::GetNextModuleHandle(TInt& handle) {
  handle = handle == -1 ? 0 : handle + 1;
  for (; handle >= 0 && handle < Count; ++handle) {
    const std::uint8_t header = Entries[handle].ModuleHeader;
    if (header == 1 || header == 2) {
      Select(handle);
      return true;
    }
  }
  EndAccess();
  return false;
}

// ---- Queries that keep the current entry ------------------------------------------------------------

std::string TBibleCtl::Name(TNoteType noteType, TNotePtr notePtr) {
  const TInt saved = ModuleHandle;
  const std::string name = FindModuleType(noteType, notePtr) ? Strings[ModuleHandle].ModuleAbr : std::string();
  Restore(saved);
  return name;
}

std::string TBibleCtl::Title(TNoteType noteType, TNotePtr notePtr) {
  const TInt saved = ModuleHandle;
  std::string title;
  if (FindModuleType(noteType, notePtr))
    title = Strings[ModuleHandle].ModuleAbr + " - " + Strings[ModuleHandle].ModuleTitle;
  else if (noteType == ntUnassigned && notePtr == -1 && saved >= 0 && saved < Count)
    title = Strings[saved].ModuleAbr + " - " + Strings[saved].ModuleTitle;
  if (title.empty()) title = NoteTypeToStr(noteType) + "-" + std::to_string(notePtr);
  Restore(saved);
  return title;
}

std::string TBibleCtl::TitleAndDate(TNoteType noteType, TNotePtr notePtr) {
  const TInt saved = ModuleHandle;
  std::string title;
  if (FindModuleType(noteType, notePtr)) {
    const TInt h = ModuleHandle;
    title = Strings[h].ModuleAbr + " - " + Strings[h].ModuleTitle;
    if (!Entries[h].ModuleDate.empty()) title += " <" + Entries[h].ModuleDate + ">";
  } else if (noteType == ntUnassigned && notePtr == -1 && saved >= 0 && saved < Count) {
    title = Strings[saved].ModuleAbr + " - " + Strings[saved].ModuleTitle;
  }
  Restore(saved);
  return title;
}

TInt TBibleCtl::GetModuleSpan() const {
  const TBibleControlEntry& e = Entry("ModuleSpan");
  if (e.ModuleCode == 10) return 200;
  if (e.ModuleDBCode != 0) return 3000;
  return Equal(Strings[ModuleHandle].ModuleAbr, "4TOPICS") || GetModuleRadix() == 4 ? 1000 : 3000;
}

TInt TBibleCtl::GetModuleTypeSpan(TNoteType noteType, TNotePtr notePtr) {
  const TInt saved = ModuleHandle;
  const TInt span = FindModuleType(noteType, notePtr) ? GetModuleSpan() : 3000;
  Restore(saved);
  return span;
}

// The walks pass over pointers that are not usable (a module on an absent CD), so one such
// module never hides the ones after it.
TNotePtr TBibleCtl::GetModuleTSK() {
  const TInt saved = ModuleHandle;
  TNotePtr tsk = -1, lastBinary = -1, last = -1;
  for (TNotePtr p = 0; p < TypeCount[ntNTS]; ++p) {
    if (!FindModuleType(ntNTS, p) || Entries[ModuleHandle].ModuleCode != 7) continue;
    if (tsk < 0 && Equal(Strings[ModuleHandle].ModuleAbr, "TSK")) tsk = p;
    if (Entries[ModuleHandle].ModuleDBCode == 1) lastBinary = p;
    last = p;
  }
  Restore(saved);
  return tsk >= 0 ? tsk : (lastBinary >= 0 ? lastBinary : last);
}

TNotePtr TBibleCtl::GetModuleThemes() {
  const TInt saved = ModuleHandle;
  TNotePtr firstBinary = -1, last = -1;
  for (TNotePtr p = 0; p < TypeCount[ntNTS]; ++p) {
    if (!FindModuleType(ntNTS, p) || Entries[ModuleHandle].ModuleCode != 21) continue;
    if (firstBinary < 0 && Entries[ModuleHandle].ModuleDBCode == 1) firstBinary = p;
    last = p;
  }
  Restore(saved);
  return firstBinary >= 0 ? firstBinary : last;
}

TInt TBibleCtl::GetModuleOldest() const {
  TInt oldest = -1;
  for (TInt h = 0; h < Count; ++h) {
    const TMds* set = States[h].ModuleDatabasePtr;
    if (set && (oldest < 0 || set->UseCount < States[oldest].ModuleDatabasePtr->UseCount)) oldest = h;
  }
  return oldest;
}

std::string TBibleCtl::GetModuleLastAccessDate(TNoteType noteType, TNotePtr notePtr) {
  const TInt saved = ModuleHandle;
  std::string date;
  if (FindModuleType(noteType, notePtr)) date = LastAccessDate(ModuleHandle);
  Restore(saved);
  return date;
}

std::string TBibleCtl::LastAccessDate(TInt handle) {
  const TInt saved = ModuleHandle;
  Select(handle);
  const TBibleControlEntry& e = Entries[handle];
  const std::string path = GetModulePath();
  std::string day = "00000000";
  std::string suffix;
  if (e.ModuleDBCode == 1 && !path.empty() && path != "*") {
    const std::string folder = NoSlash(path);
    const std::string own = folder.substr(folder.find_last_of('/') + 1);
    day = NewestFileDay(folder + "/", {"Version.Dat", "Version.Ext", "TextOpt.Dat", own});
    if (e.ModuleErrorCount > 10) suffix += ",Errors=" + std::to_string(e.ModuleErrorCount);
    if (e.ModuleUserCompiled) suffix += ",User";
  } else if (e.ModuleDBCode == 3 && !path.empty() && path != "*") {
    struct stat st;
    const std::string native = plat::ResolvePath(NoSlash(path));
    if (!native.empty() && ::stat(native.c_str(), &st) == 0) day = DayOf(st.st_mtime);
  } else if (e.ModuleDBCode == 0) {
    const std::string folder = GetModuleNoteControlPath();
    if (!folder.empty()) day = NewestFileDay(folder, {});
  }
  Restore(saved);
  std::string text = day == "00000000" ? std::string() : Slashed(day);
  text += suffix;
  // Trimmed: without a date the suffixes stand alone.
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}
