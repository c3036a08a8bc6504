#include "engine/versions/headercheck.h"

#include <cstdint>
#include <numeric>

#include "engine/catalogue/vocabulary.h"
#include "engine/data/datafiles.h"
#include "engine/versions/versification.h"
#include "foundation/common.h"

namespace {

constexpr std::uint8_t kOwnVersificationCode = 1;
constexpr std::size_t kCodePages = 13;

THeaderDamage Dat(const char* reason) { return {"Version.Dat", reason}; }
THeaderDamage Ext(const char* reason) { return {"Version.Ext", reason}; }

bool IsFlag(std::uint8_t v) { return v <= 1; }

THeaderDamage CheckFields(const TDBControl& header) {
  const TVersionStd& v = header.VersionStd;
  for (std::uint8_t flag : {v.AlternateFlag, v.CaseSensitive, v.FootnotesFlag, v.LargeDataBase, v.FoldAllCaps,
                            v.HugeDataBase, v.NoteText, v.ReverseDisplay, v.SmartScrolling, v.StrongsNumbers,
                            v.WindowsCharSet})
    if (!IsFlag(flag)) return Dat("flag byte");
  if (v.LargeDataBase != 0 && v.HugeDataBase != 0) return Dat("both token sizes");
  if (v.CodePage >= kCodePages) return Dat("code page");
  if (v.LanguageCode > kNoLanguage) return Dat("language code");
  if (v.ModuleCode >= kModuleCodeCount) return Dat("module code");
  if (v.CompileDate[0] > 8) return Dat("compile date");
  if (v.StrongsNumbers != 0) {
    const TInt base = v.StrongsBase;
    // Strong's tokens lie above the hot tokens (the reader keeps the top of the range
    // from overflowing).
    if (base <= kLastHotToken) return Dat("Strong's base");
  }
  for (std::uint8_t c : v.HotTokensCase)
    if (c != 0 && c != 255) return Dat("hot token case");
  // The compiler fills the hot tokens from 5 on in rising order (the reader halves over
  // them) and leaves the codes after the last one empty.
  std::string previous;
  bool ended = false;
  for (TInt n = kFirstHotToken; n <= kLastHotToken; ++n) {
    const std::uint8_t* slot = v.HotTokenTexts[n - kFirstHotToken];
    if (slot[0] > kHotTokenLength) return Dat("hot token length");
    const std::string text = header.GetHotTokens(n);
    if (text.empty()) {
      ended = true;
      continue;
    }
    if (ended) return Dat("hot token after the last");
    if (n > kFirstHotToken && HotTokenCompare(previous, text) >= 0) return Dat("hot token order");
    previous = text;
  }
  return {};
}

// An index table: starts at 1, never falls, closes at total + 1.
bool IsIndexTable(const std::vector<TInt>& table, TInt total) {
  if (table.empty() || table.front() != 1 || table.back() != total + 1) return false;
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i] < table[i - 1]) return false;
  return true;
}

THeaderDamage CheckVersification(const TDBControl& header) {
  const TVersionStd& v = header.VersionStd;
  const TVersionExt& e = header.VersionExt;
  const TInt books = v.NumberOfBooks, chapters = v.NumberOfChapters, verses = v.NumberOfVerses;
  const TBuiltInVersification* builtIn = BuiltInVersification(v.ModuleCode);
  if (builtIn == nullptr && v.ModuleCode != kOwnVersificationCode) return {};
  // Only an own versification's number tables are judged: a module of a built-in one never
  // saves them (VersionOptimizeStructures drops them), so what it carries is left alone.
  const bool ownNumbers = builtIn == nullptr;
  if (books < 0 || chapters < 0 || verses < 0) return Dat("versification counts");
  if (ownNumbers && (books < 1 || chapters < books || verses < chapters)) return Dat("versification counts");
  const auto names = static_cast<TInt>(e.BookNames.size()), abbreviations = static_cast<TInt>(e.BookAbbreviations.size());
  if ((names != 0 && names != books) || (abbreviations != 0 && abbreviations != books)) return Ext("book table size");

  if (!ownNumbers) {
    // The built-in tables answer: a module may hold their first part, never more books or
    // chapters. The verse count is the data set's to check against TextNdx.Dat.
    const TVersificationTable& t = *builtIn->Table;
    if (books > t.BookCount || chapters > t.TotalChapters) return Dat("versification counts");
    if (names > t.BookCount || abbreviations > t.BookCount) return Ext("book table size");
    return {};
  }
  if (static_cast<TInt>(e.BookIndex.size()) != books + 1 || static_cast<TInt>(e.BookChapterIndex.size()) != books + 1 ||
      static_cast<TInt>(e.VersesPerChapter.size()) != chapters)
    return Ext("versification table size");
  if (!IsIndexTable(e.BookIndex, verses) || !IsIndexTable(e.BookChapterIndex, chapters))
    return Ext("versification index");
  std::int64_t sum = 0;
  for (TInt count : e.VersesPerChapter) {
    if (count < 0) return Ext("verses per chapter");
    sum += count;
  }
  if (sum != verses) return Ext("verses per chapter sum");
  for (TInt b = 0; b < books; ++b) {
    std::int64_t bookVerses = 0;
    for (TInt c = e.BookChapterIndex[b]; c < e.BookChapterIndex[b + 1]; ++c) bookVerses += e.VersesPerChapter[c - 1];
    if (bookVerses != e.BookIndex[b + 1] - e.BookIndex[b]) return Ext("verses per book");
  }
  return {};
}

}  // namespace

THeaderDamage CheckVersionHeader(const TDBControl& header) {
  if (THeaderDamage d = CheckFields(header)) return d;
  return CheckVersification(header);
}
