#include "study/searchengine.h"

#include "engine/enginestate.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"

namespace Srch {

int TSearchEngine::SearchWd(TNoteType t, TNotePtr p, std::uint8_t o, const std::string& q, TVerseListArray& l) {
  return ::SearchWd(t, p, o, q, l);
}
int TSearchEngine::SearchPh(TNoteType t, TNotePtr p, std::uint8_t o, const std::string& q, TVerseListArray& l) {
  return ::SearchPh(t, p, o, q, l);
}
bool TSearchEngine::SearchRg(TNoteType t, TNotePtr p, const std::string& text, const std::string& keywords,
                             TInt& first, TInt& last) {
  return ::SearchRg(t, p, text, keywords, first, last);
}
int TSearchEngine::WordSX(TNoteType t, TNotePtr p, std::string& word, bool first) {
  return ::WordSX(t, p, word, first);
}
std::string TSearchEngine::Parserr() {
  std::string text;
  ::Parserr(text);
  return text;
}
int TSearchEngine::CodePage(TNoteType t, TNotePtr p) { return static_cast<int>(::CodePage(t, p)); }
std::uint8_t TSearchEngine::VrsAttr(TNoteType t, TNotePtr p) { return ::VrsAttr(t, p); }
std::string TSearchEngine::WinMapStr(TNoteType t, TNotePtr p, const std::string& text, int mode) {
  std::string out;
  ::WinMapStr(t, p, text, out, mode);
  return out;
}
char TSearchEngine::WinMapChar(TNoteType t, TNotePtr p, char c, int mode) { return ::WinMapChar(t, p, c, mode); }
char TSearchEngine::WinMapKeyboardToAnsi(TNoteType t, TNotePtr p, char c) { return ::WinMapKeyboardToAnsi(t, p, c); }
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
