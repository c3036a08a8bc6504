// labels: unit versetext
// Reading references (book look-up, further abbreviations, Roman chapters, one-chapter books
// and the rejected numbers) and formatting them back, paragraphs, passage links into verse
// lists and ranges by module type, over a catalogue of hand-built Bible versions.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "support/references_support.h"

namespace {

using reftest::RefTest;

// The verse number of book (0-based), chapter and verse in the standard versification,
// counted from the built-in tables independently of the parser.
TInt V(TInt book, TInt chapter, TInt verse) {
  const auto* bible = BuiltInVersification(0);
  TInt n = bible->BookIndex[book];
  for (TInt c = 1; c < chapter; ++c) n += gBibleVersesPerChapter[bible->BookChapterIndex[book] - 1 + c - 1];
  return n + verse - 1;
}
constexpr TInt kGen = 0, kExo = 1, kJudges = 6, kPs = 18, kSong = 21, kJohn = 42, kPhm = 56, k1John = 61,
               kJude = 64, kRev = 65;

class References : public RefTest {
 protected:
  void SetUp() override {
    RefTest::SetUp();
    AddVersion("KJV");
    Use(0);
  }
};

TEST_F(References, ReferenceTextToVerse) {
  struct Case {
    const char* text;
    TInt verse;  // 0: invalid
  };
  const Case cases[] = {
      {"John 3:16", V(kJohn, 3, 16)},   {"john 3.16", V(kJohn, 3, 16)},   {"jn 3 16", V(kJohn, 3, 16)},
      {"Joh#3#16", V(kJohn, 3, 16)},    {"  JOHN 3 16  ", V(kJohn, 3, 16)},
      {"1 john 4 8", V(k1John, 4, 8)},  {"1John 4:8", V(k1John, 4, 8)},   {"1jn 4 8", V(k1John, 4, 8)},
      {"gen", 1},                       {"gen 2", V(kGen, 2, 1)},         {"Ge 50:26", V(kGen, 50, 26)},
      {"jude 5", V(kJude, 1, 5)},       {"jude 1 5", V(kJude, 1, 5)},     {"jude 2 1", 0},
      {"ps cxix 105", V(kPs, 119, 105)}, {"PS CXIX 105", V(kPs, 119, 105)}, {"ps cl", V(kPs, 150, 1)},
      {"ps cli 1", 0},                  {"gen 51 1", 0},                  {"gen 1 32", 0},
      {"Ju 1 1", V(kJudges, 1, 1)},     {"Cant 2 1", V(kSong, 2, 1)},     {"Apoc 22 21", kBibleVerseCount},
      {"phlm 1", V(kPhm, 1, 1)},        {"Phlm 25", V(kPhm, 1, 25)},      {"rev 22 21", kBibleVerseCount},
      // A full name with blanks is one book; its abbreviation reads the same.
      {"Song of Solomon 2:1", V(kSong, 2, 1)}, {"so 2 1", V(kSong, 2, 1)}, {"song of solomon", V(kSong, 1, 1)},
      // Chapter 0 is chapter 1; a verse below 1, a chapter below 0 and numbers past 32 bits
      // are no reference.
      {"gen 0 5", 5},                   {"exo 1 0", 0},                   {"gen 1 0", 0},
      {"gen 1 -5", 0},                  {"gen -2 1", 0},                  {"gen -1 1", 0},
      {"gen 1 4294967297", 0},          {"gen 4294967297 1", 0},          {"gen 99999999999 1", 0},
      {"gen x 1", V(kGen, 10, 1)}, {"gen q 1", 0},                   {"gen 1 y", 0},
      // Unknown and one-character books, empty texts.
      {"g 1 1", 0},                     {"xyz 1 1", 0},                   {"", 0},
      {" :.# ", 0},                     {"1", 0},
  };
  for (const Case& c : cases) {
    gRef = TRef{};
    EXPECT_EQ(Ref2Vrs(c.text), c.verse) << c.text;
    EXPECT_EQ(gRef.VerseNumber, c.verse == 0 ? -1 : c.verse) << c.text;
  }
}

TEST_F(References, ReadingFillsTheCurrentReference) {
  ASSERT_EQ(Ref2Vrs("jude 5"), V(kJude, 1, 5));
  EXPECT_EQ(gRef.Book, kJude);
  EXPECT_EQ(gRef.Chapter, 1);
  EXPECT_EQ(gRef.Verse, 5);
  ASSERT_EQ(Ref2Vrs("gen 0 5"), 5);
  EXPECT_EQ(gRef.Chapter, 1);
  EXPECT_EQ(Ref2Vrs("xyz 1 1"), 0);
  EXPECT_EQ(gRef.Book, -1);
  // The look-up leaves the current set and its display options as they were.
  TMds* before = gCurrentMds;
  gCurrentMds->DisplayOptions = 5;
  EXPECT_EQ(Ref2Vrs("mat 1 1"), kFirstNTVerse);
  EXPECT_EQ(gCurrentMds, before);
  EXPECT_EQ(gCurrentMds->DisplayOptions, 5);
}

TEST_F(References, BookLookUpOrderAndMainVersionFallback) {
  EXPECT_EQ(_GetBookId("Ge"), kGen);      // standard abbreviation
  EXPECT_EQ(_GetBookId("jude"), kJude);   // four characters: abbreviation before the name
  EXPECT_EQ(_GetBookId("jo"), kJohn);     // further abbreviation before "Jonah", "Job", "Joshua"
  EXPECT_EQ(_GetBookId("jon"), 31);       // a prefix: Jonah
  EXPECT_EQ(_GetBookId("1jno"), k1John);
  EXPECT_EQ(_GetBookId("Mk"), 40);
  EXPECT_EQ(_GetBookId("j"), -1);
  EXPECT_EQ(_GetBookId("genesisx"), -1);
  EXPECT_EQ(gFurtherAbbreviations[0].Text, std::string("Ju"));
  EXPECT_EQ(gFurtherAbbreviations[20].Text, std::string("Phlm"));

  // A version with its own names: a book it lacks is found through the main version.
  reftest::FixtureModule own = reftest::StandardBible("Own");
  for (TInt n = 0; n < kBibleBookCount; ++n) own.header.VersionExt.BookNames.push_back("Buch" + std::to_string(n));
  for (TInt n = 0; n < kBibleBookCount; ++n) own.header.VersionExt.BookAbbreviations.push_back("B" + std::to_string(n));
  AddVersion("Own", own);
  Use(1);
  TMds* ownSet = gCurrentMds;
  EXPECT_EQ(_GetBookId("john"), -1);
  EXPECT_EQ(GetBookId("john"), kJohn);
  EXPECT_EQ(gCurrentMds, ownSet);
  EXPECT_EQ(GetBookId("buch5"), 5);
  EXPECT_EQ(BookId(5, 1, "b12"), 12);
  EXPECT_EQ(BookId(5, 0, "b12"), -1);
  EXPECT_EQ(gCurrentMds, ownSet);
  EXPECT_EQ(Ref2Vrs("Buch42 3 16"), V(kJohn, 3, 16));
}

TEST_F(References, BookTypedInWindowsCharactersFoundThroughTheMainVersionsMap) {
  // The main version stores "o" of "John" as module character 1.
  std::vector<std::string> names;
  for (const TBookCtl& b : gBibleBooks) names.emplace_back(b.BookName);
  names[kJohn] = "J\x01hn";
  gCurrentMds->DBControl->VersionExt.BookNames = names;
  GetTranslateTable(5, 0, 1)->WindowsToModule['o'] = 1;
  reftest::FixtureModule own = reftest::StandardBible("Own");
  for (TInt n = 0; n < kBibleBookCount; ++n) own.header.VersionExt.BookNames.push_back("Buch" + std::to_string(n));
  AddVersion("Own", own);
  Use(1);
  EXPECT_EQ(GetBookId("john"), kJohn);
  EXPECT_EQ(GetBookId("johx"), -1);
  // Modules other than Bible versions do not ask the main version.
  gCurrentMds->DBControl->VersionStd.ModuleCode = 2;
  EXPECT_EQ(GetBookId("john"), -1);
  gCurrentMds->DBControl->VersionStd.ModuleCode = 0;
}

TEST_F(References, VerseToReferenceInEveryStyle) {
  std::string text;
  EXPECT_EQ(Vrs2Ref(1, 1, text), "Ge 1:1");
  EXPECT_EQ(gRef.Text, "Ge 1:1");
  EXPECT_EQ(Vrs2Ref(1, 2, text), "Ge 1:1");
  EXPECT_EQ(Vrs2Ref(1, 3, text), "Genesis 1:1");
  EXPECT_EQ(Vrs2Ref(1, 10, text), "1:1");
  EXPECT_EQ(Vrs2Ref(kFirstNTVerse, 3, text), "Matthew 1:1");
  EXPECT_EQ(gRef.Book, 39);
  EXPECT_EQ(Vrs2Ref(V(k1John, 4, 8), 3, text), "1 John 4:8");
  EXPECT_EQ(Vrs2Ref(V(kSong, 2, 1), 3, text), "Song of Solomon 2:1");
  EXPECT_EQ(Vrs2Ref(kBibleVerseCount, 1, text), "Re 22:21");
  EXPECT_EQ(gRef.Chapter, 22);
  EXPECT_EQ(gRef.Verse, 21);
  // Any other style keeps the text given as its book part.
  gRef.Book = 0;
  gRef.Chapter = 7;
  gRef.Verse = 3;
  text = "Here";
  FmtRef(text, 99);
  EXPECT_EQ(text, "Here 7:3");
  // Verses the version lacks.
  for (TInt verse : {0, -1, kBibleVerseCount + 1}) {
    text = "x";
    EXPECT_EQ(Vrs2Ref(verse, 1, text), "") << verse;
    EXPECT_FALSE(VerseChk(verse)) << verse;
  }
  EXPECT_TRUE(VerseChk(kBibleVerseCount));
}

TEST_F(References, VerseChecksAndNumbersOfOtherModules) {
  TMds topics;
  topics.DBControl->VersionStd.ModuleCode = 4;  // Topics
  topics.DBControl->VersionStd.NumberOfVerses = 120;
  TMds book;
  book.DBControl->VersionStd.ModuleCode = 5;  // Book
  book.DBControl->VersionStd.NumberOfVerses = 12;
  TMds notes;
  notes.DBControl->VersionStd.ModuleCode = 6;  // Notes
  notes.DBControl->VersionStd.NumberOfVerses = 31102;
  TMds* saved = gCurrentMds;
  std::string text;
  gCurrentMds = &topics;
  EXPECT_TRUE(VerseChk(121));  // the entry after the last
  EXPECT_FALSE(VerseChk(122));
  EXPECT_EQ(Vrs2Ref(121, 1, text), "121");
  gCurrentMds = &book;
  EXPECT_EQ(Vrs2Ref(3, 3, text), "3");
  gCurrentMds = &notes;
  EXPECT_FALSE(VerseChk(31103));
  gCurrentMds = saved;
}

TEST_F(References, ParagraphsFromTheMap) {
  gParagraphMap.assign(kParagraphMapSize, 0);
  gParagraphMap[0] = 0x40;  // verse 2
  gParagraphMap[1] = 0x80;  // verse 9
  EXPECT_FALSE(IsNewParagraph(5, 1));
  EXPECT_TRUE(IsNewParagraph(5, 2));
  EXPECT_TRUE(IsNewParagraph(5, 9));
  EXPECT_FALSE(IsNewParagraph(4, 2));
  EXPECT_FALSE(IsNewParagraph(5, 0));
  EXPECT_FALSE(IsNewParagraph(5, 31103));
  // The main version's numbering of the map: tests/engine/notes_modules.cpp.

  std::string out;
  ConvertToParagraphMode("In the \\par beginning    God", 1, true, out);
  EXPECT_EQ(out, " In the beginning  God\\par ");
  ConvertToParagraphMode("Text", 1, false, out);
  EXPECT_EQ(out, " Text\r\n");
  ConvertToParagraphMode("\\li300 Text", 2, true, out);
  EXPECT_EQ(out, "    Text");
  ConvertToParagraphMode("Text", 5, true, out);
  EXPECT_EQ(out, " Text");

  // Only a version of 31,102 verses uses the map.
  AddVersion("Short", reftest::FixtureModule());
  Use(1);
  EXPECT_FALSE(IsNewParagraph(5, 2));
}

// ---- Passage links ---------------------------------------------------------------------------

class Links : public References {
 protected:
  void SetUp() override {
    References::SetUp();
    AddVersion("Web");
    Use(0);
  }
  struct Outcome {
    int result;
    TVerseListArray list;
    std::string error;
  };
  Outcome Read(const std::string& text) {
    Use(0);
    gRef = TRef{};
    gRef.Chapter = 1;
    SetParseError("");
    Tht ht;
    Outcome o;
    o.result = SetRange(text, ht);
    o.list = ht.VerseList;
    Parserr(o.error);
    return o;
  }
};

TEST_F(Links, LinkTextToVerseList) {
  const TInt g3 = V(kGen, 3, 1), jude1 = V(kJude, 1, 1);
  struct Case {
    const char* text;
    int result;
    TVerseListArray list;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"#Gen 1:1-3", 0, {3, 1, 0, 3}, ""},
      {"#Gen 3", 0, {3, g3, 0, g3 + 23}, ""},
      {"#Gen 3:16, 18; 4:1", 0, {3, g3 + 15, g3 + 17, V(kGen, 4, 1)}, ""},
      {"#Jude 5", 0, {1, jude1 + 4}, ""},
      {"#Jude 1", 0, {3, jude1, 0, jude1 + 24}, ""},
      {"#Gen 1:1ff.", 0, {1, 1}, ""},
      {"#Gen 3-5", 0, {3, 3, 0, 5}, ""},
      {"#Gen 1:1 /Web Gen 1:1", 0, {3, 1, kVersionSwitchBase + 1, 1}, ""},
      {"#Gen 1:1 /Nope Gen 1:2", 0, {2, 1, 2}, ""},
      {"#Gen 1:1 see Exo 2:1", 2, {1, 1}, "see Exo"},
      {"#Gen 1:1 Exo", 3, {1, 1}, "Exo 0 0"},
      {"#Gen 1:1; 1:1", 0, {1, 1}, ""},
      {"#Gen 1:5-3", 0, {1, 5}, ""},
      {"#Gen 1:1 $", 0, {3, 1, 0, 31}, ""},
      {"See #Gen 2:4 cf. Exo 1:1", 0, {2, V(kGen, 2, 4), V(kExo, 1, 1)}, ""},
      {"#Gen 1:1\\link", 4, {1, 1}, ""},
      {"#Gen 99:1", 3, {-1}, "Gen 99 1"},
      {"", 1, {-1}, ""},
      {"*note", 1, {-1}, ""},
      {"ff", 1, {-1}, ""},
  };
  for (const Case& c : cases) {
    const Outcome o = Read(c.text);
    EXPECT_EQ(o.result, c.result) << c.text;
    EXPECT_EQ(o.list, c.list) << c.text;
    EXPECT_EQ(o.error, c.error) << c.text;
  }
}

