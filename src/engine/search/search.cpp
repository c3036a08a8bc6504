// The query evaluation of the full-text search: the work area, the word look-ups, the node
// records and the parse loop. List operations are in search_lists.cpp, verse marking and
// the saved state in search_phrase.cpp.
#include "engine/search/search.h"

#include <algorithm>
#include <cstring>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/data/datafiles.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/search/search_internal.h"
#include "engine/text/versetext.h"
#include "foundation/errors.h"

TSearchExtra gSearchExtra;
std::function<bool()> gVerseListSearchOption;

namespace srch {

TInt gRangeFirst = 1, gRangeLast = 0;  // the search range clipped to the searched module
bool gHasPrevious = false;             // a result list stands at index 0
TInt gPosition = 0;                    // query position of the current word

namespace {
// The group being built.
TInt gGroupWords = 0;
bool gGroupListless = false;  // a word of the group stands for every verse (or is "*", "...")
TInt gGroupFirstPosition = 0;
TInt gTotalWords = 0;
}  // namespace

TMds& Set() {
  if (gCurrentMds == nullptr) Signal("DllSrch:DoSearch - No Current Data Set");
  return *gCurrentMds;
}
const TVersionStd& Header() { return Set().DBControl->VersionStd; }
// Verse-keyed data sets count from verse 1; the others' note 0 is a hit like any other.
static TInt LowestNote() { return Set().NoteType == ntNTS || Set().NoteType == ntVSN ? 1 : 0; }

TInt* Area() { return gSearchArea.data(); }
TInt AreaSize() { return static_cast<TInt>(gSearchArea.size()); }
TInt NodeIndex(TInt k) { return AreaSize() - 1 - kNodeSize * k; }
TInt NodeFloor() { return NodeIndex(gSearch.NodeCount); }  // lowest index the nodes use

TInt GroupIndex() { return gHasPrevious ? 1 + std::max<TInt>(Area()[0], 0) : 0; }
TInt ListEnd(TInt list) { return list + 1 + std::max<TInt>(Area()[list], 0); }
TInt FreeFrom(TInt index) { return NodeFloor() - index; }

}  // namespace srch

using namespace srch;

// ---- Work area --------------------------------------------------------------------------------

void SearchAreaInit() {
  TInt size = kSearchAreaSize;
  if (gCurrentMds != nullptr) {
    const TInt verses = std::max<TInt>(TInt{gCurrentMds->DBControl->VersionStd.NumberOfVerses}, 0);
    // Six lists (two group lists, a word list, a loaded list, the merge result and the raw
    // list bytes) and a node for every word record and every query token.
    const std::int64_t want = 6 * (static_cast<std::int64_t>(verses) + 2) +
                              kNodeSize * (static_cast<std::int64_t>(std::max<TInt>(gCurrentMds->WordCount, 0)) + 512);
    size = static_cast<TInt>(std::clamp<std::int64_t>(want, kSearchAreaSize, 1 << 26));
    gSearchExtra.AreaVerses = verses;
  }
  if (static_cast<TInt>(gSearchArea.size()) != size) gSearchArea.assign(static_cast<std::size_t>(size), kSearchAreaFill);
  ListInit();
  gHasPrevious = false;
}

const std::string& SearchErrorText() { return gSearch.ErrorText; }

void ResetSearch() {
  gSearchExtra = TSearchExtra{};
  gVerseListSearchOption = nullptr;
  gRangeFirst = 1;
  gRangeLast = 0;
  gHasPrevious = false;
  gPosition = 0;
  gSearch.ErrorText.clear();
}

namespace srch {
void SetError(const std::string& text) { SetParseError(text); }
}  // namespace srch

// ---- Word list ------------------------------------------------------------------------------

TInt StarBound() { return Set().WordCount >= 32768 ? 65535 : 32767; }

