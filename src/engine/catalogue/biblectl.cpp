// The catalogue object: its arrays, cursor, properties, adding and removing entries,
// default notes, font ids and alternate titles.
#include "engine/catalogue/biblectl.h"

#include <algorithm>
#include <cstring>

#include "engine/catalogue/categories.h"
#include "engine/enginehooks.h"
#include "engine/enginestate.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/catalogue/notesctl.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

TBibleCtl* gBibleCtl = nullptr;
TInt gLastFindIndex = 0;

namespace {

constexpr const char* kDummy = "_DUMMY_";

void PutInt32(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t GetInt32(const std::uint8_t* p) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= std::uint32_t{p[i]} << (8 * i);
  return static_cast<std::int32_t>(u);
}

bool AbrChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '&';
}

// The abbreviation with every character outside the allowed set made "_"; logged once.
std::string CleanModuleAbr(const std::string& name) {
  std::string cleaned = name;
  bool replaced = false;
  for (char& c : cleaned)
    if (!AbrChar(c)) {
      c = '_';
      replaced = true;
    }
  if (replaced) StartupLog("ERR - Undefined Module Abr: " + name);
  return cleaned;
}

// The entry's listing line for the "AddNCD"/"AddVND" log lines; a damaged entry logs its name.
std::string ListingLine(const TBibleControlEntry& entry, const TBibleControlV& strings) {
  std::string line;
  try {
    FileSaveBibleControlEntry(entry, strings, line);
  } catch (const VrnError&) {
    line = strings.ModuleAbr;
  }
  return line;
}

}  // namespace

// ---- Records ---------------------------------------------------------------------------------

void EncodeBibleControlEntry(const TBibleControlEntry& e, std::uint8_t* r) {
  std::memset(r, 0, kBibleControlRecordSize);
  r[0] = e.ModuleHeader;
  r[1] = e.ModuleCode;
  r[2] = e.ModuleCodePage;
  r[3] = e.ModuleLanguageCode;
  r[4] = e.ModuleDBCode;
  PutInt32(r + 5, e.ModuleIndex);
  r[9] = e.ModuleFontTranslate;
  r[10] = e.ModuleFontStyle;
  r[11] = e.ModuleFontCharSet;
  PutInt32(r + 12, e.ModuleRadix);
  r[16] = e.ModuleExtension;
  PutInt32(r + 17, e.ModuleNoteIndex);
  r[21] = e.ModuleUserCompiled;
  PutInt32(r + 22, e.ModuleErrorCount);
  const std::size_t length = std::min(e.ModuleDate.size(), kModuleDateLength);
  r[26] = static_cast<std::uint8_t>(length);
  std::memcpy(r + 27, e.ModuleDate.data(), length);
  r[37] = e.ModuleSmartScrolling;
}

TBibleControlEntry DecodeBibleControlEntry(const std::uint8_t* r) {
  TBibleControlEntry e;
  e.ModuleHeader = r[0];
  e.ModuleCode = r[1];
  e.ModuleCodePage = r[2];
  e.ModuleLanguageCode = r[3];
  e.ModuleDBCode = r[4];
  e.ModuleIndex = GetInt32(r + 5);
  e.ModuleFontTranslate = r[9];
  e.ModuleFontStyle = r[10];
  e.ModuleFontCharSet = r[11];
  e.ModuleRadix = GetInt32(r + 12);
  e.ModuleExtension = r[16];
  e.ModuleNoteIndex = GetInt32(r + 17);
  e.ModuleUserCompiled = r[21];
  e.ModuleErrorCount = GetInt32(r + 22);
  const std::size_t length = std::min<std::size_t>(r[26], kModuleDateLength);
  e.ModuleDate.assign(reinterpret_cast<const char*>(r + 27), length);
  e.ModuleSmartScrolling = r[37];
  return e;
}

// ---- Free routines ---------------------------------------------------------------------------

int CompareModuleAbr(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string ModuleAbrUpper(const std::string& name) {
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return upper;
}

bool IsInstallationModule(const std::string& name) { return !name.empty() && name[0] == '&'; }

bool ValidateModuleAbr(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), AbrChar);
}

