// Verse verification and hit marking of the search, and the saved search state carried by
// every result list. A saved state comes from desktop and verse-list files: every count,
// link, token range and list offset is checked before a node is restored.
#include <algorithm>
#include <climits>
#include <utility>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/data/datafiles.h"
#include "engine/enginestate.h"
#include "engine/search/search.h"
#include "engine/search/search_internal.h"
#include "engine/text/versetext.h"
#include "foundation/messages/errors.h"

using namespace srch;

namespace {

// The nodes of the search in list order (reused between verses).
std::vector<TInt> gNodes;

void CollectNodes() {
  gNodes.clear();
  const TInt* a = Area();
  for (TInt i = gSearch.NodeListHead, guard = 0; i > 0 && i + kNodeSize <= AreaSize() && guard < gSearch.NodeCount;
       i = a[i + kNodeNext], ++guard)
    gNodes.push_back(i);
}

bool IsStrongsNode(TInt node) {
  const TVersionStd& v = Header();
  return v.StrongsNumbers && v.StrongsBase > 256 && Area()[node + kNodeLow] >= v.StrongsBase;
}
bool IsGap(TInt node) { return Area()[node + kNodeLow] == 0; }
bool Matches(TInt node, TInt token) {
  const TInt* n = Area() + node;
  return n[kNodeLow] > 0 && token >= n[kNodeLow] && token <= n[kNodeHigh];
}

const TInt* VerseTokens() { return gTextArea.VerseData.data(); }
TInt VerseCount() {
  return gTextArea.VerseData.empty() ? 0
                                     : std::clamp<TInt>(gTextArea.VerseData[0], 0,
                                                        static_cast<TInt>(std::min(gTextArea.VerseData.size(),
                                                                                   gTextArea.VerseMarkers.size())) - 1);
}
void Mark(TInt position) {
  gTextArea.VerseMarkers[static_cast<std::size_t>(position)] = 1;
  gSearch.MarksSet = 1;
}

// One group: nodes [from, to) of gNodes; its positions are runs of equal query positions.
TInt MarkWrds(std::size_t from, std::size_t to, bool keepStrongs, bool mark) {
  const TInt* t = VerseTokens();
  const TInt n = VerseCount();
  const TInt base = Header().StrongsBase;
  TInt total = 0;
  // Which tokens count, found once for all positions of the group.
  static std::vector<std::uint8_t> counts;
  counts.assign(static_cast<std::size_t>(n) + 1, 0);
  const TSkipRule skip = SkipRule(keepStrongs);
  for (TInt i = 1; i <= n; ++i)
    counts[static_cast<std::size_t>(i)] = !(skip.Skip(t[i]) || (i < n && t[i + 1] == base && base > 256));
  for (std::size_t p = from; p < to;) {
    std::size_t q = p;
    const TInt position = Area()[gNodes[p] + kNodePosition];
    bool gap = true;
    while (q < to && Area()[gNodes[q] + kNodePosition] == position) {
      gap = IsGap(gNodes[q]) && gap;
      ++q;
    }
    if (!gap) {
      // The token ranges of the position's nodes (a gap node matches nothing).
      static std::vector<std::pair<TInt, TInt>> ranges;
      ranges.clear();
      for (std::size_t k = p; k < q; ++k) {
        const TInt* node = Area() + gNodes[k];
        if (node[kNodeLow] > 0) ranges.emplace_back(node[kNodeLow], node[kNodeHigh]);
      }
      // Many ranges (a wildcard over words and hot tokens): one bit per token of their span,
      // made again only when the ranges differ from the last verse's.
      static std::vector<std::pair<TInt, TInt>> tableRanges;
      static std::vector<std::uint64_t> table;
      static TInt tableLow = 0, tableHigh = -1;
      bool useTable = false;
      if (ranges.size() > 2) {
        if (ranges != tableRanges) {
          tableRanges = ranges;
          tableLow = ranges[0].first;
          tableHigh = ranges[0].second;
          for (const auto& [low, high] : ranges) {
            tableLow = std::min(tableLow, low);
            tableHigh = std::max(tableHigh, high);
          }
          table.clear();
          if (tableHigh >= tableLow && tableHigh - tableLow < (1 << 20)) {
            table.assign(static_cast<std::size_t>(tableHigh - tableLow) / 64 + 1, 0);
            for (const auto& [low, high] : ranges)
              for (TInt k = low; k <= high; ++k) {
                const auto at = static_cast<std::size_t>(k - tableLow);
                table[at / 64] |= std::uint64_t{1} << (at % 64);
              }
          }
        }
        useTable = !table.empty();
      }
      TInt count = 0;
      for (TInt i = 1; i <= n; ++i) {
        if (!counts[static_cast<std::size_t>(i)]) continue;
        const TInt token = t[i];
        bool hit = false;
        if (useTable) {
          if (token >= tableLow && token <= tableHigh) {
            const auto at = static_cast<std::size_t>(token - tableLow);
            hit = (table[at / 64] >> (at % 64) & 1) != 0;
          }
        } else {
          for (const auto& [low, high] : ranges)
            if (token >= low && token <= high) {
              hit = true;
              break;
            }
        }
        if (!hit) continue;
        ++count;
        if (mark) Mark(i);
      }
      if (count == 0) return 0;
      total += count;
    }
    p = q;
  }
  return total;
}

std::vector<TInt> gMatched;

TInt MarkPhrs(std::size_t from, std::size_t to, bool keepStrongs) {
  const TInt* t = VerseTokens();
  const TInt n = VerseCount();
  const TInt separator = Set().SeparatorToken;
  const TSkipRule skip = SkipRule(keepStrongs);
  TInt hits = 0;
  auto searchable = [&](TInt i) { return t[i] != separator && !skip.Skip(t[i]); };
  for (TInt start = 1; start <= n; ++start) {
    if (!searchable(start)) continue;
    gMatched.clear();
    TInt j = start;
    bool pendingGap = false, ok = true;
    for (std::size_t p = from; p < to && ok;) {
      std::size_t q = p;
      const TInt position = Area()[gNodes[p] + kNodePosition];
      bool gap = true;
      while (q < to && Area()[gNodes[q] + kNodePosition] == position) {
      gap = IsGap(gNodes[q]) && gap;
      ++q;
    }
      if (gap) {
        pendingGap = true;
        p = q;
        continue;
      }
      while (true) {
        while (j <= n && t[j] != separator && skip.Skip(t[j])) ++j;
        if (j > n || t[j] == separator) {
          ok = false;
          break;
        }
        bool hit = false;
        for (std::size_t k = p; k < q && !hit; ++k) hit = Matches(gNodes[k], t[j]);
        if (hit) break;
        if (!pendingGap) {
          ok = false;
          break;
        }
        ++j;
      }
      if (!ok) break;
      gMatched.push_back(j++);
      pendingGap = false;
      p = q;
    }
    if (!ok || gMatched.empty()) continue;
    bool fresh = false;
    for (TInt i : gMatched) {
      if (!gTextArea.VerseMarkers[static_cast<std::size_t>(i)]) fresh = true;
      Mark(i);
    }
    if (fresh) ++hits;
  }
  return hits;
}

}  // namespace

