#include "engine/versions/dbcontrol.h"

#include <cstring>

#include "engine/enginestate.h"
#include "engine/versions/versification.h"
#include "foundation/messages/errors.h"

namespace {

[[noreturn]] void RangeError(const char* routine, TInt n) {
  Signal(std::string("BibleDat:") + routine + " - Range Error " + std::to_string(n));
}

template <typename T>
void CheckIndex(const std::vector<T>& table, TInt n, const char* routine) {
  if (n < 0 || n >= static_cast<TInt>(table.size())) RangeError(routine, n);
}

constexpr int kBookModuleCode = 5;

}  // namespace

void TDBControl::VersionStdClear() { std::memset(&VersionStd, 0, sizeof VersionStd); }

void TDBControl::VersionExtClear() {
  TVersionExt& e = VersionExt;
  e.ModuleShortTitle.clear();
  e.AssociatedBibleVersion.clear();
  e.ModuleTitle.clear();
  e.Author.clear();
  e.CopyrightHolder.clear();
  e.CreationDatePlace.clear();
  e.Categories.clear();
  e.BookNames.clear();
  e.BookAbbreviations.clear();
  e.BookIndex.clear();
  e.BookChapterIndex.clear();
  e.VersesPerChapter.clear();
}

void TDBControl::VersionClear() {
  VersionStdClear();
  VersionExtClear();
  LastLoadedPath.clear();
  HeaderFormat = 0;
}

std::string TDBControl::GetBooks(TInt n) const {
  const auto& own = VersionExt.BookNames;
  if (!own.empty()) {
    CheckIndex(own, n, "GetBooks");
    return own[n];
  }
  const TBuiltInVersification* v = BuiltInVersification(VersionStd.ModuleCode);
  if (!v) return {};
  if (n < 0 || n >= v->Table->BookCount) RangeError("GetBooks", n);
  return std::string(v->Table->Books[n].BookName);
}

std::string TDBControl::GetBookAbr(TInt n) const {
  const auto& own = VersionExt.BookAbbreviations;
  if (!own.empty()) {
    CheckIndex(own, n, "GetBookAbr");
    return own[n];
  }
  const TBuiltInVersification* v = BuiltInVersification(VersionStd.ModuleCode);
  if (!v) return {};
  if (n < 0 || n >= v->Table->BookCount) RangeError("GetBookAbr", n);
  return std::string(v->Table->Books[n].BookAbr);
}

TInt TDBControl::GetBookIndex(TInt n) const {
  const auto& own = VersionExt.BookIndex;
  if (!own.empty()) {
    CheckIndex(own, n, "GetBookIndex");
    return own[n];
  }
  const TBuiltInVersification* v = BuiltInVersification(VersionStd.ModuleCode);
  if (!v) return -1;
  CheckIndex(v->BookIndex, n, "GetBookIndex");
  return v->BookIndex[n];
}

TInt TDBControl::GetBookChapterIndex(TInt n) const {
  const auto& own = VersionExt.BookChapterIndex;
  if (!own.empty()) {
    CheckIndex(own, n, "GetBookChapterIndex");
    return own[n];
  }
  const TBuiltInVersification* v = BuiltInVersification(VersionStd.ModuleCode);
  if (!v) return -1;
  CheckIndex(v->BookChapterIndex, n, "GetBookChapterIndex");
  return v->BookChapterIndex[n];
}

TInt TDBControl::GetVersesPerChapter(TInt c) const {
  const auto& own = VersionExt.VersesPerChapter;
  if (!own.empty()) {
    CheckIndex(own, c - 1, "GetVersesPerChapter");
    return own[c - 1];
  }
  const TBuiltInVersification* v = BuiltInVersification(VersionStd.ModuleCode);
  if (!v) return -1;
  if (c < 1 || c > v->Table->ChapterCount) RangeError("GetVersesPerChapter", c);
  return v->Table->VersesPerChapter[c - 1];
}

void TDBControl::SetBooks(TInt n, const std::string& name) {
  CheckIndex(VersionExt.BookNames, n, "SetBooks");
  VersionExt.BookNames[n] = name;
}

void TDBControl::SetBookAbr(TInt n, const std::string& abbreviation) {
  CheckIndex(VersionExt.BookAbbreviations, n, "SetBookAbr");
  VersionExt.BookAbbreviations[n] = abbreviation;
}

