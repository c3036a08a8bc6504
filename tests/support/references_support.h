// What the reference and call-layer tests share: a sandboxed catalogue with Bible versions of
// the standard versification (hand-built module folders of 31,102 one-word verses), the real
// data-set selection and the catalogue adapter installed, and the engine state reset after.
#pragma once

#include <string>

#include "engine/catalogue/biblectl_queries.h"
#include "engine/text/callayer.h"
#include "support/catalogue_support.h"
#include "engine/enginelinks.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/text/versetext.h"
#include "engine/text/annotationhooks.h"
#include "engine/versions/versification.h"
#include "support/modulebytes.h"

namespace reftest {

using namespace vrntest::modbytes;

// A Bible version of the standard versification; verse v holds the word record v mod 37.
inline FixtureModule StandardBible(const std::string& name) {
  FixtureModule m;
  TVersionStd& v = m.header.VersionStd;
  v.NumberOfBooks = kBibleBookCount;
  v.NumberOfChapters = kBibleChapterCount;
  v.NumberOfVerses = kBibleVerseCount;
  v.FirstNTVerse = kFirstNTVerse;
  m.header.VersionExt.ModuleShortTitle = name;
  m.header.VersionExt.ModuleTitle = name + " Version";
  while (static_cast<int>(m.verses.size()) < kBibleVerseCount) {
    const int verse = static_cast<int>(m.verses.size()) + 1;
    m.verses.push_back({257 + verse % 37});
  }
  return m;
}

class RefTest : public cattest::CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(vrntest::StandardMessageBodies()))),
              0);
    InstallCatalogueQueries();
    InstallDataSetSelector();
    gMainVersion = 0;
    gRef = TRef{};
    gSearch = TSearch{};
  }
  void TearDown() override {
    ResetDataSets();
    FreeFontControlList();
    ResetEngineLinks();
    ResetCallLayer();
    ResetAnnotationHooks();
    ResetVerseText();
    gRef = TRef{};
    gSearch = TSearch{};
    gTextArea = TTextArea{};
    gParagraphMap.clear();
    gMainVersion = 0;
    CatalogueTest::TearDown();
  }

  // Writes the module into sandbox/modules/<name>/ and adds it as an active Bible version of
  // DB code 1; its note pointer is its place among the versions added.
  TInt AddVersion(const std::string& name, FixtureModule module) {
    module.header.VersionExt.ModuleShortTitle = name;
    const std::string folder = sandbox.Dir("modules/" + name);
    EXPECT_TRUE(WriteFolder(folder, module.Files()));
    return Add(name, 0, folder, 1);
  }
  TInt AddVersion(const std::string& name) { return AddVersion(name, StandardBible(name)); }

  // Makes the version current.
  void Use(TNotePtr notePtr, std::uint8_t options = 0) { ASSERT_TRUE(SetMdsPtr(5, notePtr, options, 1)); }
};

}  // namespace reftest
