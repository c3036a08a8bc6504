// Body of the saved-search fuzz target, shared with the unit test that replays it: arbitrary
// bytes as the tail of a result list restored by SrchLoad over a data set of 40 verses. False
// where a fuzzer should stop: an exception other than the program's, or a restored node list
// that leaves the work area, loops or holds a node the checks should have refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dataset_fuzz.h"
#include "engine/search/search.h"

namespace srchfuzz {

// Bytes 0-1: word count; byte 2: Strong's flag; the rest are the list's integers (the first
// is the verse count, then verses, node count element, flags and nodes).
inline bool SrchLoadArbitrary(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return true;
  dsfuzz::MemorySet set;
  set->WordCount = static_cast<TInt>(dsfuzz::Le(data, 2));
  set->DBControl->VersionStd.NumberOfVerses = 40;
  set->DBControl->VersionStd.StrongsNumbers = data[2] & 1;
  set->DBControl->VersionStd.StrongsBase = 23900;
  set.Claim(kSlotXref, 5000);
  TVerseListArray list((size - 3) / 4);
  if (!list.empty()) std::memcpy(list.data(), data + 3, list.size() * 4);
  const bool fine = dsfuzz::Guarded([&] {
    SrchLoad(list, true);
    const TInt area = static_cast<TInt>(gSearchArea.size());
    TInt seen = 0;
    for (TInt i = gSearch.NodeListHead; i != 0; i = gSearchArea[static_cast<std::size_t>(i)]) {
      if (i < 0 || i + kNodeSize > area || ++seen > gSearch.NodeCount) return false;
      const TInt* n = gSearchArea.data() + i;
      if (n[kNodeCheckValue] != kNodeCheck || n[kNodeLow] > n[kNodeHigh] || n[kNodeBytes] < 0 ||
          static_cast<std::int64_t>(n[kNodeOffset]) + n[kNodeBytes] > 5000)
        return false;
    }
    return seen == gSearch.NodeCount;
  });
  ResetSearch();
  return fine;
}

}  // namespace srchfuzz