TEST_F(Links, VersionSwitchSelectsTheVersionAndBadBooksEndQuietly) {
  Tht ht;
  gRef = TRef{};
  ASSERT_EQ(SetRange("#Gen 1:1 /Web Exo 1:1", ht), 0);
  EXPECT_EQ(gCurrentMds->NotePtr, 1);
  // After a failed reading gRef names no book: an item without one is no reference.
  Use(0);
  EXPECT_EQ(Ref2Vrs("xyz"), 0);
  Tht after;
  EXPECT_EQ(SetRange("#5", after), 3);
  // A current reference from a module with more books than this one.
  gRef.Book = 200;
  Tht more;
  EXPECT_EQ(SetRange("#5", more), 3);
}

TEST_F(Links, ParseAndFindVerse) {
  EXPECT_EQ(Parse("Gen 1 5"), 0);
  EXPECT_EQ(gRef.VerseNumber, 5);
  EXPECT_EQ(Parse("@"), 0);
  EXPECT_EQ(gRef.VerseNumber, 31);
  EXPECT_EQ(Parse("Gen 50 3"), 0);
  EXPECT_EQ(Parse("@"), 0);  // the last chapter of a book
  EXPECT_EQ(gRef.VerseNumber, V(kExo, 1, 1) - 1);
  EXPECT_EQ(Parse("Rev 22 1"), 0);
  EXPECT_EQ(Parse("@"), 0);  // the last chapter of the last book
  EXPECT_EQ(gRef.VerseNumber, kBibleVerseCount);
  EXPECT_EQ(Parse("Jude 5"), 0);
  EXPECT_EQ(gRef.VerseNumber, V(kJude, 1, 5));
  EXPECT_EQ(Parse("Ps cxix 105"), 0);
  EXPECT_EQ(gRef.VerseNumber, V(kPs, 119, 105));
  struct Case {
    const char* text;
    int result;
  };
  for (const Case& c : {Case{"", 4}, Case{"xyz 1 1", 4}, Case{"Gen q", 4}, Case{"Gen 1 x", 5}, Case{"Gen 1 99", 6},
                        Case{"Gen 1 0", 6}, Case{"Gen 0 1", 6}, Case{"Gen 1 4294967297", 5}, Case{"Gen -1 1", 6}})
    EXPECT_EQ(Parse(c.text), c.result) << c.text;

  gRef.Book = -1;
  EXPECT_EQ(FndVerse(true), 0);
  gRef.Book = kBibleBookCount;
  EXPECT_EQ(FndVerse(true), 0);
  gRef.Book = kJude;
  gRef.Chapter = 7;
  gRef.Verse = 1;
  EXPECT_EQ(FndVerse(false), 0);
  EXPECT_EQ(FndVerse(true), 1);
  EXPECT_EQ(gRef.VerseNumber, V(kJude, 1, 7));
}

