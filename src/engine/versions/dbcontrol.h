// The header of one compiled module: the 1424-byte Version.Dat record, the Version.Ext
// fields, the header format found on disk and the folder it came from, with the
// versification queries that answer from the module's own tables or from the built-in ones.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

static_assert(std::endian::native == std::endian::little, "Version.Dat is the little-endian image of TVersionStd");

#pragma pack(push, 1)
// Version.Dat, little-endian, packed. Signed 32-bit integers throughout. The packed integer
// fields are unaligned: read them by value (gtest macros and std::min bind references).
struct TVersionStd {
  std::uint8_t VersionID;         // header format number: 8
  std::uint8_t AlternateFlag;
  std::uint8_t CaseSensitive;
  std::uint8_t CodePage;
  std::int32_t CompileToolsVersion;
  std::int32_t FirstNTVerse;
  std::uint8_t FootnotesFlag;
  std::uint8_t HotTokenTexts[123][10];  // tokens 5..127: length byte + up to 9 characters
  std::int32_t EncodingOffset;
  std::uint8_t HotTokensCase[128];      // 255 keeps letter case, 0 does not
  std::uint8_t LanguageCode;
  std::uint8_t LargeDataBase;
  std::uint8_t FoldAllCaps;
  std::uint8_t HugeDataBase;
  std::uint8_t ModuleCode;
  std::uint8_t CompileDate[9];          // length byte + "yyyymmdd"
  std::int32_t NoteIndex;
  std::uint8_t Reserved1[5];
  std::uint8_t NoteText;
  std::uint8_t ReverseDisplay;
  std::uint8_t SmartScrolling;
  std::int32_t StrongsBase;
  std::uint8_t StrongsNumbers;
  std::int32_t NumberOfBooks;
  std::int32_t NumberOfChapters;
  std::int32_t ErrorCount;
  std::int32_t NumberOfVerses;
  std::uint8_t WindowsCharSet;
  std::uint8_t Reserved2;
};
#pragma pack(pop)

static_assert(sizeof(TVersionStd) == 1424);
static_assert(offsetof(TVersionStd, CompileToolsVersion) == 4);
static_assert(offsetof(TVersionStd, HotTokenTexts) == 13);
static_assert(offsetof(TVersionStd, EncodingOffset) == 1243);
static_assert(offsetof(TVersionStd, LanguageCode) == 1375);
static_assert(offsetof(TVersionStd, LargeDataBase) == 1376);
static_assert(offsetof(TVersionStd, ModuleCode) == 1379);
static_assert(offsetof(TVersionStd, NoteIndex) == 1389);
static_assert(offsetof(TVersionStd, NoteText) == 1398);
static_assert(offsetof(TVersionStd, StrongsBase) == 1401);
static_assert(offsetof(TVersionStd, NumberOfBooks) == 1406);
static_assert(offsetof(TVersionStd, NumberOfVerses) == 1418);
static_assert(offsetof(TVersionStd, WindowsCharSet) == 1422);

// Version.Ext. An empty table stands for the built-in table of the module's versification.
struct TVersionExt {
  std::string AssociatedBibleVersion;
  std::string Author;
  std::string CopyrightHolder;
  std::string CreationDatePlace;
  std::string Creator;
  std::string ModuleShortTitle;
  std::string ModuleTitle;
  std::string FontName;
  TFontCharSet FontCharSet = 0;
  std::string FixedFontName;
  TCategories Categories;
  std::vector<std::string> BookNames;
  std::vector<std::string> BookAbbreviations;
  std::vector<TInt> BookIndex;         // NumberOfBooks + 1 entries: first verse of each book
  std::vector<TInt> BookChapterIndex;  // NumberOfBooks + 1 entries: first absolute chapter
  std::vector<TInt> VersesPerChapter;  // NumberOfChapters entries
};

inline constexpr std::size_t kVersionStdSize = sizeof(TVersionStd);
// The format number, flags, code page, tools version, first New Testament verse and the
// footnotes flag: a Version.Dat shorter than this is damaged; a longer one that ends early
// reads the missing fields as zero.
inline constexpr std::size_t kVersionStdIdentifyingSize = offsetof(TVersionStd, HotTokenTexts);
inline constexpr TInt kFirstHotToken = 5, kLastHotToken = 127;
inline constexpr std::size_t kHotTokenLength = 9;

// The record as the 1424 bytes of Version.Dat, and back (exactly 1424 bytes, else false).
std::string VersionStdImage(const TVersionStd& record);
bool VersionStdFromImage(const std::string& bytes, TVersionStd& record);

class TDBControl {
 public:
  TVersionStd VersionStd{};
  TVersionExt VersionExt;
  std::uint8_t HeaderFormat = 0;  // 8, or 6/7 for an older header converted on load
  std::string LastLoadedPath;

