// Reading, correcting and converting the old header record.
#include "engine/versions/oldheaders.h"

#include <algorithm>
#include <string_view>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/categories.h"
#include "engine/data/mds.h"
#include "engine/versions/migrate.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/data/stagedfiles.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/codecs/cipher.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"

namespace {

// An old abbreviation and the one that replaced it.
struct TAbrRename {
  std::string_view Old, New;
};
// The renames of version-6 abbreviations, tried in order; none are assigned.
constexpr std::array<TAbrRename, 0> kVersion6Renames{};
// The abbreviation of the Apocrypha module for a folder whose path names it, and the one
// further rename that does not apply on the DOS edition's CD; neither is assigned.
constexpr std::string_view kApocryphaAbbreviation{};
constexpr TAbrRename kNonDosRename{};
// Commentary modules that scroll with the Bible text; none are assigned.
constexpr std::array<std::string_view, 0> kSmartScrollingModules{};

// A correction of one module of an earlier release: the keys that are not empty must all
// match (folder name without case, the CD date, the compile date); the values that are set
// (not -1, not empty) replace the record's.
struct TVersion7Correction {
  std::string_view FolderName, CdDate, CompileDate;
  int ModuleCode = -1, Owner = -1, NoteIndex = -1, Flags = -1;
  std::string_view Title;
};
constexpr std::array<TVersion7Correction, 0> kVersion7Corrections{};

constexpr int kDosEdition = 7;
constexpr std::uint8_t kOwnVersificationCode = 1, kApocryphaCode = 11, kKoranCode = 14;

// Paths from older releases use "\"; ours use "/". Tests on them accept either and ignore
// letter case.
std::string PathKey(const std::string& path) {
  std::string key = Tools::FoldLower(path);
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}
bool PathContains(const std::string& path, std::string_view part) {
  return PathKey(path).find(PathKey(std::string(part))) != std::string::npos;
}

std::string FolderOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string LastComponent(std::string folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const std::size_t slash = folder.find_last_of("/\\");
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// The program CD's edition and date as the catalogue records them.
int ProgramCdEdition() { return gBibleCtl ? gBibleCtl->GetCdType() : kNoProgramCd; }
std::string ProgramCdDate() { return gBibleCtl ? gBibleCtl->GetCDDate() : std::string(); }

}  // namespace

std::string TVersion7::Str(std::size_t at, std::size_t capacity) const {
  const std::size_t length = std::min<std::size_t>(Bytes[at], capacity);
  return std::string(reinterpret_cast<const char*>(&Bytes[at + 1]), length);
}

void TVersion7::SetStr(std::size_t at, std::size_t capacity, const std::string& text) {
  const std::size_t length = std::min(text.size(), capacity);
  std::fill_n(&Bytes[at], capacity + 1, 0);
  Bytes[at] = static_cast<std::uint8_t>(length);
  std::copy_n(text.data(), length, &Bytes[at + 1]);
}

void Version7Decipher(TVersion7& record) {
  SetRandomSeed(record.U8(oldhdr::CipherKey));
  DecryptBlock(&record.Bytes[oldhdr::EncipheredFirst], static_cast<int>(oldhdr::EncipheredCount));
}

void Version7Encipher(TVersion7& record) {
  SetRandomSeed(record.U8(oldhdr::CipherKey));
  EncryptBlock(&record.Bytes[oldhdr::EncipheredFirst], static_cast<int>(oldhdr::EncipheredCount));
}

std::string Version7RecordDamage(const TVersion7& record) {
  if ((record.U8(oldhdr::Flags) & oldhdr::LargeDataBaseBit) && record.U8(oldhdr::HugeDataBase) != 0)
    return "both token sizes";
  const std::uint8_t code = ConvertTextModuleCodeToModuleCode(record.U8(oldhdr::ModuleCode));
  if (code != kModuleCodeBible && code != kOwnVersificationCode && code != kApocryphaCode && code != kKoranCode)
    return "";  // no book tables are read
  const TInt books = record.I16(oldhdr::NumberOfBooks), chapters = record.I16(oldhdr::NumberOfChapters);
  if (books < 1 || books > static_cast<TInt>(oldhdr::Books)) return "book count";
  if (code != kOwnVersificationCode) return "";
  if (chapters < books) return "chapter count";
  std::vector<TInt> versesPerChapter;
  if (!ConvertVersion7VersesPerChapter(record, chapters, versesPerChapter)) return "verses per chapter";
  return "";
}

bool Version7Load(const std::string& folder, TVersion7& record) {
  record = TVersion7{};
  std::string bytes;
  if (!ReadFileBytes(folder + "Version.Dat", kOldHeaderSize, bytes) || bytes.empty() ||
      static_cast<std::uint8_t>(bytes[0]) <= 5) {
    record.SetU8(oldhdr::Format, 255);
    return false;
  }
  const std::uint8_t format = static_cast<std::uint8_t>(bytes[0]);
  if (format != 6 && format != 7) return false;
  const auto damaged = [&] {
    SignalContinue("Damaged Version.Dat File - " + folder + ". Recompile Module.");
    record = TVersion7{};
    return false;
  };
  if (bytes.size() < kOldHeaderSize) return damaged();
  std::copy(bytes.begin(), bytes.end(), record.Bytes.begin());
  if (format == 7) {
    Version7Decipher(record);
    // Deciphered with another key the reserved bytes are noise.
    for (std::size_t i = 0; i < oldhdr::ReservedCount; ++i)
      if (record.U8(oldhdr::Reserved + i) != 0) return damaged();
  }
  if (!Version7RecordDamage(record).empty()) return damaged();
  if (format == 6) Version6Load(folder + "Version.Dat", record);
  Version7Fix(record, folder);
  return record.U8(oldhdr::Revision) > 3;
}

void Version6Load(const std::string& fileName, TVersion7& record) {
  const std::string folder = FolderOf(fileName);
  std::string name = LastComponent(folder);
  TStringList lines;
  if (LoadFromFile(lines, folder + "Id.Dat", false) && lines.size() == 1) name = lines[0];
  std::string words = name;
  std::replace_if(words.begin(), words.end(), [](char c) { return c == '_' || c == '-'; }, ' ');
  record.SetStr(oldhdr::ModuleShortTitle, oldhdr::ModuleShortTitleLength,
                Version6FixModuleAbr(Tools::Token(words, 1), folder));
  if (record.Str(oldhdr::ModuleTitle, oldhdr::ModuleTitleLength).empty())
    record.SetStr(oldhdr::ModuleTitle, oldhdr::ModuleTitleLength, VBTrim(name) + " (Obsolete Version 6 Module)");
  record.SetU8(oldhdr::Owner, kUnknownOwner);
  if (PathContains(folder, "\\gnt")) record.SetU8(oldhdr::CodePage, 4);
  std::uint8_t language = kNoLanguage;
  switch (record.U8(oldhdr::CodePage)) {
    case 0: case 4: case 5: case 7: case 8: case 9: language = 0; break;
    case 1: case 3: language = 8; break;
    default: break;
  }
  record.SetU8(oldhdr::LanguageCode, language);
}

std::string Version6FixModuleAbr(const std::string& name, const std::string& folder) {
  std::string abbreviation = name;
  std::replace_if(abbreviation.begin(), abbreviation.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
  if (!kApocryphaAbbreviation.empty() && PathContains(folder, "apcryph"))
    abbreviation = std::string(kApocryphaAbbreviation);
  if (!kNonDosRename.Old.empty() && CompareModuleAbr(abbreviation, std::string(kNonDosRename.Old)) == 0 && ProgramCdEdition() != kDosEdition)
    abbreviation = std::string(kNonDosRename.New);
  for (const TAbrRename& row : kVersion6Renames)
    if (CompareModuleAbr(abbreviation, std::string(row.Old)) == 0) {
      abbreviation = std::string(row.New);
      break;
    }
  return abbreviation;
}

void Version7Fix(TVersion7& record, const std::string& folder) {
  record.SetStr(oldhdr::CompileDate, oldhdr::CompileDateLength, FileCreationDate(folder + "Text.Dat"));
  if (!(record.U8(oldhdr::Flags) & oldhdr::StrongsNumbersBit))
    record.SetU16(oldhdr::StrongsBase, 65535);
  else if (record.U16(oldhdr::StrongsBase) == 0)
    record.SetU16(oldhdr::StrongsBase, 24000);
  if (record.U8(oldhdr::CodePage) == 1) record.SetU8(oldhdr::ReverseDisplay, 0);

  const std::string folderName = LastComponent(folder);
  const std::string cdDate = ProgramCdDate();
  const std::string compileDate = record.Str(oldhdr::CompileDate, oldhdr::CompileDateLength);
  for (const TVersion7Correction& c : kVersion7Corrections) {
    if ((!c.FolderName.empty() && Tools::FoldLower(std::string(c.FolderName)) != Tools::FoldLower(folderName)) ||
        (!c.CdDate.empty() && c.CdDate != cdDate) || (!c.CompileDate.empty() && c.CompileDate != compileDate))
      continue;
    if (c.ModuleCode >= 0) record.SetU8(oldhdr::ModuleCode, static_cast<std::uint8_t>(c.ModuleCode));
    if (c.Owner >= 0) record.SetU8(oldhdr::Owner, static_cast<std::uint8_t>(c.Owner));
    if (c.NoteIndex >= 0) record.SetU16(oldhdr::NoteIndex, static_cast<std::uint16_t>(c.NoteIndex));
    if (c.Flags >= 0) record.SetU8(oldhdr::Flags, static_cast<std::uint8_t>(c.Flags));
    if (!c.Title.empty()) record.SetStr(oldhdr::ModuleTitle, oldhdr::ModuleTitleLength, std::string(c.Title));
  }
  Version7FixLanguageCode(record, folder);
  Version7FixModuleAbr(record, folder);
  Version7FixSmartScrollingFlag(record);
}

void Version7FixLanguageCode(TVersion7& record, const std::string& folder) {
  if (record.U8(oldhdr::LanguageCode) != 0) return;
  const std::string key = PathKey(folder);
  if (key.rfind("t:/vrn/bible", 0) != 0) return;
  struct TBuildFolder {
    std::string_view Prefix;
    std::uint8_t Language;
  };
  static constexpr TBuildFolder kBuildFolders[] = {
      {"t:/vrn/bible/", 0}, {"t:/vrn/bibledut/", 1}, {"t:/vrn/bibleger/", 2}, {"t:/vrn/biblefre/", 3}};
  std::uint8_t language = kNoLanguage;
  for (const TBuildFolder& f : kBuildFolders)
    if (key.rfind(f.Prefix, 0) == 0) language = f.Language;
  record.SetU8(oldhdr::LanguageCode, language);
}

void Version7FixModuleAbr(TVersion7& record, const std::string& folder) {
  const std::string abbreviation = record.Str(oldhdr::ModuleShortTitle, oldhdr::ModuleShortTitleLength);
  record.SetStr(oldhdr::ModuleShortTitle, oldhdr::ModuleShortTitleLength,
                ModifyModuleAbr(abbreviation, record.U8(oldhdr::LanguageCode), folder));
}

void Version7FixSmartScrollingFlag(TVersion7& record) {
  const std::string abbreviation = record.Str(oldhdr::ModuleShortTitle, oldhdr::ModuleShortTitleLength);
  for (std::string_view name : kSmartScrollingModules)
    if (CompareModuleAbr(abbreviation, std::string(name)) == 0)
      record.SetU8(oldhdr::Flags, record.U8(oldhdr::Flags) | oldhdr::SmartScrollingBit);
}

void ConvertVersion7BookAbr(const TVersion7& record, TInt count, std::vector<std::string>& names,
                            std::vector<std::string>& abbreviations) {
  const std::size_t n = static_cast<std::size_t>(std::clamp<TInt>(count, 0, oldhdr::Books));
  names.resize(n);
  abbreviations.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    names[i] = record.Str(oldhdr::BookNames + i * (oldhdr::BookNameLength + 1), oldhdr::BookNameLength);
    std::string abbreviation(
        reinterpret_cast<const char*>(&record.Bytes[oldhdr::BookAbbreviations + i * oldhdr::BookAbbreviationLength]),
        oldhdr::BookAbbreviationLength);
    while (!abbreviation.empty() && (abbreviation.back() == ' ' || abbreviation.back() == '\0'))
      abbreviation.pop_back();
    abbreviations[i] = abbreviation;
  }
}

void ConvertVersion7BookIndex(const TVersion7& record, TInt count, std::vector<TInt>& bookIndex,
                              std::vector<TInt>& chapterIndex) {
  const std::size_t n = static_cast<std::size_t>(std::clamp<TInt>(count, 0, oldhdr::Books)) + 1;
  const TInt factor = record.I32(oldhdr::NumberOfVerses) >= 65536 ? 2 : 1;
  bookIndex.resize(n);
  chapterIndex.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    bookIndex[i] = record.U16(oldhdr::BookIndex + 2 * i) * factor;
    chapterIndex[i] = record.U16(oldhdr::ChapterIndex + 2 * i);
  }
}

