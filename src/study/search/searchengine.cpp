#include "study/search/searchengine.h"

#include "engine/catalogue/biblectl.h"
#include "engine/enginestate.h"
#include "engine/search/search.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"

namespace Srch {

namespace {

// A module the catalogue no longer has (or never had) is answered without the engine, which
// would raise on selecting it.
bool Known(TNoteType noteType, TNotePtr notePtr) {
  if (gBibleCtl == nullptr) return false;
  const TInt saved = gBibleCtl->GetModuleHandle();
  const bool found = gBibleCtl->FindModuleType(noteType, notePtr);
  if (saved >= 0 && saved < gBibleCtl->Count) gBibleCtl->SetModuleHandle(saved);
  else gBibleCtl->EndAccess();
  return found;
}

}  // namespace

int TSearchEngine::SearchWd(TNoteType t, TNotePtr p, std::uint8_t o, const std::string& q, TVerseListArray& l) {
  return Known(t, p) ? ::SearchWd(t, p, o, q, l) : kSearchException;
}
int TSearchEngine::SearchPh(TNoteType t, TNotePtr p, std::uint8_t o, const std::string& q, TVerseListArray& l) {
  return Known(t, p) ? ::SearchPh(t, p, o, q, l) : kSearchException;
}
bool TSearchEngine::SearchRg(TNoteType t, TNotePtr p, const std::string& text, const std::string& keywords,
                             TInt& first, TInt& last) {
  return Known(t, p) && ::SearchRg(t, p, text, keywords, first, last);
}
int TSearchEngine::WordSX(TNoteType t, TNotePtr p, std::string& word, bool first) {
  return Known(t, p) ? ::WordSX(t, p, word, first) : 1;
}
std::string TSearchEngine::Parserr() {
  std::string text;
  ::Parserr(text);
  return text;
}
int TSearchEngine::CodePage(TNoteType t, TNotePtr p) { return Known(t, p) ? static_cast<int>(::CodePage(t, p)) : 0; }
std::uint8_t TSearchEngine::VrsAttr(TNoteType t, TNotePtr p) { return ::VrsAttr(t, p); }
std::string TSearchEngine::WinMapStr(TNoteType t, TNotePtr p, const std::string& text, int mode) {
  if (!Known(t, p)) return text;
  std::string out;
  ::WinMapStr(t, p, text, out, mode);
  return out;
}
char TSearchEngine::WinMapChar(TNoteType t, TNotePtr p, char c, int mode) {
  return Known(t, p) ? ::WinMapChar(t, p, c, mode) : c;
}
char TSearchEngine::WinMapKeyboardToAnsi(TNoteType t, TNotePtr p, char c) {
  return Known(t, p) ? ::WinMapKeyboardToAnsi(t, p, c) : c;
}
void TSearchEngine::SetRange(TInt first, TInt last) {
  gSearch.RangeStart = first;
  gSearch.RangeEnd = last;
}
TInt TSearchEngine::RangeStart() { return gSearch.RangeStart; }
TInt TSearchEngine::RangeEnd() { return gSearch.RangeEnd; }

namespace {
TSearchEngine gEngineOwn;
TSearchEngine* gEngine = &gEngineOwn;
}  // namespace

TSearchEngine& searchEngine() { return *gEngine; }
void SetSearchEngine(TSearchEngine* engine) { gEngine = engine ? engine : &gEngineOwn; }

}  // namespace Srch