  TDBControl() { VersionClear(); }

  void VersionStdClear();
  // Empties the names, people, categories and tables; Creator and the font fields stay.
  void VersionExtClear();
  void VersionClear();

  // Loads the header of the module in dataFolder (Version.Ext from extFolder; both end in
  // '/'). The same data folder twice reads nothing. A folder without Version.Ext holds an
  // older header, converted in memory and queued for migration. A header that contradicts
  // itself or the module (CheckVersionHeader) is refused with the damage message.
  bool VersionLoad(const std::string& dataFolder, const std::string& extFolder);
  // Both files, replaced together: either both are new or both keep their old bytes.
  bool VersionSave(const std::string& folder);
  // Version.Dat alone. A file shorter than the record's identifying part is damaged:
  // "Damaged Version.Dat File - <folder>. Recompile Module." and false; so is one that sets
  // both token-size flags. A longer short file loads with the missing fields zero.
  bool VersionStdLoad(const std::string& folder);
  bool VersionStdSave(const std::string& folder);
  // Version.Ext: false when the file cannot be read; a malformed file raises.
  bool VersionExtLoad(const std::string& folder);
  // Reduces the tables (VersionOptimizeStructures), then replaces the file.
  bool VersionExtSave(const std::string& folder);
  // The 17-line text of Version.Ext from the fields as they are (no reduction); CR and LF
  // inside a value become blanks.
  TStringList VersionExtLines() const;
  std::string VersionExtText() const;  // the lines, each ended by CR LF
  // Fills the Version.Ext fields from the lines; raises on a malformed text.
  void VersionExtFromLines(const TStringList& lines, const std::string& fileName);
  // The categories in their external text form.
  std::string GetCategoriesStr() const;

  // Hot token n (5..127): up to 9 characters; a range error outside.
  std::string GetHotTokens(TInt n) const;
  void SetHotTokens(TInt n, const std::string& text);  // a longer text is cut to 9
  bool GetHotTokensCase(TInt n) const;                 // n 0..127
  void SetHotTokensCase(TInt n, bool keepsCase);
  void SetTotalBooks(TInt n) { VersionStd.NumberOfBooks = n; }
  void SetTotalChapters(TInt n) { VersionStd.NumberOfChapters = n; }

  // Versification queries: n is a 0-based book, c a 1-based absolute chapter. The own table
  // answers when it is not empty, else the built-in one of the module code; codes without a
  // built-in versification give "" or -1. An index outside the answering table is a range
  // error ("BibleDat:GetBooks - Range Error <n>").
  std::string GetBooks(TInt n) const;
  std::string GetBookAbr(TInt n) const;
  TInt GetBookIndex(TInt n) const;         // n may be the number of books (closing entry)
  TInt GetBookChapterIndex(TInt n) const;  // likewise
  TInt GetVersesPerChapter(TInt c) const;
  void SetBooks(TInt n, const std::string& name);
  void SetBookAbr(TInt n, const std::string& abbreviation);
  void SetBookIndex(TInt n, TInt value);
  void SetBookChapterIndex(TInt n, TInt value);
  void SetVersesPerChapter(TInt c, TInt value);
  // Sizes the own tables from NumberOfBooks and NumberOfChapters (for the compiler).
  void VersionInit();
  bool IsStdBookNameUsed() const;
  // Books of the answering versification; 0 when there is none.
  TInt BookCount() const;
};

// Drops the tables that equal the built-in ones of the header's module code, and the
// categories where the code does not use them.
void VersionOptimizeStructures(TDBControl& header);

// Whether the first `count` names (or abbreviations) of an own table equal the built-in ones
// of the module code's versification; false without one or when either table is shorter.
bool IsBuiltInBookTable(const std::vector<std::string>& own, std::uint8_t moduleCode, TInt count,
                        bool abbreviations);

// True when the current data set's header has code page 3, 11 or 12.
bool IsUnicode();

// The built-in abbreviation of book n for the current data set's versification, or the
// header's own one when its code has none; "" when no data set is current.
std::string DefaultBookAbbreviation(TInt n);

// A verse number as book (0-based), chapter (from 1; from 0 for Book modules, code 5) and
// verse within the chapter.
struct TVerseRef {
  TInt Book = 0;
  TInt Chapter = 0;
  TInt Verse = 0;
};
// False for a verse outside 1..total of the header's versification.
bool VerseToRef(const TDBControl& header, TInt verseNumber, TVerseRef& ref);
// The verse number of a reference; -1 when book, chapter or verse does not exist.
TInt RefToVerse(const TDBControl& header, const TVerseRef& ref);
