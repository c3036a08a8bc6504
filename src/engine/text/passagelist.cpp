#include "engine/text/passagelist.h"

#include <algorithm>
#include <vector>

#include "engine/text/associatedversion.h"
#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/versions/dbcontrol.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/text/references.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/text/vb.h"

namespace {

// The transition table: the action for the class of the previous and of the current token.
constexpr int kActions[5][5] = {
    {0, 1, 0, 2, 2},
    {3, 4, 5, 6, 4},
    {0, 7, 0, 0, 0},
    {0, 8, 9, 0, 0},
    {10, 10, 10, 10, 10},
};

// Short forms that follow a reference and add nothing to it.
constexpr const char* kDroppedForms[] = {" cf.", "ff.", "f.", "f;", "f,"};

bool IsDigits(const std::string& text, const char* also = "") {
  if (text.empty()) return false;
  const std::string set = std::string("0123456789") + also;
  return text.find_first_not_of(set) == std::string::npos;
}

int TokenClass(const std::string& token) {
  if (token == "$") return 4;
  if (token == "-") return 3;
  if (token == ":") return 2;
  if (IsDigits(token, "@")) return 1;
  return 0;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !blank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string Replaced(const std::string& text, const std::string& find, const std::string& by) {
  return ReplaceString(text, find, by);
}

std::string Spaced(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-' || c == ':') {
      out += ' ';
      out += c;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

TDBControl* Header() { return gCurrentMds != nullptr ? gCurrentMds->DBControl.get() : nullptr; }

bool ReadNumber(const std::string& text, TInt& value) { return !text.empty() && text[0] != ' ' && ReadInt32(text, value); }

// The link text made ready for reading; empty when nothing is left.
std::string PrepareLink(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) == 0x96) c = '-';
  if (const std::size_t star = text.find('*'); star != std::string::npos) text.erase(star);
  if (const std::size_t hash = text.find('#'); hash != std::string::npos && hash > 0) text.erase(0, hash);
  text = Replaced(text, "/ ", "/");
  for (const char* form : kDroppedForms) text = Replaced(text, form, "");
  while (!text.empty() && text.back() == 'f') text.pop_back();
  for (char& c : text) {
    switch (c) {
      case ';':
      case ',':
      case '\'':
      case '#':
      case '"':
      case '(':
      case ')':
        c = ' ';
        break;
      case '.':
        c = ':';
        break;
      case '\\':
        c = '|';
        break;
      default:
        break;
    }
  }
  if (VBTrim(text).empty()) return {};
  text = Replaced(text, "$", ":1-@");
  text += " $ ";
  if (const std::size_t bar = text.find('|'); bar != std::string::npos) text.erase(bar);
  text = VBTrim(text);
  return text.empty() ? text : Spaced(text);
}

// Whether the book of the text has a second chapter in the current data set.
bool HasChapter2(const std::string& bookText) {
  return RefToVrs(gCurrentMds->NoteType, gCurrentMds->NotePtr, bookText + " 2:1") != 0;
}

// The reading of one link's items.
struct LinkReader {
  explicit LinkReader(Tht& target) : ht(target) {}
  Tht& ht;
  std::string book, chapter, verse = "1";
  bool rangeOpen = false;
  TInt rangeFirst = 0;

  // Parses the item and appends it; -1 when the reading goes on.
  int Emit(const std::string& current) {
    const bool whole = verse == "@";
    if (whole) verse = "1";
    const std::string item = book + " " + chapter + " " + verse;
    if (Parse(item) != 0) {
      SetParseError(item);
      return kRangeNoReference;
    }
    TInt first = gRef.VerseNumber, last = first;
    if (whole) {
      Parse("@");
      last = gRef.VerseNumber;
      rangeOpen = false;
    } else if (current == "-") {
      last = 0;
      rangeOpen = true;
      rangeFirst = first;
    } else if (rangeOpen) {
      rangeOpen = false;
      first = rangeFirst;
    }
    SetList(first, last, ht);
    return -1;
  }