bool IsValidAlias(const std::string& abbreviation, const std::string& alias) {
  return CompareModuleAbr(abbreviation, "Latin") != 0 && CompareModuleAbr(abbreviation, kDummy) != 0 &&
         !alias.empty() && alias != "*" && !IsInstallationModule(abbreviation) &&
         CompareModuleAbr(alias, abbreviation) != 0;
}

void FreeBibleCtl() {
  try {
    delete gBibleCtl;
  } catch (...) {
    SignalContinue("Deallocation Error Freeing BibleCtl");
  }
  gBibleCtl = nullptr;
}

void ResetBibleCtl() {
  delete gBibleCtl;
  gBibleCtl = nullptr;
  gLastFindIndex = 0;
}

// ---- Reset, growth and the cursor ------------------------------------------------------------

TBibleCtl::TBibleCtl() { InitialBibleCtl(); }

void TBibleCtl::InitialBibleCtl() {
  AbbreviationList.clear();
  Entries.clear();
  Strings.clear();
  States.clear();
  DefaultNoteNames.clear();
  ModuleDefault.fill(0);
  TypeCount.fill(0);
  DefaultDictionary = -1;
  DefaultLibrary = -1;
  LastFindPosition = 0;
  Count = 0;
  GrowArrays(128);
  EndAccess();
  Dirty = false;
  ++ChangeCount;
}

void TBibleCtl::GrowArrays(TInt n) {
  if (n < Capacity()) return;
  if (n < 0 || n > kMaxModuleHandle) Signal("BibleCtl: GrowArrays - Range Error " + std::to_string(n));
  const std::size_t capacity = static_cast<std::size_t>(n / 128 * 128 + 128);
  Entries.resize(capacity);
  Strings.resize(capacity);
  States.resize(capacity);
}

void TBibleCtl::SetModuleHandle(TInt n) {
  if (n != -1 && (n < 0 || n >= Count))
    Signal("BibleCtl: SetModuleHandle - Value Out of Range " + std::to_string(n));
  ModuleHandle = n;
}

bool TBibleCtl::ValidHeader() const {
  if (ModuleHandle < 0 || ModuleHandle >= Count) return false;
  const std::uint8_t header = Entries[ModuleHandle].ModuleHeader;
  return header == 1 || header == 2;
}

void TBibleCtl::RangeCheck(const std::string& property) {
  if (ModuleHandle >= 0 && ModuleHandle <= Count && ModuleHandle < Capacity()) return;
  // Whatever was changed before the bad write is kept.
  if (!gUserDataPath.empty()) {
    try {
      FileSave(gUserDataPath);
    } catch (const VrnError&) {
    }
  }
  Signal("Range Check Error for Property BibleCtl." + property + " ModuleHandle: " + std::to_string(ModuleHandle));
}

void TBibleCtl::CheckReadable(const char* property) const {
  if (ModuleHandle < 0 || ModuleHandle >= Capacity())
    Signal(std::string("Range Check Error for Property BibleCtl.") + property +
           " ModuleHandle: " + std::to_string(ModuleHandle));
}

const TBibleControlEntry& TBibleCtl::Entry(const char* property) const {
  CheckReadable(property);
  return Entries[ModuleHandle];
}
const TBibleControlV& TBibleCtl::Text(const char* property) const {
  CheckReadable(property);
  return Strings[ModuleHandle];
}
const TBibleControlState& TBibleCtl::State(const char* property) const {
  CheckReadable(property);
  return States[ModuleHandle];
}

template <typename T>
void TBibleCtl::SetField(T& field, const T& value) {
  if (field == value) return;
  field = value;
  Dirty = true;
}

// ---- Plain properties --------------------------------------------------------------------------

#define VRN_ENTRY_PROPERTY(Type, Name)                          \
  Type TBibleCtl::Get##Name() const { return Entry(#Name).Name; } \
  void TBibleCtl::Set##Name(Type value) {                        \
    RangeCheck(#Name);                                           \
    SetField(Entries[ModuleHandle].Name, value);          \
  }

