#include "engine/data/mds.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "engine/catalogue/biblectl.h"
#include "engine/data/datafiles.h"
#include "engine/enginehooks.h"
#include "engine/enginelinks.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

const std::array<const char*, kMdsSlots> gSlotFileNames = {"Text.Dat",  "TextNdx.Dat", "Tokens.Dat",  "Version.Dat",
                                                           "Xref.Dat",  "XrefNdx.Dat", "XrefNdxs.Dat"};
std::function<bool(const std::string& path)> gMdsOpenFault;
std::function<bool(int slot, std::int64_t bytes)> gMdsAllocate;
extern std::string gLastDamagedFile;

std::string TMds::SlotPath(int slot) const { return Folder + gSlotFileNames[slot]; }

namespace {

TMds& CurrentSet(const char* routine) {
  if (gCurrentMds == nullptr) Signal(std::string("DllVrsn:") + routine + " - No Current Data Set");
  return *gCurrentMds;
}

bool ValidHandle(TInt handle) { return gBibleCtl != nullptr && handle >= 0 && handle < gBibleCtl->Count; }

void CloseSlot(TMds& m, int slot) {
  if (m.SlotOpen[slot]) {
    if (m.SlotHandle[slot] >= 0) F_Close(m.SlotHandle[slot]);
    TPopulatedVector<std::uint8_t>().swap(m.SlotCache[slot]);
  }
  m.SlotHandle[slot] = -1;
  m.SlotOpen[slot] = false;
  m.SlotSize[slot] = 0;
  m.CopyTried[slot] = false;
}

void CloseSlots(TMds& m) {
  for (int slot = 0; slot < kMdsSlots; ++slot) CloseSlot(m, slot);
}

bool IsCachedSlot(int slot) {
  return slot == kSlotTextNdx || slot == kSlotTokens || slot == kSlotXrefNdx || slot == kSlotXrefNdxs;
}

// Text.Dat is read per verse: it is copied whole on its first read, so a set that is only
// searched by word lists never holds it. Xref.Dat is read once per word of a query and stays
// on disk.
bool IsCopiedOnFirstRead(int slot) { return slot == kSlotText; }

// The damage text of DoInit: shown and logged; the opening then answers 302.
int Damaged(const std::string& path) {
  gLastDamagedFile = path;
  SignalContinue("Damaged Module File - " + path + ". Recompile Module.");
  return kDoInitDamaged;
}

std::string SetMdsPtrText(int error, int number, TNoteType noteType, TNotePtr notePtr, const std::string& abr) {
  return "DllCalls:SetMdsPtr - Error (" + std::to_string(error) + "):" + std::to_string(number) +
         "NoteType=" + NoteTypeToStr(noteType) + " NotePtr=" + std::to_string(notePtr) + " <" + abr + ">";
}

}  // namespace

// ---- Creation ------------------------------------------------------------------------------

namespace {
TMds* gStartSet = nullptr;  // the engine start's set while no entry and no one else frees it

bool HeldByEntry(const TMds* set) {
  if (gBibleCtl != nullptr)
    for (TInt h = 0; h < gBibleCtl->Count; ++h)
      if (gBibleCtl->States[h].ModuleDatabasePtr == set) return true;
  return false;
}
}  // namespace

void MDSKeepStartSet(TMds* set) {
  if (gStartSet != set) MDSFreeStartSet();
  gStartSet = set;
}

void MDSFreeStartSet() {
  TMds* const set = gStartSet;
  if (set == nullptr || set == gCurrentMds || HeldByEntry(set)) return;
  gStartSet = nullptr;
  CloseSlots(*set);
  delete set;
}

TMds* MDSCreate(TInt handle) {
  TMds* set = nullptr;
  if (ValidHandle(handle)) {
    gBibleCtl->SetModuleHandle(handle);
    set = gBibleCtl->GetModuleDatabasePtr();
  }
  if (set != nullptr) {
    CloseSlots(*set);
    *set = TMds();
  } else {
    set = new TMds();
    if (ValidHandle(handle)) gBibleCtl->SetModuleDatabasePtr(set);
  }
  set->DBControl->VersionStd.CodePage = 0;
  set->DBControl->VersionExt.ModuleShortTitle = "????????";
  set->DBControl->VersionExt.ModuleTitle = "????????";
  return set;
}

