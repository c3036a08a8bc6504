// Unit DllVrsn, module data sets: one TMds per opened module database (version header, the
// seven data-file slots with their file handles or whole-file memory copies, the index
// geometry, the token cache table, Replace.Lst and the decoding state kept between tokens),
// the opening sequence DoInit, opening with the least-used retry, the selection SetMdsPtr,
// and the shut-down of all data sets.
//
// Module files come from shared folders, CDs and archives: nothing read from them is
// trusted. DoInit checks the geometry of every index file before it is used, and the readers
// of datafiles.h check each offset and length against the file it points into.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/cachetable.h"
#include "engine/data/populated.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

inline constexpr int kMdsSlots = 7;
// Slots by file.
inline constexpr int kSlotText = 0, kSlotTextNdx = 1, kSlotTokens = 2, kSlotVersion = 3, kSlotXref = 4,
                     kSlotXrefNdx = 5, kSlotXrefNdxs = 6;

// Data-set opening codes of DoInit.
inline constexpr int kDoInitOk = 0, kDoInitUnopenable = 301, kDoInitDamaged = 302, kDoInitMissing = 304;

// The data set of one open module database.
struct TMds {
  TInt UseCount = 1;  // +1 for every selection of the set that is already current
  std::unique_ptr<TDBControl> DBControl = std::make_unique<TDBControl>();
  TInt ModuleHandle = -1;
  TNoteType NoteType = 12;  // of the current selection; 12 none
  TNotePtr NotePtr = -1;
  TInt FirstHotWord = 0, FirstWord = 0, LastWord = 0;  // search bounds; 0 = not computed
  TInt TokenPartSize = 0, XrefPartSize = 0;            // the two parts of an XrefNdx.Dat block
  std::uint16_t SeparatorToken = 0;                    // 3 once opened
  TInt TokenWorkBytes = 0;  // Tokens.Dat bytes per 32-word block; 0 without front coding
  std::uint8_t DisplayOptions = 0;  // 1 Strong's numbers, 2 footnotes, 4 second variant
  std::uint8_t SegmentMask = 0;     // 1 first, 2 second, 4 third segment of each verse
  std::uint8_t FootnoteState = 0;
  bool DoubledTextIndex = false;    // TextNdx.Dat kind 2
  std::uint8_t VariantState = 0;
  TInt WordCount = 0;
  TInt LastToken = 0;       // token whose text CurrentWord holds; 0 none
  std::string CurrentWord;  // at most 31 characters
  TInt JoinToken = -1;      // hot token " +" + character 31; -1 none
  std::array<TInt, kMdsSlots> RecordSize{};
  std::array<bool, kMdsSlots> SlotOpen{};
  std::array<int, kMdsSlots> SlotHandle{-1, -1, -1, -1, -1, -1, -1};
  std::array<TPopulatedVector<std::uint8_t>, kMdsSlots> SlotCache;  // whole-file copy when cached
  std::array<bool, kMdsSlots> CopyTried{};  // Text.Dat: the copy of the first read was tried
  std::array<std::uint8_t, kCacheTableSize> CacheTable{};  // TextOpt.Dat
  std::unique_ptr<TStringList> ReplaceList;  // Replace.Lst in SortCompare order; null when none

  // Kept beside the record's fields: each slot's file size (what every offset read from a
  // file is checked against), the module folder (for the damage texts) and the catalogue's
  // change counter when this set was last selected.
  std::array<std::int64_t, kMdsSlots> SlotSize{};
  std::string Folder;
  std::uint32_t CatalogueChange = 0;

  // FindTok's text of each word token, made once from the cache table or the word list (both
  // in memory while the set is open), then of the hot tokens (WordCount + token): Source 0
  // not made yet, 1 the cache table, 2 the word list (the entry fields are then what ReadFil
  // left in gWordIndexEntry), 3 the header's hot tokens. Emptied by ForgetWordTexts
  // whenever the cache table or the character tables of the set are loaded.
  struct TWordText {
    TInt XrefOffset = 0, XrefLength = 0, WordLength = 0, TokenOffset = 0;
    std::uint32_t Offset = 0;  // in WordTextPool
    std::uint8_t Length = 0;
    std::uint8_t Source = 0;
    bool BlankMark = false;  // the text holds character 28 (shown as a blank)
  };
  std::vector<TWordText> WordTexts;
  std::string WordTextPool;