TInt Find(const std::string& word, bool& found) {
  TMds& m = Set();
  found = false;
  TInt low = 0, high = m.WordCount - 1;
  while (low <= high) {
    const TInt mid = low + (high - low) / 2;
    ReadFil(mid);
    const int c = m.CurrentWord.compare(word);  // unsigned bytes
    if (c == 0) {
      found = true;
      return mid + 257;
    }
    if (c < 0)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return low + 257;
}

void FixWord(std::string& word) {
  TMds& m = Set();
  const TVersionStd& v = m.DBControl->VersionStd;
  if (v.CaseSensitive || word.empty()) return;
  if ((word.rfind("LORD", 0) == 0 || word.rfind("GOD", 0) == 0) && v.FoldAllCaps != 1) return;
  word = Lower(m.NoteType, m.NotePtr, word);
  word[0] = ToUpper(m.NoteType, m.NotePtr, word[0]);
}

int WildCompare(const std::string& pattern, const std::string& word) {
  const std::size_t n = std::min(pattern.size(), word.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (pattern[i] == '!') continue;
    const int d = static_cast<std::uint8_t>(pattern[i]) - static_cast<std::uint8_t>(word[i]);
    if (d != 0) return d;
  }
  return 0;
}

namespace {

void ComputeBounds(TMds& m) {
  const TDBControl& h = *m.DBControl;
  TInt firstHot = 128;
  for (TInt t = std::max<TInt>(TInt{h.VersionStd.EncodingOffset}, kFirstHotToken); t <= kLastHotToken; ++t) {
    const std::string text = h.GetHotTokens(t);
    if (!text.empty() && text[0] != ' ') {
      firstHot = t;
      break;
    }
  }
  TInt firstWord = 257 + m.WordCount;
  for (TInt w = 0; w < m.WordCount; ++w) {
    ReadFil(w);
    if (m.CurrentWord.empty() || m.CurrentWord[0] != ' ') {
      firstWord = 257 + w;
      break;
    }
  }
  TInt lastWord = 256 + m.WordCount;
  if (h.VersionStd.NoteText == 1) {
    lastWord = 256;
    for (TInt w = m.WordCount - 1; w >= 0; --w) {
      ReadFil(w);
      if (std::any_of(m.CurrentWord.begin(), m.CurrentWord.end(), [](char c) { return static_cast<std::uint8_t>(c) != 255; })) {
        lastWord = 257 + w;
        break;
      }
    }
  }
  m.FirstHotWord = firstHot;
  m.FirstWord = firstWord;
  m.LastWord = lastWord;
}

}  // namespace

bool SkipNo(TInt token, bool keepStrongs) {
  TMds& m = Set();
  if (m.FirstWord == 0) ComputeBounds(m);
  const TVersionStd& v = m.DBControl->VersionStd;
  if (v.StrongsNumbers && v.StrongsBase > 256 && token >= v.StrongsBase) return !keepStrongs;
  if (token < 128) return token < m.FirstHotWord;
  if (token > 256) return token < m.FirstWord || token > m.LastWord;
  return false;
}

// ---- Nodes ------------------------------------------------------------------------------------

namespace srch {

// Makes or extends a node for the token; false (result 3) when no room is left.
bool DoTok(TInt& last, TInt position, bool forceNew, TInt token, TInt signedLength, TInt offset, TInt bytes) {
  TInt* a = Area();
  bool fresh = forceNew || last == 0;
  if (!fresh) {
    const TInt* n = a + last;
    fresh = n[kNodePosition] != position || n[kNodeHigh] < 256 || token < 256 || n[kNodeHigh] + 1 != token ||
            n[kNodeLow] == 0;
  }
  if (fresh) {
    const TInt index = NodeIndex(gSearch.NodeCount + 1);
    const TInt lowestList = ListEnd(GroupIndex());
    if (index < lowestList + 1) return false;
    ++gSearch.NodeCount;
    TInt* n = a + index;
    n[kNodeNext] = 0;
    n[kNodeLow] = token;
    if (last != 0) a[last + kNodeNext] = index;
    if (gSearch.NodeListHead == 0) gSearch.NodeListHead = index;
    last = index;
  }
  TInt* n = a + last;
  n[kNodeHigh] = token;
  n[kNodePosition] = position;
  n[kNodeLength] = signedLength;
  n[kNodeOffset] = offset;
  n[kNodeBytes] = bytes;
  n[kNodeCheckValue] = kNodeCheck;
  return true;
}

TInt LastNode() {
  TInt last = 0;
  for (TInt i = gSearch.NodeListHead, guard = 0; i != 0 && guard <= gSearch.NodeCount; i = Area()[i + kNodeNext], ++guard)
    last = i;
  return last;
}

}  // namespace srch

// ---- Word look-up -----------------------------------------------------------------------------

namespace {

// The verses matched so far for the word being looked up: a list at the end of the group list.
struct TWordLists {
  TInt list = 0;        // index of the word's union list
  bool any = false;     // some record matched
  bool listless = false;  // a matched record has no verse list: every verse
};

// Loads the verse list of (offset, bytes) behind the word's list and unites them.
int AddList(TWordLists& w, TInt offset, TInt bytes) {
  TInt* a = Area();
  const TInt loaded = ListEnd(w.list);
  const TInt byteInts = (bytes + 3) / 4;
  const TInt bound = std::min<TInt>(bytes, TInt{Header().NumberOfVerses});
  if (FreeFrom(loaded) < byteInts + bound + 2) return kSearchNoListRoom;
  const TInt byteIndex = NodeFloor() - byteInts;
  std::uint8_t* raw = reinterpret_cast<std::uint8_t*>(a + byteIndex);
  ReadXref(offset, bytes, raw);
  TInt count = 0;
  const int r = ListXref(raw, static_cast<std::size_t>(bytes), Header().NumberOfVerses, a + loaded + 1,
                         byteIndex - loaded - 1, count, LowestNote());
  if (r != 0) return r;
  a[loaded] = count;
  ListRang(loaded, gRangeFirst, gRangeLast);
  return ListOr(w.list, loaded);
}

// The word's matches joined with the group list (union for the group's first word,
// intersection for the rest).
int JoinWord(TWordLists& w) {
  TInt* a = Area();
  const TInt g = GroupIndex();
  if (w.listless) {
    gGroupListless = true;
    if (a[g] < 0) return RangeList(g);
    return 0;
  }
  if (a[g] < 0) {
    const TInt n = a[w.list];
    std::memmove(a + g, a + w.list, sizeof(TInt) * static_cast<std::size_t>(n + 1));
    return 0;
  }
  ListAnd(g, w.list);
  ListClr(g);
  return 0;
}

TWordLists StartWord() {
  TWordLists w;
  w.list = ListEnd(GroupIndex());
  Area()[w.list] = 0;
  return w;
}

int ListGetE(std::string word, TInt position) {
  TMds& m = Set();
  const TVersionStd& v = m.DBControl->VersionStd;
  if (FreeFrom(ListEnd(GroupIndex())) < 2) return kSearchNoListRoom;
  TWordLists w = StartWord();
  TInt last = LastNode();
  const TInt bound = StarBound();
  if (word == "*" || word.find("...") != std::string::npos) {
    const bool gap = word != "*";
    if (!DoTok(last, position, true, gap ? 0 : 1, 0, 0, 0)) return kSearchNoNodeRoom;
    Area()[last + kNodeHigh] = bound;
    Area()[last + kNodeLow] = gap ? 0 : 1;
    w.listless = true;
    return JoinWord(w);
  }
  auto match = [&](TInt record) -> int {
    ReadFil(record);
    const TWordIndexEntry e = gWordIndexEntry;
    TInt token = 257 + record;
    std::string text = m.CurrentWord;
    TInt hot = HotList(text);
    if (hot < 0 && !v.CaseSensitive && !text.empty()) {
      text[0] = ToLower(m.NoteType, m.NotePtr, text[0]);
      hot = HotList(text);
    }
    if (hot >= 0) token = hot;
    if (!DoTok(last, position, false, token, e.WordLength, e.XrefOffset, e.XrefLength)) return kSearchNoNodeRoom;
    w.any = true;
    if (e.XrefLength <= 0) {
      w.listless = true;
      return 0;
    }
    if (w.listless) return 0;
    return AddList(w, e.XrefOffset, e.XrefLength);
  };
  if (word.size() > 1 && word[0] == '*') {
    std::string core = word;
    const bool infix = core.back() == '*';
    core.erase(std::remove(core.begin(), core.end(), '*'), core.end());
    if (core.empty()) return kSearchNoWord;
    core = Upper(m.NoteType, m.NotePtr, core);
    if (m.FirstWord == 0) ComputeBounds(m);
    for (TInt token = m.FirstWord; token <= m.LastWord && token - 257 < m.WordCount; ++token) {
      ReadFil(token - 257);
      const std::string text = Upper(m.NoteType, m.NotePtr, m.CurrentWord);
      const bool hit = infix ? text.find(core) != std::string::npos
                             : text.size() >= core.size() && text.compare(text.size() - core.size(), core.size(), core) == 0;
      if (hit)
        if (const int r = match(token - 257)) return r;
    }
  } else {
    bool prefix = false;
    if (word.size() > 1 && word.back() == '*') {
      prefix = true;
      word.pop_back();
    }
    FixWord(word);
    const std::size_t question = word.find('?');
    std::replace(word.begin(), word.end(), '?', '!');
    const bool exact = !prefix && question == std::string::npos;
    const std::string lead = word.substr(0, question == std::string::npos ? word.size() : question);
    bool found = false;
    TInt start = Find(lead, found) - 257;
    if (exact) {
      if (found)
        if (const int r = match(start)) return r;
    } else {
      if (lead.empty()) start = std::max<TInt>(m.FirstWord, 257) - 257;
      for (TInt record = start; record < m.WordCount; ++record) {
        ReadFil(record);
        const std::string& text = m.CurrentWord;
        if (text.compare(0, lead.size(), lead) > 0) break;
        if (text.size() < word.size()) continue;
        if (!prefix && text.size() != word.size()) continue;
        if (WildCompare(word, text) != 0) continue;
        if (const int r = match(record)) return r;
      }
    }
  }
  if (!w.any) return kSearchNoWord;
  return JoinWord(w);
}

// A digit-only word as a Strong's number; kSearchNotStrongs when it is none.
int ListGetO(const std::string& word, TInt position) {
  TMds& m = Set();
  const TVersionStd& v = m.DBControl->VersionStd;
  if (word.size() > 5) return kSearchNotStrongs;
  const TInt number = std::stoi(word);
  const bool hebrew = word[0] == '0' || number > 5999;
  if (!ChkStrng(number, hebrew ? 1 : 0) || number < 1) return kSearchNotStrongs;
  TInt offset = 0, bytes = 0;
  if (!StrongsNdx(number, offset, bytes)) return kSearchNotStrongs;
  m.DisplayOptions |= 1;
  if (gSearchExtra.StrongsSearch == 0) gSearchExtra.StrongsSearch = 2;
  TInt last = LastNode();
  if (!DoTok(last, position, true, v.StrongsBase + number, hebrew ? -1 : -2, offset, bytes)) return kSearchNoNodeRoom;
  TWordLists w = StartWord();
  if (bytes > 0) {
    const TInt first = gRangeFirst, lastVerse = gRangeLast;
    // Hebrew numbers stand in the Old Testament, Greek ones in the New.
    const TInt nt = v.FirstNTVerse > 0 ? v.FirstNTVerse : v.NumberOfVerses + 1;
    if (hebrew)
      gRangeLast = std::min(gRangeLast, nt - 1);
    else
      gRangeFirst = std::max(gRangeFirst, nt);
    const int r = AddList(w, offset, bytes);
    gRangeFirst = first;
    gRangeLast = lastVerse;
    if (r != 0) return r;
  }
  return JoinWord(w);
}

int ListGet(const std::string& word, TInt position) {
  const TVersionStd& v = Header();
  if (v.StrongsNumbers && !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int r = ListGetO(word, position);
    if (r != kSearchNotStrongs) return r;
  }
  return ListGetE(word, position);
}

// ---- Parse loop -------------------------------------------------------------------------------

bool MustVerify() {
  if (gGroupListless) return true;
  if (gSearch.PhraseMode && gGroupWords >= 2) return true;
  const TVersionStd& v = Header();
  if (v.FootnotesFlag || v.AlternateFlag) return true;
  if (gBibleCtl != nullptr) {
    TMds& m = Set();
    TMds* before = gCurrentMds;
    bool combined = false;
    try {
      combined = DoElm(m.NoteType, m.NotePtr, gGroupWords);
    } catch (const VrnError&) {
    }
    gCurrentMds = before;
    return combined;
  }
  return false;
}

// Verifies the finished group and joins it with the list before it; false ends the search
// with an empty result (an empty group in a phrase search).
int FinishGroup(bool& stop, bool atEnd) {
  stop = false;
  TInt* a = Area();
  const TInt g = GroupIndex();
  if (a[g] < 0) {
    // A group without words (leading, trailing or doubled operators) joins nothing.
    a[g] = 0;
    if (!gHasPrevious) a[0] = -1;
    return -1;
  }
  if (gGroupWords > 0 && MustVerify())
    if (const int r = DoPhrase(g, gGroupFirstPosition, gPosition)) return r;
  if (const int r = ListOpr(gSearch.Operator, gSearchExtra.Distance)) return r;
  gHasPrevious = true;
  if (a[0] == 0 && !atEnd) {
    if (gSearch.PhraseMode) {
      stop = true;
      return 0;
    }
    gHasPrevious = false;  // the query goes on as if it began here
  }
  return 0;
}

void StartGroup() {
  TInt* a = Area();
  a[GroupIndex()] = -1;
  gGroupWords = 0;
  gGroupListless = false;
  gGroupFirstPosition = gPosition + 1;
}

int ListSrchBody(const std::string& query) {
  TMds& m = Set();
  const TVersionStd& v = m.DBControl->VersionStd;
  std::string q = query;
  static const std::string punctuation = "'-:[]{}()<>/!,;\"`";
  for (char& c : q) {
    const auto u = static_cast<std::uint8_t>(c);
    if (punctuation.find(c) != std::string::npos || (v.WindowsCharSet && (u == 150 || u == 151))) c = ' ';
  }
  if (v.ReverseDisplay) q = ReverseString(q);
  m.DisplayOptions &= static_cast<std::uint8_t>(~1u);
  gPosition = 0;
  gTotalWords = 0;
  gSearch.Operator = 0;
  bool anyOperator = false;
  StartGroup();
  std::size_t i = 0;
  while (true) {
    while (i < q.size() && (q[i] == ' ' || q[i] == '\r' || q[i] == '\n')) ++i;
    if (i >= q.size()) break;
    std::size_t j = i;
    while (j < q.size() && q[j] != ' ' && q[j] != '\r' && q[j] != '\n') ++j;
    const std::string token = q.substr(i, j - i);
    i = j;
    SetError(token);
    const char c = token[0];
    if (c == '&' || c == '|' || c == '~' || c == '@') {
      anyOperator = true;
      bool stop = false;
      const int r = FinishGroup(stop, false);
      if (r > 0) return r;
      if (stop) {
        Area()[0] = 0;
        gHasPrevious = true;
        return 0;
      }
      if (r < 0 && !gHasPrevious) {
        StartGroup();
        continue;  // nothing before the operator: it joins nothing
      }
      gSearch.Operator = c == '&' ? 1 : c == '|' ? 2 : c == '~' ? 3 : 4;
      TInt n = 1;
      if (c == '@') {
        const std::string digits = token.substr(1);
        if (!digits.empty() && digits.size() < 10 && std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; }))
          n = std::stoi(digits);
      }
      gSearchExtra.Distance = n;
      gPosition += 1024;
      StartGroup();
      continue;
    }
    ++gPosition;
    ++gGroupWords;
    ++gTotalWords;
    if (const int r = ListGet(token, gPosition)) return r;
  }
  if (gTotalWords <= 1) gSearch.PhraseMode = 0;
  if (!anyOperator) gSearchExtra.PhraseCheck = 1;
  bool stop = false;
  const int r = FinishGroup(stop, true);
  if (r > 0) return r;
  if (!gHasPrevious) {
    Area()[0] = 0;
    gHasPrevious = true;
  }
  SetError("");
  return 0;
}

}  // namespace

