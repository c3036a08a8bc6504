#include "engine/text/references.h"

#include "engine/text/callayer.h"
#include "engine/versions/dbcontrol.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/notes/notes.h"
#include "engine/versions/versification.h"
#include "foundation/common.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"

const TFurtherAbbreviation gFurtherAbbreviations[kFurtherAbbreviationCount] = {
    {"Ju", 7},    {"Ca", 22},   {"Cant", 22}, {"Jno", 43},  {"Mk", 41},   {"Phi", 50},   {"1Jno", 62},
    {"2Jno", 63}, {"3Jno", 64}, {"Jn", 43},   {"1Jn", 62},  {"2Jn", 63},  {"3Jn", 64},   {"Ss", 22},
    {"Lk", 42},   {"Jo", 43},   {"Apoc", 66}, {"1Kgs", 11}, {"2Kgs", 12}, {"Pss", 19},   {"Phlm", 57},
};

namespace {

constexpr int kCallerBookId = 86;
constexpr int kCallerMainVersion = -33;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

TDBControl* Header() { return gCurrentMds != nullptr ? gCurrentMds->DBControl.get() : nullptr; }

std::string LowerCurrent(const std::string& text) {
  return Lower(gCurrentMds->NoteType, gCurrentMds->NotePtr, text);
}

// A decimal number of at most 32 bits; "not a number" is its own answer, not a value.
bool ReadNumber(const std::string& text, TInt& value) {
  if (text.empty() || text[0] == ' ') return false;
  return ReadInt32(text, value);
}

// A leading full book name that holds blanks ("song of solomon"), matched through the
// module's lower case and followed by the end or a blank; -1 when none.
TInt LeadingBookName(const TDBControl& header, const std::string& lowered, std::size_t& length) {
  const TInt books = header.BookCount();
  for (TInt n = 0; n < books; ++n) {
    const std::string name = header.GetBooks(n);
    if (name.find(' ') == std::string::npos) continue;
    const std::string low = LowerCurrent(name);
    if (lowered.compare(0, low.size(), low) != 0) continue;
    if (lowered.size() > low.size() && lowered[low.size()] != ' ') continue;
    length = low.size();
    return n;
  }
  return -1;
}

TInt Invalid() {
  gRef.VerseNumber = -1;
  return 0;
}

}  // namespace

// ---- Reading -------------------------------------------------------------------------------

TInt _GetBookId(const std::string& bookText) {
  TDBControl* header = Header();
  if (header == nullptr) return -1;
  const TNoteType noteType = gCurrentMds->NoteType;
  const TNotePtr notePtr = gCurrentMds->NotePtr;
  std::string t = VBTrim(Lower(noteType, notePtr, bookText));
  if (t.size() < 2) return -1;
  const std::size_t raised = IsDigit(t[0]) ? 1 : 0;
  t[raised] = ToUpper(noteType, notePtr, t[raised]);

  const bool bible = header->VersionStd.ModuleCode == kModuleCodeBible;
  const TInt books = header->BookCount();
  if (t.size() <= 4) {
    if (bible)
      for (TInt n = 0; n < books; ++n)
        if (DefaultBookAbbreviation(n) == t) return n;
    for (TInt n = 0; n < books; ++n)
      if (header->GetBookAbr(n) == t) return n;
  }
  if (bible)
    for (const TFurtherAbbreviation& a : gFurtherAbbreviations)
      if (t == a.Text && a.Book <= books) return a.Book - 1;
  for (TInt n = 0; n < books; ++n)
    if (header->GetBooks(n).compare(0, t.size(), t) == 0 && header->GetBooks(n).size() >= t.size()) return n;
  return -1;
}

