// The stored bytes of a verse of the current data set, read through its verse index: what
// the tests of the index readers and writers compare with the token bytes they expect.
#pragma once

#include <string>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"

namespace vrntest {

inline std::string VerseBytes(TInt verse) {
  TInt length = 0, offset = 0;
  ReadNdx(verse, kSlotTextNdx, length, offset);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  DRead(kSlotText, length, bytes.data(), offset);
  return bytes;
}

}  // namespace vrntest