void MDSDestroy(TInt handle) {
  TMds* set = nullptr;
  if (handle != -1) {
    if (ValidHandle(handle)) {
      gBibleCtl->SetModuleHandle(handle);
      set = gBibleCtl->GetModuleDatabasePtr();
      gBibleCtl->SetModuleDatabasePtr(nullptr);
      gBibleCtl->EndAccess();
    }
    // A set made for the handle outside the catalogue (a tool's) is the current one.
    if (set == nullptr && gCurrentMds != nullptr && gCurrentMds->ModuleHandle == handle) set = gCurrentMds;
  } else {
    set = gCurrentMds;
    // Never leave an entry pointing at a freed set.
    if (set != nullptr && gBibleCtl != nullptr)
      for (TInt h = 0; h < gBibleCtl->Count; ++h)
        if (gBibleCtl->States[h].ModuleDatabasePtr == set) gBibleCtl->States[h].ModuleDatabasePtr = nullptr;
  }
  if (set != nullptr) {
    if (set == gStartSet) gStartSet = nullptr;
    CloseSlots(*set);
    delete set;
  }
  gCurrentMds = nullptr;
}

TMds* MDSGet(TInt handle) {
  if (handle == -1) return nullptr;
  if (gCurrentMds != nullptr && gCurrentMds->ModuleHandle == handle) return gCurrentMds;
  return ValidHandle(handle) ? gBibleCtl->States[handle].ModuleDatabasePtr : nullptr;
}

TInt MDSGetMdsID() { return gCurrentMds != nullptr ? gCurrentMds->ModuleHandle : -1; }

// ---- Slots -----------------------------------------------------------------------------------

bool DLLOpen(int slot, const std::string& fileName) {
  TMds& m = CurrentSet("DLLOpen");
  CloseSlot(m, slot);
  if (gMdsOpenFault && gMdsOpenFault(fileName)) {
    errno = EMFILE;
    return false;
  }
  const int fd = F_Open(fileName, 0);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    F_Close(fd);
    return false;
  }
  m.SlotHandle[slot] = fd;
  m.SlotOpen[slot] = true;
  m.SlotSize[slot] = st.st_size;
  if (IsCachedSlot(slot)) Cache(slot, st.st_size);
  return true;
}

void Cache(int slot, std::int64_t size) {
  TMds& m = CurrentSet("Cache");
  if (!m.SlotOpen[slot] || m.SlotHandle[slot] < 0) return;
  bool allowed = size >= 0 && size <= kMdsLargestCopy && (!gMdsAllocate || gMdsAllocate(slot, size));
  TPopulatedVector<std::uint8_t> copy;
  if (allowed) {
    try {
      copy.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      allowed = false;
    }
  }
  if (!allowed) return;  // the slot goes on reading from disk
  const int fd = m.SlotHandle[slot];
  // Exactly the size measured at the open: a file cut short since then is an I/O error here,
  // never a copy with a missing tail.
  std::int64_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, copy.data() + got, static_cast<std::size_t>(size - got), got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  if (got != size) Signal("DllVrsn:Cache - Cache Read I/O Error. Clean your CD");
  F_Close(fd);
  m.SlotHandle[slot] = -1;
  m.SlotCache[slot] = std::move(copy);
}

void DLLClose(int slot) { CloseSlot(CurrentSet("DLLClose"), slot); }

void DoEnd() {
  if (gCurrentMds != nullptr) CloseSlots(*gCurrentMds);
}