namespace {

// The runs a check looks at: nodes of neighbouring query positions, gNodes[from, to), whose
// first position lies in first..last; visit(from, to) answers false to stop the walk.
template <class Visit>
void ForEachCheckedRun(TInt first, TInt last, Visit visit) {
  const TInt* a = Area();
  for (std::size_t p = 0; p < gNodes.size();) {
    std::size_t q = p + 1;
    while (q < gNodes.size() && a[gNodes[q] + kNodePosition] - a[gNodes[q - 1] + kNodePosition] <= 1) ++q;
    const TInt position = a[gNodes[p] + kNodePosition];
    if (position >= first && position <= last && !visit(p, q)) return;
    p = q;
  }
}

// A run with a Strong's node counts the Strong's tokens of the verse.
bool KeepsStrongs(std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to; ++k)
    if (IsStrongsNode(gNodes[k])) return true;
  return false;
}

}  // namespace

TInt CheckNodes(TInt first, TInt last) {
  CollectNodes();
  const TInt n = VerseCount();
  for (TInt i = 0; i <= n; ++i) gTextArea.VerseMarkers[static_cast<std::size_t>(i)] = 0;
  TInt total = 0;
  ForEachCheckedRun(first, last, [&total](std::size_t p, std::size_t q) {
    const bool keepStrongs = KeepsStrongs(p, q);
    if (gSearch.PhraseMode)
      total += MarkPhrs(p, q, keepStrongs);
    else if (MarkWrds(p, q, keepStrongs, false) > 0)
      total += MarkWrds(p, q, keepStrongs, true);
    return true;
  });
  return total;
}

