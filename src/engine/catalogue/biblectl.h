// Unit BibleCtl: the module catalogue. One TBibleCtl, gBibleCtl, lists every module the
// program knows, its catalogue files (Bible.Ctl, Bible.Ext, Zuvur.Evu) and pseudo-entries,
// the look-up by abbreviation and by (note type, note pointer), and the module locations.
//
// The class is a set of parallel arrays with a cursor: select an entry (SetModuleHandle,
// FindModule, FindModuleType), read or write its properties, then EndAccess. Every setter
// checks the cursor first (RangeCheck) and marks the catalogue dirty only on a real change.
//
// Abbreviations, aliases and sort keys compare with one ASCII case fold (bytes from 128 on
// as they are), so the list order never depends on a locale.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/catalogue/vocabulary.h"
#include "foundation/basetypes.h"

struct TMds;
struct TNoteControl;

inline constexpr int kNoteTypeSlots = 13;           // note types 0..12
inline constexpr TInt kMaxModuleHandle = 65535;
inline constexpr int kBibleControlRecordSize = 38;  // one record of Bible.Ctl
inline constexpr int kBibleExtLinesPerEntry = 9;    // one group of Bible.Ext
inline constexpr std::size_t kModuleDateLength = 10;

// The stored part of an entry: one 38-byte little-endian record of Bible.Ctl.
struct TBibleControlEntry {
  std::uint8_t ModuleHeader = 0;        // 0 inactive, 1 active, 2 unavailable (CD absent)
  std::uint8_t ModuleCode = 0;
  std::uint8_t ModuleCodePage = 0;
  std::uint8_t ModuleLanguageCode = 0;
  std::uint8_t ModuleDBCode = 0;
  std::int32_t ModuleIndex = 0;         // 0..3; non-zero: a combined module
  std::uint8_t ModuleFontTranslate = 0;
  std::uint8_t ModuleFontStyle = 0;
  std::uint8_t ModuleFontCharSet = 0;
  std::int32_t ModuleRadix = 0;         // 0 reads as 50
  std::uint8_t ModuleExtension = 0;
  std::int32_t ModuleNoteIndex = 0;
  std::uint8_t ModuleUserCompiled = 0;
  std::int32_t ModuleErrorCount = 0;
  std::string ModuleDate;               // "yyyy/mm/dd", at most 10 characters
  std::uint8_t ModuleSmartScrolling = 0;
};

// The record as written: bytes past the date's length are zero.
void EncodeBibleControlEntry(const TBibleControlEntry& entry, std::uint8_t* record);
// The date length byte is clamped to 10.
TBibleControlEntry DecodeBibleControlEntry(const std::uint8_t* record);

// The nine strings of an entry, in the order of Bible.Ext.
struct TBibleControlV {
  std::string ModuleAbr;
  std::string ModulePath;    // with a location placeholder; "*" for none
  std::string ModuleTitle;
  std::string ModuleFontName;
  std::string ModuleFixedFontName;
  std::string ModuleCDPath;  // "&cd\..." or "*"
  std::string ModuleAssociatedBibleVersion;
  std::string ModuleAuthor;
  std::string ModuleCategories;  // external category text
};

// The run-time part of an entry, never stored.
struct TBibleControlState {
  TInt FontId = -1;
  TMds* ModuleDatabasePtr = nullptr;
  TNoteType NoteType = 0;  // ModuleCodeToNoteType(ModuleCode)
  TNotePtr NotePtr = 0;    // row in the fast-index column it occupies
  bool ModuleSelected = false;
  bool ModuleSelectedDomain = false;
  // Row r of column t: the handle of the r-th module of note type t (rows, not entries).
  std::array<TInt, kNoteTypeSlots> FastIndex{};
  // The column this entry occupies; -1 while it is in none.
  int IndexedType = -1;
};

struct TDefaultNoteName {
  TNoteType NoteType = 0;
  std::string ModuleName;
};

// One line of the abbreviation list: an upper-cased abbreviation or alias and its entry.
struct TAbbreviationLine {
  std::string Name;
  TInt Handle = -1;
};
using TAbbreviationList = std::vector<TAbbreviationLine>;

using TModuleHandles = std::vector<TInt>;

class TBibleCtl {
 public:
  std::vector<TBibleControlEntry> Entries;
  std::vector<TBibleControlV> Strings;
  std::vector<TBibleControlState> States;
  std::vector<TDefaultNoteName> DefaultNoteNames;
  std::array<TInt, kNoteTypeSlots> ModuleDefault{};
  TInt DefaultDictionary = -1;
  TInt LastFindPosition = 0;
  TInt Count = 0;
  bool Dirty = false;
  TInt DefaultLibrary = -1;
  TInt ModuleHandle = -1;
  TAbbreviationList AbbreviationList;
  std::array<TInt, kNoteTypeSlots> TypeCount{};
  // Raised by every add, delete, note-type change and rebuild: a (note type, note pointer)
  // remembered before a change may name another module after it.
  std::uint32_t ChangeCount = 0;