void DRead(int slot, TInt count, void* buffer, std::int64_t offset) {
  TMds& m = CurrentSet("DRead");
  if (count <= 0) return;
  auto* out = static_cast<std::uint8_t*>(buffer);
  if (!m.SlotOpen[slot]) {
    std::memset(out, 0, static_cast<std::size_t>(count));
    return;
  }
  if (m.SlotHandle[slot] < 0) {
    // The memory copy: zeros for the part past its end.
    std::memset(out, 0, static_cast<std::size_t>(count));
    const std::int64_t size = static_cast<std::int64_t>(m.SlotCache[slot].size());
    if (offset < 0) Signal("DllVrsn:F_Seek - Seek Error");
    if (offset < size)
      std::memcpy(out, m.SlotCache[slot].data() + offset, static_cast<std::size_t>(std::min<std::int64_t>(count, size - offset)));
    return;
  }
  if (offset < 0) Signal("DllVrsn:F_Seek - Seek Error");
  if (IsCopiedOnFirstRead(slot) && !m.CopyTried[slot]) {
    m.CopyTried[slot] = true;
    Cache(slot, m.SlotSize[slot]);
    if (m.SlotHandle[slot] < 0) {
      DRead(slot, count, buffer, offset);
      return;
    }
  }
  // One positioned read; zeros past the end of the file as measured at the open. Fewer bytes
  // inside that size: the file was cut short under the open set.
  std::memset(out, 0, static_cast<std::size_t>(count));
  const std::int64_t want = std::min<std::int64_t>(count, std::max<std::int64_t>(0, m.SlotSize[slot] - offset));
  std::int64_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(m.SlotHandle[slot], out + got, static_cast<std::size_t>(want - got), offset + got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  if (got != want) DamagedModuleFile("DRead", slot);
}

// ---- Opening ---------------------------------------------------------------------------------

std::string gLastDamagedFile;

int DoInit(TNoteType noteType, TNotePtr notePtr, const std::string& directory) {
  TMds& m = CurrentSet("DoInit");
  gLastDamagedFile.clear();
  const std::string folder = MakePath(directory);
  m.Folder = folder;
  m.NoteType = noteType;
  m.NotePtr = notePtr;

  // 1. Every file before the header is read.
  for (int slot = 0; slot < kMdsSlots; ++slot) {
    m.RecordSize[slot] = 0;
    const std::string path = folder + gSlotFileNames[slot];
    if (DLLOpen(slot, path)) continue;
    if (slot == kSlotXrefNdxs) continue;
    if (slot == kSlotVersion && DLLOpen(slot, path)) continue;
    return File_Exists(path) ? kDoInitUnopenable : kDoInitMissing;
  }

  // 2. The header.
  m.SeparatorToken = 3;
  DLLClose(kSlotVersion);
  // A header that cannot be loaded leaves no stale parse error behind (Parserr).
  if (!m.DBControl->VersionLoad(folder, folder)) {
    gSearch.ErrorText.clear();
    return kDoInitDamaged;
  }
  const TVersionStd& v = m.DBControl->VersionStd;
  if (v.EncodingOffset < 5 || v.EncodingOffset > 128 || v.NumberOfVerses < 1 || v.NumberOfVerses > (1 << 23) - 1) {
    gSearch.ErrorText.clear();
    return Damaged(m.SlotPath(kSlotVersion));
  }

  // 3. The verse index.
  if (!TextIndexGeometry(m, ReadIndexHeader(kSlotTextNdx))) return Damaged(m.SlotPath(kSlotTextNdx));
  // An index out of order, or a Text.Dat shorter than its index (an empty one too).
  if (const int slot = TextIndexDamage(m); slot >= 0) return Damaged(m.SlotPath(slot));

  // 4. The token cache table.
  if (!LoadCacheTable(folder)) {
    if (m.DBControl->HeaderFormat >= 7) {
      std::string shown;
      ErrMsgRtn(126, folder, shown);
      return kDoInitDamaged;
    }
  }

  // 5. The word index; 6. the Strong's index.
  if (!WordIndexGeometry(m, ReadIndexHeader(kSlotXrefNdx))) return Damaged(m.SlotPath(kSlotXrefNdx));
  if (m.SlotOpen[kSlotXrefNdxs] && !StrongsIndexGeometry(m, ReadIndexHeader(kSlotXrefNdxs)))
    return Damaged(m.SlotPath(kSlotXrefNdxs));

  // 7.-9. Character tables, the join token, the replacement list.
  LoadTrTables(noteType, notePtr, v.CodePage, folder, v.WindowsCharSet);
  // A damaged word list would show wrong words as right ones: it is checked whole here.
  if (int slot = kSlotTokens; !CheckWordList(m, slot)) return Damaged(m.SlotPath(slot));
  ForgetWordTexts(m);
  m.JoinToken = HotList(std::string(" +") + '\x1f');
  LoadReplaceList(folder);
  return kDoInitOk;
}

int VRNOpn(TNoteType noteType, TNotePtr notePtr, TInt handle) {
  TMds& m = CurrentSet("VRNOpn");
  m.ModuleHandle = handle;
  if (!ValidHandle(handle)) Signal("DllVrsn:VRNOpn - Invalid Module Handle " + std::to_string(handle));
  gBibleCtl->SetModuleHandle(handle);
  const std::string directory = MakePath(gBibleCtl->GetModulePath());
  const int code = DoInit(noteType, notePtr, directory);
  if (code != kDoInitOk) {
    DoEnd();
    return code == kDoInitUnopenable ? 1 : code == kDoInitDamaged ? 3 : 4;
  }
  // The search range is left alone: DoSearch cuts it to the module it searches.
  return 0;
}

namespace {

// VRNOpn on a fresh set for the handle; an exception while opening leaves no set behind.
int OpenAttempt(TNoteType noteType, TNotePtr notePtr, TInt handle) {
  gCurrentMds = MDSCreate(handle);
  try {
    return VRNOpn(noteType, notePtr, handle);
  } catch (...) {
    MDSDestroy(handle);
    throw;
  }
}

void SetSegmentMask(TInt handle) {
  gBibleCtl->SetModuleHandle(handle);
  const TInt index = gBibleCtl->GetModuleIndex();
  switch (index) {
    case 0:
    case 1: gCurrentMds->SegmentMask = 1; break;
    case 2: gCurrentMds->SegmentMask = 2; break;
    case 3: gCurrentMds->SegmentMask = 4; break;
    default: Signal("DllVrsn:VrnOpen - SetMdsPtr Invalid ModuleIndex " + std::to_string(index & 0x7F));
  }
  gBibleCtl->EndAccess();
}

}  // namespace

namespace {

// A failed open: the module's entry and what its folder held then.
struct TFailedOpen {
  TInt Handle = -1;
  std::uint32_t Change = 0;
  std::string Files;  // size and change time of each file the open reads
  int Code = 0;
  std::exception_ptr Error;
};
std::vector<TFailedOpen> gFailedOpens;

std::string FolderFiles(TInt handle) {
  gBibleCtl->SetModuleHandle(handle);
  const std::string folder = MakePath(gBibleCtl->GetModulePath());
  gBibleCtl->EndAccess();
  std::string facts = folder;
  auto add = [&](const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
      facts += "|-";
      return;
    }
    facts += "|" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
             std::to_string(st.st_mtim.tv_nsec);
  };
  add(folder);
  for (const char* name : gSlotFileNames) add(folder + name);
  for (const char* name : {"Version.Ext", "TextOpt.Dat", "Fonts.Map"}) add(folder + name);
  return facts;
}

const TFailedOpen* FailedOpen(TInt handle) {
  for (const TFailedOpen& f : gFailedOpens)
    if (f.Handle == handle)
      return f.Change == gBibleCtl->ChangeCount && f.Files == FolderFiles(handle) ? &f : nullptr;
  return nullptr;
}

void RememberFailedOpen(TInt handle, int code, std::exception_ptr error) {
  if (!ValidHandle(handle)) return;
  std::erase_if(gFailedOpens, [handle](const TFailedOpen& f) { return f.Handle == handle; });
  gFailedOpens.push_back({handle, gBibleCtl->ChangeCount, FolderFiles(handle), code, error});
}

int VRNOpenAttempts(TNoteType noteType, TNotePtr notePtr, TInt handle);

}  // namespace

