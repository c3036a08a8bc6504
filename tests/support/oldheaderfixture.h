// A format-6 header record of a standard Bible (66 books with the built-in names and
// abbreviations, 31102 verses, hot token 5 "the"), for tests of older headers.
#pragma once

#include <string>

#include "engine/versions/oldheaders.h"
#include "engine/versions/versification.h"
#include "support/bytehelpers.h"

namespace vrntest {

inline std::string Version6Record() {
  std::string b(kOldHeaderSize, '\0');
  PutU8(b, oldhdr::Format, 6);
  PutU8(b, oldhdr::Revision, 4);
  PutU16(b, oldhdr::FirstNTVerse, 23146);
  PutU16(b, oldhdr::NumberOfBooks, 66);
  PutU16(b, oldhdr::NumberOfChapters, 1189);
  PutU16(b, oldhdr::EncodingOffset, 5);
  PutI32(b, oldhdr::NumberOfVerses, 31102);
  PutStr(b, oldhdr::HotTokenTexts, "the", 9);
  for (std::size_t i = 0; i < 66; ++i) {
    PutStr(b, oldhdr::BookNames + 16 * i, std::string(gBibleBooks[i].BookName), 15);
    std::string abr(gBibleBooks[i].BookAbr);
    abr.resize(4, ' ');
    b.replace(oldhdr::BookAbbreviations + 4 * i, 4, abr);
  }
  return b;
}

}  // namespace vrntest