TInt GetBookId(const std::string& bookText) {
  TInt r = _GetBookId(bookText);
  if (r >= 0) return r;
  TDBControl* header = Header();
  if (header == nullptr || header->VersionStd.ModuleCode != kModuleCodeBible) return r;
  TCurrentDataSetGuard keep;
  if (SetMdsPtr(ntVSN, gMainVersion, 0, kCallerMainVersion)) {
    if (gCurrentMds != keep.Saved()) r = _GetBookId(bookText);
    if (r < 0) {
      std::string mapped;
      WinMapStr(ntVSN, gMainVersion, bookText, mapped, 2);
      r = _GetBookId(mapped);
    }
  }
  return r;
}

TInt BookId(TNoteType noteType, TNotePtr notePtr, const std::string& bookText) {
  TCurrentDataSetGuard keep;
  SetMdsPtr(noteType, notePtr, 0, kCallerBookId);
  return GetBookId(bookText);
}

TInt Ref2Vrs(const std::string& reference) {
  TDBControl* header = Header();
  std::string text = reference;
  for (char& c : text)
    if (c == ':' || c == '.' || c == '#') c = ' ';
  text = VBTrim(text);
  if (text.empty() || header == nullptr) return Invalid();
  text = LowerCurrent(text);

  // A full name with blanks is the book as a whole; its words are not chapter and verse.
  std::size_t nameLength = 0;
  TInt book = LeadingBookName(*header, text, nameLength);
  std::string bookText;
  if (book >= 0) {
    text = "x" + text.substr(nameLength);  // a stand-in first token for the name
  } else {
    bookText = DllMisc::Token(text, 1);
    if (bookText.size() == 1 && IsDigit(bookText[0]) && text.size() > 1) {
      std::size_t end = 1;
      while (end < text.size() && text[end] == ' ') ++end;
      text.erase(1, end - 1);
      bookText = DllMisc::Token(text, 1);
    }
  }
  std::string chapterText = RomanNumeralsToArabic(DllMisc::Token(text, 2));
  if (chapterText.empty()) chapterText = "1";
  const bool hasThird = !DllMisc::Token(text, 3).empty();
  std::string verseText = DllMisc::Token(text, 3);
  if (verseText.empty()) verseText = "1";

  TInt verse = 0, chapter = 0;
  if (!ReadNumber(verseText, verse) || !ReadNumber(chapterText, chapter)) return Invalid();
  if (verse < 1 || chapter < 0) {
    gRef.Verse = verse;
    gRef.Chapter = chapter;
    return Invalid();
  }
  if (chapter == 0) chapter = 1;
  gRef.Verse = verse;
  gRef.Chapter = chapter;

  if (book < 0) book = BookId(gCurrentMds->NoteType, gCurrentMds->NotePtr, bookText);
  header = Header();
  if (book < 0 || header == nullptr || book >= header->BookCount()) {
    gRef.Book = -1;
    return Invalid();
  }
  gRef.Book = book;
  TInt number = header->GetBookIndex(book);
  const TInt firstChapter = header->GetBookChapterIndex(book);
  const TInt chapters = header->GetBookChapterIndex(book + 1) - firstChapter;
  if (chapters == 1 && gRef.Chapter > 1 && !hasThird) {
    gRef.Verse = gRef.Chapter;
    gRef.Chapter = 1;
  }
  if (chapters < gRef.Chapter) return Invalid();
  for (TInt c = 0; c < gRef.Chapter - 1; ++c) number += header->GetVersesPerChapter(firstChapter + c);
  if (header->GetVersesPerChapter(firstChapter + gRef.Chapter - 1) < gRef.Verse) return Invalid();
  gRef.VerseNumber = number + gRef.Verse - 1;
  return gRef.VerseNumber;
}

// ---- Formatting ----------------------------------------------------------------------------

bool VerseChk(TInt verse) {
  const TDBControl* header = Header();
  if (header == nullptr) return false;
  const TInt total = header->VersionStd.NumberOfVerses;
  const TNoteType noteType = ModuleCodeToNoteType(header->VersionStd.ModuleCode);
  // Note-keyed data sets other than verse notes also have note 0 and note T + 1.
  if (verse == 0 || static_cast<std::int64_t>(verse) == static_cast<std::int64_t>(total) + 1)
    return noteType != ntNTS && noteType != ntVSN;
  return verse >= 1 && verse <= total;
}

