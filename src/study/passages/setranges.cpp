#include "study/passages/setranges.h"

#include <algorithm>

#include "engine/data/mds.h"
#include "engine/text/callayer.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/vrntypes.h"

TModuleRangeVersion::TModuleRangeVersion(TNotePtr version) {
  TCurrentDataSetGuard keep;
  if (!SetMdsPtr(5, version, gDisplayOptions, -39) || gCurrentMds == nullptr) return;
  const TDBControl& h = *gCurrentMds->DBControl;
  const TInt books = h.BookCount();
  if (books <= 0) return;
  for (TInt b = 0; b < books; ++b) {
    names_.push_back(h.GetBooks(b));
    abrs_.push_back(h.GetBookAbr(b));
  }
  // The header's index is the absolute number of a book's first chapter; kept here as the
  // chapters before the book.
  const TInt base = h.GetBookChapterIndex(0);
  for (TInt b = 0; b <= books; ++b) chapterIndex_.push_back(h.GetBookChapterIndex(b) - base);
  versesPerChapter_.push_back(0);
  for (TInt c = 1; c <= chapterIndex_.back(); ++c) versesPerChapter_.push_back(h.GetVersesPerChapter(base + c - 1));
  verses_ = h.VersionStd.NumberOfVerses;
  firstNT_ = h.VersionStd.FirstNTVerse;
}

TInt TModuleRangeVersion::BookChapterIndex(int book) const {
  return book >= 0 && book < static_cast<int>(chapterIndex_.size()) ? chapterIndex_[book] : 0;
}
TInt TModuleRangeVersion::VersesPerChapter(TInt c) const {
  return c > 0 && c < static_cast<TInt>(versesPerChapter_.size()) ? versesPerChapter_[c] : 0;
}
std::string TModuleRangeVersion::BookName(int b) const {
  return b >= 0 && b < static_cast<int>(names_.size()) ? names_[b] : std::string();
}
std::string TModuleRangeVersion::BookAbr(int b) const {
  return b >= 0 && b < static_cast<int>(abrs_.size()) ? abrs_[b] : std::string();
}

int TRangeModel::Chapters(int book) const {
  return std::max<int>(0, v_.BookChapterIndex(book + 1) - v_.BookChapterIndex(book));
}
int TRangeModel::Verses(int book, int chapter) const {
  return std::max<int>(0, v_.VersesPerChapter(v_.BookChapterIndex(book) + chapter + 1));
}

TInt TRangeModel::VerseOf(const TRangeSide& s) const {
  TInt n = 0;
  const TInt abs = v_.BookChapterIndex(s.book) + s.chapter;  // chapters before this one
  for (TInt c = 1; c <= abs; ++c) n += v_.VersesPerChapter(c);
  return n + s.verse + 1;
}

TRangeSide TRangeModel::SideOf(TInt verse) const {
  TRangeSide s;
  const int books = v_.BookCount();
  if (books <= 0 || verse < 1) return s;
  TInt left = verse - 1;
  const TInt chapters = v_.BookChapterIndex(books);
  TInt c = 1;
  for (; c <= chapters; ++c) {
    const TInt n = v_.VersesPerChapter(c);
    if (left < n) break;
    left -= n;
  }
  if (c > chapters) {  // past the end: the last verse
    s.book = books - 1;
    s.chapter = Chapters(s.book) - 1;
    s.verse = Verses(s.book, s.chapter) - 1;
    return s;
  }
  int b = 0;
  while (b + 1 < books && v_.BookChapterIndex(b + 1) < c) ++b;
  s.book = b;
  s.chapter = static_cast<int>(c - 1 - v_.BookChapterIndex(b));
  s.verse = static_cast<int>(left);
  return s;
}

void TRangeModel::Resolve(bool ok, TInt first, TInt last) {
  if (!ok) first = last = 1;
  start = SideOf(first);
  end = SideOf(last);
  if (VerseOf(end) < VerseOf(start)) end = start;
}

void TRangeModel::FromBookClick(int book) {
  start = {book, 0, 0};
  if (end.book < start.book) {
    end = start;
    ToBookClick(end.book);
  }
}

void TRangeModel::FromChapterClick(int chapter) {
  start.chapter = chapter;
  start.verse = 0;
  if (end.book == start.book && end.chapter < start.chapter) {
    end.chapter = start.chapter;
    end.verse = start.verse;
    ToChapterClick(end.chapter);
  }
}

void TRangeModel::ToBookClick(int book) {
  end.book = book;
  end.chapter = std::max(0, Chapters(book) - 1);
  end.verse = std::max(0, Verses(book, end.chapter) - 1);
  if (end.book < start.book) {
    start = end;
    FromBookClick(start.book);
  }
}

void TRangeModel::ToChapterClick(int chapter) {
  end.chapter = chapter;
  end.verse = std::max(0, Verses(end.book, chapter) - 1);
  if (end.book == start.book && end.chapter < start.chapter) {
    start.chapter = end.chapter;
    start.verse = end.verse;
    FromChapterClick(start.chapter);
  }
}

void TRangeModel::RangeBibleClick() {
  start = SideOf(1);
  end = SideOf(v_.VerseCount());
}
void TRangeModel::RangeOTClick() {
  const TInt nt = v_.FirstNTVerse() > 0 ? v_.FirstNTVerse() : v_.VerseCount() + 1;
  start = SideOf(1);
  end = SideOf(nt - 1);
}
void TRangeModel::RangeNTClick() {
  const TInt nt = v_.FirstNTVerse() > 0 ? v_.FirstNTVerse() : v_.VerseCount() + 1;
  start = SideOf(nt);
  end = SideOf(v_.VerseCount());
}

std::string TRangeModel::OkText(const std::string& startAbr, const std::string& endAbr) const {
  return startAbr + " " + std::to_string(start.chapter + 1) + ":" + std::to_string(start.verse + 1) + " - " + endAbr +
         " " + std::to_string(end.chapter + 1) + ":" + std::to_string(end.verse + 1);
}

std::string TRangeModel::OkText() {
  Normalise();
  return OkText(v_.BookAbr(start.book), v_.BookAbr(end.book));
}
