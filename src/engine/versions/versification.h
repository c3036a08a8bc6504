// Unit BibleDat, versification half: the built-in Bible, Apocrypha and Koran book tables,
// their index tables (first verse and first absolute chapter of each book, one closing
// entry more than books) and the start-up check of their sums.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/basetypes.h"

// One row of a built-in book table.
struct TBookCtl {
  std::string_view BookName;
  std::string_view BookAbr;
  TInt Chapters;
  TInt Verses;
};

// A versification as constant tables; the totals are what the sums must come to.
struct TVersificationTable {
  std::string_view Name;  // "Bible", "Apocrypha", "Koran": the start of the check messages
  const TBookCtl* Books;
  int BookCount;
  const std::uint16_t* VersesPerChapter;
  int ChapterCount;  // entries of VersesPerChapter
  TInt TotalChapters;
  TInt TotalVerses;
};

inline constexpr int kBibleBookCount = 66;
inline constexpr int kBibleChapterCount = 1189;
inline constexpr int kBibleVerseCount = 31102;
inline constexpr int kFirstNTVerse = 23146;  // Matthew 1:1
inline constexpr int kApocryphaBookCount = 17;
inline constexpr int kApocryphaChapterCount = 210;
inline constexpr int kApocryphaVerseCount = 6687;
inline constexpr int kKoranChapterCount = 114;
inline constexpr int kKoranVerseCount = 6239;

extern const TBookCtl gBibleBooks[kBibleBookCount];  // generated from the KJV versification
extern const std::uint16_t gBibleVersesPerChapter[kBibleChapterCount];
extern const TBookCtl gApocryphaBooks[kApocryphaBookCount];
extern const std::uint16_t gApocryphaVersesPerChapter[kApocryphaChapterCount];
extern const TBookCtl gKoranBooks[1];
extern const std::uint16_t gKoranVersesPerChapter[kKoranChapterCount];

extern const TVersificationTable gBibleTable, gApocryphaTable, gKoranTable;

// A built-in versification with the index tables derived from it.
struct TBuiltInVersification {
  const TVersificationTable* Table = nullptr;
  std::vector<TInt> BookIndex;         // BookCount + 1 entries, from 1
  std::vector<TInt> BookChapterIndex;  // BookCount + 1 entries, from 1
};

// Module codes 0 and 20 use the Bible, 11 and 23 the Apocrypha, 14 and 24 the Koran; any
// other code has no built-in versification (null). Builds the index tables on first use.
const TBuiltInVersification* BuiltInVersification(int moduleCode);

// Both index tables of one versification: start at 1, then add each book's verses or chapters.
void BuildIndexTables(const TVersificationTable& table, std::vector<TInt>& bookIndex,
                      std::vector<TInt>& chapterIndex);
// The three sums of one versification (verses per chapter and per book against the total
// verses, chapters per book against the total chapters); raises
// "BibleDat.InitialBibleDat: <Name> Invalid Verse Count - <expected - sum>" (or "Chapter").
void CheckVersification(const TVersificationTable& table);
// Builds the six index tables and checks the three versifications.
void InitialBibleDat();
