// The query evaluation of the full-text search: the work area, the word look-ups, the node
// records and the parse loop. List operations are in search_lists.cpp, verse marking and
// the saved state in search_phrase.cpp.
#include "engine/search/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/data/datafiles.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/search/hotrowsfile.h"
#include "engine/search/search_internal.h"
#include "engine/text/versetext.h"
#include "foundation/messages/errors.h"
#include "platform/files.h"

#include <sys/stat.h>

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
// ... for a reason other than hot tokens joined from their rows when the group ends.
bool gGroupListlessOther = false;
TInt gGroupFirstPosition = 0;
TInt gTotalWords = 0;
// The hot tokens of a group whose one word matched only hot tokens without verse lists: its
// verses are then those of the hot-token rows, without checking each verse's text.
bool gGroupHotOnly = false;
std::vector<TInt> gGroupHotTokens;
// The hot tokens of each word of the group that matched only those, not yet joined.
std::vector<std::vector<TInt>> gGroupPendingHot;
// The hot tokens of the group's last word when it matched hot tokens and words with lists.
std::vector<TInt> gGroupMixedHot;
}  // namespace

TMds& Set() {
  if (gCurrentMds == nullptr) Signal("DllSrch:DoSearch - No Current Data Set");
  return *gCurrentMds;
}
const TVersionStd& Header() { return Set().DBControl->VersionStd; }
// Verse-keyed data sets count from verse 1; the others' note 0 is a hit like any other.
TInt LowestNote() { return Set().NoteType == ntNTS || Set().NoteType == ntVSN ? 1 : 0; }

TInt NodeIndex(TInt k) { return AreaSize() - 1 - kNodeSize * k; }
TInt NodeFloor() { return NodeIndex(gSearch.NodeCount); }  // lowest index the nodes use

TInt GroupIndex() { return gHasPrevious ? 1 + std::max<TInt>(Area()[0], 0) : 0; }
TInt ListEnd(TInt list) { return list + 1 + std::max<TInt>(Area()[list], 0); }
TInt FreeFrom(TInt index) { return NodeFloor() - index; }

}  // namespace srch

using namespace srch;

// ---- Work area --------------------------------------------------------------------------------

namespace {
// Work-area parts written since the area was last filled, 1,024 cells a part; valid for the
// area at gDirtyArea (any other area, or one of another size, is filled whole).
constexpr TInt kDirtyPart = 1024;
std::vector<std::uint8_t> gDirty;
const TInt* gDirtyArea = nullptr;
// Areas of other sizes (the modules searched before), each with its written parts: searches
// that alternate between modules swap areas instead of filling one whole each time.
struct TKeptArea {
  TPopulatedVector<TInt> cells;
  std::vector<std::uint8_t> dirty;
};
constexpr std::size_t kKeptAreas = 4;
std::vector<TKeptArea> gKeptAreas;

std::size_t PartsOf(std::size_t cells) { return (cells + kDirtyPart - 1) / kDirtyPart; }

// Makes the area of that size current when one is kept, keeping the current one when its
// written parts are known.
void SwapInKeptArea(TInt size) {
  const bool tracked = !gSearchArea.empty() && gDirtyArea == gSearchArea.data() && gDirty.size() == PartsOf(gSearchArea.size());
  const auto kept = std::find_if(gKeptAreas.begin(), gKeptAreas.end(),
                                 [size](const TKeptArea& k) { return static_cast<TInt>(k.cells.size()) == size; });
  TKeptArea current{std::move(gSearchArea), std::move(gDirty)};
  gSearchArea.clear();
  gDirty.clear();
  if (kept != gKeptAreas.end()) {
    gSearchArea.swap(kept->cells);
    gDirty.swap(kept->dirty);
    gKeptAreas.erase(kept);
  }
  gDirtyArea = gSearchArea.empty() ? nullptr : gSearchArea.data();
  if (!tracked) return;
  if (gKeptAreas.size() >= kKeptAreas) gKeptAreas.erase(gKeptAreas.begin());
  gKeptAreas.push_back(std::move(current));
}
}  // namespace