  // A version switch; -1 when the reading goes on.
  int Version(const std::string& name) {
    if (gBibleCtl == nullptr || !gBibleCtl->FindActiveModule(name)) {
      if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
      return -1;
    }
    const TNoteType noteType = gBibleCtl->GetModuleNoteType();
    const TNotePtr notePtr = gBibleCtl->GetModuleNotePtr();
    gBibleCtl->EndAccess();
    const std::uint8_t options = gCurrentMds != nullptr ? gCurrentMds->DisplayOptions : 0;
    if (noteType != ntVSN || !SetMdsPtr(ntVSN, notePtr, options, -1)) {
      SetParseError("/" + name);
      return kRangeNoReference;
    }
    SetList(kVersionSwitchBase + notePtr, kVersionSwitchBase + notePtr, ht);
    return -1;
  }

  int Step(int action, const std::string& p, const std::string& t) {
    switch (action) {
      case 0:
        if (p.empty()) return kRangeNoEnd;  // past the end of a text without its end marker
        if (p[0] == '/') return Version(p.substr(1));
        SetParseError(p + " " + t);
        return kRangeTwoWords;
      case 1:
      case 2:
        book = p;
        chapter = verse = "0";
        return action == 2 ? Emit(t) : -1;
      case 3:
        if (chapter != "0") {
          verse = p;
        } else if (!HasChapter2(book)) {
          chapter = "1";
          verse = p;
        } else {
          chapter = p;
          verse = "@";
        }
        return Emit(t);
      case 4:
        if (!HasChapter2(book) && p != "1" && p != "@") {
          if (chapter == "0") chapter = "1";
          verse = p;
        } else if (chapter != "0") {
          verse = p;
        } else {
          chapter = p;
          verse = "@";
        }
        return Emit(t);
      case 5:
        chapter = p;
        verse = "0";
        return -1;
      case 6:
        if (chapter == "0") chapter = "1";
        verse = p;
        return Emit(t);
      case 10:
        return kRangeComplete;
      default:
        return -1;
    }
  }
};

// The verse before chapter + 1 of the book, or before the next book; false when neither is
// found.
bool EndOfChapter(const TDBControl& header, TInt book, TInt chapter, TInt& end) {
  const TInt books = header.BookCount();
  if (book < 0 || book >= books) return false;
  const TInt chapters = header.GetBookChapterIndex(book + 1) - header.GetBookChapterIndex(book);
  if (chapter >= 0 && chapter + 1 <= chapters) {
    gRef.Book = book;
    gRef.Chapter = chapter + 1;
    gRef.Verse = 1;
    if (FndVerse(false) != 1) return false;
    end = gRef.VerseNumber - 1;
    return true;
  }
  if (book + 1 < books) {
    end = header.GetBookIndex(book + 1) - 1;
    return end > 0;
  }
  end = header.VersionStd.NumberOfVerses;
  return true;
}

// A range side: its words with "1 john" as one book word.
std::vector<std::string> SideWords(const std::string& side) {
  std::vector<std::string> w = Words(side);
  if (w.size() > 1 && w[0].size() == 1 && w[0][0] >= '0' && w[0][0] <= '9') {
    w[1] = w[0] + w[1];
    w.erase(w.begin());
  }
  return w;
}

std::size_t RangeSeparator(const std::string& text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) return dash;
  const std::string left = VBTrim(text.substr(0, dash)), right = VBTrim(text.substr(dash + 1));
  if (left.empty() || right.empty()) return std::string::npos;
  if (left.back() == ':' || left.back() == '.' || left.back() == ',') return std::string::npos;
  const std::vector<std::string> w = SideWords(left);
  if (w.size() == 1 && !IsDigits(w[0], ":.") && IsDigits(right, ":. ")) return std::string::npos;
  return dash;
}