void TDBControl::SetBookIndex(TInt n, TInt value) {
  CheckIndex(VersionExt.BookIndex, n, "SetBookIndex");
  VersionExt.BookIndex[n] = value;
}

void TDBControl::SetBookChapterIndex(TInt n, TInt value) {
  CheckIndex(VersionExt.BookChapterIndex, n, "SetBookChapterIndex");
  VersionExt.BookChapterIndex[n] = value;
}

void TDBControl::SetVersesPerChapter(TInt c, TInt value) {
  CheckIndex(VersionExt.VersesPerChapter, c - 1, "SetVersesPerChapter");
  VersionExt.VersesPerChapter[c - 1] = value;
}

void TDBControl::VersionInit() {
  const TInt books = VersionStd.NumberOfBooks > 0 ? VersionStd.NumberOfBooks : 0;
  const TInt chapters = VersionStd.NumberOfChapters > 0 ? VersionStd.NumberOfChapters : 0;
  VersionExt.BookNames.assign(books, {});
  VersionExt.BookAbbreviations.assign(books, {});
  VersionExt.BookIndex.assign(books + 1, 0);
  VersionExt.BookChapterIndex.assign(books + 1, 0);
  VersionExt.VersesPerChapter.assign(chapters, 0);
}

bool TDBControl::IsStdBookNameUsed() const { return VersionExt.BookNames.empty(); }

TInt TDBControl::BookCount() const {
  if (!VersionExt.BookIndex.empty()) return static_cast<TInt>(VersionExt.BookIndex.size()) - 1;
  const TBuiltInVersification* v = BuiltInVersification(VersionStd.ModuleCode);
  return v ? v->Table->BookCount : 0;
}

std::string DefaultBookAbbreviation(TInt n) {
  if (gCurrentMds == nullptr || !gCurrentMds->DBControl) return {};
  const TDBControl& header = *gCurrentMds->DBControl;
  if (const TBuiltInVersification* v = BuiltInVersification(header.VersionStd.ModuleCode)) {
    if (n < 0 || n >= v->Table->BookCount) RangeError("DefaultBookAbbreviation", n);
    return std::string(v->Table->Books[n].BookAbr);
  }
  const auto& own = header.VersionExt.BookAbbreviations;
  if (own.empty()) return {};
  CheckIndex(own, n, "DefaultBookAbbreviation");
  return own[n];
}

bool VerseToRef(const TDBControl& h, TInt verseNumber, TVerseRef& ref) {
  const TInt books = h.BookCount();
  if (books <= 0) return false;
  const TInt total = h.GetBookIndex(books) - 1;
  // The closing index entry is not a verse.
  if (verseNumber < 1 || verseNumber > total) return false;
  TInt lo = 0, hi = books - 1;  // last book whose first verse is not above the verse
  while (lo < hi) {
    const TInt mid = (lo + hi + 1) / 2;
    if (h.GetBookIndex(mid) <= verseNumber)
      lo = mid;
    else
      hi = mid - 1;
  }
  TInt rest = verseNumber - h.GetBookIndex(lo) + 1;
  TInt c = h.GetBookChapterIndex(lo);
  const TInt lastChapter = h.GetBookChapterIndex(lo + 1) - 1;
  TInt chapter = h.VersionStd.ModuleCode == kBookModuleCode ? 0 : 1;
  while (rest > h.GetVersesPerChapter(c)) {
    if (c >= lastChapter) return false;  // the tables do not add up
    rest -= h.GetVersesPerChapter(c);
    ++c;
    ++chapter;
  }
  ref = {lo, chapter, rest};
  return true;
}

TInt RefToVerse(const TDBControl& h, const TVerseRef& ref) {
  const TInt books = h.BookCount();
  if (ref.Book < 0 || ref.Book >= books) return -1;
  const TInt firstChapter = h.GetBookChapterIndex(ref.Book);
  const TInt chapters = h.GetBookChapterIndex(ref.Book + 1) - firstChapter;
  const TInt k = ref.Chapter - (h.VersionStd.ModuleCode == kBookModuleCode ? 0 : 1);
  if (k < 0 || k >= chapters) return -1;
  if (ref.Verse < 1 || ref.Verse > h.GetVersesPerChapter(firstChapter + k)) return -1;
  TInt verse = h.GetBookIndex(ref.Book);
  for (TInt c = firstChapter; c < firstChapter + k; ++c) verse += h.GetVersesPerChapter(c);
  return verse + ref.Verse - 1;
}