namespace srch {
void Dirty(TInt from, TInt to) {
  from = std::max<TInt>(from, 0);
  to = std::min<TInt>(to, AreaSize());
  if (from >= to || gDirtyArea != Area()) return;
  for (TInt part = from / kDirtyPart; part <= (to - 1) / kDirtyPart; ++part) gDirty[static_cast<std::size_t>(part)] = 1;
}
}  // namespace srch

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
  const std::size_t parts = PartsOf(static_cast<std::size_t>(size));
  if (static_cast<TInt>(gSearchArea.size()) != size) SwapInKeptArea(size);
  if (static_cast<TInt>(gSearchArea.size()) == size && gDirtyArea == gSearchArea.data() && gDirty.size() == parts) {
    // Only what the last search wrote: the rest still holds the fill.
    for (std::size_t part = 0; part < parts; ++part) {
      if (!gDirty[part]) continue;
      const auto from = gSearchArea.begin() + static_cast<std::ptrdiff_t>(part) * kDirtyPart;
      const auto to = gSearchArea.begin() + std::min<std::ptrdiff_t>((static_cast<std::ptrdiff_t>(part) + 1) * kDirtyPart, size);
      std::fill(from, to, kSearchAreaFill);
    }
    ListInitRecord();
  } else if (static_cast<TInt>(gSearchArea.size()) != size) {
    gSearchArea.assign(static_cast<std::size_t>(size), kSearchAreaFill);
    ListInitRecord();  // every cell holds the fill already
  } else {
    ListInit();
  }
  gDirty.assign(parts, 0);
  gDirtyArea = gSearchArea.data();
  gHasPrevious = false;
}

const std::string& SearchErrorText() { return gSearch.ErrorText; }