TInt CheckTxt() { return CheckNodes(0, INT_MAX); }

namespace {

// Whether the decoded verse has a hit for the nodes of query positions first..last: the
// check of CheckNodes without its marks (a word search's run stops at its first counted pass).
bool HasHit(TInt first, TInt last) {
  if (gSearch.PhraseMode) return CheckNodes(first, last) != 0;
  CollectNodes();
  bool hit = false;
  ForEachCheckedRun(first, last, [&hit](std::size_t p, std::size_t q) {
    hit = MarkWrds(p, q, KeepsStrongs(p, q), false) > 0;
    return !hit;
  });
  return hit;
}

}  // namespace

void ListDel(TInt list, TInt i) { Area()[list + i] = 0; }

TInt gSearchTokenVersesFrom = 1000;
namespace srch {
int gPhraseTextChecks = 0;
}  // namespace srch

namespace {

// The token verses are made from one decoding of every verse, whose phrase text is kept
// behind them in WordVerses (from WordStart.back() on), so that a phrase check reads it in
// place of decoding each verse again:
//   the verse starts: verses - LowestNote() + 2 offsets into the tokens, one per verse and
//     the end;
//   the tokens: each verse's tokens that a phrase check without Strong's numbers does not pass
//     over (those SkipNo keeps and the segment separator), in their order; kUncounted marks a
//     token a word search does not count (one directly followed by the Strong's base token),
//     and a token outside 0 .. kMostTokens - 1 is kept as 0 | kUncounted, which no node matches.
constexpr TInt kMostTokens = 1 << 24;
constexpr std::uint32_t kUncounted = 0x80000000u;

struct TPhraseText {
  const std::uint32_t* start = nullptr;  // of verse LowestNote() + k at start[k]
  const std::uint32_t* tokens = nullptr;
  TInt low = 0, verses = 0;
};

// The kept phrase text of the current decoding; false when the token verses are not made.
bool KeptPhraseText(const TMds& m, TPhraseText& text) {
  if (m.WordKey != DecodingKey(m) || m.WordStart.empty()) return false;
  const TInt low = LowestNote(), verses = Header().NumberOfVerses;
  if (verses < low) return false;
  const std::size_t at = m.WordStart.back(), starts = static_cast<std::size_t>(verses - low) + 2;
  if (m.WordVerses.size() < at + starts || m.WordVerses[at + starts - 1] != m.WordVerses.size() - at - starts) return false;
  text.start = m.WordVerses.data() + at;
  text.tokens = text.start + starts;
  text.low = low;
  text.verses = verses;
  return true;
}

// Makes the data set's token verses for the current decoding; false when a verse does not
// decode (the verses are then checked one by one, and the check meets the fault).
bool TokenVerses(TMds& m) {
  const std::int32_t key = DecodingKey(m);
  if (m.WordKey == key) return !m.WordStart.empty();
  m.WordKey = -1;
  TPopulatedVector<std::uint32_t>().swap(m.WordStart);
  TPopulatedVector<std::uint32_t>().swap(m.WordVerses);
  const TInt low = LowestNote(), verses = Header().NumberOfVerses;
  const TInt base = Header().StrongsBase;
  const TInt separator = Set().SeparatorToken;
  const TSkipRule skip = SkipRule(false);
  TPopulatedVector<std::uint32_t> starts, tokens;
  starts.reserve(static_cast<std::size_t>(std::max<TInt>(verses - low, 0)) + 2);
  tokens.reserve(starts.capacity() * 32);  // about a verse's searchable tokens
  // Each token's verses are counted while the verses are decoded, then placed from the
  // phrase text.
  TPopulatedVector<std::uint32_t> at(static_cast<std::size_t>(std::clamp<TInt>(m.WordCount, 0, kMostTokens - 257)) + 257, 0);
  TPopulatedVector<TInt> seen(at.size(), -1);  // the last verse that held a token
  const TRef saved = gRef;
  try {
    for (TInt verse = low; verse <= verses; ++verse) {
      starts.push_back(static_cast<std::uint32_t>(tokens.size()));
      Getext(verse);
      const TInt* t = VerseTokens();
      const TInt n = VerseCount();
      for (TInt i = 1; i <= n; ++i) {
        const TInt token = t[i];
        if (token != separator && skip.Skip(token)) continue;
        if (token < 0 || token >= kMostTokens) {
          tokens.push_back(kUncounted);
          continue;
        }
        const bool uncounted = i < n && t[i + 1] == base && base > 256;
        tokens.push_back(static_cast<std::uint32_t>(token) | (uncounted ? kUncounted : 0u));
        if (uncounted || skip.Skip(token)) continue;
        const auto k = static_cast<std::size_t>(token);
        if (k >= seen.size()) {
          seen.resize(k + 1, -1);
          at.resize(k + 1, 0);
        }
        if (seen[k] == verse) continue;
        seen[k] = verse;
        ++at[k];
      }
      if (tokens.size() >= kUncounted) throw std::length_error("phrase text");
    }
  } catch (const std::exception&) {
    gRef = saved;
    m.WordKey = key;  // not tried again for this decoding
    return false;
  }
  gRef = saved;
  starts.push_back(static_cast<std::uint32_t>(tokens.size()));
  TPopulatedVector<std::uint32_t> start(at.size() + 1, 0);
  for (std::size_t k = 0; k < at.size(); ++k) start[k + 1] = start[k] + at[k];
  std::copy(start.begin(), start.end() - 1, at.begin());
  std::fill(seen.begin(), seen.end(), -1);
  m.WordVerses.reserve(start.back() + starts.size() + tokens.size());
  m.WordVerses.assign(start.back(), 0);
  for (TInt verse = low; verse <= verses; ++verse) {
    const auto v = static_cast<std::size_t>(verse - low);
    for (std::uint32_t e = starts[v]; e < starts[v + 1]; ++e) {
      const std::uint32_t token = tokens[e];
      if ((token & kUncounted) != 0 || skip.Skip(static_cast<TInt>(token))) continue;
      if (seen[token] == verse) continue;
      seen[token] = verse;
      m.WordVerses[at[token]++] = static_cast<std::uint32_t>(verse);
    }
  }
  m.WordVerses.insert(m.WordVerses.end(), starts.begin(), starts.end());
  m.WordVerses.insert(m.WordVerses.end(), tokens.begin(), tokens.end());
  m.WordStart.swap(start);
  m.WordKey = key;
  return true;
}

// The tokens a query position of a phrase matches (the ranges of its nodes), one bit per
// token of their span.
struct TTokenSet {
  TInt low = 1, high = 0;
  std::vector<std::uint64_t> bits;
  void Add(TInt from, TInt to) {
    from = std::max<TInt>(from, 1);
    to = std::min<TInt>(to, kMostTokens - 1);
    for (TInt k = from; k <= to; ++k) {
      const auto at = static_cast<std::size_t>(k - low);
      bits[at / 64] |= std::uint64_t{1} << (at % 64);
    }
  }
  bool Has(std::uint32_t token) const {
    const auto t = static_cast<TInt>(token & ~kUncounted);
    if (t < low || t > high) return false;
    const auto at = static_cast<std::size_t>(t - low);
    return (bits[at / 64] >> (at % 64) & 1) != 0;
  }
};

// Whether the phrase text of a verse holds the positions' tokens one after the other.
bool PhraseIn(const std::uint32_t* from, const std::uint32_t* to, const std::vector<TTokenSet>& positions) {
  const std::size_t k = positions.size();
  if (k == 0 || static_cast<std::size_t>(to - from) < k) return false;
  const TTokenSet& head = positions[0];
  for (const std::uint32_t* p = from; p + k <= to; ++p) {
    if (!head.Has(*p)) continue;
    std::size_t i = 1;
    while (i < k && positions[i].Has(p[i])) ++i;
    if (i == k) return true;
  }
  return false;
}

// The verses of the list that the check of DoPhrase keeps, found in the token verses (a word
// search: a run hits a verse when each of its positions holds a counted token of its ranges
// there) or in the kept phrase text (a phrase: the run's positions on consecutive tokens of
// the verse). False when that does not apply (Strong's nodes, a phrase with a gap or whose
// ranges hold the segment separator, a verse outside the data set, the token verses not
// made): the list is then checked verse by verse.
bool CheckByTokenVerses(TInt list, TInt first, TInt last) {
  TMds& m = Set();
  const bool phrase = gSearch.PhraseMode != 0;
  TInt* a = Area();
  const TInt n = std::max<TInt>(a[list], 0);
  const TInt verses = Header().NumberOfVerses;
  if (n == 0 || verses < 1) return false;
  if (m.WordKey == DecodingKey(m) && m.WordStart.empty()) return false;  // could not be made
  if (gSearchTokenVersesFrom == INT_MAX) return false;
  const bool made = m.WordKey == DecodingKey(m);
  if (!made && n < gSearchTokenVersesFrom) return false;
  if (made && n < std::min<TInt>(gSearchTokenVersesFrom, 64)) return false;
  for (TInt i = 1; i <= n; ++i)
    if (a[list + i] < LowestNote() || a[list + i] > verses) return false;
  // The runs CheckNodes checks, each of them answerable here.
  CollectNodes();
  struct TRun {
    std::size_t from, to;
  };
  std::vector<TRun> runs;
  bool answerable = true;
  ForEachCheckedRun(first, last, [&](std::size_t p, std::size_t q) {
    for (std::size_t k = p; k < q && answerable; ++k) {
      const TInt* node = a + gNodes[k];
      if (IsStrongsNode(gNodes[k]))
        answerable = false;
      else if (phrase && (IsGap(gNodes[k]) || (m.SeparatorToken >= node[kNodeLow] && m.SeparatorToken <= node[kNodeHigh])))
        answerable = false;
    }
    runs.push_back({p, q});
    return answerable;
  });
  if (!answerable) return false;
  if (!TokenVerses(m)) return false;
  // A phrase of one word a run hits where the word does while no token of the decoding is
  // followed by the Strong's base token (numbers not shown): the token verses answer it
  // faster than the phrase text.
  bool oneWord = (m.DisplayOptions & 1) == 0;
  for (const TRun& r : runs) oneWord = oneWord && a[gNodes[r.from] + kNodePosition] == a[gNodes[r.to - 1] + kNodePosition];
  const std::size_t row = static_cast<std::size_t>(verses) / 64 + 1;
  std::vector<std::uint64_t> keep(row, 0);
  if (phrase && !oneWord) {
    TPhraseText text;
    if (!KeptPhraseText(m, text)) return false;
    // Each run's positions, then the verses of the list in which one of the runs stands.
    std::vector<std::vector<TTokenSet>> sets;
    for (const TRun& r : runs) {
      std::vector<TTokenSet>& positions = sets.emplace_back();
      for (std::size_t p = r.from; p < r.to;) {
        std::size_t q = p;
        TTokenSet set;
        set.low = kMostTokens;
        set.high = 0;
        const TInt at = a[gNodes[p] + kNodePosition];
        for (; q < r.to && a[gNodes[q] + kNodePosition] == at; ++q) {
          set.low = std::min(set.low, std::max<TInt>(a[gNodes[q] + kNodeLow], 1));
          set.high = std::max(set.high, std::min<TInt>(a[gNodes[q] + kNodeHigh], kMostTokens - 1));
        }
        if (set.high >= set.low) {
          set.bits.assign(static_cast<std::size_t>(set.high - set.low) / 64 + 1, 0);
          for (std::size_t k = p; k < q; ++k) set.Add(a[gNodes[k] + kNodeLow], a[gNodes[k] + kNodeHigh]);
        }
        positions.push_back(std::move(set));
        p = q;
      }
    }
    ++gPhraseTextChecks;
    for (TInt i = 1; i <= n; ++i) {
      const TInt v = a[list + i];
      const auto k = static_cast<std::size_t>(v - text.low);
      const std::uint32_t* from = text.tokens + text.start[k];
      const std::uint32_t* to = text.tokens + text.start[k + 1];
      for (const std::vector<TTokenSet>& positions : sets)
        if (PhraseIn(from, to, positions)) {
          keep[static_cast<std::size_t>(v) / 64] |= std::uint64_t{1} << (v % 64);
          break;
        }
    }
  } else {
    const auto tokenCount = static_cast<TInt>(m.WordStart.size()) - 1;
    std::vector<std::uint64_t> run(row), position(row);
    for (const TRun& r : runs) {
      bool any = false;  // a position with a token of its own
      std::fill(run.begin(), run.end(), ~std::uint64_t{0});
      for (std::size_t p = r.from; p < r.to;) {
        std::size_t q = p;
        const TInt at = a[gNodes[p] + kNodePosition];
        bool gap = true;
        while (q < r.to && a[gNodes[q] + kNodePosition] == at) {
          gap = IsGap(gNodes[q]) && gap;
          ++q;
        }
        if (!gap) {
          any = true;
          std::fill(position.begin(), position.end(), 0);
          for (std::size_t k = p; k < q; ++k) {
            const TInt* node = a + gNodes[k];
            if (node[kNodeLow] <= 0) continue;
            const TInt high = std::min<TInt>(node[kNodeHigh], tokenCount - 1);
            for (TInt token = node[kNodeLow]; token <= high; ++token) {
              const auto k0 = m.WordStart[static_cast<std::size_t>(token)];
              const auto k1 = m.WordStart[static_cast<std::size_t>(token) + 1];
              for (auto j = k0; j < k1; ++j) {
                const std::uint32_t v = m.WordVerses[j];
                position[v / 64] |= std::uint64_t{1} << (v % 64);
              }
            }
          }
          for (std::size_t w = 0; w < row; ++w) run[w] &= position[w];
        }
        p = q;
      }
      if (!any) continue;  // gaps alone hit nothing
      for (std::size_t w = 0; w < row; ++w) keep[w] |= run[w];
    }
  }
  for (TInt i = 1; i <= n; ++i) {
    const auto v = static_cast<std::size_t>(a[list + i]);
    if ((keep[v / 64] >> (v % 64) & 1) == 0) ListDel(list, i);
  }
  gSearch.VerifyPosition = n;
  ListPurg(list);
  return true;
}

}  // namespace

