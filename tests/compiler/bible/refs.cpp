// labels: unit compiler
#include "compiler/bible/refs.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/dlltypes.h"
#include "support/enginefakes.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/twobookmodule.h"

namespace {

using compiler::kCompileNotePtr;
using compiler::kCompileNoteType;

// The standard Bible from the built-in tables, as the compile header.
class ReferencesTest : public ::testing::Test {
 protected:
  vrntest::RecordingHooks hooks;
  TDBControl bible;

  ReferencesTest() {
    InitialDLLTypes();
    FreeFontControlList();
    compiler::ResetReferences();
    TVersionStd& v = bible.VersionStd;
    v.ModuleCode = 0;
    v.NumberOfBooks = 66;
    v.NumberOfChapters = 1189;
    v.NumberOfVerses = 31102;
    v.FirstNTVerse = 23146;
  }
  ~ReferencesTest() override {
    compiler::ResetReferences();
    FreeFontControlList();
  }
  TInt Verse(TInt book, TInt chapter, TInt verse) const { return RefToVerse(bible, {book, chapter, verse}); }
  TInt Read(const std::string& reference) {
    return compiler::references().RefToVrs(kCompileNoteType, kCompileNotePtr, reference);
  }
};

TEST_F(ReferencesTest, ReadsReferencesOfTheCompileHeader) {
  const compiler::CompileHeaderScope compiling(bible);
  const TInt john316 = Verse(42, 3, 16), firstJohn48 = Verse(61, 4, 8), psalm119 = Verse(18, 119, 105);
  struct Case {
    std::string reference;
    TInt verse;
  } cases[] = {
      {"John 3:16", john316},      {"john 3.16", john316},   {"jn 3 16", john316},     {"Joh#3#16", john316},
      {"  JOHN 3:16 ", john316},   {"1 john 4 8", firstJohn48}, {"1John 4:8", firstJohn48},
      {"1jn 4 8", firstJohn48},    {"Ge 1:1", 1},            {"gen", 1},               {"gen 2", 32},
      {"jude 5", Verse(64, 1, 5)}, {"jude 1 5", Verse(64, 1, 5)}, {"jude 2 1", 0},     {"ps cxix 105", psalm119},
      {"PS CXIX 105", psalm119},   {"ps cl", Verse(18, 150, 1)}, {"ps cli 1", 0},      {"gen 51 1", 0},
      {"gen 1 32", 0},             {"exo 1:0", 1533},        {"g 1:1", 0},             {"", 0},
      {"gen x", 236},              {"gen q", 0},              {"nobook 1:1", 0},        {"Mt 1:1", 23146},        {"Re 22:21", 31102},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.reference), c.verse) << c.reference;
}

TEST_F(ReferencesTest, OwnBookNamesOfAModule) {
  // A module of its own versification reads its own abbreviations and names only.
  const TDBControl own = vrntest::TwoBookModule("Al", "Alpha", "Be", "Beta");
  const compiler::CompileHeaderScope compiling(own);
  struct Case {
    std::string reference;
    TInt verse;
  } cases[] = {{"Al 1:1", 1}, {"al 2:2", 6}, {"Alph 2:1", 5}, {"Be 1:3", 9}, {"Beta 3", 9},
               {"Be 1:4", 0}, {"Al 3:1", 0}, {"Jn 1:1", 0},   {"Ge 1:1", 0}};
  for (const auto& c : cases) EXPECT_EQ(Read(c.reference), c.verse) << c.reference;
  EXPECT_EQ(compiler::references().VrsToRef(kCompileNoteType, kCompileNotePtr, 6, compiler::kRefStyleModule), "Al 2:2");
  EXPECT_EQ(compiler::references().VrsToRef(kCompileNoteType, kCompileNotePtr, 10, compiler::kRefStyleModule), "");
}

