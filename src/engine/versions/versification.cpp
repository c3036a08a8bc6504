#include "engine/versions/versification.h"

#include <string>

#include "foundation/messages/errors.h"

const TBookCtl gApocryphaBooks[kApocryphaBookCount] = {
    {"1Esdras", "1Es", 9, 448},      {"2Esdras", "2Es", 16, 944},    {"Tobit", "Tob", 14, 244},
    {"Judith", "Jdt", 16, 339},      {"Esther", "Est", 16, 272},     {"Wisdom", "Wis", 19, 436},
    {"Sirach", "Sir", 53, 1406},     {"Baruch", "Bar", 6, 213},      {"Azariah", "Aza", 1, 68},
    {"Susanna", "Sus", 1, 64},       {"Bel", "Bel", 1, 42},          {"Manasses", "Man", 1, 15},
    {"1Maccabees", "1Ma", 16, 924},  {"2Maccabees", "2Ma", 15, 555}, {"3Maccabees", "3Ma", 7, 228},
    {"4Maccabees", "4Ma", 18, 482},  {"2Psalm", "2Ps", 1, 7},
};

const std::uint16_t gApocryphaVersesPerChapter[kApocryphaChapterCount] = {
    58, 30, 24, 63, 73, 34, 15, 96, 55,                                                // 1Esdras
    40, 48, 36, 52, 56, 59, 140, 63, 47, 59, 46, 51, 58, 48, 63, 78,                   // 2Esdras
    22, 14, 17, 21, 22, 17, 18, 21, 6, 12, 19, 22, 18, 15,                             // Tobit
    16, 28, 10, 15, 24, 21, 32, 36, 14, 23, 23, 20, 20, 19, 13, 25,                    // Judith
    22, 23, 15, 17, 14, 14, 10, 17, 32, 13, 12, 6, 18, 19, 16, 24,                     // Esther
    16, 24, 19, 20, 23, 25, 30, 21, 18, 21, 26, 27, 19, 31, 19, 29, 21, 25, 22,        // Wisdom
    30, 18, 31, 31, 15, 37, 36, 19, 18, 31, 34, 18, 26, 27, 20, 30, 32, 33, 30, 32,    // Sirach
    28, 27, 28, 34, 26, 29, 30, 26, 28, 25, 31, 24, 31, 26, 20, 26, 31, 34, 35, 30,
    24, 25, 33, 23, 26, 20, 25, 25, 16, 29, 30, 5, 8,
    22, 35, 37, 37, 9, 73,                                                             // Baruch
    68, 64, 42, 15,                                     // Azariah, Susanna, Bel, Manasses
    64, 70, 60, 61, 68, 63, 50, 32, 73, 89, 74, 53, 53, 49, 41, 24,                    // 1Maccabees
    36, 32, 40, 50, 27, 31, 42, 36, 29, 38, 38, 45, 26, 46, 39,                        // 2Maccabees
    29, 33, 30, 21, 51, 41, 23,                                                        // 3Maccabees
    35, 24, 21, 26, 38, 35, 23, 29, 32, 21, 27, 19, 27, 20, 32, 25, 24, 24,            // 4Maccabees
    7,                                                                                 // 2Psalm
};

const TBookCtl gKoranBooks[1] = {{"Sura", "Su", kKoranChapterCount, kKoranVerseCount}};

const std::uint16_t gKoranVersesPerChapter[kKoranChapterCount] = {
    7,  286, 200, 176, 123, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98, 135,
    112, 78, 118, 64, 77, 227, 93, 88, 69, 60, 34, 30, 73, 54, 45, 83, 182, 88, 75, 85,
    54, 53, 89, 59, 37, 35, 38, 29, 18, 45, 60, 49, 62, 55, 78, 96, 29, 22, 24, 13,
    14, 11, 11, 18, 12, 12, 30, 52, 52, 44, 28, 28, 20, 56, 40, 31, 50, 40, 46, 42,
    29, 19, 36, 25, 22, 17, 19, 26, 30, 20, 15, 21, 11, 8, 8, 19, 5, 8, 8, 11,
    11, 8, 3, 9, 5, 4, 7, 3, 6, 3, 5, 4, 5, 6,
};

const TVersificationTable gBibleTable = {"Bible", gBibleBooks, kBibleBookCount, gBibleVersesPerChapter,
                                         kBibleChapterCount, kBibleChapterCount, kBibleVerseCount};
const TVersificationTable gApocryphaTable = {"Apocrypha", gApocryphaBooks, kApocryphaBookCount,
                                             gApocryphaVersesPerChapter, kApocryphaChapterCount,
                                             kApocryphaChapterCount, kApocryphaVerseCount};
const TVersificationTable gKoranTable = {"Koran", gKoranBooks, 1, gKoranVersesPerChapter, kKoranChapterCount,
                                         kKoranChapterCount, kKoranVerseCount};

namespace {

TBuiltInVersification gBible, gApocrypha, gKoran;

void Build(TBuiltInVersification& v, const TVersificationTable& table) {
  v.Table = &table;
  BuildIndexTables(table, v.BookIndex, v.BookChapterIndex);
}

void BuildAll() {
  Build(gBible, gBibleTable);
  Build(gApocrypha, gApocryphaTable);
  Build(gKoran, gKoranTable);
}

}  // namespace

void BuildIndexTables(const TVersificationTable& table, std::vector<TInt>& bookIndex,
                      std::vector<TInt>& chapterIndex) {
  bookIndex.assign(table.BookCount + 1, 1);
  chapterIndex.assign(table.BookCount + 1, 1);
  for (int b = 0; b < table.BookCount; ++b) {
    bookIndex[b + 1] = bookIndex[b] + table.Books[b].Verses;
    chapterIndex[b + 1] = chapterIndex[b] + table.Books[b].Chapters;
  }
}

void CheckVersification(const TVersificationTable& table) {
  const std::string prefix = "BibleDat.InitialBibleDat: " + std::string(table.Name);
  TInt perChapter = 0, perBook = 0, chapters = 0;
  for (int c = 0; c < table.ChapterCount; ++c) perChapter += table.VersesPerChapter[c];
  for (int b = 0; b < table.BookCount; ++b) {
    perBook += table.Books[b].Verses;
    chapters += table.Books[b].Chapters;
  }
  if (perChapter != table.TotalVerses)
    Signal(prefix + " Invalid Verse Count - " + std::to_string(table.TotalVerses - perChapter));
  if (perBook != table.TotalVerses)
    Signal(prefix + " Invalid Verse Count - " + std::to_string(table.TotalVerses - perBook));
  if (chapters != table.TotalChapters)
    Signal(prefix + " Invalid Chapter Count - " + std::to_string(table.TotalChapters - chapters));
}

void InitialBibleDat() {
  BuildAll();
  CheckVersification(gBibleTable);
  CheckVersification(gApocryphaTable);
  CheckVersification(gKoranTable);
}

const TBuiltInVersification* BuiltInVersification(int moduleCode) {
  if (gBible.Table == nullptr) BuildAll();
  switch (moduleCode) {
    case 0:
    case 20:
      return &gBible;
    case 11:
    case 23:
      return &gApocrypha;
    case 14:
    case 24:
      return &gKoran;
    default:
      return nullptr;
  }
}
