// Module headers of the two earlier generations: version 6 (a plain 4300-byte Version.Dat
// and the module name in Id.Dat) and version 7 (the same record enciphered). Neither has a
// Version.Ext. The loader reads and corrects the old record and converts it into the
// current two records in memory; MigrateToVersion8 rewrites the header on disk.
//
// The record cipher's key schedule and the two encodings of the verses-per-chapter table
// are set out in docs/FORMATS.md. Every count, length and offset of an old record is checked
// against its field and the file before use; a record that fails is damaged.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/versions/dbcontrol.h"

inline constexpr std::size_t kOldHeaderSize = 4300;

// Field offsets of the old record (little-endian).
namespace oldhdr {
inline constexpr std::size_t Format = 0, Revision = 1, CodePage = 2, Flags = 3, ReverseDisplay = 4,
                             HugeDataBase = 5, CaseSensitive = 6, StrongsBase = 7, FirstNTVerse = 11,
                             NumberOfBooks = 13, NumberOfChapters = 15, EncodingOffset = 17, HotTokensCase = 19,
                             ModuleShortTitle = 147, AssociatedBibleVersion = 179, HotTokenTexts = 197,
                             BookNames = 1427, BookAbbreviations = 2483, BookIndex = 2747, ChapterIndex = 2881,
                             VersesPerChapter = 3015, ModuleTitle = 4212, ModuleCode = 4270, LanguageCode = 4272,
                             CompileDate = 4273, Owner = 4282, NoteIndex = 4283, CompileToolsVersion = 4285,
                             NumberOfVerses = 4290, ErrorCount = 4294, Reserved = 4296, CipherKey = 4299;
// The verses-per-chapter area: an encoding byte, then the table up to the title.
inline constexpr std::size_t VersesPerChapterData = VersesPerChapter + 1, VersesPerChapterEnd = ModuleTitle;
inline constexpr std::uint8_t ByteCounts = 0, EscapedCounts = 1;
// Bytes 1 up to the key are enciphered in a version-7 record; the three reserved bytes
// before the key are zero in the plain record and tell a wrong key.
inline constexpr std::size_t EncipheredFirst = 1, EncipheredCount = CipherKey - 1, ReservedCount = 3;
// Capacities of the string fields (characters after the length byte).
inline constexpr std::size_t ModuleShortTitleLength = 31, AssociatedBibleVersionLength = 17,
                             ModuleTitleLength = 48, CompileDateLength = 8, BookNameLength = 15,
                             BookAbbreviationLength = 4, Books = 66;
// Flag bits of byte 3.
inline constexpr std::uint8_t FootnotesBit = 1, LargeDataBaseBit = 2, FoldAllCapsBit = 4, AlternateBit = 8,
                              NoteTextBit = 16, WindowsCharSetBit = 32, SmartScrollingBit = 64,
                              StrongsNumbersBit = 128;
}  // namespace oldhdr

// The old header record.
struct TVersion7 {
  std::array<std::uint8_t, kOldHeaderSize> Bytes{};

  std::uint8_t Format() const { return Bytes[oldhdr::Format]; }
  std::uint8_t U8(std::size_t at) const { return Bytes[at]; }
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(Bytes[at] | Bytes[at + 1] << 8); }
  std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
  std::int32_t I32(std::size_t at) const {
    std::int32_t v;
    std::memcpy(&v, &Bytes[at], sizeof v);
    return v;
  }
  // A length byte and up to `capacity` characters; a length byte above it is cut to it.
  std::string Str(std::size_t at, std::size_t capacity) const;
  void SetU8(std::size_t at, std::uint8_t v) { Bytes[at] = v; }
  void SetU16(std::size_t at, std::uint16_t v) {
    Bytes[at] = static_cast<std::uint8_t>(v);
    Bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void SetStr(std::size_t at, std::size_t capacity, const std::string& text);
};

// Reads, deciphers (format 7) and corrects the old header of folder (ending in '/'). False
// when Version.Dat is missing, of format 5 or below (byte 0 then becomes 255), of a format
// other than 6 and 7, or has a second byte of 3 or below; false with "Damaged Version.Dat
// File - <folder>. Recompile Module." when it is shorter than the record, deciphers with
// the wrong key, sets both token-size flags or holds counts past its tables.
bool Version7Load(const std::string& folder, TVersion7& record);
// The record cipher over bytes 1 to 4298 with the key of byte 4299.
void Version7Decipher(TVersion7& record);
void Version7Encipher(TVersion7& record);
// Why the record cannot be converted: counts past the old tables, an unreadable
// verses-per-chapter table; "" when it can.
std::string Version7RecordDamage(const TVersion7& record);
// Completes a version-6 record: the abbreviation from the folder name or the one line of
// Id.Dat, a title when it has none, owner 15 and the language of its code page.
void Version6Load(const std::string& fileName, TVersion7& record);
std::string Version6FixModuleAbr(const std::string& name, const std::string& folder);
// The compile date from Text.Dat, the Strong's base, the code-page rule, the per-module
// corrections, then language, abbreviation and smart scrolling.
void Version7Fix(TVersion7& record, const std::string& folder);
void Version7FixLanguageCode(TVersion7& record, const std::string& folder);
void Version7FixModuleAbr(TVersion7& record, const std::string& folder);
void Version7FixSmartScrollingFlag(TVersion7& record);

// Moves every field into the current records. False when a table of an own versification
// cannot be read.
bool ConvertVersion7ToVersionStd(const TVersion7& record, TVersionStd& standard, TVersionExt& extension);
void ConvertVersion7BookAbr(const TVersion7& record, TInt count, std::vector<std::string>& names,
                            std::vector<std::string>& abbreviations);
// count + 1 entries of the book and chapter index; book-index values doubled for modules of
// 65536 verses or more.
void ConvertVersion7BookIndex(const TVersion7& record, TInt count, std::vector<TInt>& bookIndex,
                              std::vector<TInt>& chapterIndex);
// The chapters' verse counts in either encoding; false (an empty table) when the encoding
// byte is unknown, chapters is below 1 or the table would run past its area.
bool ConvertVersion7VersesPerChapter(const TVersion7& record, TInt chapters, std::vector<TInt>& versesPerChapter);

// A catalogue module of database code 1 whose folder holds no Version.Ext.
bool IsVersion7Module(const std::string& abbreviation);
// Rewrites a module's header in the current form under the new abbreviation, with its
// token cache and its ".Doc" file; all files change together or none does.
bool MigrateToVersion8(const std::string& abbreviation, const std::string& newAbbreviation);
// Rewrites the token cache table: a readable one as it is, any other as an empty table.
bool Version7CacheUpdateSave(const std::string& folder, int format);
// The bytes Version7CacheUpdateSave writes for a folder.
std::string Version7CacheImage(const std::string& folder);