VRN_ENTRY_PROPERTY(std::uint8_t, ModuleHeader)
VRN_ENTRY_PROPERTY(std::uint8_t, ModuleCodePage)
VRN_ENTRY_PROPERTY(std::uint8_t, ModuleLanguageCode)
VRN_ENTRY_PROPERTY(std::uint8_t, ModuleDBCode)
VRN_ENTRY_PROPERTY(std::uint8_t, ModuleFontStyle)
VRN_ENTRY_PROPERTY(std::uint8_t, ModuleFontCharSet)
VRN_ENTRY_PROPERTY(std::uint8_t, ModuleExtension)
VRN_ENTRY_PROPERTY(TInt, ModuleNoteIndex)
VRN_ENTRY_PROPERTY(TInt, ModuleErrorCount)
#undef VRN_ENTRY_PROPERTY

#define VRN_STRING_PROPERTY(Name)                                           \
  std::string TBibleCtl::Get##Name() const { return Text(#Name).Name; }     \
  void TBibleCtl::Set##Name(const std::string& value) {                     \
    RangeCheck(#Name);                                                      \
    SetField(Strings[ModuleHandle].Name, value);                     \
  }

VRN_STRING_PROPERTY(ModuleTitle)
VRN_STRING_PROPERTY(ModuleAuthor)
VRN_STRING_PROPERTY(ModuleCategories)
VRN_STRING_PROPERTY(ModuleAssociatedBibleVersion)
#undef VRN_STRING_PROPERTY

bool TBibleCtl::GetModuleUserCompiled() const { return Entry("ModuleUserCompiled").ModuleUserCompiled != 0; }
void TBibleCtl::SetModuleUserCompiled(bool value) {
  RangeCheck("ModuleUserCompiled");
  SetField(Entries[ModuleHandle].ModuleUserCompiled, std::uint8_t{value});
}

bool TBibleCtl::GetModuleSmartScrolling() const { return Entry("ModuleSmartScrolling").ModuleSmartScrolling != 0; }
void TBibleCtl::SetModuleSmartScrolling(bool value) {
  RangeCheck("ModuleSmartScrolling");
  SetField(Entries[ModuleHandle].ModuleSmartScrolling, std::uint8_t{value});
}

std::uint8_t TBibleCtl::GetModuleCode() const { return Entry("ModuleCode").ModuleCode; }

void TBibleCtl::SetModuleCode(std::uint8_t value) {
  RangeCheck("ModuleCode");
  SetField(Entries[ModuleHandle].ModuleCode, value);
  TBibleControlState& state = States[ModuleHandle];
  const TNoteType noteType = ModuleCodeToNoteType(value);
  if (state.NoteType != noteType) {
    state.NoteType = noteType;
    ++ChangeCount;
  }
  // A module of another kind must not answer for its old column's note pointers.
  if (state.IndexedType >= 0 && state.IndexedType != noteType) FastIndexAppend(ModuleHandle, noteType);
}

TInt TBibleCtl::GetModuleIndex() const {
  const TInt index = Entry("ModuleIndex").ModuleIndex;
  if (index < 0 || index > 3) Signal("BibleCtl: GetModuleIndex - Range Error " + std::to_string(index));
  return index;
}
void TBibleCtl::SetModuleIndex(TInt value) {
  RangeCheck("ModuleIndex");
  SetField(Entries[ModuleHandle].ModuleIndex, value & 0x7F);
}

std::uint8_t TBibleCtl::GetModuleFontTranslate() const {
  const std::uint8_t mode = Entry("ModuleFontTranslate").ModuleFontTranslate;
  if (mode != 0) return mode;
  return gOpt.TranslateNotes == 1 ? 1 : 2;
}
void TBibleCtl::SetModuleFontTranslate(std::uint8_t value) {
  RangeCheck("ModuleFontTranslate");
  SetField(Entries[ModuleHandle].ModuleFontTranslate, value);
}

TInt TBibleCtl::GetModuleRadix() const {
  const TInt radix = Entry("ModuleRadix").ModuleRadix;
  return radix == 0 ? 50 : radix;
}
void TBibleCtl::SetModuleRadix(TInt value) {
  RangeCheck("ModuleRadix");
  SetField(Entries[ModuleHandle].ModuleRadix, value);
}

