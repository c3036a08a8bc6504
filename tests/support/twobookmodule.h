// A small module of its own versification for the compiler's verse tests: book One (Aa) of
// two chapters with 4 and 2 verses, book Two (Bb) of one chapter with 3 verses.
#pragma once

#include <string>

#include "engine/dbcontrol.h"

namespace vrntest {

inline TDBControl TwoBookModule(const std::string& abbreviation0 = "Aa", const std::string& name0 = "One",
                                const std::string& abbreviation1 = "Bb", const std::string& name1 = "Two") {
  TDBControl header;
  TVersionStd& v = header.VersionStd;
  v.ModuleCode = 1;  // NonStdBible
  v.NumberOfBooks = 2;
  v.NumberOfChapters = 3;
  v.NumberOfVerses = 9;
  header.VersionInit();
  header.SetBooks(0, name0);
  header.SetBookAbr(0, abbreviation0);
  header.SetBooks(1, name1);
  header.SetBookAbr(1, abbreviation1);
  const TInt firstVerse[] = {1, 7, 10}, firstChapter[] = {1, 3, 4};
  for (int b = 0; b <= 2; ++b) {
    header.SetBookIndex(b, firstVerse[b]);
    header.SetBookChapterIndex(b, firstChapter[b]);
  }
  header.SetVersesPerChapter(1, 4);
  header.SetVersesPerChapter(2, 2);
  header.SetVersesPerChapter(3, 3);
  return header;
}

}  // namespace vrntest