  TBibleCtl();
  ~TBibleCtl() = default;
  TBibleCtl(const TBibleCtl&) = delete;
  TBibleCtl& operator=(const TBibleCtl&) = delete;

  // ---- Reset and growth ------------------------------------------------------------------
  // Empties the catalogue: capacity 256, no entry current, not dirty.
  void InitialBibleCtl();
  // Capacity becomes (n div 128) * 128 + 128 unless n is below it already.
  void GrowArrays(TInt n);
  TInt Capacity() const { return static_cast<TInt>(Entries.size()); }

  // ---- Selecting ---------------------------------------------------------------------------
  void SetModuleHandle(TInt n);
  TInt GetModuleHandle() const { return ModuleHandle; }
  void EndAccess() { ModuleHandle = -1; }
  TInt MaxBibleControlItems() const { return Count - 1; }
  bool ValidHeader() const;
  // Passes for a handle in 0..Count (and the capacity); otherwise saves the catalogue to the
  // user data folder and raises "Range Check Error for Property BibleCtl.<property> ...".
  void RangeCheck(const std::string& property);

  // ---- Properties of the current entry -----------------------------------------------------
  std::uint8_t GetModuleHeader() const;
  void SetModuleHeader(std::uint8_t value);
  std::uint8_t GetModuleCode() const;
  // Stores the code and its note type; an indexed entry whose note type changes moves to the
  // end of its new note type's column.
  void SetModuleCode(std::uint8_t value);
  std::uint8_t GetModuleCodePage() const;
  void SetModuleCodePage(std::uint8_t value);
  std::uint8_t GetModuleLanguageCode() const;
  void SetModuleLanguageCode(std::uint8_t value);
  std::uint8_t GetModuleDBCode() const;
  void SetModuleDBCode(std::uint8_t value);
  TInt GetModuleIndex() const;  // a stored value outside 0..3 is a range error
  void SetModuleIndex(TInt value);  // keeps the low seven bits
  bool GetModuleCombined() const { return GetModuleIndex() != 0; }
  std::uint8_t GetModuleFontTranslate() const;  // 0 reads as the global translate option
  void SetModuleFontTranslate(std::uint8_t value);
  std::uint8_t GetModuleFontStyle() const;
  void SetModuleFontStyle(std::uint8_t value);
  std::uint8_t GetModuleFontCharSet() const;
  void SetModuleFontCharSet(std::uint8_t value);
  TInt GetModuleRadix() const;  // 0 reads as 50
  void SetModuleRadix(TInt value);
  std::uint8_t GetModuleExtension() const;
  void SetModuleExtension(std::uint8_t value);
  TInt GetModuleNoteIndex() const;
  void SetModuleNoteIndex(TInt value);
  bool GetModuleUserCompiled() const;
  void SetModuleUserCompiled(bool value);
  TInt GetModuleErrorCount() const;
  void SetModuleErrorCount(TInt value);
  std::string GetModuleDate() const;
  void SetModuleDate(const std::string& value);  // keeps at most 10 characters
  bool GetModuleSmartScrolling() const;
  void SetModuleSmartScrolling(bool value);

  std::string GetModuleAbr() const;
  // Cleans the name (every character outside A-Z, a-z, 0-9, "_", "&" becomes "_", logged),
  // moves its line in the abbreviation list and renews the alias.
  void SetModuleAbr(const std::string& name);
  std::string GetModuleTitle() const;
  void SetModuleTitle(const std::string& value);
  std::string GetModuleAuthor() const;
  void SetModuleAuthor(const std::string& value);
  std::string GetModuleCategories() const;
  void SetModuleCategories(const std::string& value);
  std::string GetModuleAssociatedBibleVersion() const;
  void SetModuleAssociatedBibleVersion(const std::string& value);
  // Empty reads as the option record's text font; "Tahoma" in projector mode for language 0.
  std::string GetModuleFontName() const;
  void SetModuleFontName(const std::string& value);
  std::string GetModuleFixedFontName() const;  // empty reads as the option record's fixed font
  void SetModuleFixedFontName(const std::string& value);

  bool GetModuleSelected() const;
  void SetModuleSelected(bool value);  // both flags; never dirty
  bool GetModuleSelectedDomain() const;
  void SetModuleSelectedDomain(bool value);
  TMds* GetModuleDatabasePtr() const;
  void SetModuleDatabasePtr(TMds* value);  // never dirty
  TNoteType GetModuleNoteType() const;
  TNotePtr GetModuleNotePtr() const;
  // The first letter of the entry's note-module file names.
  std::string GetModuleSuffix() const;