std::string TBibleCtl::GetModuleDate() const { return Entry("ModuleDate").ModuleDate; }
void TBibleCtl::SetModuleDate(const std::string& value) {
  RangeCheck("ModuleDate");
  SetField(Entries[ModuleHandle].ModuleDate, value.substr(0, kModuleDateLength));
}

std::string TBibleCtl::GetModuleFontName() const {
  const TBibleControlV& text = Text("ModuleFontName");
  if (eng::engineHooks().uiState->ProjectorMode() && Entries[ModuleHandle].ModuleLanguageCode == 0) return "Tahoma";
  return text.ModuleFontName.empty() ? gOpt.FontName : text.ModuleFontName;
}
void TBibleCtl::SetModuleFontName(const std::string& value) {
  RangeCheck("ModuleFontName");
  SetField(Strings[ModuleHandle].ModuleFontName, value);
}

std::string TBibleCtl::GetModuleFixedFontName() const {
  const std::string& name = Text("ModuleFixedFontName").ModuleFixedFontName;
  return name.empty() ? gOpt.FixedFontName : name;
}
void TBibleCtl::SetModuleFixedFontName(const std::string& value) {
  RangeCheck("ModuleFixedFontName");
  SetField(Strings[ModuleHandle].ModuleFixedFontName, value);
}

std::string TBibleCtl::GetModuleAbr() const { return Text("ModuleAbr").ModuleAbr; }

void TBibleCtl::SetModuleAbr(const std::string& name) {
  const std::string cleaned = CleanModuleAbr(name);
  RangeCheck("ModuleAbr");
  const TInt handle = ModuleHandle;
  std::string& stored = Strings[handle].ModuleAbr;
  if (CompareModuleAbr(cleaned, stored) == 0) {
    SetField(stored, cleaned);
    return;
  }
  if (!stored.empty() && stored != kDummy) {
    const std::string oldLine = ModuleAbrUpper(stored);
    auto it = std::find_if(AbbreviationList.begin(), AbbreviationList.end(),
                           [&](const TAbbreviationLine& l) { return l.Handle == handle && l.Name == oldLine; });
    const bool listed = it != AbbreviationList.end();
    if (listed) AbbreviationList.erase(it);
    if (listed || Entries[handle].ModuleHeader == 1) AbbreviationInsert(cleaned, handle);
  }
  stored = cleaned;
  Dirty = true;
  SetModuleAlias(GetModuleAlias());
}

bool TBibleCtl::GetModuleSelected() const { return State("ModuleSelected").ModuleSelected; }
void TBibleCtl::SetModuleSelected(bool value) {
  RangeCheck("ModuleSelected");
  States[ModuleHandle].ModuleSelected = value;
  States[ModuleHandle].ModuleSelectedDomain = value;
}
bool TBibleCtl::GetModuleSelectedDomain() const { return State("ModuleSelectedDomain").ModuleSelectedDomain; }
void TBibleCtl::SetModuleSelectedDomain(bool value) {
  RangeCheck("ModuleSelectedDomain");
  States[ModuleHandle].ModuleSelectedDomain = value;
}
TMds* TBibleCtl::GetModuleDatabasePtr() const { return State("ModuleDatabasePtr").ModuleDatabasePtr; }
void TBibleCtl::SetModuleDatabasePtr(TMds* value) {
  RangeCheck("ModuleDatabasePtr");
  States[ModuleHandle].ModuleDatabasePtr = value;
}
TNoteType TBibleCtl::GetModuleNoteType() const { return State("ModuleNoteType").NoteType; }
TNotePtr TBibleCtl::GetModuleNotePtr() const { return State("ModuleNotePtr").NotePtr; }
std::string TBibleCtl::GetModuleSuffix() const { return ::GetModuleSuffix(GetModuleNoteType()); }

void TBibleCtl::SetModuleDefault(TNoteType noteType, TNotePtr notePtr) {
  if (noteType >= kNoteTypeSlots || !FindModuleType(noteType, notePtr)) return;
  ModuleDefault[noteType] = notePtr;
  SetModuleSelected(true);
}

TNotePtr TBibleCtl::GetModuleDefault(TNoteType noteType) const {
  return noteType < kNoteTypeSlots ? ModuleDefault[noteType] : 0;
}

