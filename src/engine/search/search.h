// Unit DllSrch, the full-text search: a query of word groups joined by operators evaluated
// over the current data set's word index into verse lists held in the search work area
// (gSearchArea: verse lists from the bottom, 8-integer node records from the top), the
// verification of groups against the verse text, the hit marking of one verse, and the saved
// search state appended to every result list.
//
// The work area is sized per searched module, other modules' areas kept (six lists of its
// verse count plus a node per word record, at least 31,103 integers); the saved state keeps the node layout of the
// 31,103-integer area (node k at 31,102 - 8k) so that saved lists stay portable. Saved states
// come from files and are checked before any node is trusted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/basetypes.h"

// DoSearch results.
inline constexpr int kSearchDone = 0, kSearchNoWord = 1, kSearchNoListRoom = 2, kSearchNoNodeRoom = 3,
                     kSearchNotStrongs = 4, kSearchBadVerse = 5, kSearchListTooLong = 6, kSearchException = 7;

inline constexpr TInt kNodeCheck = 123456789;
inline constexpr TInt kNodeSize = 8;
inline constexpr TInt kSavedAreaSize = 31103;  // the layout of saved node links
inline constexpr const char* kRelocationError = "DllSrch:SrchLoad - Relocation error";

// Node record elements.
inline constexpr int kNodeNext = 0, kNodeLow = 1, kNodeHigh = 2, kNodePosition = 3, kNodeLength = 4,
                     kNodeOffset = 5, kNodeBytes = 6, kNodeCheckValue = 7;

// The rest of the search record (the fields the engine's start routines set are in gSearch).
struct TSearchExtra {
  std::uint8_t PhraseCheck = 0;   // groups are tested against the verse text
  std::uint8_t StrongsSearch = 0; // 2 a Strong's number was searched; 1 restored
  TInt Distance = 1;              // N of a pending "within"
  TInt AreaVerses = 0;            // the module the work area was sized for
};
extern TSearchExtra gSearchExtra;

// Whether the main window's verse-list search option is on (ListRang then keeps only the
// verses of gUserVerseList). The shell installs it; the default answers false.
extern std::function<bool()> gVerseListSearchOption;

// Sizes the work area for the current data set and empties it (ListInit).
void SearchAreaInit();

// Runs the query over the current data set: 0..7 (4 never comes back). On 0 the list holds
// count + 1 verses followed by the saved state.
int DoSearch(const std::string& query, TVerseListArray& list, std::uint8_t phraseMode);
// Hits marked in the decoded verse (gTextArea); 0 when the verse does not satisfy the search.
TInt CheckTxt();
// Appends the saved state behind the list's verses.
void SrchUnld(TVerseListArray& list);
// Restores the saved state of a result list; damage raises kRelocationError.
void SrchLoad(const TVerseListArray& list, bool forDisplay);

// Word-list helpers.
TInt Find(const std::string& word, bool& found);
void FixWord(std::string& word);
int WildCompare(const std::string& pattern, const std::string& word);
bool SkipNo(TInt token, bool keepStrongs);
// The search bound of "*" and "...": 32,767, or 65,535 for 32,768 words or more.
TInt StarBound();

// The last parse token (Parserr of the call layer).
const std::string& SearchErrorText();
// The exception text behind the last result 7 (shown and logged when it happened); empty
// after a search that ran to its end.
const std::string& SearchFailureText();

// Empties the search state (tests).
void ResetSearch();