bool ConvertVersion7VersesPerChapter(const TVersion7& record, TInt chapters, std::vector<TInt>& versesPerChapter) {
  versesPerChapter.clear();
  if (chapters < 1) return false;
  const std::size_t n = static_cast<std::size_t>(chapters);
  std::size_t at = oldhdr::VersesPerChapterData;
  const std::size_t end = oldhdr::VersesPerChapterEnd;
  std::vector<TInt> table;
  table.reserve(n);
  switch (record.U8(oldhdr::VersesPerChapter)) {
    case oldhdr::ByteCounts:
      if (n > end - at) return false;
      for (std::size_t c = 0; c < n; ++c) table.push_back(record.U8(at + c));
      break;
    case oldhdr::EscapedCounts:
      // A byte 1..255 is one chapter; a 0 is followed by the chapter's count in 16 bits.
      while (table.size() < n) {
        if (at >= end) return false;
        const std::uint8_t b = record.U8(at++);
        if (b != 0) {
          table.push_back(b);
          continue;
        }
        if (end - at < 2) return false;
        table.push_back(record.U16(at));
        at += 2;
      }
      break;
    default:
      return false;
  }
  versesPerChapter = std::move(table);
  return true;
}

bool ConvertVersion7ToVersionStd(const TVersion7& r, TVersionStd& s, TVersionExt& e) {
  s = TVersionStd{};
  const std::uint8_t flags = r.U8(oldhdr::Flags);
  s.VersionID = r.Format();
  s.CodePage = r.U8(oldhdr::CodePage);
  s.FootnotesFlag = (flags & oldhdr::FootnotesBit) ? 1 : 0;
  s.LargeDataBase = (flags & oldhdr::LargeDataBaseBit) ? 1 : 0;
  s.FoldAllCaps = (flags & oldhdr::FoldAllCapsBit) ? 1 : 0;
  s.AlternateFlag = (flags & oldhdr::AlternateBit) ? 1 : 0;
  s.NoteText = (flags & oldhdr::NoteTextBit) ? 1 : 0;
  s.WindowsCharSet = (flags & oldhdr::WindowsCharSetBit) ? 1 : 0;
  s.SmartScrolling = (flags & oldhdr::SmartScrollingBit) ? 1 : 0;
  s.StrongsNumbers = (flags & oldhdr::StrongsNumbersBit) ? 1 : 0;
  s.ReverseDisplay = r.U8(oldhdr::ReverseDisplay) ? 1 : 0;
  s.HugeDataBase = r.U8(oldhdr::HugeDataBase) ? 1 : 0;
  s.CaseSensitive = r.U8(oldhdr::CaseSensitive) ? 1 : 0;
  s.StrongsBase = r.U16(oldhdr::StrongsBase) * ((flags & oldhdr::LargeDataBaseBit) ? 256 : 1);
  s.FirstNTVerse = r.I16(oldhdr::FirstNTVerse);
  s.NumberOfBooks = r.I16(oldhdr::NumberOfBooks);
  s.NumberOfChapters = r.I16(oldhdr::NumberOfChapters);
  s.EncodingOffset = r.U16(oldhdr::EncodingOffset);
  std::copy_n(&r.Bytes[oldhdr::HotTokensCase], sizeof s.HotTokensCase, s.HotTokensCase);
  std::copy_n(&r.Bytes[oldhdr::HotTokenTexts], sizeof s.HotTokenTexts, &s.HotTokenTexts[0][0]);
  s.ModuleCode = ConvertTextModuleCodeToModuleCode(r.U8(oldhdr::ModuleCode));
  s.LanguageCode = r.U8(oldhdr::LanguageCode);
  const std::string date = r.Str(oldhdr::CompileDate, oldhdr::CompileDateLength);
  s.CompileDate[0] = static_cast<std::uint8_t>(date.size());
  std::copy(date.begin(), date.end(), &s.CompileDate[1]);
  s.NoteIndex = r.I16(oldhdr::NoteIndex);
  s.CompileToolsVersion = r.I32(oldhdr::CompileToolsVersion);
  s.NumberOfVerses = r.I32(oldhdr::NumberOfVerses);
  s.ErrorCount = r.U16(oldhdr::ErrorCount);

  e.ModuleShortTitle = r.Str(oldhdr::ModuleShortTitle, oldhdr::ModuleShortTitleLength);
  e.AssociatedBibleVersion = r.Str(oldhdr::AssociatedBibleVersion, oldhdr::AssociatedBibleVersionLength);
  // Trimmed as Version.Ext gives it back.
  e.ModuleTitle = VBTrim(r.Str(oldhdr::ModuleTitle, oldhdr::ModuleTitleLength));
  e.Author = e.CopyrightHolder = ModuleOwnerName(r.U8(oldhdr::Owner));
  e.BookNames.clear();
  e.BookAbbreviations.clear();
  e.BookIndex.clear();
  e.BookChapterIndex.clear();
  e.VersesPerChapter.clear();

  const std::uint8_t code = s.ModuleCode;
  if (code == 0 || code == 11 || code == 14) {
    std::vector<std::string> names, abbreviations;
    ConvertVersion7BookAbr(r, s.NumberOfBooks, names, abbreviations);
    const TInt n = static_cast<TInt>(names.size());
    if (!IsBuiltInBookTable(names, code, n, false) || !IsBuiltInBookTable(abbreviations, code, n, true)) {
      e.BookNames = std::move(names);
      e.BookAbbreviations = std::move(abbreviations);
    }
  } else if (code == kOwnVersificationCode) {
    ConvertVersion7BookAbr(r, s.NumberOfBooks, e.BookNames, e.BookAbbreviations);
    ConvertVersion7BookIndex(r, s.NumberOfBooks, e.BookIndex, e.BookChapterIndex);
    if (!ConvertVersion7VersesPerChapter(r, s.NumberOfChapters, e.VersesPerChapter)) return false;
  }
  if (code == kModuleCodeBook || code == 8)
    GetModuleAuthorAndCategories(e.ModuleShortTitle, e.Author, e.ModuleTitle, code, s.LanguageCode, e.Categories);
  return true;
}