void TBibleCtl::SetSelected(bool flag) {
  for (TInt h = 0; h < Count; ++h) {
    States[h].ModuleSelected = flag;
    States[h].ModuleSelectedDomain = flag;
  }
}

// ---- Adding and removing -------------------------------------------------------------------------

void TBibleCtl::AddModuleWithNoteType(const std::string& name, TNoteType noteType) {
  if (noteType >= kNoteTypeSlots)
    Signal("BibleCtl: AddModuleWithNoteType - Invalid NoteType " + std::to_string(noteType));
  const std::string cleaned = CleanModuleAbr(name);
  if (FindModule(cleaned)) {
    SetModuleAbr(cleaned);
    if (Entries[ModuleHandle].ModuleHeader == 1) return;
  } else {
    GrowArrays(Count);
    const TInt handle = Count;
    // A slot given up by a shrinking delete still holds its old module's fields.
    Entries[handle] = TBibleControlEntry{};
    Strings[handle] = TBibleControlV{};
    TBibleControlState& state = States[handle];
    state.FontId = -1;
    state.ModuleDatabasePtr = nullptr;
    state.NoteType = 0;
    state.NotePtr = 0;
    state.ModuleSelected = state.ModuleSelectedDomain = false;
    state.IndexedType = -1;
    Select(handle);
    if (cleaned != kDummy) {
      FastIndexAppend(handle, noteType);
      AbbreviationInsert(cleaned, handle);
      Entries[handle].ModuleHeader = 1;
      ++Count;
      ++ChangeCount;
    }
  }
  RangeCheck("AddModuleWithNoteType: " + cleaned);
  SetModuleHeader(1);
  SetModuleAbr(cleaned);
  // Code 9 until the caller sets the real one; the entry keeps its column meanwhile.
  SetField(Entries[ModuleHandle].ModuleCode, kModuleCodeUndefined);
  States[ModuleHandle].NoteType = ntUnassigned;
  SetModulePath("*");
  SetModuleIndex(0);
  SetModuleCodePage(0);
  SetModuleLanguageCode(kNoLanguage);
}

void TBibleCtl::AddModuleWithModuleCode(const std::string& name, std::uint8_t moduleCode) {
  AddModuleWithNoteType(name, ModuleCodeToNoteType(moduleCode));
}

namespace {

bool RefusedModuleCode(const std::string& abbreviation, std::uint8_t moduleCode) {
  if (ModuleCodeToNoteType(moduleCode) != ntUnassigned) return false;
  std::string shown;
  ErrMsgRtn(81, abbreviation + " - " + std::to_string(moduleCode), shown);
  return true;
}

bool IsTopicPlaceholder(const std::string& name) {
  for (const char* topic : {"Topics", "2Topic", "3Topic", "4Topic"})
    if (CompareModuleAbr(name, topic) == 0) return true;
  return false;
}

}  // namespace

void TBibleCtl::AddModuleFromNoteControlData(const TNoteControl& record, const std::string& path) {
  std::uint8_t code = record.ModuleCode;
  if (record.NoteType == ntTPC && IsTopicPlaceholder(record.ModuleAbr)) code = kModuleCodeBook;
  if (RefusedModuleCode(record.ModuleAbr, code)) return;
  AddModuleWithModuleCode(record.ModuleAbr, code);
  RangeCheck("AddModuleFromNoteControlData");
  const std::string abbreviation = GetModuleAbr();
  SetModuleCode(code);
  if (!record.Title.empty()) SetModuleTitle(record.Title);
  if (GetModuleTitle().empty()) SetModuleTitle(abbreviation);
  SetModuleCodePage(0);
  SetModuleDBCode(0);
  SetModuleIndex(0);
  SetModuleLanguageCode(record.Language);
  SetModuleFontName(record.FontName);
  SetModuleFontStyle(record.FontStyle);
  SetModuleFontCharSet(record.FontCharSet);
  SetModuleFixedFontName(record.FixedFontName);
  SetModulePath(path);
  SetModuleRadix(record.Radix);
  SetModuleFontTranslate(record.FontTranslate);
  SetModuleExtension(1);
  SetModuleNoteIndex(record.ModuleNoteIndex);
  SetModuleCodePage(record.CodePage);
  SetModuleDate(LastAccessDate(ModuleHandle));
  SetModuleAssociatedBibleVersion(record.AssociatedBibleVersion);
  SetModuleAuthor(record.Author);
  SetModuleCategories(ConvertToExternalCategories(record.Categories, abbreviation));
  StartupLog("AddNCD Entry: " + ListingLine(Entries[ModuleHandle], Strings[ModuleHandle]) + "  ");
  StartupLog(GetModuleDate());
}