  void SetModuleDefault(TNoteType noteType, TNotePtr notePtr);
  TNotePtr GetModuleDefault(TNoteType noteType) const;
  void SetSelected(bool flag);

  // ---- Adding and removing -----------------------------------------------------------------
  void AddModuleWithNoteType(const std::string& name, TNoteType noteType);
  void AddModuleWithModuleCode(const std::string& name, std::uint8_t moduleCode);
  void AddModuleFromNoteControlData(const TNoteControl& record, const std::string& path);
  // From the version header of the current data set (gCurrentMds->DBControl).
  void AddModuleFromVersionData(const std::string& path);
  void DeleteEntry(TInt handle, std::string& line);
  void DeleteInactiveEntries();

  // ---- Default notes -----------------------------------------------------------------------
  void AddDefaultNote(TNoteType noteType, TInt number, const std::string& name);
  TInt FindDefaultNoteID(TNoteType noteType, TInt number) const;
  std::string FindDefaultNote(TNoteType noteType, TInt number) const;
  bool DeleteDefaultNote(TNoteType noteType, TInt number);
  void ReplaceDefaultNote(TNoteType noteType, TNotePtr notePtr, TInt number);
  void ClearDefaultNoteNames() { DefaultNoteNames.clear(); }

  // ---- Fonts and titles --------------------------------------------------------------------
  std::string GetModuleFontId(TNoteType noteType, TNotePtr notePtr);
  void SetAlternateTitles();

  // ---- Look-up and fast index ----------------------------------------------------------------
  bool FindModule(const std::string& name);
  bool FindActiveModule(const std::string& name);
  bool FindModuleType(TNoteType noteType, TNotePtr notePtr);
  void InitialFastIndexing();
  void InitialFastIndexingEntryAdd(TInt handle, TNoteType noteType);
  void InitialFastIndexingEntryDelete(const std::string& name, TNoteType noteType);
  bool GetNextModuleHandle(TInt& handle);
  // Queries that keep the current entry.
  std::string Name(TNoteType noteType, TNotePtr notePtr);
  std::string Title(TNoteType noteType, TNotePtr notePtr);
  std::string TitleAndDate(TNoteType noteType, TNotePtr notePtr);
  TInt GetModuleSpan() const;
  TInt GetModuleTypeSpan(TNoteType noteType, TNotePtr notePtr);
  TNotePtr GetModuleTSK();
  TNotePtr GetModuleThemes();
  TInt GetModuleOldest() const;
  std::string GetModuleLastAccessDate(TNoteType noteType, TNotePtr notePtr);

  // ---- Catalogue files -----------------------------------------------------------------------
  // Loads Bible.Ext and Bible.Ctl of the folder, repairs, rebuilds the look-up structures.
  // A catalogue the next start is to rebuild (no Bible version, or asked for) has its modules
  // on the program drive and in the user data folder made inactive, for module discovery to
  // find again; a caller that discovers nothing (the command-line tools) keeps them.
  void FileLoad(const std::string& folder, bool inactivateForRebuild = true);
  // Writes the three files when dirty; Dirty is cleared only when all three are in place.
  bool FileSave(const std::string& folder);
  // Writes Bible.Ctl and Bible.Ext of the save order as the new files of a save (FileSave
  // puts them in place) and fills the listing with the Zuvur.Evu lines.
  bool FileSaveBibleControl(const std::string& folder, TStringList& listing);
  void BibleControlSort(TModuleHandles& handles);
  bool GetControlFileExists();
  void DeleteControlFile();

  // ---- Pseudo-entries ----------------------------------------------------------------------
  void SetCdRomPath(const std::string& value);
  std::string GetCdRomPath();
  void SetCdDate(const std::string& value);
  std::string GetCDDate();
  void SetCdType(TInt edition);
  TInt GetCdType();
  void SetHardDiskPath(const std::string& value);
  void SetUserHardDiskPath(const std::string& value);
  void SetSharedHardDiskPath(const std::string& value);
  void SetPgm(const std::string& value);
  std::string GetPgm();
  void SetSystemInfo(const std::string& value);
  std::string GetSystemInfo();

  // ---- Locations -----------------------------------------------------------------------------
  void GetHDPath();
  void GetCdPath();
  std::string GetModulePath() const;
  void SetModulePath(const std::string& path);
  std::string GetModuleCDPath() const;
  void SetModuleCDPath(const std::string& path);
  std::string GetModuleAlias() const;
  void SetModuleAlias(const std::string& alias);
  std::string GetModuleNoteControlPath() const;
  std::string GetModuleNoteControlFile(TNoteType noteType) const;
  std::string GetModuleIndexPath() const;
  bool ModuleOnCDRom(TNoteType noteType, TNotePtr notePtr);