int DoPhrase(TInt list, TInt first, TInt last) {
  if (CheckByTokenVerses(list, first, last)) return 0;
  TInt* a = Area();
  const TInt n = std::max<TInt>(a[list], 0);
  for (TInt i = 1; i <= n; ++i) {
    gSearch.VerifyPosition = i;
    Getext(a[list + i]);
    if (!HasHit(first, last)) ListDel(list, i);
  }
  ListPurg(list);
  return 0;
}

// ---- Saved state --------------------------------------------------------------------------------

void SrchUnld(TVerseListArray& list) {
  const TInt n = list.empty() ? 0 : std::max<TInt>(list[0], 0);
  list.resize(static_cast<std::size_t>(n) + 1);
  const TInt k = gSearch.NodeCount;
  list.push_back(kNodeSize * k + 1);
  list.push_back((gSearch.PhraseMode ? 1 : 0) | (gSearchExtra.StrongsSearch ? 2 : 0));
  // Node k first, as the nodes lie in memory; links as in a 31,103-integer area.
  const TInt* a = Area();
  for (TInt node = k; node >= 1; --node) {
    const TInt* r = a + NodeIndex(node);
    list.push_back(node < k ? kSavedAreaSize - 1 - kNodeSize * (node + 1) : 0);
    for (int e = 1; e < kNodeSize; ++e) list.push_back(r[e]);
  }
}