void TBibleCtl::AddModuleFromVersionData(const std::string& path) {
  if (!gCurrentMds || !gCurrentMds->DBControl) Signal("BibleCtl: AddModuleFromVersionData - No Current Data Set");
  const TVersionStd& std = gCurrentMds->DBControl->VersionStd;
  const TVersionExt& ext = gCurrentMds->DBControl->VersionExt;
  const std::uint8_t code = std.ModuleCode;
  if (RefusedModuleCode(ext.ModuleShortTitle, code)) return;
  AddModuleWithModuleCode(ext.ModuleShortTitle, code);
  RangeCheck("AddModuleFromVersionData: " + ext.ModuleShortTitle);
  SetModuleCode(code);
  SetModuleCodePage(std.CodePage);
  SetModuleDBCode(1);
  SetModuleIndex(0);
  SetModuleLanguageCode(std.LanguageCode);
  SetModulePath(path);
  SetModuleTitle(ext.ModuleTitle);
  SetModuleAbr(ext.ModuleShortTitle);
  SetModuleCode(code);
  SetModuleFontName(ext.FontName);
  SetModuleFontCharSet(ext.FontCharSet);
  SetModuleFixedFontName(ext.FixedFontName);
  std::string associated = ext.AssociatedBibleVersion;
  if (associated.empty() && ModuleCodeToNoteType(code) == ntVSN) associated = GetModuleAbr();
  SetModuleAssociatedBibleVersion(associated);
  SetModuleCode(ConvertTextModuleCodeToModuleCode(code));
  SetModuleNoteIndex(std.NoteIndex);
  std::uint8_t translate = 1;
  if (File_Exists(MakePath(path) + "Fonts.Map"))
    translate = 3;
  else if (std.WindowsCharSet == 1)
    translate = 2;
  SetModuleFontTranslate(translate);
  SetModuleUserCompiled(ext.Author == "User Generated Module");
  SetModuleErrorCount(std.ErrorCount);
  SetModuleDate(LastAccessDate(ModuleHandle));
  SetModuleAuthor(ext.Author);
  SetModuleCategories(ConvertToExternalCategories(ext.Categories, GetModuleAbr()));
  SetModuleSmartScrolling(std.SmartScrolling != 0);
  StartupLog("AddVND Entry: " + ListingLine(Entries[ModuleHandle], Strings[ModuleHandle]) + "  ");
  StartupLog(GetModuleDate());
}

void TBibleCtl::DeleteEntry(TInt handle, std::string& line) {
  SetModuleHandle(handle);
  line.clear();
  if (Strings[handle].ModuleAbr != kDummy) line = ListingLine(Entries[handle], Strings[handle]);
  FastIndexRemove(handle);
  Entries[handle].ModuleHeader = 0;
  if (handle == Count - 1) --Count;
  Dirty = true;
  ++ChangeCount;
  EndAccess();
}

void TBibleCtl::DeleteInactiveEntries() {
  std::string line;
  for (TInt h = Count - 1; h >= 0; --h)
    if (Entries[h].ModuleHeader == 2) DeleteEntry(h, line);
}

// ---- Default notes ---------------------------------------------------------------------------------

TInt TBibleCtl::FindDefaultNoteID(TNoteType noteType, TInt number) const {
  TInt seen = 0;
  for (std::size_t i = 0; i < DefaultNoteNames.size(); ++i) {
    if (DefaultNoteNames[i].NoteType != noteType) continue;
    if (seen++ == number) return static_cast<TInt>(i);
  }
  return -1;
}