  // The search's verses of each hot token (tokens below 128), found by decoding every verse
  // once: bit v of row t of HotBits is set when verse v's decoded tokens hold t; HotWordBits
  // the same where some t is not followed by the Strong's base token (what a word search
  // counts; empty when the decoding shows no Strong's numbers, HotBits then stands for it). A verse that could not be decoded is in every row, so that its check still fails
  // as it would. Made for one decoding: HotKey holds display options 1, 2 and 4 and the
  // segment mask (-1 none); HotRow is the number of 64-bit words of a row.
  std::int32_t HotKey = -1;
  std::size_t HotRow = 0;
  TPopulatedVector<std::uint64_t> HotBits, HotWordBits;
  // Every token's verses as a word search counts them (not skipped, not directly followed by
  // the Strong's base token), found by decoding every verse once: the verses of token t are
  // WordVerses[WordStart[t] .. WordStart[t + 1]), rising. Made when a search would check
  // many verses against their text; for one decoding, as HotKey (-1: none). WordStart empty
  // under a WordKey: they cannot be made for it (a verse that does not decode).
  std::int32_t WordKey = -1;
  TPopulatedVector<std::uint32_t> WordStart, WordVerses;
  // The word list's texts in upper case from FirstWord on, for the scans of a leading
  // wildcard: text k is UpperWordPool[UpperWordStart[k] .. UpperWordStart[k + 1]).
  std::string UpperWordPool;
  std::vector<std::uint32_t> UpperWordStart;
  // The word of record 32 b as ReadFil gives it, read when a look-up first needs block b
  // (WordHeadRead[b]); the look-up then reads records of one block only.
  std::vector<std::string> WordHeads;
  std::vector<std::uint8_t> WordHeadRead;

  // A copy of the slot in memory (open and not read from disk).
  bool SlotCached(int slot) const { return SlotOpen[slot] && SlotHandle[slot] < 0; }
  std::string SlotPath(int slot) const;
};

extern TMds* gCurrentMds;

// Drops what was derived from the set's cache table and character tables (FindTok's texts,
// the search's hot-token verses).
inline void ForgetWordTexts(TMds& m) {
  std::vector<TMds::TWordText>().swap(m.WordTexts);
  std::string().swap(m.WordTextPool);
  m.HotKey = -1;
  m.HotRow = 0;
  TPopulatedVector<std::uint64_t>().swap(m.HotBits);
  TPopulatedVector<std::uint64_t>().swap(m.HotWordBits);
  m.WordKey = -1;
  TPopulatedVector<std::uint32_t>().swap(m.WordStart);
  TPopulatedVector<std::uint32_t>().swap(m.WordVerses);
  std::string().swap(m.UpperWordPool);
  std::vector<std::uint32_t>().swap(m.UpperWordStart);
  std::vector<std::string>().swap(m.WordHeads);
  std::vector<std::uint8_t>().swap(m.WordHeadRead);
}

// The data files of a module folder, by slot.
extern const std::array<const char*, kMdsSlots> gSlotFileNames;

// Test seams. gMdsOpenFault, when set and answering true for a path, makes the open fail
// as it does when the process has no file handles left. gMdsAllocate, when set, is asked
// before a memory copy is made; false refuses it and the slot is read from disk.
extern std::function<bool(const std::string& path)> gMdsOpenFault;
extern std::function<bool(int slot, std::int64_t bytes)> gMdsAllocate;
// Largest file kept as a memory copy; larger ones are read from disk.
inline constexpr std::int64_t kMdsLargestCopy = 64 << 20;

// ---- Creation ----------------------------------------------------------------------------