TEST_F(Links, SetListRules) {
  Tht ht;
  SetList(5, 5, ht);
  SetList(5, 9, ht);   // the first is the last element already
  SetList(12, 10, ht);  // an end before the start keeps the start
  SetList(12, 12, ht);
  EXPECT_EQ(ht.VerseList, (TVerseListArray{4, 5, 0, 9, 12}));
}

// Texts put together from the pieces that steer the parsers, with any current reference:
// nothing raises, every answer is one of the documented ones and every verse exists.
TEST_F(Links, AssembledTextsStayInsideTheTables) {
  const std::vector<std::string> pieces = {
      "gen", "Jude", "1", "john", "Song of Solomon", "0", "5", "-1", "-", ":", ".", "$", "@", "/Web", "/",
      "/Nope", "#", "|", "\\", "*", "ff.", "f", ";", ",", "cxix", "cli", "4294967297", "99999", "2147483647",
      "-2147483648", "\x96", "\"", "(", ")", " ", "  ", "Rev 22:21", "xyz", "Phlm", "1Jn", "ps"};
  std::mt19937 random(20261215);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t count = 1 + pick(8);
    for (std::size_t i = 0; i < count; ++i) text += pieces[pick(pieces.size())] + (pick(3) ? " " : "");
    Use(0);
    gRef = TRef{};
    gRef.Book = static_cast<TInt>(pick(80)) - 3;
    gRef.Chapter = static_cast<TInt>(pick(200)) - 3;
    Tht ht;
    int result = -1;
    ASSERT_NO_THROW(result = SetRange(text, ht)) << text;
    EXPECT_TRUE(result >= 0 && result <= 4) << text;
    for (std::size_t i = 1; i < ht.VerseList.size(); ++i) {
      const TInt v = ht.VerseList[i];
      EXPECT_TRUE(v == 0 || (v >= 1 && v <= kBibleVerseCount) || v == kVersionSwitchBase + 1) << text << " " << v;
    }
    Use(0);
    TInt verse = -1;
    ASSERT_NO_THROW(verse = Ref2Vrs(text)) << text;
    EXPECT_TRUE(verse >= 0 && verse <= kBibleVerseCount) << text;
    TInt first = 0, last = 0;
    for (TNoteType type : {2, 5}) {
      ASSERT_NO_THROW(_GetRange(type, 0, text, first, last)) << text;
      if (type == 5 && first > 0) {
        EXPECT_TRUE(last >= first && last <= kBibleVerseCount) << text;
      }
    }
  }
}