void ForgetFailedOpens() { gFailedOpens.clear(); }

int VRNOpen(TNoteType noteType, TNotePtr notePtr, TInt handle) {
  if (TMds* set = MDSGet(handle)) {
    gCurrentMds = set;
    return 0;
  }
  if (ValidHandle(handle)) {
    if (const TFailedOpen* failed = FailedOpen(handle)) {
      gCurrentMds = nullptr;
      if (failed->Error) std::rethrow_exception(failed->Error);
      return failed->Code;
    }
  }
  try {
    const int code = VRNOpenAttempts(noteType, notePtr, handle);
    // Out of file handles (1) is the moment's, not the module's.
    if (code == 3 || code == 4) RememberFailedOpen(handle, code, nullptr);
    return code;
  } catch (...) {
    RememberFailedOpen(handle, 0, std::current_exception());
    throw;
  }
}

namespace {

int VRNOpenAttempts(TNoteType noteType, TNotePtr notePtr, TInt handle) {
  int code = OpenAttempt(noteType, notePtr, handle);
  if (code == 0) {
    SetSegmentMask(handle);
    return 0;
  }
  MDSDestroy(handle);
  if (code != 1) return code;
  // A file that is there but cannot be opened: taken as exhausted file handles.
  for (TInt oldest = gBibleCtl->GetModuleOldest(); oldest != -1; oldest = gBibleCtl->GetModuleOldest()) {
    VrnCls(oldest);
    code = OpenAttempt(noteType, notePtr, handle);
    if (code == 0) {
      SetSegmentMask(handle);
      return 0;
    }
    MDSDestroy(handle);
    if (code != 1) return code;
  }
  if (gBibleCtl->FindModuleType(noteType, notePtr))
    SignalContinue("DllVrsn:VRNOpen - Out of resources for module: " + gBibleCtl->GetModuleAbr());
  else
    Signal("DllVrsn:VRNOpen - Invalid NoteType, NotePtr: " + std::to_string(noteType) + "/" + std::to_string(notePtr));
  return 1;
}

}  // namespace