int VerseRange(TNoteType noteType, TNotePtr notePtr, std::string left, std::string right, TInt& first, TInt& last) {
  bool substituted = true;
  const TNotePtr bible = GetAssociatedBibleVersion(noteType, notePtr, substituted);
  if (!SetMdsPtr(ntVSN, bible, 0, -1)) return 1;
  std::replace(left.begin(), left.end(), '.', ':');
  std::replace(right.begin(), right.end(), '.', ':');
  auto augment = [](std::string& side, bool& bookAlone, bool& chapterOnly) {
    const std::vector<std::string> w = SideWords(side);
    bookAlone = w.size() == 1 && !IsDigits(w[0], ":");
    chapterOnly = w.size() == 2 && IsDigits(w[1]);
    // In a book of one chapter the number is the verse ("Jude 3"), as a single reference reads it.
    if (chapterOnly && Ref2Vrs(side) > 0) {
      const TDBControl& header = *Header();
      if (header.GetBookChapterIndex(gRef.Book + 1) - header.GetBookChapterIndex(gRef.Book) == 1) chapterOnly = false;
    }
    if (bookAlone) side += " 1:1";
    if (chapterOnly) side += ":1";
  };
  bool leftBook = false, leftChapter = false, rightBook = false, rightChapter = false;
  augment(left, leftBook, leftChapter);
  first = Ref2Vrs(left);
  if (first == 0) return 1;
  // A right side of numbers only continues the left side's book: "John 3:16-18" ends at
  // verse 18 of chapter 3, "John 3:16-4:2" at chapter 4 verse 2, "Gen 3-4" at chapter 4.
  if (IsDigits(VBTrim(right), ": ")) {
    std::vector<std::string> words = Words(left);
    std::string end = VBTrim(right);
    const std::string place = words.empty() ? std::string() : words.back();
    if (!words.empty()) words.pop_back();
    std::string book;
    for (const std::string& w : words) book += (book.empty() ? "" : " ") + w;
    if (end.find(':') == std::string::npos && !leftChapter && !leftBook && place.find(':') != std::string::npos)
      end = place.substr(0, place.find(':') + 1) + end;
    right = book + " " + end;
  }
  augment(right, rightBook, rightChapter);
  last = Ref2Vrs(right);
  if (last == 0) return 2;
  const TDBControl& header = *Header();
  if (rightChapter && !EndOfChapter(header, gRef.Book, gRef.Chapter, last)) return 3;
  if (rightBook) {
    const TInt book = gRef.Book;
    const TInt chapters = header.GetBookChapterIndex(book + 1) - header.GetBookChapterIndex(book);
    if (!EndOfChapter(header, book, chapters, last)) return 3;
  }
  return last < first ? 4 : 0;
}

int NumberRange(int type, const std::string& left, const std::string& right, TInt& first, TInt& last) {
  if (!ReadNumber(left, first)) return 5;
  if (!ReadNumber(right, last)) return 6;
  if (first < 0) return 7;
  if (last < first) return 8;
  if (type == ntGRK || type == ntHEB) {
    if (!ChkStrng(first, type)) return 9;
    if (!ChkStrng(last, type)) return 10;
  } else if (type == ntTPC) {
    if (first >= 100000 && first <= 499999 && last >= 100000 && last <= 499999) {
      first %= 100000;
      last %= 100000;
    }
    if (first > 99997 || last > 99997) return 11;
  } else {
    if (first >= 100000 && first <= 299999 && last >= 100000 && last <= 299999) {
      first %= 100000;
      last %= 100000;
    }
    first = std::min<TInt>(first, 1999);
    last = std::min<TInt>(last, 1999);
  }
  return 0;
}

}  // namespace

std::size_t RangeDash(const std::string& text) { return RangeSeparator(text); }

void SetList(TInt first, TInt last, Tht& ht) {
  TVerseListArray& list = ht.VerseList;
  if (list.empty() || list[0] < 0) list.assign(1, 0);
  const TInt count = list[0];
  if (count < 1 || list[static_cast<std::size_t>(count)] != first) list.push_back(first);
  if (last > first) {
    list.push_back(0);
    list.push_back(last);
  }
  list[0] = static_cast<TInt>(list.size()) - 1;
}

