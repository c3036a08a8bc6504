// The verse-list operations of the search: lists in the work area, merged in place with
// negated entries as marks and 0 for deleted ones; a result that needs room is built in the
// free space behind the second list.
#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "engine/data/datafiles.h"
#include "engine/search/search.h"
#include "engine/search/search_internal.h"
#include "foundation/vrntypes.h"

using namespace srch;

namespace {
TInt Count(TInt list) { return std::max<TInt>(Area()[list], 0); }
}  // namespace

void ListAnd(TInt a, TInt b) {
  TInt* x = Area() + a + 1;
  const TInt* y = Area() + b + 1;
  const TInt na = Count(a), nb = Count(b);
  for (TInt i = 0, j = 0; i < na && j < nb;) {
    const TInt v = std::abs(x[i]);
    if (v < y[j]) {
      ++i;
    } else if (v > y[j]) {
      ++j;
    } else {
      x[i] = -v;
      ++i;
      ++j;
    }
  }
}

namespace {
// The first index of [from, n) whose verse is v or more (p rising), found by doubling steps.
TInt Gallop(const TInt* p, TInt from, TInt n, TInt v) {
  TInt low = from, high = from, step = 1;
  while (high < n && p[high] < v) {
    low = high + 1;
    high += step;
    step *= 2;
  }
  return static_cast<TInt>(std::lower_bound(p + low, p + std::min(high, n), v) - p);
}
}  // namespace

void ListAndClr(TInt a, TInt b) {
  TInt* x = Area() + a + 1;
  const TInt* y = Area() + b + 1;
  const TInt na = Count(a), nb = Count(b);
  TInt kept = 0;
  // Verse 0 is dropped as ListClr drops it after ListAnd (-0 is no mark). A verse kept is
  // written at or below the place of x it is read from, or was read before.
  auto keep = [&](TInt v) {
    if (v != 0) x[kept++] = v;
  };
  const bool walkY = nb < na;
  const TInt *shorter = walkY ? y : x, *longer = walkY ? x : y;
  const TInt ns = walkY ? nb : na, nl = walkY ? na : nb;
  if (ns * 4 < nl) {
    // The shorter list walked, the longer searched by doubling steps.
    for (TInt i = 0, j = 0; i < ns && j < nl; ++i) {
      j = Gallop(longer, j, nl, shorter[i]);
      if (j < nl && longer[j] == shorter[i]) {
        keep(shorter[i]);
        ++j;
      }
    }
  } else {
    for (TInt i = 0, j = 0; i < na && j < nb;) {
      if (x[i] < y[j]) {
        ++i;
      } else if (x[i] > y[j]) {
        ++j;
      } else {
        keep(x[i]);
        ++i;
        ++j;
      }
    }
  }
  Area()[a] = kept;
}

void ListClr(TInt a) {
  TInt* x = Area() + a;
  TInt kept = 0;
  for (TInt i = 1; i <= Count(a); ++i)
    if (x[i] < 0) x[++kept] = -x[i];
  x[0] = kept;
}

void ListPurg(TInt a) {
  TInt* x = Area() + a;
  TInt kept = 0;
  for (TInt i = 1; i <= Count(a); ++i)
    if (x[i] > 0) x[++kept] = x[i];
  x[0] = kept;
}

void ListNot(TInt a, TInt b) {
  ListAnd(a, b);
  TInt* x = Area() + a;
  for (TInt i = 1; i <= Count(a); ++i)
    if (x[i] < 0) x[i] = 0;
  ListPurg(a);
}

