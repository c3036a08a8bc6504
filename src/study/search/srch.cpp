#include "study/search/srch.h"

#include <limits>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "foundation/vrntypes.h"
#include "foundation/text/vb.h"

namespace Srch {

namespace {

}  // namespace

std::string PickUpText(const TSearchBoxFacts& box, const std::function<bool(char)>& isTokenCharacter) {
  if (!box.present) return {};
  std::string text = VBTrim(box.selected);
  if (!text.empty() || !box.leftButton) return text;
  const int n = static_cast<int>(box.text.size());
  int start = std::min(std::max(box.caret, 0), n);
  while (start > 0 && isTokenCharacter(box.text[start - 1])) --start;
  int end = start;
  while (end < n && isTokenCharacter(box.text[end])) ++end;
  return box.text.substr(start, end - start);
}

bool RangeControlsEnabled(const std::vector<std::uint8_t>& moduleCodes) {
  int a = 0, b = 0, c = 0;
  for (std::uint8_t code : moduleCodes) {
    switch (code & 0x7F) {
      case 0: case 6: case 7: case 21: ++a; break;
      case 1: case 11: ++b; break;
      default: ++c; break;
    }
  }
  return a + c == 0 || c + b == 0;
}

bool HasCapitalWord(const std::string& query) {
  std::string word;
  auto capitals = [&] {
    if (word.empty()) return false;
    for (char ch : word)
      if (ch < 'A' || ch > 'Z') return false;
    return true;
  };
  for (char ch : query + " ") {
    if (ch == ' ' || ch == '#' || ch == '&' || ch == '*' || ch == '-' || ch == '@' || ch == '|' || ch == '~') {
      if (capitals()) return true;
      word.clear();
    } else {
      word += ch;
    }
  }
  return false;
}

bool ReplaceMissingWord(const std::string& query, const std::string& missing, const std::string& replacement,
                        std::string& result) {
  if (missing.empty() || replacement.empty()) return false;
  const std::string text = " " + VBTrim(query) + " ";
  const std::string word = " " + missing + " ";
  const std::size_t at = text.find(word);
  if (at == std::string::npos) return false;
  result = VBTrim(text.substr(0, at + 1) + " " + replacement + text.substr(at + word.size() - 1));
  return true;
}

TModuleList BuildModuleList(const std::vector<TModuleEntry>& catalogue, bool biblesOnly, TNotePtr mainVersion,
                            TNoteType resultNoteType, TNotePtr resultNotePtr) {
  TModuleList list;
  int mainItem = -1, remembered = -1;
  for (const TModuleEntry& m : catalogue) {
    if (m.noteType != 5 || !m.selected) continue;
    if (m.notePtr == mainVersion) mainItem = static_cast<int>(list.items.size());
    if (resultNoteType == 5 && m.notePtr == resultNotePtr) remembered = static_cast<int>(list.items.size());
    list.items.push_back(m);
  }
  if (!biblesOnly) {
    for (TNoteType type : {TNoteType{4}, TNoteType{0}, TNoteType{1}, TNoteType{2}}) {
      for (const TModuleEntry& m : catalogue) {
        if (m.noteType != type || !m.selected || m.dbCode != 1) continue;
        if (type == 4 && IsInstallationModule(m.abr)) continue;
        if (remembered < 0 && m.noteType == resultNoteType && m.notePtr == resultNotePtr)
          remembered = static_cast<int>(list.items.size());
        list.items.push_back(m);
      }
    }
  }
  list.current = remembered >= 0 ? remembered : mainItem;
  return list;
}

void DropInactiveModules(TStringList& searchModules, const std::function<bool(const std::string&)>& isActive) {
  for (std::size_t i = searchModules.size(); i-- > 0;)
    if (!isActive(searchModules[i])) searchModules.erase(searchModules.begin() + static_cast<std::ptrdiff_t>(i));
}

std::vector<TModuleEntry> CatalogueModules() {
  std::vector<TModuleEntry> out;
  if (gBibleCtl == nullptr) return out;
  TBibleCtl& c = *gBibleCtl;
  for (TInt h = 0; h < c.Count; ++h) {
    if (c.Entries[h].ModuleHeader != 1) continue;
    TModuleEntry m;
    m.abr = c.Strings[h].ModuleAbr;
    m.noteType = c.States[h].NoteType;
    m.notePtr = c.States[h].NotePtr;
    m.dbCode = c.Entries[h].ModuleDBCode;
    m.moduleCode = c.Entries[h].ModuleCode;
    m.title = c.Title(m.noteType, m.notePtr);
    m.selected = SelectItem(m.noteType, m.notePtr);
    out.push_back(m);
  }
  c.EndAccess();
  return out;
}

bool DoSearch(TDoSearchRun& run) {
  TSearchEngine& e = searchEngine();
  TSearchSettings& s = searchShell().Settings();
  bool again = true, result = true;
  while (again) {
    again = false;
    const std::string query = s.SearchText;
    if (e.CodePage(run.noteType, run.notePtr) == 4 && (gDisplayOptions & kDisplayFootnotes) == 0 &&
        HasCapitalWord(query))
      gDisplayOptions |= kDisplayFootnotes;
    const bool lexicon = run.noteType < 3;
    if (lexicon) e.SetRange(0, std::numeric_limits<TInt>::max());
    gVerseList.assign(1, 0);
    const int r = run.phrase ? e.SearchPh(run.noteType, run.notePtr, gDisplayOptions, query, gVerseList)
                             : e.SearchWd(run.noteType, run.notePtr, gDisplayOptions, query, gVerseList);
    if (lexicon) e.SetRange(s.SearchRangeFirst, s.SearchRangeLast);
    // Result 3 (no room for a word node) takes the road of a missing word.
    if (r == 2 || r == 7) {
      if (run.failure) run.failure();
      result = true;
    } else if (r == 0 && !gVerseList.empty() && gVerseList[0] > 0) {
      if (run.executeSearch) run.executeSearch();
      result = true;
    } else if (r == 0) {
      if (!run.multiple && run.noHits) run.noHits(s.SearchText + " (" + run.moduleName + ")");
      result = false;
    } else if (run.multiple) {
      result = false;
    } else if (e.CodePage(run.noteType, run.notePtr) != 0) {
      if (run.noHits) run.noHits("");
      result = false;
    } else {
      result = run.wheel ? run.wheel() : false;
      again = result;
    }
  }
  return result;
}

}  // namespace Srch
