// The body of the verse-list file fuzz target, shared with the unit test that replays its seeds:
// arbitrary bytes as a ".Lst" file through VLGet, over a verse source that knows no verse (the
// reader, not the reference parser, is what is driven). False when a rule breaks: a file that
// is refused changes the lists, or one that is read gives a verse.
#pragma once

#include <cstdint>
#include <string>

#include "fuzz/fuzzfiles.h"
#include "study/verselists/versesource.h"
#include "study/verselists/vlform.h"
#include "foundation/vrntypes.h"

namespace verselistfuzz {

class NoVerses : public Study::TVerseSource {
 public:
  bool HTPARSE(const std::string&, Tht&, TNoteType, TInt, TNotePtr) override { return false; }
  TInt RefBook(TNotePtr, TInt) override { return 0; }
};

inline bool VerseListLoad(const std::uint8_t* data, std::size_t size) {
  static NoVerses source;
  Study::SetVerseSource(&source);
  const std::string path = fuzzfiles::Root("verselist") + "input.Lst";
  fuzzfiles::Write(path, data, size);
  const TVerseListArray before{1, 7};
  gUserVerseList = before;
  gVerseList = before;
  const bool read = VLForm::VLGet(path, false);
  const bool sound = read ? gUserVerseList == TVerseListArray{0} : gUserVerseList == before && gVerseList == before;
  Study::SetVerseSource(nullptr);
  return sound;
}

}  // namespace verselistfuzz
