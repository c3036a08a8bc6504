// labels: unit engine codecs
#include "engine/versions/versification.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/versions/dbcontrol.h"
#include "engine/enginestate.h"
#include "foundation/messages/errors.h"
#include "support/raised.h"

namespace {

using vrntest::RaisedText;

TDBControl Header(std::uint8_t moduleCode) {
  TDBControl h;
  h.VersionStd.ModuleCode = moduleCode;
  return h;
}

TEST(Versification, BuiltInTablesAddUp) {
  EXPECT_NO_THROW(InitialBibleDat());
  const auto* bible = BuiltInVersification(0);
  ASSERT_NE(bible, nullptr);
  EXPECT_EQ(bible->BookIndex.size(), 67u);
  EXPECT_EQ(bible->BookIndex[66], 31103);
  EXPECT_EQ(bible->BookChapterIndex[66], 1190);
  EXPECT_EQ(bible->BookIndex[39], kFirstNTVerse);
  EXPECT_EQ(BuiltInVersification(11)->BookIndex.size(), 18u);
  EXPECT_EQ(BuiltInVersification(23)->BookIndex[17], 6688);
  EXPECT_EQ(BuiltInVersification(24)->BookChapterIndex[1], 115);
  EXPECT_EQ(BuiltInVersification(20), bible);
  EXPECT_EQ(BuiltInVersification(5), nullptr);
  EXPECT_EQ(gBibleBooks[0].Verses, 1533);
  EXPECT_EQ(gBibleBooks[18].Chapters, 150);
  EXPECT_EQ(gBibleBooks[18].Verses, 2461);
  EXPECT_EQ(gBibleBooks[65].Verses, 404);
  EXPECT_EQ(gBibleBooks[21].BookName, "Song of Solomon");
}

TEST(Versification, BrokenTableGivesTheDifference) {
  TBookCtl books[2] = {{"A", "A", 2, 10}, {"B", "B", 1, 5}};
  std::uint16_t vpc[3] = {4, 6, 5};
  struct Case {
    const char* name;
    std::function<void(TVersificationTable&)> damage;
    const char* text;
  } cases[] = {
      {"chapter sums", [&](TVersificationTable&) { vpc[1] = 3; }, "Bible Invalid Verse Count - 3"},
      {"book verses", [&](TVersificationTable&) { books[1].Verses = 7; }, "Apocrypha Invalid Verse Count - -2"},
      {"book chapters", [&](TVersificationTable&) { books[0].Chapters = 3; }, "Koran Invalid Chapter Count - -1"},
  };
  const char* names[] = {"Bible", "Apocrypha", "Koran"};
  int i = 0;
  for (const auto& c : cases) {
    books[0] = {"A", "A", 2, 10};
    books[1] = {"B", "B", 1, 5};
    vpc[0] = 4, vpc[1] = 6, vpc[2] = 5;
    TVersificationTable t{names[i++], books, 2, vpc, 3, 3, 15};
    EXPECT_NO_THROW(CheckVersification(t)) << c.name;
    c.damage(t);
    EXPECT_EQ(RaisedText([&] { CheckVersification(t); }), std::string("BibleDat.InitialBibleDat: ") + c.text)
        << c.name;
  }
}

TEST(Versification, FixedVerses) {
  struct Case {
    int code;
    TInt verse;
    TInt book, chapter, inChapter;
  } cases[] = {
      {0, 1, 0, 1, 1},          {0, 23145, 38, 4, 6},   {0, 23146, 39, 1, 1},  {0, 31102, 65, 22, 21},
      {0, 1533, 0, 50, 26},     {0, 1534, 1, 1, 1},     {20, 31, 0, 1, 31},     {0, 32, 0, 2, 1},
      {14, 8, 0, 2, 1},         {24, 6239, 0, 114, 6}, {11, 1, 0, 1, 1},      {23, 6687, 16, 1, 7},
  };
  for (const auto& c : cases) {
    const TDBControl h = Header(c.code);
    TVerseRef ref;
    ASSERT_TRUE(VerseToRef(h, c.verse, ref)) << c.verse;
    EXPECT_EQ(ref.Book, c.book) << c.verse;
    EXPECT_EQ(ref.Chapter, c.chapter) << c.verse;
    EXPECT_EQ(ref.Verse, c.inChapter) << c.verse;
    EXPECT_EQ(RefToVerse(h, ref), c.verse);
  }
  // Psalm 119 has 176 verses.
  const TDBControl bible = Header(0);
  EXPECT_GT(RefToVerse(bible, {18, 119, 176}), 0);
  EXPECT_EQ(RefToVerse(bible, {18, 119, 177}), -1);
  // Outside the versification: refused, not mapped onto the closing entry.
  TVerseRef ref;
  for (TInt v : {0, -5, 31103, 40000}) EXPECT_FALSE(VerseToRef(bible, v, ref)) << v;
  EXPECT_EQ(RefToVerse(bible, {66, 1, 1}), -1);
  EXPECT_EQ(RefToVerse(bible, {0, 0, 1}), -1);
  EXPECT_EQ(RefToVerse(bible, {0, 51, 1}), -1);
  EXPECT_FALSE(VerseToRef(Header(5), 1, ref));
}

TEST(Versification, EveryBibleVerseRoundTrips) {
  const TDBControl bible = Header(0);
  TVerseRef ref, last{0, 1, 0};
  for (TInt v = 1; v <= kBibleVerseCount; ++v) {
    ASSERT_TRUE(VerseToRef(bible, v, ref)) << v;
    ASSERT_EQ(RefToVerse(bible, ref), v) << v;
    const bool next = (ref.Book == last.Book && ref.Chapter == last.Chapter && ref.Verse == last.Verse + 1) ||
                      (ref.Book == last.Book && ref.Chapter == last.Chapter + 1 && ref.Verse == 1) ||
                      (ref.Book == last.Book + 1 && ref.Chapter == 1 && ref.Verse == 1);
    ASSERT_TRUE(next) << v;
    last = ref;
  }
}

TEST(HeaderFunctions, OwnTablesFirstThenBuiltIn) {
  const TDBControl bible = Header(0);
  EXPECT_EQ(bible.GetBooks(0), "Genesis");
  EXPECT_EQ(bible.GetBookAbr(65), "Re");
  EXPECT_EQ(bible.GetBookIndex(66), 31103);
  EXPECT_EQ(bible.GetBookChapterIndex(66), 1190);
  EXPECT_EQ(bible.GetVersesPerChapter(1189), 21);
  EXPECT_TRUE(bible.IsStdBookNameUsed());
  EXPECT_EQ(RaisedText([&] { bible.GetBooks(66); }), "BibleDat:GetBooks - Range Error 66");
  EXPECT_EQ(RaisedText([&] { bible.GetBookAbr(-1); }), "BibleDat:GetBookAbr - Range Error -1");
  EXPECT_EQ(RaisedText([&] { bible.GetBookIndex(67); }), "BibleDat:GetBookIndex - Range Error 67");
  EXPECT_EQ(RaisedText([&] { bible.GetVersesPerChapter(0); }), "BibleDat:GetVersesPerChapter - Range Error 0");
  EXPECT_EQ(RaisedText([&] { bible.GetVersesPerChapter(1190); }),
            "BibleDat:GetVersesPerChapter - Range Error 1190");

  // A notes module of code 20 without tables answers from the Bible; a Book gets -1 and "".
  const TDBControl notes = Header(20);
  EXPECT_EQ(notes.GetBooks(39), "Matthew");
  EXPECT_EQ(notes.GetBookIndex(39), 23146);
  const TDBControl book = Header(5);
  EXPECT_EQ(book.GetBookIndex(0), -1);
  EXPECT_EQ(book.GetBookChapterIndex(0), -1);
  EXPECT_EQ(book.GetVersesPerChapter(1), -1);
  EXPECT_EQ(book.GetBooks(0), "");
  EXPECT_EQ(book.GetBookAbr(3), "");

  const TDBControl koran = Header(14);
  EXPECT_EQ(koran.GetBooks(0), "Sura");
  EXPECT_EQ(koran.GetBookAbr(0), "Su");
  EXPECT_EQ(RaisedText([&] { koran.GetBooks(1); }), "BibleDat:GetBooks - Range Error 1");

  // Own versification: two books of 2 and 1 chapters, chapters from 0 for a Book module.
  TDBControl own = Header(1);
  own.VersionStd.NumberOfBooks = 2;
  own.VersionStd.NumberOfChapters = 3;
  own.VersionInit();
  EXPECT_EQ(own.VersionExt.BookIndex.size(), 3u);
  EXPECT_EQ(own.VersionExt.VersesPerChapter.size(), 3u);
  own.SetBooks(0, "First");
  own.SetBooks(1, "Second");
  own.SetBookAbr(0, "Fi");
  own.SetBookAbr(1, "Se");
  const TInt bookIndex[] = {1, 6, 9}, chapterIndex[] = {1, 3, 4}, vpc[] = {2, 3, 3};
  for (int i = 0; i < 3; ++i) {
    own.SetBookIndex(i, bookIndex[i]);
    own.SetBookChapterIndex(i, chapterIndex[i]);
    own.SetVersesPerChapter(i + 1, vpc[i]);
  }
  EXPECT_FALSE(own.IsStdBookNameUsed());
  EXPECT_EQ(own.GetBooks(1), "Second");
  EXPECT_EQ(own.GetBookIndex(2), 9);
  EXPECT_EQ(own.GetVersesPerChapter(3), 3);
  EXPECT_EQ(RaisedText([&] { own.GetBooks(2); }), "BibleDat:GetBooks - Range Error 2");
  EXPECT_EQ(RaisedText([&] { own.SetBooks(2, "x"); }), "BibleDat:SetBooks - Range Error 2");
  EXPECT_EQ(RaisedText([&] { own.SetVersesPerChapter(4, 1); }), "BibleDat:SetVersesPerChapter - Range Error 3");
  TVerseRef ref;
  ASSERT_TRUE(VerseToRef(own, 4, ref));
  EXPECT_EQ(ref.Book, 0);
  EXPECT_EQ(ref.Chapter, 2);
  EXPECT_EQ(ref.Verse, 2);
  EXPECT_FALSE(VerseToRef(own, 9, ref));
  own.VersionStd.ModuleCode = 5;
  ASSERT_TRUE(VerseToRef(own, 4, ref));
  EXPECT_EQ(ref.Chapter, 1);
  EXPECT_EQ(RefToVerse(own, {1, 0, 3}), 8);
}

TEST(HeaderFunctions, DefaultBookAbbreviation) {
  gCurrentMds = nullptr;
  EXPECT_EQ(DefaultBookAbbreviation(0), "");
  TMds mds;
  gCurrentMds = &mds;
  mds.DBControl->VersionStd.ModuleCode = 23;
  EXPECT_EQ(DefaultBookAbbreviation(16), "2Ps");
  EXPECT_EQ(RaisedText([] { DefaultBookAbbreviation(17); }), "BibleDat:DefaultBookAbbreviation - Range Error 17");
  mds.DBControl->VersionStd.ModuleCode = 0;
  mds.DBControl->VersionExt.BookAbbreviations = {"X"};
  EXPECT_EQ(DefaultBookAbbreviation(1), "Ex");  // the built-in one, not the module's own
  mds.DBControl->VersionStd.ModuleCode = 1;
  EXPECT_EQ(DefaultBookAbbreviation(0), "X");
  gCurrentMds = nullptr;
}

TEST(HeaderFunctions, ClearKeepsCreatorAndFonts) {
  TDBControl h;
  h.VersionStd.NumberOfBooks = 66;
  h.VersionExt.Creator = "c";
  h.VersionExt.FontName = "f";
  h.VersionExt.FontCharSet = 177;
  h.VersionExt.FixedFontName = "x";
  h.VersionExt.Author = "a";
  h.VersionExt.BookNames = {"n"};
  h.VersionExt.Categories = {12};
  h.HeaderFormat = 8;
  h.LastLoadedPath = "/m/";
  h.VersionClear();
  EXPECT_EQ(TInt{h.VersionStd.NumberOfBooks}, 0);  // a copy: packed fields bind no references
  EXPECT_EQ(h.VersionExt.Creator, "c");
  EXPECT_EQ(h.VersionExt.FontName, "f");
  EXPECT_EQ(h.VersionExt.FontCharSet, 177);
  EXPECT_EQ(h.VersionExt.FixedFontName, "x");
  EXPECT_EQ(h.VersionExt.Author, "");
  EXPECT_TRUE(h.VersionExt.BookNames.empty());
  EXPECT_TRUE(h.VersionExt.Categories.empty());
  EXPECT_EQ(h.HeaderFormat, 0);
  EXPECT_EQ(h.LastLoadedPath, "");
}

}  // namespace