std::string Vrs2Ref(TInt verse, int style, std::string& text) {
  gRef.VerseNumber = verse;
  gRef.Text.clear();
  gRef.Verse = 0;
  text.clear();
  if (!VerseChk(verse)) return text;
  const TDBControl& header = *Header();
  const TInt books = header.BookCount();
  if (ModuleCodeToNoteType(header.VersionStd.ModuleCode) == ntTPC || books <= 0) {
    text = std::to_string(verse);
    return text;
  }
  TInt book = 0;
  while (book + 1 < books && verse >= header.GetBookIndex(book + 1)) ++book;
  gRef.Book = book;
  TInt chapter = header.VersionStd.ModuleCode == kModuleCodeBook ? 0 : 1;
  const TInt firstChapter = header.GetBookChapterIndex(book);
  const TInt endChapter = header.GetBookChapterIndex(book + 1);
  TInt position = verse - header.GetBookIndex(book) + 1;
  bool found = false;
  for (TInt c = firstChapter; c < endChapter; ++c, ++chapter) {
    const TInt count = header.GetVersesPerChapter(c);
    if (position <= count) {
      found = true;
      break;
    }
    position -= count;
  }
  if (found) {
    gRef.Chapter = chapter;
    gRef.Verse = position;
  } else {
    // Tables that end before the verse: the last verse of the last chapter.
    const TInt lastBook = books - 1;
    gRef.Chapter = header.GetBookChapterIndex(lastBook + 1) - header.GetBookChapterIndex(lastBook);
    gRef.Verse = endChapter > firstChapter ? header.GetVersesPerChapter(endChapter - 1) : 0;
  }
  FmtRef(text, style);
  gRef.Text = text;
  return text;
}

void FmtRef(std::string& text, int style) {
  const TDBControl* header = Header();
  std::string book = text;
  switch (style) {
    case 1:
      book = header != nullptr ? header->GetBookAbr(gRef.Book) : std::string();
      break;
    case 2:
      book = DefaultBookAbbreviation(gRef.Book);
      break;
    case 3:
      book = header != nullptr ? header->GetBooks(gRef.Book) : std::string();
      if (!book.empty() && static_cast<unsigned char>(book[0]) <= '3') book.insert(1, " ");
      break;
    case 10:
      book.clear();
      break;
    default:
      break;
  }
  text = VBTrim(book + " " + std::to_string(gRef.Chapter) + ":" + std::to_string(gRef.Verse));
}

// ---- Paragraphs ----------------------------------------------------------------------------

bool IsNewParagraph(TNoteType noteType, TInt verse) {
  if (gParagraphMap.empty() || noteType != ntVSN || verse < 1 || verse > kBibleVerseCount) return false;
  const TDBControl* header = Header();
  if (header == nullptr || header->VersionStd.NumberOfVerses != kBibleVerseCount) return false;
  return IsParagraphStart(NoteMap(ntVSN, gMainVersion, verse));
}

void ConvertToParagraphMode(const std::string& text, TInt verse, bool rtf, std::string& out) {
  out = text;
  if (out.compare(0, 3, "\\li") == 0) {
    const std::size_t blank = out.find(' ');
    out.erase(0, blank == std::string::npos ? out.size() : blank);
  } else {
    out.insert(0, " ");
  }
  out = ReplaceString(out, "\\par ", "");
  while (out.find("   ") != std::string::npos) out = ReplaceString(out, "   ", "  ");
  const TNoteType noteType = gCurrentMds != nullptr ? gCurrentMds->NoteType : ntVSN;
  if (IsNewParagraph(noteType, verse)) out.insert(0, "   ");
  if (IsNewParagraph(noteType, verse + 1)) out += rtf ? "\\par " : "\r\n";
}