TEST_F(ReferencesTest, WritesReferencesInEachStyle) {
  const compiler::CompileHeaderScope compiling(bible);
  struct Case {
    TInt verse;
    int style;
    std::string text;
  } cases[] = {
      {1, 1, "Ge 1:1"},          {1, 2, "Ge 1:1"},           {1, 3, "Genesis 1:1"}, {1, 10, "1:1"},
      {23146, 2, "Mt 1:1"},      {23145, 10, "4:6"},         {Verse(61, 4, 8), 3, "1 John 4:8"},
      {31102, 1, "Re 22:21"},    {Verse(64, 1, 5), 10, "1:5"}, {0, 1, ""},           {31103, 1, ""},
      {-4, 10, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(compiler::references().VrsToRef(kCompileNoteType, kCompileNotePtr, c.verse, c.style), c.text)
        << c.verse << " style " << c.style;
  // Topic-type modules answer the number, one past the last entry included.
  TDBControl topics;
  topics.VersionStd.ModuleCode = 4;
  topics.VersionStd.NumberOfVerses = 10;
  EXPECT_EQ(compiler::HeaderVrsToRef(topics, 11, 1), "11");
  EXPECT_EQ(compiler::HeaderVrsToRef(topics, 12, 1), "");
}

TEST_F(ReferencesTest, HeadersTheStandInAnswers) {
  // No compile header, no compile data set: nothing to read references in.
  EXPECT_EQ(compiler::CompileHeader(), nullptr);
  EXPECT_EQ(Read("Ge 1:1"), 0);
  EXPECT_EQ(compiler::references().VrsToRef(kCompileNoteType, kCompileNotePtr, 1, 1), "");
  {
    const compiler::CompileHeaderScope compiling(bible);
    EXPECT_EQ(compiler::CompileHeader(), &bible);
    TDBControl inner;
    {
      const compiler::CompileHeaderScope nested(inner);
      EXPECT_EQ(compiler::CompileHeader(), &inner);
    }
    EXPECT_EQ(compiler::CompileHeader(), &bible);
  }
  EXPECT_EQ(compiler::CompileHeader(), nullptr);
  // A version the catalogue cannot give reads in the standard Bible.
  const TDBControl* version = compiler::references().Header(5, 3);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(+version->VersionStd.NumberOfVerses, 31102);
  EXPECT_EQ(compiler::references().VrsToRef(5, 3, 23146, compiler::kRefStyleStandard), "Mt 1:1");
  EXPECT_EQ(compiler::references().RefToVrs(5, 3, "Mt 1:1"), 23146);
}

// An installed interface takes the stand-in's place.
TEST_F(ReferencesTest, AnInstalledInterfaceAnswers) {
  class Fixed : public compiler::References {
   public:
    TInt RefToVrs(TNoteType, TNotePtr, const std::string&) override { return 7; }
    std::string VrsToRef(TNoteType, TNotePtr, TInt, int) override { return "x"; }
    const TDBControl* Header(TNoteType, TNotePtr) override { return nullptr; }
  };
  compiler::SetReferences(std::make_unique<Fixed>());
  EXPECT_EQ(Read("anything"), 7);
  compiler::ResetReferences();
  EXPECT_EQ(Read("Ge 1:1"), 0);
}

// A catalogued compiled version answers from the header saved in its folder, read again when
// the version is rebuilt.
TEST_F(ReferencesTest, ACataloguedVersionReadsItsSavedHeader) {
  vrntest::Sandbox sandbox;
  vrntest::EngineLinksScope links;
  TDBControl own = vrntest::TwoBookModule();
  own.VersionStd.VersionID = 8;
  own.VersionStd.EncodingOffset = kFirstHotToken;  // as compiled: the loader refuses 0
  const std::string folder = sandbox.Dir("own");
  ASSERT_TRUE(vrntest::CatalogueVersion(links, own, folder, 2));
  compiler::References& refs = compiler::references();
  const TDBControl* header = refs.Header(5, 2);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(+header->VersionStd.NumberOfVerses, 9);
  EXPECT_EQ(refs.VrsToRef(5, 2, 6, compiler::kRefStyleModule), "Aa 2:2");
  EXPECT_EQ(refs.RefToVrs(5, 2, "Bb 1:3"), 9);
  EXPECT_EQ(refs.Header(5, 2), header);  // kept while Version.Dat stays as it was
  // Rebuilt with other abbreviations.
  own.SetBookAbr(0, "Xx");
  ASSERT_TRUE(own.VersionSave(folder));
  struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "Version.Dat").c_str(), later, 0), 0);
  EXPECT_EQ(refs.VrsToRef(5, 2, 6, compiler::kRefStyleModule), "Xx 2:2");
  // A module that is not compiled (a text module) or not there: the standard Bible.
  vrntest::FakeModule text;
  text.notePtr = 4;
  text.folder = folder;
  links.catalogue.modules.push_back(text);
  EXPECT_EQ(+refs.Header(5, 4)->VersionStd.NumberOfVerses, 31102);
  EXPECT_EQ(+refs.Header(5, 9)->VersionStd.NumberOfVerses, 31102);
}

}  // namespace