// The entry's data set, emptied (its files closed), or a new one stored in the entry. Not
// made current. Without a catalogue (tools) the set belongs to no entry.
TMds* MDSCreate(TInt handle);
// Frees the entry's data set (handle -1: the current one); gCurrentMds is null afterwards.
void MDSDestroy(TInt handle);
// The engine start's work-slot set: when it belongs to no catalogue entry it is kept here, so
// that the set is freed at shutdown even after another set was made current in its place.
void MDSKeepStartSet(TMds* set);
// Frees the kept start set unless it is current or an entry's (then its owner frees it).
void MDSFreeStartSet();
// Null for -1; the current set when it belongs to the handle; else the entry's set.
TMds* MDSGet(TInt handle);
// ModuleHandle of the current set; -1 when there is none.
TInt MDSGetMdsID();

// ---- Slots of the current set ------------------------------------------------------------

// Opens the file for reading into the slot; slots 1, 2, 5 and 6 are then copied to memory,
// slot 0 (Text.Dat) on its first DRead.
bool DLLOpen(int slot, const std::string& fileName);
// Copies the open file of the slot to memory and closes it; refused memory keeps the file.
// Fewer bytes than its size raise "DllVrsn:Cache - Cache Read I/O Error. Clean your CD".
void Cache(int slot, std::int64_t size);
void DLLClose(int slot);
void DoEnd();
// count bytes at offset into buffer: from the memory copy (zeros past its end) or from disk
// (zeros past the size measured at the open; a negative offset raises "DllVrsn:F_Seek - Seek
// Error", fewer bytes than that size promises "DllVrsn:DRead - Damaged Module File <path>").
// Callers check that the bytes they use lie inside SlotSize.
void DRead(int slot, TInt count, void* buffer, std::int64_t offset);

// ---- Opening -----------------------------------------------------------------------------

// Opens the module folder into the current set: 0, 301 (a file is there but cannot be
// opened), 302 (damaged header, index geometry, whole-file check or token cache), 304 (a file
// is missing).
int DoInit(TNoteType noteType, TNotePtr notePtr, const std::string& directory);
// The file the last DoInit reported as a "Damaged Module File" (empty for any other outcome),
// for tools that name it in their one line.
extern std::string gLastDamagedFile;
// DoInit of the entry's folder; 0, or 1 for 301, 3 for 302, 4 for the rest.
int VRNOpn(TNoteType noteType, TNotePtr notePtr, TInt handle);
// Makes the entry's set current, opening it when needed; 1 (out of file handles) is retried
// after closing the least-used open sets one by one. A module that failed to open (3, 4 or an
// exception) is not opened again while its files and the catalogue are as they were then and
// ForgetFailedOpens has not run: the same answer comes back without its messages, so one
// request (a list selection and then OK, a desktop's windows of one module) reports the damage
// once.
int VRNOpen(TNoteType noteType, TNotePtr notePtr, TInt handle);
// Forgets the failed opens; the shell calls it when the user's request is over (the event
// loop waits with no modal form open), so the next request tries, and reports, again.
void ForgetFailedOpens();
void VrnCls(TInt handle);
// Selects the module's data set; caller numbers above 0 make a failure raise.
bool SetMdsPtr(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, int caller);

// The note steps of the shut-down belong to the note units; each installs its step here.
struct TShutDownSteps {
  std::function<void()> FreeNoteCache;  // every cached long note
  std::function<void()> FreeNoteMaps;   // the note bit maps and their array
  std::function<void()> NoteCls;        // the open note file
};
TShutDownSteps& ShutDownSteps();
// Closes every data set, least used first, then runs the note steps and frees the
// character tables.
void ShutDownAllDatabases();

// The module's smart-scrolling flag; 0 when it is not found.
std::uint8_t SmartScrollingFlag(TNoteType noteType, TNotePtr notePtr);
// The name under which one of the six language-dependent basic modules is known for a
// language (Greek/GrkL, Hebrew/HebL, Topics/TpcL, 3Topics/3TpL, 4Topics/4TpL, Image/ImgL).
std::string ModifyModuleAbr(const std::string& abbreviation, std::uint8_t languageCode, const std::string& folder);

// Installs SetMdsPtr as the engine links' data-set selector, and the catalogue's reader of a
// compiled module's header language (eng::CompiledModules).
void InstallDataSetSelector();
// Frees every data set, clears gCurrentMds and the seams (tests).
void ResetDataSets();
