// A small module of its own versification for the compiler's verse tests: book One (Aa) of
// two chapters with 4 and 2 verses, book Two (Bb) of one chapter with 3 verses.
#pragma once

#include <string>

#include "engine/versions/dbcontrol.h"
#include "support/enginefakes.h"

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

// Saves the header as a compiled version in folder and enters it in the fake catalogue as
// Bible version notePtr; false when the save failed.
inline bool CatalogueVersion(EngineLinksScope& links, TDBControl header, const std::string& folder,
                             TNotePtr notePtr) {
  header.VersionStd.VersionID = 8;
  // A compiled header's tokens start after the hot tokens; the loader refuses an offset of 0.
  if (header.VersionStd.EncodingOffset < kFirstHotToken) header.VersionStd.EncodingOffset = kFirstHotToken;
  if (!header.VersionSave(folder)) return false;
  FakeModule module;
  module.abr = "Own";
  module.notePtr = notePtr;
  module.dbCode = 1;
  module.folder = folder;
  links.catalogue.modules.push_back(module);
  return true;
}

}  // namespace vrntest
