// Unit DllParse, passage lists and ranges: the reference part of a passage link or of a
// note's cross-reference line as a verse list, and a typed range ("from-to" or one item) as
// a first and a last number. References are read in the current data set and relative to
// gRef, so an item may leave out the book or chapter its context gives.
//
// Link and range texts come from users, module text and automation requests: nothing in
// them may index outside a table.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// One parsed hypertext link. In VerseList, element 0 is the count; between verses a and b an
// element 0 stands for every verse from a to b, and 31103 + p switches the verses after it
// to the Bible version of note pointer p.
struct Tht {
  std::string NoteLang;
  TNoteType NoteType = 12;
  TInt NoteNmbr = 0;
  TNotePtr NotePtr = -1;
  TNoteType SourceNoteType = 12;
  std::string Target;
  std::uint8_t LinkKind = 0;  // 0 an entry, 1 a single verse, 2 a verse list
  TVerseListArray VerseList{-1};
};

inline constexpr TInt kVersionSwitchBase = 31103;

// SetRange results.
inline constexpr int kRangeComplete = 0, kRangeEmpty = 1, kRangeTwoWords = 2, kRangeNoReference = 3,
                     kRangeNoEnd = 4;

// Appends the verses of the reference text to ht.VerseList: 0 complete, 1 empty text, 2 two
// words in a row that are no version switch, 3 a reference that does not exist or a version
// that cannot be selected, 4 no end marker. For 2 and 3 the failing text is the parse error.
int SetRange(const std::string& text, Tht& ht);
// One "book chapter verse" or "@" (the last verse of gRef's chapter) into gRef: 0 found,
// 1 no next position, 4 unknown book or unreadable chapter, 5 unreadable verse, 6 no verse.
int Parse(const std::string& text);
// gRef's book, chapter and verse as a verse number in gRef: 1 when valid, else 0. With the
// single-chapter rule a chapter above 1 of a one-chapter book is the verse.
int FndVerse(bool singleChapterRule);
// Appends first unless it is the list's last element; then 0 and last when last is greater.
void SetList(TInt first, TInt last, Tht& ht);
// A range for a module of the note type: 0 done; 1 empty (outputs untouched). Numbers
// (types 0-3): 5, 6 unreadable first, last; 7 negative; 8 last below first; 9, 10 not a
// Strong's number; 11 an entry above 99997. Verses (types 4, 5): 1, 2 no start, no end;
// 3 no end of the chapter; 4 end before start. On failure first is -1 and last -2.
int _GetRange(TNoteType noteType, TNotePtr notePtr, const std::string& text, TInt& first, TInt& last);
// The '-' that parts a range: a reference before it (not ending in ':', '.' or ',') and one
// after it; npos when the text is one reference. In "John -3:16" and "John 3:-16" the dash is
// a sign, and the reference reads as no verse.
std::size_t RangeDash(const std::string& text);
