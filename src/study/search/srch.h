// Unit Srch, the search dialog's rules apart from its widgets: the search-text pick-up, the
// range-control groups, the capital-word rule of Greek modules, the module list's contents
// and order, the word-wheel replacement and the search run with its outcomes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "study/search/searchengine.h"
#include "study/search/searchhooks.h"

namespace Srch {

inline constexpr std::size_t kSearchTextLimit = 40;  // longer picked-up texts are not used

// GetSearchText on one box: the trimmed selection, else (caret placed with the left button)
// the token-character run around the caret. Empty when the box is absent.
std::string PickUpText(const TSearchBoxFacts& box, const std::function<bool(char)>& isTokenCharacter);
// Whether a picked-up text goes into the search box.
inline bool FitsSearchBox(const std::string& text) { return text.size() < kSearchTextLimit; }

// EnableSearchRange: module codes (bit 7 ignored) of the checked modules; true when the range
// controls are enabled.
bool RangeControlsEnabled(const std::vector<std::uint8_t>& moduleCodes);

// The capital-word rule: true when a word of the query (split at blank # & * - @ | ~)
// consists of the letters A to Z only.
bool HasCapitalWord(const std::string& query);

// The word-wheel replacement: the query with the first whole-word occurrence of the missing
// word replaced (trimmed); false when the word occurs only inside longer tokens or not at all.
bool ReplaceMissingWord(const std::string& query, const std::string& missing, const std::string& replacement,
                        std::string& result);

// One catalogue entry as the module list sees it.
struct TModuleEntry {
  std::string abr, title;  // title: TBibleCtl.Title, "abbreviation - title"
  TNoteType noteType = 5;
  TNotePtr notePtr = 0;
  bool selected = true;          // SelectItem
  std::uint8_t dbCode = 1;       // 1 compiled
  std::uint8_t moduleCode = 0;
};
struct TModuleList {
  std::vector<TModuleEntry> items;  // in the order added
  int current = -1;                 // the item to check and select (before sorting)
};
// SelectModuleInit steps 2 to 4 over a catalogue snapshot.
TModuleList BuildModuleList(const std::vector<TModuleEntry>& catalogue, bool biblesOnly, TNotePtr mainVersion,
                            TNoteType resultNoteType, TNotePtr resultNotePtr);
// Step 1: entries whose module is no longer active go, scanning from the last to the first.
void DropInactiveModules(TStringList& searchModules, const std::function<bool(const std::string&)>& isActive);
// The catalogue's modules (gBibleCtl), in catalogue order.
std::vector<TModuleEntry> CatalogueModules();

// What one run of DoSearch works on and what it may do.
struct TDoSearchRun {
  TNoteType noteType = 5;
  TNotePtr notePtr = 0;
  bool phrase = false;
  bool multiple = false;        // MultiDataBaseSearch checked
  std::string moduleName;       // TBibleCtl.Name, for message 145
  std::function<void()> executeSearch;                 // hits in gVerseList
  std::function<void(const std::string&)> noHits;      // message 145 with its insert ("" none)
  std::function<void()> failure;                       // "Search Failure"
  std::function<bool()> wheel;                         // DoWheel: true when the query was corrected
};
// Runs the search loop: true when the search is over (hits, or a failure), false when the
// dialog stays for another try. Works on searchShell().Settings().SearchText.
bool DoSearch(TDoSearchRun& run);

}  // namespace Srch