void SrchLoad(const TVerseListArray& list, bool forDisplay) {
  (void)forDisplay;  // the Strong's flag of a saved state is 1 either way
  const std::int64_t size = static_cast<std::int64_t>(list.size());
  auto fail = []() { Signal(kRelocationError); };
  if (size < 1 || list[0] < 0) fail();
  const std::int64_t n = list[0];
  if (n + 2 >= size) fail();
  const std::int64_t e = list[static_cast<std::size_t>(n + 1)];
  if (e < 1 || (e - 1) % kNodeSize != 0) fail();
  const std::int64_t k = (e - 1) / kNodeSize;
  if (n + 2 + kNodeSize * k > size - 1) fail();
  if (kNodeSize * k > kSavedAreaSize - 1 - kNodeSize) fail();  // the node room of the area
  TMds& m = Set();
  const TVersionStd& v = m.DBControl->VersionStd;
  const std::int64_t bound = StarBound();
  std::int64_t most = std::max<std::int64_t>(static_cast<std::int64_t>(m.WordCount) + 256, bound);
  if (v.StrongsNumbers) most = std::max<std::int64_t>(most, static_cast<std::int64_t>(v.StrongsBase) + kLastStrongsNumber);
  const std::int64_t xrefSize = m.SlotSize[kSlotXref];

  if (gSearchArea.size() < static_cast<std::size_t>(kSearchAreaSize)) gSearchArea.assign(kSearchAreaSize, kSearchAreaFill);
  // Check every node before any is stored.
  TInt records[kNodeSize];
  for (int pass = 0; pass < 2; ++pass) {
    for (std::int64_t node = 1; node <= k; ++node) {
      const std::size_t at = static_cast<std::size_t>(n + 3 + kNodeSize * (k - node));
      for (int i = 0; i < kNodeSize; ++i) records[i] = list[at + static_cast<std::size_t>(i)];
      if (records[kNodeCheckValue] != kNodeCheck) {
        // An older version kept 16-bit token numbers and split the list offset.
        records[kNodeLow] &= 0xFFFF;
        records[kNodeHigh] &= 0xFFFF;
        const std::uint32_t offset = (static_cast<std::uint32_t>(records[6]) & 0xFFFF0000u) |
                                     (static_cast<std::uint32_t>(records[5]) & 0xFFFFu);
        records[kNodeBytes] = records[7];
        records[kNodeOffset] = static_cast<TInt>(offset);
        records[kNodeCheckValue] = kNodeCheck;
      }
      const std::int64_t low = records[kNodeLow], high = records[kNodeHigh];
      const bool gap = low == 0 && high == bound;
      if ((!gap && low < 1) || low > high || high > most) fail();
      const std::int64_t offset = records[kNodeOffset], bytes = records[kNodeBytes];
      if (offset < 0 || bytes < 0 || offset + bytes > xrefSize) fail();
      if (pass == 1) {
        Dirty(NodeIndex(static_cast<TInt>(node)), NodeIndex(static_cast<TInt>(node)) + kNodeSize);
        TInt* r = gSearchArea.data() + NodeIndex(static_cast<TInt>(node));
        std::copy(records, records + kNodeSize, r);
        r[kNodeNext] = node < k ? NodeIndex(static_cast<TInt>(node + 1)) : 0;
      }
    }
  }
  gSearch.NodeCount = static_cast<TInt>(k);
  gSearch.NodeListHead = k > 0 ? NodeIndex(1) : 0;
  const TInt flags = list[static_cast<std::size_t>(n + 2)];
  gSearch.PhraseMode = (flags & 1) != 0;
  gSearchExtra.StrongsSearch = flags > 1 ? 1 : 0;
  if (gSearchExtra.StrongsSearch) m.DisplayOptions |= 1;
}