 private:
  // The current entry's parts for a getter; a handle outside the arrays is a range error.
  const TBibleControlEntry& Entry(const char* property) const;
  const TBibleControlV& Text(const char* property) const;
  const TBibleControlState& State(const char* property) const;
  void CheckReadable(const char* property) const;
  // Selects without the 0..Count-1 check (the entry being added).
  void Select(TInt handle) { ModuleHandle = handle; }
  // Puts back a handle saved before a look-up on the caller's behalf.
  void Restore(TInt saved) { ModuleHandle = saved >= 0 && saved < Count ? saved : -1; }

  // Stores the value and marks the catalogue dirty when it differs.
  template <typename T>
  void SetField(T& field, const T& value);

  // Takes the entry out of its column (the rows below move up) and out of the list.
  void FastIndexRemove(TInt handle);
  void ColumnRemove(TInt handle);
  // Appends the entry to a column, leaving the one it was in.
  void FastIndexAppend(TInt handle, TNoteType noteType);
  // Inserts the upper-cased name at its sorted place.
  void AbbreviationInsert(const std::string& name, TInt handle);
  void SetPseudoEntry(const char* name, const char* property, const std::string& value);
  std::string PseudoEntryTitle(const char* name);
  std::string LastAccessDate(TInt handle);
  // Builds Bible.Ctl bytes, Bible.Ext lines and the listing of the save order.
  void BuildCatalogueFiles(std::string& records, TStringList& extLines, TStringList& listing);
};

extern TBibleCtl* gBibleCtl;
// List position of the last successful FindModule.
extern TInt gLastFindIndex;

// Frees gBibleCtl, reporting a failure as "Deallocation Error Freeing BibleCtl".
void FreeBibleCtl();
// Frees the catalogue and clears the unit's globals (tests).
void ResetBibleCtl();

// Sorted insertion of one upper-cased line, walking forward from max(|position| - 1, 0)
// (normally the LastFindPosition of a failed FindModule).
void InitialFastIndexingModuleAbrAdd(TAbbreviationList& list, const std::string& name, TInt handle, TInt position);

// The comparison of two module abbreviations: ASCII letters without case, other bytes as
// they are; 0 when equal.
int CompareModuleAbr(const std::string& a, const std::string& b);
// ASCII upper-casing of an abbreviation for the look-up list and sort keys.
std::string ModuleAbrUpper(const std::string& name);
// True for the pseudo-entries' abbreviations (beginning with "&").
bool IsInstallationModule(const std::string& name);
// Not empty and only letters, digits, "_" and "&".
bool ValidateModuleAbr(const std::string& name);
// Whether a path's file name serves as an alias line for the abbreviation.
bool IsValidAlias(const std::string& abbreviation, const std::string& alias);

// The Zuvur.Evu line of one entry; raises on a code outside its table.
void FileSaveBibleControlEntry(const TBibleControlEntry& entry, const TBibleControlV& strings, std::string& line);

// Bible.Ext and Bible.Ctl as stored in a folder, without repairs: false when Bible.Ext is
// missing or unreadable, or the pair does not fit together (line count or record size).
bool ReadCatalogueFiles(const std::string& folder, std::vector<TBibleControlEntry>& entries,
                        std::vector<TBibleControlV>& strings);
// The pair Bible.Ext / Bible.Ctl and their line and byte counts agree (9 lines and 38 bytes
// per entry); used by FileLoad and the readers of catalogue files.
bool CatalogueFilesFit(std::size_t extLines, std::int64_t ctlBytes);
// Finishes or drops a save that was interrupted: with Bible.Ctl.new left nothing was put in
// place and the new files go; otherwise the remaining new files are put in place.
void SettleCatalogueCommit(const std::string& folder);

// Appends the text and every line of Zuvur.Evu to the start-up log (saving first when
// dirty); nothing before the catalogue exists.
void ZuvurEvuLog(const std::string& text);
// The catalogue's unit start.
void InitialBibleCtl();

// The language abbreviation of a module: "ENG" when it is not found or neither a text nor a
// compiled module; a text module's from its notes control file; a compiled module's from
// its version header, empty when its data set cannot be selected.
std::string GetLanguageAbr(TNoteType noteType, TNotePtr notePtr);

// Test seam of the catalogue save: asked before each step ("Bible.Ctl.new" ... the three
// writes, "Bible.Ctl" ... the three renames); answering true makes the step fail as an I/O
// error would.
extern std::function<bool(const std::string& step)> gCatalogueSaveFault;
