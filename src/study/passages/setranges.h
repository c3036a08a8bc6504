// The verse range dialog's rules apart from its widgets: one version's books, chapters and
// verses, the start and end selections with the click rules, the whole Bible, Old and New
// Testament choices, the resolution of a caller's range text and the text OK writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// A version's versification as the range dialog reads it.
class TRangeVersion {
 public:
  virtual ~TRangeVersion() = default;
  virtual int BookCount() const = 0;
  // Chapters before book n (0-based; n may be BookCount()).
  virtual TInt BookChapterIndex(int book) const = 0;
  // Verses of absolute chapter c (from 1).
  virtual TInt VersesPerChapter(TInt chapter) const = 0;
  virtual std::string BookName(int book) const = 0;   // full name (GetBooks)
  virtual std::string BookAbr(int book) const = 0;    // abbreviation (GetBookAbr)
  virtual TInt VerseCount() const = 0;
  virtual TInt FirstNTVerse() const = 0;  // 0: none
};

// A version of the catalogue read through its header; names as stored (module character set).
class TModuleRangeVersion : public TRangeVersion {
 public:
  explicit TModuleRangeVersion(TNotePtr version);
  int BookCount() const override { return static_cast<int>(chapterIndex_.size()) - 1; }
  TInt BookChapterIndex(int book) const override;
  TInt VersesPerChapter(TInt chapter) const override;
  std::string BookName(int book) const override;
  std::string BookAbr(int book) const override;
  TInt VerseCount() const override { return verses_; }
  TInt FirstNTVerse() const override { return firstNT_; }
  bool Loaded() const { return !chapterIndex_.empty(); }

 private:
  std::vector<std::string> names_, abrs_;
  std::vector<TInt> chapterIndex_, versesPerChapter_;
  TInt verses_ = 0, firstNT_ = 0;
};

// Row selections of the three lists of one side (0-based).
struct TRangeSide {
  int book = 0, chapter = 0, verse = 0;
  bool operator==(const TRangeSide&) const = default;
};

class TRangeModel {
 public:
  explicit TRangeModel(const TRangeVersion& version) : v_(version) {}
  int Chapters(int book) const;
  int Verses(int book, int chapter) const;
  // Verse number of a side (1-based over the version) and back.
  TInt VerseOf(const TRangeSide& side) const;
  TRangeSide SideOf(TInt verse) const;

  // FormShow step 4: resolved (ok) or verse 1 on both sides; an end before the start
  // becomes the start.
  void Resolve(bool ok, TInt first, TInt last);

  void FromBookClick(int book);
  void FromChapterClick(int chapter);
  void FromVerseClick(int verse) { start.verse = verse; }
  void ToBookClick(int book);
  void ToChapterClick(int chapter);
  void ToVerseClick(int verse) { end.verse = verse; }
  void RangeBibleClick();
  void RangeOTClick();
  void RangeNTClick();

  // OK's rule: an end before the start becomes the start.
  void Normalise() {
    if (VerseOf(end) < VerseOf(start)) end = start;
  }
  // The OK text with the books' abbreviations as given (already mapped for display); call
  // Normalise first.
  std::string OkText(const std::string& startAbr, const std::string& endAbr) const;
  // Normalises, then the text with the version's own abbreviations.
  std::string OkText();

  TRangeSide start, end;

 private:
  const TRangeVersion& v_;
};