int FndVerse(bool singleChapterRule) {
  const TDBControl* header = Header();
  if (header == nullptr) return 0;
  const TInt books = header->BookCount();
  if (gRef.Book < 0 || gRef.Book >= books) return 0;
  const TInt firstChapter = header->GetBookChapterIndex(gRef.Book);
  const TInt chapters = header->GetBookChapterIndex(gRef.Book + 1) - firstChapter;
  if (singleChapterRule && chapters == 1 && gRef.Chapter > 1) {
    gRef.Verse = gRef.Chapter;
    gRef.Chapter = 1;
  }
  if (gRef.Chapter < 1 || gRef.Chapter > chapters) return 0;
  const TInt count = header->GetVersesPerChapter(firstChapter + gRef.Chapter - 1);
  if (gRef.Verse < 1 || gRef.Verse > count) return 0;
  TInt verse = header->GetBookIndex(gRef.Book);
  for (TInt c = 0; c < gRef.Chapter - 1; ++c) verse += header->GetVersesPerChapter(firstChapter + c);
  gRef.VerseNumber = verse + gRef.Verse - 1;
  return 1;
}

int Parse(const std::string& reference) {
  std::string text = VBTrim(reference);
  for (char& c : text)
    if (c == '.' || c == ':' || c == '#') c = ' ';
  const std::vector<std::string> words = Words(text);
  const TDBControl* header = Header();
  if (words.empty() || header == nullptr) return 4;
  if (words[0] == "@") {
    const TInt books = header->BookCount();
    TInt position = 0;
    gRef.Chapter += 1;
    gRef.Verse = 1;
    if (FndVerse(false) == 1) {
      position = gRef.VerseNumber;
    } else if (gRef.Book + 1 >= books) {
      position = header->VersionStd.NumberOfVerses + 1;
    } else {
      gRef.Book += 1;
      gRef.Chapter = 1;
      if (FndVerse(false) != 1) return 1;
      position = gRef.VerseNumber;
    }
    std::string ignored;
    Vrs2Ref(position - 1, 1, ignored);
    return 0;
  }
  gRef.Chapter = 1;
  gRef.Verse = 1;
  gRef.Book = BookId(gCurrentMds->NoteType, gCurrentMds->NotePtr, words[0]);
  if (gRef.Book < 0) return 4;
  if (words.size() > 1 && !ReadNumber(RomanNumeralsToArabic(words[1]), gRef.Chapter)) return 4;
  if (words.size() > 2 && !ReadNumber(words[2], gRef.Verse)) return 5;
  return FndVerse(true) == 1 ? 0 : 6;
}

int SetRange(const std::string& text, Tht& ht) {
  const std::string prepared = PrepareLink(text);
  if (prepared.empty()) return kRangeEmpty;
  std::vector<std::string> tokens = Words(prepared);
  for (std::string& t : tokens) t = RomanNumeralsToArabic(t);
  auto token = [&tokens](std::size_t n) { return n < tokens.size() ? tokens[n] : std::string(); };

  LinkReader reader(ht);
  const TDBControl* header = Header();
  if (header != nullptr && gRef.Book >= 0 && gRef.Book < header->BookCount()) reader.book = header->GetBookAbr(gRef.Book);
  reader.chapter = std::to_string(gRef.Chapter);
  int previous = IsDigits(token(0)) ? 1 : 0;
  for (std::size_t step = 1; step < prepared.size(); ++step) {
    const std::string p = token(step - 1), t = token(step);
    const int current = TokenClass(t);
    const int result = reader.Step(kActions[previous][current], p, t);
    if (result >= 0) return result;
    previous = current;
  }
  return kRangeNoEnd;
}

int _GetRange(TNoteType noteType, TNotePtr notePtr, const std::string& text, TInt& first, TInt& last) {
  const std::string range = VBTrim(text);
  if (range.empty()) return 1;
  TInt from = 0, to = 0;
  std::string left = range, right = range;
  // Numbers part at their first dash; references only where the dash parts two of them.
  if (const std::size_t dash = noteType <= 3 ? range.find('-') : RangeDash(range); dash != std::string::npos) {
    left = VBTrim(range.substr(0, dash));
    right = VBTrim(range.substr(dash + 1));
  }
  int type = noteType;
  TInt probe = 0;
  if (type == ntNTS && ReadNumber(left, probe)) type = ntTPC;
  int result = 0;
  if (type >= 0 && type <= 3)
    result = NumberRange(type, left, right, from, to);
  else if (type == ntNTS || type == ntVSN)
    result = VerseRange(noteType, notePtr, left, right, from, to);
  if (result != 0) {
    first = -1;
    last = -2;
    return result;
  }
  first = from;
  last = to;
  return 0;
}