int ListSrch(const std::string& query) {
  SetError("");
  gSearchExtra.StrongsSearch = 0;
  if (query.empty()) {
    Area()[0] = 0;
    gHasPrevious = true;
    return 0;
  }
  return ListSrchBody(query);
}

// ---- DoSearch ---------------------------------------------------------------------------------

namespace {
std::string gSearchFailure;  // the exception text behind the last result 7
}  // namespace

const std::string& SearchFailureText() { return gSearchFailure; }

int DoSearch(const std::string& query, TVerseListArray& list, std::uint8_t phraseMode) {
  TMds& m = Set();
  gSearchFailure.clear();
  gSearch.QueryText = query;
  SearchAreaInit();
  gSearch.PhraseMode = phraseMode;
  gSearchExtra.PhraseCheck = phraseMode;
  // The range is cut to this module only for this search: the global range stays as set.
  const TInt verses = m.DBControl->VersionStd.NumberOfVerses;
  gRangeFirst = std::max<TInt>(gSearch.RangeStart, LowestNote());
  gRangeLast = gSearch.RangeEnd < 1 || gSearch.RangeEnd > verses ? verses : gSearch.RangeEnd;
  const std::uint8_t options = m.DisplayOptions;
  int r = 0;
  try {
    r = ListSrch(query);
  } catch (const std::exception& e) {
    // The result stays the search's own code; the text (it names a damaged file) is shown
    // and logged, so a damaged module never looks like an empty answer.
    r = kSearchException;
    gSearchFailure = e.what();
    SignalContinue(gSearchFailure);
  }
  if (gCurrentMds == &m) m.DisplayOptions = options;
  if (r != 0) {
    const std::string text = gSearch.ErrorText;
    SearchAreaInit();
    SetError(text);
    return r;
  }
  const TInt* a = Area();
  const TInt n = std::max<TInt>(a[0], 0);
  list.assign(a, a + n + 1);
  list[0] = n;
  SrchUnld(list);
  return 0;
}