void VrnCls(TInt handle) {
  gCurrentMds = MDSGet(handle);
  if (gCurrentMds == nullptr) return;
  DoEnd();
  MDSDestroy(handle);
}

bool SetMdsPtr(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, int caller) {
  bool result = true;
  int code = 0;
  std::string abr;
  const bool keep = noteType == 12 && notePtr == -1;
  if (!keep) {
    // The pair still names the module it named when the set was selected only while the
    // catalogue has not changed since.
    if (gCurrentMds != nullptr && gCurrentMds->NotePtr == notePtr && gCurrentMds->NoteType == noteType &&
        gBibleCtl != nullptr && gCurrentMds->CatalogueChange == gBibleCtl->ChangeCount) {
      gCurrentMds->DisplayOptions = options;
      ++gCurrentMds->UseCount;
      return true;
    }
    if (gBibleCtl == nullptr || !gBibleCtl->FindModuleType(noteType, notePtr)) {
      result = false;
      code = 10;
    } else {
      if (gBibleCtl->GetModuleDBCode() == 0) {
        // A text module without data files reads through the main version.
        noteType = 5;
        notePtr = gMainVersion;
        if (!gBibleCtl->FindModuleType(noteType, notePtr)) {
          result = false;
          code = 10;
        }
      }
      if (result) {
        abr = gBibleCtl->GetModuleAbr();
        code = VRNOpen(noteType, notePtr, gBibleCtl->GetModuleHandle());
        if (code != 0) result = false;
      }
    }
  }
  if (result) {
    if (gCurrentMds == nullptr) Signal(SetMdsPtrText(1, caller, noteType, notePtr, abr));
    if (!keep) {
      const bool found = gBibleCtl->FindModuleType(noteType, notePtr);
      if (!found || gBibleCtl->GetModuleDatabasePtr() != gCurrentMds)
        Signal(SetMdsPtrText(2, code * 1000 + caller, noteType, notePtr, abr));
      gCurrentMds->NotePtr = notePtr;
      gCurrentMds->NoteType = noteType;
      gCurrentMds->CatalogueChange = gBibleCtl->ChangeCount;
    }
    gCurrentMds->DisplayOptions = options;
  } else if (caller > 0) {
    Signal(SetMdsPtrText(3, code * 1000 + caller, noteType, notePtr, abr));
  }
  if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
  return result;
}

// ---- Shut-down -------------------------------------------------------------------------------

TShutDownSteps& ShutDownSteps() {
  static TShutDownSteps steps;
  return steps;
}

void ShutDownAllDatabases() {
  if (gBibleCtl != nullptr)
    for (TInt oldest = gBibleCtl->GetModuleOldest(); oldest != -1; oldest = gBibleCtl->GetModuleOldest())
      VrnCls(oldest);
  // A set opened outside the catalogue (a tool's) goes too.
  if (gCurrentMds != nullptr) MDSDestroy(-1);
  MDSFreeStartSet();
  const TShutDownSteps& steps = ShutDownSteps();
  if (steps.FreeNoteCache) steps.FreeNoteCache();
  if (steps.FreeNoteMaps) steps.FreeNoteMaps();
  if (steps.NoteCls) steps.NoteCls();
  FreeFontControlList();
}

// ---- Small queries ---------------------------------------------------------------------------