int ListOr(TInt a, TInt b) {
  TInt* area = Area();
  const TInt na = Count(a), nb = Count(b);
  const TInt out = ListEnd(b);
  if (FreeFrom(out) < na + nb + 1) return kSearchListTooLong;
  Dirty(std::min(a, out), out + 1 + na + nb);
  const TInt* x = area + a + 1;
  const TInt* y = area + b + 1;
  TInt* r = area + out + 1;
  TInt n = 0, i = 0, j = 0;
  while (i < na || j < nb) {
    TInt v;
    if (j >= nb || (i < na && x[i] < y[j]))
      v = x[i++];
    else if (i >= na || y[j] < x[i])
      v = y[j++];
    else {
      v = x[i++];
      ++j;
    }
    r[n++] = v;
  }
  if (n > kMaxListVerses) return kSearchListTooLong;
  area[a] = n;
  std::memmove(area + a + 1, r, sizeof(TInt) * static_cast<std::size_t>(n));
  return 0;
}

namespace {
// Negates the verses of a within n of a verse of b (b compared by absolute value).
void ListPrxa(TInt a, TInt b, TInt n) {
  TInt* x = Area() + a + 1;
  const TInt* y = Area() + b + 1;
  const TInt na = Count(a), nb = Count(b);
  TInt j = 0;
  for (TInt i = 0; i < na; ++i) {
    const TInt v = std::abs(x[i]);
    while (j < nb && std::abs(y[j]) < v - n) ++j;
    if (j < nb && std::abs(y[j]) <= v + n) x[i] = -v;
  }
}
}  // namespace

int ListPrx(TInt a, TInt b, TInt n) {
  ListPrxa(a, b, n);
  ListPrxa(b, a, n);
  ListClr(a);
  ListClr(b);
  TInt* area = Area();
  const TInt nb = Count(b);
  const TInt moved = ListEnd(a);
  Dirty(moved, moved + nb + 1);
  std::memmove(area + moved, area + b, sizeof(TInt) * static_cast<std::size_t>(nb + 1));
  return ListOr(a, moved);
}

namespace {
bool InUserList(TInt verse) {
  const TVerseListArray& u = gUserVerseList;
  const TInt n = u.empty() ? 0 : std::min<TInt>(u[0], static_cast<TInt>(u.size()) - 1);
  for (TInt i = 1; i <= n; ++i) {
    if (u[i] == verse) return true;
    // 0 between two verses stands for every verse between them.
    if (u[i] == 0 && i > 1 && i < n && verse > u[i - 1] && verse < u[i + 1]) return true;
  }
  return false;
}
}  // namespace

bool srch::UserListOn() { return gVerseListSearchOption && gVerseListSearchOption(); }

void ListRang(TInt list, TInt first, TInt last) {
  TInt* x = Area() + list;
  const bool user = UserListOn();
  TInt kept = 0;
  for (TInt i = 1; i <= Count(list); ++i) {
    const TInt v = x[i];
    if (user ? InUserList(v) : v >= first && v <= last) x[++kept] = v;
  }
  x[0] = kept;
}

int RangeList(TInt list) {
  TInt* x = Area() + list;
  const TInt n = std::max<TInt>(gRangeLast - gRangeFirst + 1, 0);
  if (FreeFrom(list + 1) < n) return kSearchNoListRoom;
  Dirty(list, list + 1 + n);
  for (TInt i = 0; i < n; ++i) x[i + 1] = gRangeFirst + i;
  x[0] = n;
  ListRang(list, gRangeFirst, gRangeLast);
  return 0;
}

int ListOpr(std::uint8_t op, TInt n) {
  TInt* area = Area();
  if (!gHasPrevious) {
    // No list before the group: "and", "and not" and "within" have nothing to join.
    if (op == 1 || op == 3 || op == 4 || area[0] < 0) area[0] = 0;
    return 0;
  }
  const TInt g = GroupIndex();
  if (area[g] < 0) area[g] = 0;
  switch (op) {
    case 1:
      ListAnd(0, g);
      ListClr(0);
      return 0;
    case 3:
      ListNot(0, g);
      return 0;
    case 4:
      if (n <= 0) return ListOpr(1, n);
      if (n >= Header().NumberOfVerses) return ListOr(0, g);
      return ListPrx(0, g, n);
    default:
      return ListOr(0, g);
  }
}
