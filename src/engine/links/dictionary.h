// Unit DictCtl: dictionary word lists. A dictionary is a topic module whose index note is a
// word list: a header holding "$Index", member lines "$Index k ABR" naming the member
// modules, and entry lines "nnnnn key" whose number is member * 100000 + entry. This unit
// loads word lists (and, through the library unit, libraries) into LoadedDictionaries,
// converts a word list between its stored (internal) and edited (external) form, and sorts
// an edited word list.
//
// Item lists are TVerseStringList: an entry line's item carries its composite entry number
// as a one-element list ({1, number}); a line without a number (or with number 0) carries
// none, as an empty object did in the original list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/text/passagelist.h"
#include "engine/notes/stringlist.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// One loaded word list or library: its load key line and its item list.
struct TLoadedDictionary {
  std::string Line;
  TVerseStringList Items;
};
using TLoadedDictionaries = std::vector<TLoadedDictionary>;

// The loaded word lists and libraries. Points at the unit's own list from the start; null
// stands for a list that does not exist (LoadDictionary then answers -1).
extern TLoadedDictionaries* LoadedDictionaries;

// The note reading the loaders use: open a note, read its lines (raw), close it. The default
// is the call layer's NoteOpen, NoteGet and NoteCls; tests may serve lines of their own.
struct TDictionaryNoteSource {
  std::function<bool(TNoteType, TNotePtr, TInt)> NoteOpen;
  std::function<bool(std::string&, bool raw)> NoteGet;
  std::function<void()> NoteCls;
  // Says that entry n of a module the user opened cannot be read, as a notes module's entry
  // is (NoteRead's box: "<module> entry N: its text in the module cannot be read"); unset,
  // nothing is said.
  std::function<void(TNoteType, TNotePtr, TInt)> Unreadable;
};
TDictionaryNoteSource& DictionaryNoteSource();

// Progress types of this unit.
inline constexpr int kProgressToExternal = 13, kProgressToInternal = 14, kProgressSortDictionary = 16;

// Entry numbers of one member lie below this.
inline constexpr TInt kMemberBase = 100000;

// The composite entry number an item carries; 0 when it carries none.
TInt ItemNumber(const TVerseStringList& list, int index);
void SetItemNumber(TVerseStringList& list, int index, TInt number);

// The note number, a blank, the abbreviation and a blank.
std::string BuildKey(const std::string& abbreviation, TInt noteNumber);
// The line holds "$Index" (any letter case).
bool IsDictionary(const std::string& line);
// IsDictionary or IsLibrary.
bool IsIndex(const std::string& line);
// Splits an internal entry line as read (with its leading blank): 5 to 9 digits, a blank,
// the key (right-trimmed, its own leading blanks kept); member = number div 100000.
void ParseDictionaryLine(const std::string& line, std::string& key, TInt& number, TInt& member);

// The index of the word list in LoadedDictionaries, loading it first unless lookOnly; -1
// when the module is unknown, the list does not exist or the note cannot be read.
int LoadDictionary(const std::string& abbreviation, TInt noteNumber, bool checkMembers, bool lookOnly);
void UnLoadDictionary(const std::string& abbreviation, TInt noteNumber);
// Frees every item list; the list itself stays.
void UnloadDictionaries();
// 2 Hebrew (" \H"), 1 Greek (" \G"), else 0; 0 for an index outside the list.
std::uint8_t SetDictionaryType(int index);
// Resolves the composite entry number in link.NoteNmbr against the members of the load
// key; false when the member's module is not installed.
bool GetDictionaryItem(const std::string& loadKey, Tht& link);

// In-place conversions between the stored and the edited form of a word list; both answer 1.
int ConvertToExternalDictionary(TStringList& lines, const std::string& abbreviation);
int ConvertToInternalDictionary(TStringList& lines, const std::string& abbreviation);
// Sorts an edited word list in place (headings and see-also lines are dropped); 1 on success.
int SortDictionary(TStringList& lines, const std::string& abbreviation, TInt noteNumber);
// Sorts the item list with the module's upper-case table and checks the order (reports the
// first item out of order); always true.
bool SortItemsAndCheckSort(TNoteType noteType, TNotePtr notePtr, TVerseStringList& list);

namespace DictCtl {
// Compares items i and j with the upper-case table of the running sort: both read over the
// longer length, a blank past the end; mapped code of i minus that of j at the first
// difference, 0 when none.
int SortCompare(const TVerseStringList& list, int i, int j);
}  // namespace DictCtl

// ---- Shared with the library unit --------------------------------------------------------------

// A progress report of one type for the scope: Begin on entry, End on leaving.
class TProgressScope {
 public:
  TProgressScope(int type, const std::string& name);
  ~TProgressScope();
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;
  // Every 1000 lines: "index/count".
  void Step(std::size_t index, std::size_t count);

 private:
  int type_;
};
// The catalogue cursor as it was when made, put back when it goes.
class TCatalogueCursorGuard {
 public:
  TCatalogueCursorGuard();
  ~TCatalogueCursorGuard();
  TCatalogueCursorGuard(const TCatalogueCursorGuard&) = delete;
  TCatalogueCursorGuard& operator=(const TCatalogueCursorGuard&) = delete;

 private:
  TInt saved_;
};

// Empties the loaded lists, points LoadedDictionaries at the unit's list again and puts the
// call layer's note reading back (tests).
void ResetDictionaries();