std::uint8_t SmartScrollingFlag(TNoteType noteType, TNotePtr notePtr) {
  if (gBibleCtl == nullptr || !gBibleCtl->FindModuleType(noteType, notePtr)) return 0;
  const std::uint8_t flag = gBibleCtl->GetModuleSmartScrolling() ? 1 : 0;
  gBibleCtl->EndAccess();
  return flag;
}

namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The language abbreviation of a module of language 15: from a folder under "/vrn/bible",
// else the user's language.
std::string FolderLanguage(const std::string& folder) {
  std::string path = folder;
  for (char& c : path)
    if (c == '\\') c = '/';
  static const std::string kBibleFolder = "/vrn/bible";
  const std::size_t at = LowerAscii(path).find(kBibleFolder);
  if (at == std::string::npos) return gOpt.Language;
  const std::string rest = path.substr(at + kBibleFolder.size());
  if (rest.empty() || rest[0] == '/') return "ENG";
  return rest.substr(0, 3);
}

}  // namespace

std::string ModifyModuleAbr(const std::string& abbreviation, std::uint8_t languageCode, const std::string& folder) {
  static const std::pair<const char*, const char*> kRows[] = {{"Greek", "Grk"},     {"Hebrew", "Heb"},
                                                              {"Topics", "Tpc"},    {"3Topics", "3Tp"},
                                                              {"4Topics", "4Tp"},   {"Image", "Img"}};
  const std::string language =
      languageCode < kNoLanguage ? std::string(gLanguageAbbreviations[languageCode]) : FolderLanguage(folder);
  const bool userLanguage = CompareModuleAbr(language, gOpt.Language) == 0;
  for (const auto& [generic, prefix] : kRows) {
    if (CompareModuleAbr(generic, abbreviation) == 0) return userLanguage ? abbreviation : prefix + language;
    if (CompareModuleAbr(prefix + language, abbreviation) == 0) return userLanguage ? generic : abbreviation;
  }
  return abbreviation;
}

// ---- Links and reset -------------------------------------------------------------------------

namespace {

class DataSetSelector final : public TDataSetSelector {
 public:
  bool SetMdsPtr(TNoteType noteType, TNotePtr notePtr, int options, int caller) override {
    return ::SetMdsPtr(noteType, notePtr, static_cast<std::uint8_t>(options), caller);
  }
};

DataSetSelector gDataSetSelector;

// The catalogue's facts that need a compiled module's header: its data set is selected for the
// read and the set that was current before is selected again.
class CompiledModuleHeaders final : public eng::CompiledModules {
 public:
  bool HeaderLanguage(TNoteType noteType, TNotePtr notePtr, std::uint8_t& languageCode) override {
    TMds* const saved = gCurrentMds;
    const TNoteType savedType = saved ? saved->NoteType : 12;
    const TNotePtr savedPtr = saved ? saved->NotePtr : -1;
    const std::uint8_t savedOptions = saved ? saved->DisplayOptions : 0;
    const bool selected = ::SetMdsPtr(noteType, notePtr, 0, -1) && gCurrentMds != nullptr;
    if (selected) languageCode = gCurrentMds->DBControl->VersionStd.LanguageCode;
    // A module's set is selected again by its module (it may have been closed meanwhile); the
    // start-up's set of no module is no module's to close and is put back as it is.
    if (saved && savedType != 12)
      ::SetMdsPtr(savedType, savedPtr, savedOptions, -1);
    else
      gCurrentMds = saved;
    return selected;
  }
};

CompiledModuleHeaders gCompiledModuleHeaders;

}  // namespace

void InstallDataSetSelector() {
  engineLinks().dataSets = &gDataSetSelector;
  eng::engineHooks().compiledModules = &gCompiledModuleHeaders;
}

void ResetDataSets() {
  if (gBibleCtl != nullptr)
    for (TInt h = 0; h < gBibleCtl->Count; ++h) {
      TMds*& set = gBibleCtl->States[h].ModuleDatabasePtr;
      if (set == nullptr) continue;
      if (set == gCurrentMds) gCurrentMds = nullptr;
      if (set == gStartSet) gStartSet = nullptr;
      CloseSlots(*set);
      delete set;
      set = nullptr;
    }
  if (gCurrentMds != nullptr) MDSDestroy(-1);
  MDSFreeStartSet();
  gMdsOpenFault = nullptr;
  gMdsAllocate = nullptr;
  gFailedOpens.clear();
  ShutDownSteps() = TShutDownSteps();
}