void TBibleCtl::AddDefaultNote(TNoteType noteType, TInt number, const std::string& name) {
  if (name.empty()) return;
  const TInt id = FindDefaultNoteID(noteType, number);
  const TDefaultNoteName note{noteType, name};
  if (id >= 0)
    DefaultNoteNames.insert(DefaultNoteNames.begin() + id, note);
  else
    DefaultNoteNames.push_back(note);
}

std::string TBibleCtl::FindDefaultNote(TNoteType noteType, TInt number) const {
  const TInt id = FindDefaultNoteID(noteType, number);
  return id >= 0 ? DefaultNoteNames[id].ModuleName : std::string();
}

bool TBibleCtl::DeleteDefaultNote(TNoteType noteType, TInt number) {
  const TInt id = FindDefaultNoteID(noteType, number);
  if (id < 0) return false;
  DefaultNoteNames.erase(DefaultNoteNames.begin() + id);
  return true;
}

void TBibleCtl::ReplaceDefaultNote(TNoteType noteType, TNotePtr notePtr, TInt number) {
  const TInt saved = ModuleHandle;
  if (FindModuleType(noteType, notePtr)) {
    const std::string name = Strings[ModuleHandle].ModuleAbr;
    const TInt id = FindDefaultNoteID(noteType, number);
    if (id >= 0)
      DefaultNoteNames[id].ModuleName = name;
    else
      AddDefaultNote(noteType, number, name);
  }
  Restore(saved);
}

// ---- Font ids and alternate titles -------------------------------------------------------------------

std::string TBibleCtl::GetModuleFontId(TNoteType noteType, TNotePtr notePtr) {
  const TInt saved = ModuleHandle;
  if (!FindModuleType(noteType, notePtr)) {
    Restore(saved);
    return "10";
  }
  TBibleControlState& state = States[ModuleHandle];
  if (state.FontId == -1) {
    TInt highest = -1;
    for (TInt h = 0; h < Count; ++h) highest = std::max(highest, States[h].FontId);
    state.FontId = highest >= 0 ? highest + 1 : 10;
  }
  const TInt id = state.FontId;
  Restore(saved);
  return std::to_string(id);
}

void TBibleCtl::SetAlternateTitles() {
  TStringList lines;
  if (LoadFromFile(lines, gProgramPath + "AltTitle." + gOpt.Language, false)) {
    for (TInt h = Count - 1; h >= 0 && !lines.empty(); --h) {
      const std::string& abbreviation = Strings[h].ModuleAbr;
      if (abbreviation.empty()) continue;
      for (auto it = lines.begin(); it != lines.end(); ++it) {
        const std::string first = Tools::Token(*it, 1);
        if (first.empty() || CompareModuleAbr(first, abbreviation) != 0) continue;
        Select(h);
        SetModuleTitle(Tools::Token(*it, 2));
        lines.erase(it);
        break;
      }
    }
  }
  EndAccess();
}

// ---- Language of a module ------------------------------------------------------------------------------

std::string GetLanguageAbr(TNoteType noteType, TNotePtr notePtr) {
  TBibleCtl* ctl = gBibleCtl;
  if (!ctl) return "ENG";
  const TInt saved = ctl->ModuleHandle;
  auto restore = [&] { ctl->ModuleHandle = saved >= 0 && saved < ctl->Count ? saved : -1; };
  if (!ctl->FindModuleType(noteType, notePtr)) {
    restore();
    return "ENG";
  }
  std::string abbreviation = "ENG";
  switch (ctl->GetModuleDBCode()) {
    case 0: {
      TNoteControl record;
      InitNotesCtl(record);
      LoadNotesCtl(ctl->GetModuleNoteControlFile(ctl->GetModuleNoteType()), record);
      abbreviation = std::string(gLanguageAbbreviations[std::min<unsigned>(record.Language, kNoLanguage)]);
      break;
    }
    case 1: {
      restore();
      std::uint8_t language = kNoLanguage;
      const bool selected = eng::engineHooks().compiledModules->HeaderLanguage(noteType, notePtr, language);
      restore();
      if (!selected) return "";
      return std::string(gLanguageAbbreviations[std::min<unsigned>(language, kNoLanguage)]);
    }
    default:
      break;
  }
  restore();
  return abbreviation;
}
