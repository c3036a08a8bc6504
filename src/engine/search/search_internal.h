// What the search's own units share: the work-area geometry, the evaluation state and the
// list operations (lists are work-area indexes: element 0 the count, then the verses).
#pragma once

#include <string>

#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "foundation/basetypes.h"

namespace srch {

extern TInt gRangeFirst, gRangeLast;
extern bool gHasPrevious;
extern TInt gPosition;

TMds& Set();
const TVersionStd& Header();
inline TInt* Area() { return gSearchArea.data(); }
inline TInt AreaSize() { return static_cast<TInt>(gSearchArea.size()); }
TInt NodeIndex(TInt k);  // node k (from 1)
TInt NodeFloor();
TInt GroupIndex();
TInt ListEnd(TInt list);
TInt FreeFrom(TInt index);
void SetError(const std::string& text);
// SkipNo's rule with its bounds read once, for loops over a verse's tokens.
struct TSkipRule {
  TInt strongsFrom;  // tokens from here on are Strong's numbers (INT32_MAX: none)
  bool keepStrongs;
  TInt firstHot, firstWord, lastWord;
  bool Skip(TInt token) const {
    if (token >= strongsFrom) return !keepStrongs;
    if (token < 128) return token < firstHot;
    if (token > 256) return token < firstWord || token > lastWord;
    return false;
  }
};
TSkipRule SkipRule(bool keepStrongs);
// The search keeps only the verses of the user's verse list (the option is on).
bool UserListOn();
// The first verse a search reads: 1 in verse-keyed data sets, note 0 in the others.
TInt LowestNote();
// The decoding a search's check sees: display options 1, 2 and 4 and the segment mask.
inline std::int32_t DecodingKey(const TMds& m) { return (m.DisplayOptions & 7) | (m.SegmentMask << 3); }
bool DoTok(TInt& last, TInt position, bool forceNew, TInt token, TInt signedLength, TInt offset, TInt bytes);
TInt LastNode();
// Notes that the search wrote work-area cells [from, to): the next search refills only the
// parts it wrote.
void Dirty(TInt from, TInt to);
// How often the hot-token rows were made by decoding every verse (not read from disk).
extern int gHotRowsDecodes;
// How many group lists of a phrase the kept phrase text answered (none decoded).
extern int gPhraseTextChecks;

}  // namespace srch

int ListSrch(const std::string& query);
void ListAnd(TInt a, TInt b);
void ListClr(TInt a);
// ListAnd then ListClr for two rising lists without marks (a group list and a word's list).
void ListAndClr(TInt a, TInt b);
void ListNot(TInt a, TInt b);
void ListPurg(TInt a);
int ListOr(TInt a, TInt b);
int ListPrx(TInt a, TInt b, TInt n);
void ListRang(TInt list, TInt first, TInt last);
int ListOpr(std::uint8_t op, TInt n);
// Every verse of the search range into the list (a word that stands for every verse).
int RangeList(TInt list);
// Verifies the verses of the group list against their text (nodes of query positions
// first..last); 0, or a search result.
int DoPhrase(TInt list, TInt first, TInt last);
// Lists of at least this many verses are checked through the data set's token verses
// (WordVerses, made on first need; once made, lists of 64 verses or more) instead of verse
// by verse; tests set 0 (always) or INT_MAX (never). The answer is the same either way.
extern TInt gSearchTokenVersesFrom;
// Sets to 0 the verse at position i of the list (1-based) being verified.
void ListDel(TInt list, TInt i);
// The hits of the decoded verse for the nodes of query positions first..last (all: 0, max).
TInt CheckNodes(TInt first, TInt last);