// ---- Ranges ----------------------------------------------------------------------------------

TEST_F(Links, RangesByModuleType) {
  struct Case {
    TNoteType type;
    const char* text;
    int result;
    TInt first, last;
  };
  const TInt g3 = V(kGen, 3, 1);
  const Case cases[] = {
      // Numbers.
      {2, "5-2", 8, -1, -2},
      {2, "150000-150010", 0, 50000, 50010},
      {2, "150000-10", 8, -1, -2},
      {2, "7", 0, 7, 7},
      {2, "100-99998", 11, -1, -2},
      {2, "abc", 5, -1, -2},
      {2, "1-x", 6, -1, -2},
      {2, "-3", 5, -1, -2},
      {2, "4294967297", 5, -1, -2},
      {0, "1-5624", 0, 1, 5624},
      {0, "2717", 9, -1, -2},
      {0, "1-2717", 10, -1, -2},
      {1, "1-8853", 0, 1, 8853},
      {1, "8854", 9, -1, -2},
      {3, "150000-150010", 0, 1999, 1999},
      {3, "10-5000", 0, 10, 1999},
      {4, "3-7", 0, 3, 7},
      // Verses.
      {5, "Gen 3", 0, g3, g3 + 23},
      {5, "Gen-Deu", 0, 1, V(5, 1, 1) - 1},
      {5, "Gen 3-4", 0, g3, V(kGen, 5, 1) - 1},
      {5, "Gen 1:2-1:5", 0, 2, 5},
      // A number after a verse is a verse of the same chapter; the book's own number stays.
      {5, "Gen 1:1-3", 0, 1, 3},
      {5, "Gen 3:14-24", 0, g3 + 13, g3 + 23},
      {5, "Gen 3:24-4:2", 0, g3 + 23, V(kGen, 4, 2)},
      {5, "Gen 3:14-99", 2, -1, -2},
      {5, "1 Jo 4:9-10", 0, V(k1John, 4, 9), V(k1John, 4, 10)},
      {5, "Gen 1.2-5:3", 0, 2, V(kGen, 5, 3)},
      {5, "Gen 50-Exo 2", 0, V(kGen, 50, 1), V(kExo, 3, 1) - 1},
      {5, "Rev 22", 0, V(kRev, 22, 1), kBibleVerseCount},
      {5, "Gen 1:1-Rev", 0, 1, kBibleVerseCount},
      {5, "Exo 2:1-Gen 1:1", 4, -1, -2},
      {5, "xyz", 1, -1, -2},
      {5, "Gen 1:1-xyz", 2, -1, -2},
      // In a one-chapter book the number is the verse, as one reference reads it.
      {5, "Jude 3", 0, V(kJude, 1, 3), V(kJude, 1, 3)},
      {5, "Jude 3-5", 0, V(kJude, 1, 3), V(kJude, 1, 5)},
      {5, "Phm 2-Jude 4", 0, V(kPhm, 1, 2), V(kJude, 1, 4)},
      // A dash that is a sign is no range: a negative chapter or verse is no verse.
      {5, "John -3:16", 1, -1, -2},
      {5, "John 3:-16", 1, -1, -2},
      {5, "John 3:16-", 1, -1, -2},
      {5, "John - 3", 1, -1, -2},
      {5, "John 3:16-18", 0, V(kJohn, 3, 16), V(kJohn, 3, 18)},
      {5, "John-Acts", 0, V(kJohn, 1, 1), V(kJohn + 2, 1, 1) - 1},
      {9, "anything", 0, 0, 0},
  };
  for (const Case& c : cases) {
    TInt first = 77, last = 78;
    EXPECT_EQ(_GetRange(c.type, 0, c.text, first, last), c.result) << int(c.type) << " " << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(last, c.last) << c.text;
  }
  TInt first = 77, last = 78;
  EXPECT_EQ(_GetRange(5, 0, "   ", first, last), 1);
  EXPECT_EQ(first, 77);
  EXPECT_EQ(last, 78);
}

TEST_F(Links, GetRangeRestoresTheDataSet) {
  Use(1);
  TMds* web = gCurrentMds;
  TInt first = 0, last = 0;
  EXPECT_EQ(GetRange(5, 0, "Gen 2", last, first), 0);
  EXPECT_EQ(first, V(kGen, 2, 1));
  EXPECT_EQ(last, V(kGen, 3, 1) - 1);
  EXPECT_EQ(gCurrentMds, web);
}

}  // namespace