void ResetSearch() {
  gSearchExtra = TSearchExtra{};
  gVerseListSearchOption = nullptr;
  std::vector<TKeptArea>().swap(gKeptAreas);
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

namespace {
constexpr TInt kHeadBlock = 32;  // records of a block of the word index
const std::string& WordHead(TMds& m, TInt block) {
  const auto blocks = static_cast<std::size_t>((m.WordCount + kHeadBlock - 1) / kHeadBlock);
  if (m.WordHeads.size() != blocks || m.WordHeadRead.size() != blocks) {
    m.WordHeads.assign(blocks, std::string());
    m.WordHeadRead.assign(blocks, 0);
  }
  const auto b = static_cast<std::size_t>(block);
  if (!m.WordHeadRead[b]) {
    ReadFil(block * kHeadBlock);
    m.WordHeads[b] = m.CurrentWord;
    m.WordHeadRead[b] = 1;
  }
  return m.WordHeads[b];
}
}  // namespace

TInt Find(const std::string& word, bool& found) {
  TMds& m = Set();
  found = false;
  if (m.WordCount <= 0) return 257;
  // The block whose first word is the last at or before the word; its other records after.
  TInt lowBlock = 0, highBlock = (m.WordCount - 1) / kHeadBlock;
  if (WordHead(m, 0).compare(word) > 0) return 257;
  while (lowBlock < highBlock) {
    const TInt mid = lowBlock + (highBlock - lowBlock + 1) / 2;
    if (WordHead(m, mid).compare(word) <= 0)
      lowBlock = mid;
    else
      highBlock = mid - 1;
  }
  if (WordHead(m, lowBlock) == word) {
    found = true;
    return lowBlock * kHeadBlock + 257;
  }
  TInt low = lowBlock * kHeadBlock + 1, high = std::min(m.WordCount, (lowBlock + 1) * kHeadBlock) - 1;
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

namespace srch {
TSkipRule SkipRule(bool keepStrongs) {
  TMds& m = Set();
  if (m.FirstWord == 0) ComputeBounds(m);
  const TVersionStd& v = m.DBControl->VersionStd;
  const TInt strongsFrom = v.StrongsNumbers && v.StrongsBase > 256 ? TInt{v.StrongsBase} : INT32_MAX;
  return TSkipRule{strongsFrom, keepStrongs, m.FirstHotWord, m.FirstWord, m.LastWord};
}
}  // namespace srch

bool SkipNo(TInt token, bool keepStrongs) { return SkipRule(keepStrongs).Skip(token); }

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
    Dirty(index, index + kNodeSize);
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

// ---- Hot-token rows ----------------------------------------------------------------------------

namespace {

constexpr TInt kHotRows = 128;

std::int32_t HotKeyOf(const TMds& m) { return DecodingKey(m); }

// What the rows of the current decoding are made from, for the rows kept on disk.
hotrows::TStamp HotStamp(const TMds& m, std::int32_t key, TInt verses) {
  hotrows::TStamp stamp;
  stamp.folder = m.Folder;
  stamp.key = key;
  stamp.verses = verses;
  for (std::size_t f = 0; f < hotrows::kStampFiles; ++f) {
    const std::string name = f < kMdsSlots ? gSlotFileNames[f] : "TextOpt.Dat";
    struct stat st;
    stamp.size[f] = -1;
    if (::stat(plat::ResolvePath(m.Folder + name).c_str(), &st) != 0) continue;
    stamp.size[f] = st.st_size;
    stamp.changed[f] = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  return stamp;
}

}  // namespace

namespace srch {
int gHotRowsDecodes = 0;
}  // namespace srch

namespace {

// The hot-token rows of the current decoding: kept from an earlier process when their file
// matches the module, else made by decoding every verse (and kept); false when they cannot be
// made (a verse that does not decode: every verse is then checked as without rows).
bool HotRows(TMds& m) {
  const std::int32_t key = HotKeyOf(m);
  if (m.HotKey == key) return m.HotRow != 0;
  m.HotKey = key;
  m.HotRow = 0;
  TPopulatedVector<std::uint64_t>().swap(m.HotBits);
  TPopulatedVector<std::uint64_t>().swap(m.HotWordBits);
  const TInt verses = Header().NumberOfVerses;
  if (verses < 1 || verses > hotrows::kMaxVerses) return false;
  const bool kept = !hotrows::gFolder.empty() && !m.Folder.empty();
  hotrows::TStamp stamp;
  if (kept) {
    stamp = HotStamp(m, key, verses);
    hotrows::TRows rows;
    if (hotrows::Load(stamp, rows)) {
      m.HotBits.swap(rows.any);
      m.HotWordBits.swap(rows.word);
      m.HotRow = rows.row;
      return true;
    }
  }
  ++gHotRowsDecodes;
  const std::size_t row = static_cast<std::size_t>(verses) / 64 + 1;
  // Without Strong's numbers in the decoded text no token is followed by the base token: the
  // word rows are the rows of any occurrence and are not kept twice.
  const bool strongsShown = (m.DisplayOptions & 1) != 0;
  TPopulatedVector<std::uint64_t> any(row * kHotRows, 0), word(strongsShown ? row * kHotRows : 0, 0);
  const TInt base = Header().StrongsBase;
  const TRef saved = gRef;
  try {
    for (TInt verse = LowestNote(); verse <= verses; ++verse) {
      Getext(verse);
      const TVerseData& data = gTextArea.VerseData;
      const TInt n = data.empty() ? 0 : std::clamp<TInt>(data[0], 0, static_cast<TInt>(data.size()) - 1);
      const std::size_t at = static_cast<std::size_t>(verse) / 64;
      const std::uint64_t bit = std::uint64_t{1} << (verse % 64);
      for (TInt i = 1; i <= n; ++i) {
        const TInt t = data[static_cast<std::size_t>(i)];
        if (t < 0 || t >= kHotRows) continue;
        const std::size_t cell = static_cast<std::size_t>(t) * row + at;
        any[cell] |= bit;
        // A word search does not count a token directly followed by the Strong's base token.
        if (strongsShown && !(i < n && data[static_cast<std::size_t>(i) + 1] == base && base > 256)) word[cell] |= bit;
      }
    }
  } catch (const std::exception&) {
    gRef = saved;
    return false;
  }
  gRef = saved;
  m.HotBits.swap(any);
  m.HotWordBits.swap(word);
  m.HotRow = row;
  if (kept) {
    hotrows::TRows rows{row, m.HotBits, m.HotWordBits};
    hotrows::Save(stamp, rows);
  }
  return true;
}

// Appends to the list at index list (count at its element 0) the verses of the search range
// that are set in a row of the tokens (phrase: any occurrence; otherwise one a word search
// counts); then the range rules of ListRang. kSearchNoListRoom when it does not fit.
int HotVersesInto(const TMds& m, bool phrase, const std::vector<TInt>& tokens, TInt list) {
  TInt* a = Area();
  const TPopulatedVector<std::uint64_t>& bits = phrase || m.HotWordBits.empty() ? m.HotBits : m.HotWordBits;
  const TInt first = std::max<TInt>(gRangeFirst, 0), last = std::min<TInt>(gRangeLast, TInt{Header().NumberOfVerses});
  TInt n = 0;
  const TInt room = FreeFrom(list + 1);
  for (TInt word = first / 64; first <= last && word <= last / 64; ++word) {
    std::uint64_t w = 0;
    for (TInt t : tokens) w |= bits[static_cast<std::size_t>(t) * m.HotRow + static_cast<std::size_t>(word)];
    while (w != 0) {
      const TInt verse = word * 64 + __builtin_ctzll(w);
      w &= w - 1;
      if (verse < first || verse > last) continue;
      if (n >= room) {
        Dirty(list, list + 1 + n);
        return kSearchNoListRoom;
      }
      a[list + 1 + n++] = verse;
    }
  }
  Dirty(list, list + 1 + n);
  a[list] = n;
  ListRang(list, gRangeFirst, gRangeLast);
  return 0;
}

// Keeps the verses of the list that are set in a row of the tokens (inRows false: those that
// are set in none).
void HotFilter(const TMds& m, bool phrase, const std::vector<TInt>& tokens, TInt list, bool inRows = true) {
  TInt* x = Area() + list;
  const TPopulatedVector<std::uint64_t>& bits = phrase || m.HotWordBits.empty() ? m.HotBits : m.HotWordBits;
  const TInt n = std::max<TInt>(x[0], 0);
  const TInt last = Header().NumberOfVerses;
  TInt kept = 0;
  for (TInt i = 1; i <= n; ++i) {
    const TInt verse = x[i];
    bool in = false;
    if (verse >= 0 && verse <= last) {
      const std::size_t word = static_cast<std::size_t>(verse) / 64;
      const std::uint64_t bit = std::uint64_t{1} << (verse % 64);
      for (TInt t : tokens) in = in || (bits[static_cast<std::size_t>(t) * m.HotRow + word] & bit) != 0;
    } else {
      in = inRows;  // the check decides
    }
    if (in == inRows) x[++kept] = verse;
  }
  x[0] = kept;
}

}  // namespace

// ---- Word look-up -----------------------------------------------------------------------------

namespace {

// The verses matched so far for the word being looked up: a list at the end of the group list.
struct TWordLists {
  TInt list = 0;        // index of the word's union list
  bool any = false;     // some record matched
  bool listless = false;  // a matched record has no verse list: every verse
  // Matched hot tokens without verse lists, whose verses came from the hot-token rows (the
  // verses then still need their check); hotOnly: no other kind of record matched.
  std::vector<TInt> hot;
  bool hotOnly = true;
  // From the second verse list on, the union is kept as one bit per verse (gUnionBits; the
  // list's count stays current, its verses are written by Unbits): a word with hundreds of
  // lists is not merged list by list.
  bool bitsOn = false;
};

std::vector<std::uint64_t> gUnionBits;

// Writes the verses of the bit union into the word's list.
void Unbits(TWordLists& w) {
  if (!w.bitsOn) return;
  w.bitsOn = false;
  TInt* a = Area();
  TInt n = 0;
  TInt* out = a + w.list + 1;
  for (std::size_t k = 0; k < gUnionBits.size(); ++k)
    for (std::uint64_t b = gUnionBits[k]; b != 0; b &= b - 1)
      out[n++] = static_cast<TInt>(k * 64 + static_cast<std::size_t>(__builtin_ctzll(b)));
  Dirty(w.list, w.list + 1 + n);
  a[w.list] = n;
}

// Loads the verse list of (offset, bytes) behind the word's list and unites them.
int AddList(TWordLists& w, TInt offset, TInt bytes) {
  TInt* a = Area();
  const TInt loaded = ListEnd(w.list);
  const TInt byteInts = (bytes + 3) / 4;
  const TInt bound = std::min<TInt>(bytes, TInt{Header().NumberOfVerses});
  if (FreeFrom(loaded) < byteInts + bound + 2) return kSearchNoListRoom;
  const TInt byteIndex = NodeFloor() - byteInts;
  Dirty(byteIndex, NodeFloor());
  std::uint8_t* raw = reinterpret_cast<std::uint8_t*>(a + byteIndex);
  ReadXref(offset, bytes, raw);
  TInt count = 0;
  // The word's first list is decoded in its place (what ListOr would copy there), with the
  // room and the errors of a list decoded behind it.
  const bool first = !w.bitsOn && a[w.list] == 0;
  const TInt into = first ? w.list : loaded;
  const int r = ListXref(raw, static_cast<std::size_t>(bytes), Header().NumberOfVerses, a + into + 1,
                         byteIndex - loaded - 1, count, LowestNote());
  if (r != 0) {
    Dirty(into, byteIndex);
    return r;
  }
  Dirty(into, into + 1 + count);
  a[into] = count;
  // ListXref keeps verses from the lowest note to the verse count: a range over all of them
  // keeps every one.
  if (UserListOn() || gRangeFirst > LowestNote() || gRangeLast < Header().NumberOfVerses)
    ListRang(into, gRangeFirst, gRangeLast);
  if (first) {
    // ListOr's rules for its result behind the list.
    const TInt nb = a[w.list];
    if (NodeFloor() - (loaded + 1 + nb) < nb + 1 || nb > kMaxListVerses) {
      a[w.list] = 0;
      return kSearchListTooLong;
    }
    return 0;
  }
  const TInt na = a[w.list], nb = a[loaded];
  // The room and length rules of ListOr, on the counts.
  if (FreeFrom(ListEnd(loaded)) < na + nb + 1) return kSearchListTooLong;
  const TInt verses = std::max<TInt>(TInt{Header().NumberOfVerses}, 0);
  if (!w.bitsOn) {
    gUnionBits.assign(static_cast<std::size_t>(verses) / 64 + 1, 0);
    for (TInt i = 1; i <= na; ++i) {
      const TInt v = a[w.list + i];
      gUnionBits[static_cast<std::size_t>(v) / 64] |= std::uint64_t{1} << (v % 64);
    }
    w.bitsOn = true;
  }
  // ListXref gives verses from the lowest note to the verse count, strictly rising.
  TInt n = na;
  for (TInt i = 1; i <= nb; ++i) {
    const TInt v = a[loaded + i];
    std::uint64_t& cell = gUnionBits[static_cast<std::size_t>(v) / 64];
    const std::uint64_t bit = std::uint64_t{1} << (v % 64);
    n += (cell & bit) == 0;
    cell |= bit;
  }
  if (n > kMaxListVerses) return kSearchListTooLong;
  a[w.list] = n;
  return 0;
}

// The word's matches joined with the group list (union for the group's first word,
// intersection for the rest).
int JoinWord(TWordLists& w) {
  Unbits(w);
  TInt* a = Area();
  const TInt g = GroupIndex();
  if (w.listless) {
    gGroupListless = gGroupListlessOther = true;
    if (a[g] < 0) return RangeList(g);
    return 0;
  }
  if (!w.hot.empty()) {
    // Verses from the hot-token rows are candidates: the group is checked against the text.
    gGroupListless = true;
    if (w.hotOnly) {
      // Joined when the group ends, after the words with lists have made it small.
      gGroupPendingHot.push_back(w.hot);
      return 0;
    }
    gGroupListlessOther = true;
    const TInt loaded = ListEnd(w.list);
    if (const int r = HotVersesInto(Set(), gSearch.PhraseMode != 0, w.hot, loaded)) return r;
    if (const int r = ListOr(w.list, loaded)) return r;
  }
  if (a[g] < 0) {
    const TInt n = a[w.list];
    Dirty(g, g + n + 1);
    std::memmove(a + g, a + w.list, sizeof(TInt) * static_cast<std::size_t>(n + 1));
    return 0;
  }
  ListAndClr(g, w.list);
  return 0;
}

TWordLists StartWord() {
  TWordLists w;
  w.list = ListEnd(GroupIndex());
  Dirty(w.list, w.list + 1);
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
    gGroupHotOnly = false;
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
      // A hot token stands in nearly every verse and has no list: the verses whose decoded
      // text holds it stand for every verse.
      if (token < kHotRows && HotRows(m)) {
        if (std::find(w.hot.begin(), w.hot.end(), token) == w.hot.end()) w.hot.push_back(token);
        return 0;
      }
      w.listless = true;
      w.hotOnly = false;
      return 0;
    }
    w.hotOnly = false;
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
    if (m.UpperWordStart.empty()) {
      // Read once in the order of the scan (a damaged record fails the search where the scan
      // would), then kept for the data set.
      std::string pool;
      std::vector<std::uint32_t> start{0};
      for (TInt token = m.FirstWord; token <= m.LastWord && token - 257 < m.WordCount; ++token) {
        ReadFil(token - 257);
        pool += Upper(m.NoteType, m.NotePtr, m.CurrentWord);
        start.push_back(static_cast<std::uint32_t>(pool.size()));
      }
      m.UpperWordPool.swap(pool);
      m.UpperWordStart.swap(start);
    }
    const std::string_view words = m.UpperWordPool;
    for (std::size_t k = 0; k + 1 < m.UpperWordStart.size(); ++k) {
      const std::string_view text = words.substr(m.UpperWordStart[k], m.UpperWordStart[k + 1] - m.UpperWordStart[k]);
      const bool hit = infix ? text.find(core) != std::string_view::npos
                             : text.size() >= core.size() && text.substr(text.size() - core.size()) == core;
      if (hit)
        if (const int r = match(m.FirstWord + static_cast<TInt>(k) - 257)) return r;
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
  if (w.hotOnly && !w.hot.empty() && !w.listless) {
    gGroupHotOnly = true;
    gGroupHotTokens = w.hot;
  } else {
    gGroupHotOnly = false;
  }
  if (!w.hotOnly && !w.hot.empty() && !w.listless)
    gGroupMixedHot = w.hot;
  else
    gGroupMixedHot.clear();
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
  gGroupHotOnly = false;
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

bool MustVerify(bool listless = gGroupListless) {
  if (listless) return true;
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

// Whether the rows made for the current decoding stand for the tokens as a word search's
// check counts them.
bool RowsStandFor(const TMds& m, const std::vector<TInt>& tokens) {
  if (m.HotKey != HotKeyOf(m) || m.HotRow == 0) return false;
  return std::all_of(tokens.begin(), tokens.end(), [](TInt t) { return t >= 0 && t < kHotRows && !SkipNo(t, false); });
}

// A group of one word that matched only hot tokens without verse lists: its list becomes the
// verses of their rows for the mode the group is checked in, which are exactly the verses its
// check would keep (the rows decode every verse as the check does, with the same options).
// -1 when the rows do not apply (the group is then checked verse by verse), else 0 or a
// search result.
int ExactHotGroup(TInt g) {
  if (gGroupWords != 1 || !gGroupHotOnly || gGroupHotTokens.empty()) return -1;
  TMds& m = Set();
  if (!RowsStandFor(m, gGroupHotTokens)) return -1;
  return HotVersesInto(m, gSearch.PhraseMode != 0, gGroupHotTokens, g);
}

// A group of one word that matched hot tokens without lists and words with lists: the verses
// of the hot tokens' rows pass the check (as for ExactHotGroup), so only the verses the rows
// lack are checked against the text, and the rows' verses are put back. -1 when the rows do
// not apply (the whole group is then checked), else 0 or a search result.
int MixedHotGroup(TInt g) {
  if (gGroupWords != 1 || gGroupMixedHot.empty() || Area()[g] < 0) return -1;
  TMds& m = Set();
  if (!RowsStandFor(m, gGroupMixedHot)) return -1;
  const bool phrase = gSearch.PhraseMode != 0;
  HotFilter(m, phrase, gGroupMixedHot, g, false);
  if (MustVerify())
    if (const int r = DoPhrase(g, gGroupFirstPosition, gPosition)) return r;
  const TInt rows = ListEnd(g);
  if (const int r = HotVersesInto(m, phrase, gGroupMixedHot, rows)) return r;
  return ListOr(g, rows);
}

// Verifies the finished group and joins it with the list before it; false ends the search
// with an empty result (an empty group in a phrase search).
int FinishGroup(bool& stop, bool atEnd) {
  stop = false;
  TInt* a = Area();
  const TInt g = GroupIndex();
  const int exact = ExactHotGroup(g);
  if (exact > 0) return exact;
  bool rowsExact = false;
  if (exact < 0 && !gGroupPendingHot.empty()) {
    // The hot-only words: the first makes the list when no word with a list did, the others
    // keep the verses of their rows.
    // Rows made before a Strong's word of the group changed the options: any occurrence.
    TMds& m = Set();
    const bool phrase = gSearch.PhraseMode != 0 || m.HotKey != HotKeyOf(m);
    std::size_t k = 0;
    if (a[g] < 0) {
      if (const int r = HotVersesInto(m, phrase, gGroupPendingHot[0], g)) return r;
      k = 1;
    }
    for (; k < gGroupPendingHot.size(); ++k) HotFilter(m, phrase, gGroupPendingHot[k], g);
    // The rows of a word search's decoding hold exactly the verses its check keeps for those
    // words (as for ExactHotGroup); the words with lists are as exact.
    rowsExact = gSearch.PhraseMode == 0 && !gGroupListlessOther &&
                std::all_of(gGroupPendingHot.begin(), gGroupPendingHot.end(),
                            [&m](const std::vector<TInt>& tokens) { return RowsStandFor(m, tokens); });
  }
  gGroupPendingHot.clear();
  if (a[g] < 0) {
    // A group without words (leading, trailing or doubled operators) joins nothing.
    a[g] = 0;
    if (!gHasPrevious) a[0] = -1;
    return -1;
  }
  const int mixed = exact < 0 ? MixedHotGroup(g) : -1;
  if (mixed > 0) return mixed;
  if (exact < 0 && mixed < 0 && gGroupWords > 0 && MustVerify(gGroupListless && !rowsExact))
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
  Dirty(GroupIndex(), GroupIndex() + 1);
  a[GroupIndex()] = -1;
  gGroupWords = 0;
  gGroupListless = false;
  gGroupListlessOther = false;
  gGroupHotOnly = false;
  gGroupHotTokens.clear();
  gGroupPendingHot.clear();
  gGroupMixedHot.clear();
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
