// Body of the saved-search fuzz target, shared with the unit test that replays it: arbitrary
// bytes as the tail of a result list restored by SrchLoad over a data set of 40 verses. False
// where a fuzzer should stop: an exception other than the program's, or a restored node list
// that leaves the work area, loops or holds a node the checks should have refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dataset_fuzz.h"
#include "engine/search/search.h"
#include "engine/text/versetext.h"
#include "../support/modulebytes.h"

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

// The target's input for a saved result list.
inline std::string Input(const TVerseListArray& list, std::uint16_t words, bool strongs) {
  std::string b(3, '\0');
  b[0] = static_cast<char>(words & 0xFF);
  b[1] = static_cast<char>(words >> 8);
  b[2] = strongs ? 1 : 0;
  b.append(reinterpret_cast<const char*>(list.data()), list.size() * 4);
  return b;
}

// Result lists as the search writes them: queries of every kind over the 40-verse fixture
// module of the test writers (words, wild cards, Strong's numbers, phrases, proximity).
inline std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const std::string folder = catfuzz::Folder() + "search-seeds/";
  ::mkdir(folder.c_str(), 0755);
  vrntest::modbytes::WriteFolder(folder, vrntest::modbytes::FixtureModule().Files());
  dsfuzz::Silence();
  MDSDestroy(-1);
  gCurrentMds = MDSCreate(-1);
  gTextArea.VerseData.assign(kVerseSlots, 0);
  gTextArea.VerseMarkers.assign(kVerseSlots, 0);
  if (DoInit(5, 0, folder) == kDoInitOk) {
    gCurrentMds->SegmentMask = 1;
    const struct {
      const char* query;
      std::uint8_t phrase;
    } queries[] = {{"God", 0},        {"grace", 0},        {"gra*", 0},       {"God grace", 0}, {"God | light", 0},
                   {"God ! grace", 0}, {"light was", 1},    {"said grace", 1}, {"<430>", 0},      {"God /3 light", 0},
                   {"g*", 0},         {"beginning God", 1}, {"x*", 0}};
    for (const auto& q : queries) {
      TVerseListArray list;
      try {
        if (DoSearch(q.query, list, q.phrase) != 0 || list.empty()) continue;
      } catch (const VrnError&) {
        continue;
      }
      const auto words = static_cast<std::uint16_t>(gCurrentMds->WordCount);
      seeds.push_back(Input(list, words, false));
      seeds.push_back(Input(list, words, true));
    }
  }
  ResetSearch();
  MDSDestroy(-1);
  FreeFontControlList();
  return seeds;
}

}  // namespace srchfuzz
