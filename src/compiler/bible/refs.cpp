#include "compiler/bible/refs.h"

#include <sys/stat.h>

#include <array>
#include <map>
#include <string_view>

#include "engine/catalogue/biblectl.h"
#include "engine/enginelinks.h"
#include "engine/versions/dbcontrol.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/versions/versification.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/text/vb.h"

namespace compiler {
namespace {

// Further abbreviations of Bible versions with their book numbers from 1, in compare order.
struct TFurtherAbbreviation {
  std::string_view Text;
  TInt Book;
};
constexpr std::array<TFurtherAbbreviation, 21> kFurtherAbbreviations = {{
    {"Ju", 7},   {"Ca", 22},   {"Cant", 22}, {"Jno", 43}, {"Mk", 41},   {"Phi", 50},  {"1Jno", 62},
    {"2Jno", 63}, {"3Jno", 64}, {"Jn", 43},   {"1Jn", 62}, {"2Jn", 63},  {"3Jn", 64},  {"Ss", 22},
    {"Lk", 42},  {"Jo", 43},   {"Apoc", 66}, {"1Kgs", 11}, {"2Kgs", 12}, {"Pss", 19}, {"Phlm", 57},
}};

const TDBControl* gCompileHeader = nullptr;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number of digits only; -1 otherwise.
TInt Number(const std::string& text) {
  if (text.empty() || text.size() > 9) return -1;
  TInt value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The standard Bible, for a module the catalogue cannot give.
const TDBControl& StandardBible() {
  static const TDBControl header = [] {
    TDBControl h;
    h.VersionStd.ModuleCode = kModuleCodeBible;
    h.VersionStd.NumberOfBooks = kBibleBookCount;
    h.VersionStd.NumberOfChapters = kBibleChapterCount;
    h.VersionStd.NumberOfVerses = kBibleVerseCount;
    h.VersionStd.FirstNTVerse = kFirstNTVerse;
    return h;
  }();
  return header;
}

// Works on the headers alone: the compile header for the module being compiled, the header
// in the catalogued module's folder for any other (the standard Bible when it has none).
class HeaderReferences : public References {
 public:
  TInt RefToVrs(TNoteType noteType, TNotePtr notePtr, const std::string& reference) override {
    const TDBControl* header = Header(noteType, notePtr);
    return header != nullptr ? HeaderRefToVrs(*header, noteType, notePtr, reference) : 0;
  }
  std::string VrsToRef(TNoteType noteType, TNotePtr notePtr, TInt verse, int style) override {
    const TDBControl* header = Header(noteType, notePtr);
    return header != nullptr ? HeaderVrsToRef(*header, verse, style) : std::string();
  }
  const TDBControl* Header(TNoteType noteType, TNotePtr notePtr) override {
    if (noteType == kCompileNoteType && notePtr == kCompileNotePtr) return CompileHeader();
    std::string folder;
    TCatalogueQueries& catalogue = *engineLinks().catalogue;
    if (catalogue.FindModuleType(noteType, notePtr)) {
      if (catalogue.GetModuleDBCode() == 1) folder = catalogue.GetModuleNoteControlPath();
      catalogue.EndAccess();
    }
    if (folder.empty()) return &StandardBible();
    if (folder.back() != '/') folder += '/';
    // Read again when Version.Dat changed (a batch may rebuild the version meanwhile).
    struct stat st {};
    if (::stat((folder + "Version.Dat").c_str(), &st) != 0) return &StandardBible();
    Loaded& entry = loaded_[folder];
    if (entry.header == nullptr || entry.size != st.st_size || entry.mtime.tv_sec != st.st_mtim.tv_sec ||
        entry.mtime.tv_nsec != st.st_mtim.tv_nsec) {
      entry.header = std::make_unique<TDBControl>();
      entry.size = st.st_size;
      entry.mtime = st.st_mtim;
      if (!entry.header->VersionLoad(folder, folder)) {
        loaded_.erase(folder);
        return &StandardBible();
      }
    }
    return entry.header.get();
  }

 private:
  struct Loaded {
    std::unique_ptr<TDBControl> header;
    off_t size = 0;
    timespec mtime{};
  };
  std::map<std::string, Loaded> loaded_;
};

std::unique_ptr<References>& Installed() {
  static std::unique_ptr<References> installed;
  return installed;
}

}  // namespace

References& references() {
  if (!Installed()) Installed() = std::make_unique<HeaderReferences>();
  return *Installed();
}
void SetReferences(std::unique_ptr<References> references) { Installed() = std::move(references); }
void ResetReferences() {
  Installed().reset();
  gCompileHeader = nullptr;
}

void SetCompileHeader(const TDBControl* header) { gCompileHeader = header; }

const TDBControl* CompileHeader() {
  if (gCompileHeader != nullptr) return gCompileHeader;
  if (gCurrentMds != nullptr && gCurrentMds->NoteType == kCompileNoteType && gCurrentMds->NotePtr == kCompileNotePtr)
    return gCurrentMds->DBControl.get();
  return nullptr;
}

CompileHeaderScope::CompileHeaderScope(const TDBControl& header) : previous_(gCompileHeader) {
  gCompileHeader = &header;
}
CompileHeaderScope::~CompileHeaderScope() { gCompileHeader = previous_; }

std::string StandardBookAbbreviation(const TDBControl& header, TInt book) {
  const TBuiltInVersification* builtIn = BuiltInVersification(header.VersionStd.ModuleCode);
  if (builtIn != nullptr && book >= 0 && book < builtIn->Table->BookCount)
    return std::string(builtIn->Table->Books[book].BookAbr);
  return header.GetBookAbr(book);
}

TInt HeaderBookId(const TDBControl& header, TNoteType noteType, TNotePtr notePtr, const std::string& bookText) {
  std::string t = Lower(noteType, notePtr, TrimBlanks(bookText));
  if (t.size() < 2) return -1;
  const std::size_t raised = IsDigit(t[0]) ? 1 : 0;
  t[raised] = ToUpper(noteType, notePtr, t[raised]);
  const bool bible = header.VersionStd.ModuleCode == kModuleCodeBible;
  const TInt books = header.VersionStd.NumberOfBooks;
  if (t.size() <= 4) {
    if (bible)
      for (TInt n = 0; n < books; ++n)
        if (StandardBookAbbreviation(header, n) == t) return n;
    for (TInt n = 0; n < books; ++n)
      if (header.GetBookAbr(n) == t) return n;
  }
  if (bible)
    for (const TFurtherAbbreviation& f : kFurtherAbbreviations)
      if (f.Text == t && f.Book <= books) return f.Book - 1;
  for (TInt n = 0; n < books; ++n)
    if (header.GetBooks(n).compare(0, t.size(), t) == 0) return n;
  return -1;
}

TInt HeaderRefToVrs(const TDBControl& header, TNoteType noteType, TNotePtr notePtr, const std::string& reference) {
  std::string text = reference;
  for (char& c : text)
    if (c == ':' || c == '.' || c == '#') c = ' ';
  text = Lower(noteType, notePtr, TrimBlanks(text));
  if (text.empty()) return 0;
  std::string book = DllMisc::Token(text, 1);
  if (book.size() == 1 && IsDigit(book[0]) && text.size() > 1) {
    const std::size_t rest = text.find_first_not_of(' ', 1);
    text = text.substr(0, 1) + (rest == std::string::npos ? std::string() : text.substr(rest));
    book = DllMisc::Token(text, 1);
  }
  const std::string chapterText = RomanNumeralsToArabic(DllMisc::Token(text, 2));
  const std::string verseText = DllMisc::Token(text, 3);
  TInt chapter = Number(chapterText.empty() ? "1" : chapterText);
  TInt verseInChapter = Number(verseText.empty() ? "1" : verseText);
  if (chapter < 0 || verseInChapter < 0) return 0;
  const TInt b = HeaderBookId(header, noteType, notePtr, book);
  if (b < 0) return 0;
  TInt verse = header.GetBookIndex(b);
  const TInt firstChapter = header.GetBookChapterIndex(b);
  const TInt chapters = header.GetBookChapterIndex(b + 1) - firstChapter;
  if (chapters == 1 && chapter > 1 && verseText.empty()) {
    verseInChapter = chapter;
    chapter = 1;
  }
  if (chapters < chapter) return 0;
  const TInt wanted = chapter < 1 ? 1 : chapter;
  for (TInt c = 0; c < wanted - 1; ++c) verse += header.GetVersesPerChapter(firstChapter + c);
  if (header.GetVersesPerChapter(firstChapter + wanted - 1) < verseInChapter) return 0;
  return verse + verseInChapter - 1;
}

std::string HeaderVrsToRef(const TDBControl& header, TInt verse, int style) {
  const TVersionStd& v = header.VersionStd;
  const TNoteType noteType = ModuleCodeToNoteType(v.ModuleCode);
  const TInt total = v.NumberOfVerses;
  const bool extra = verse == total + 1 && noteType != ntNTS && noteType != ntVSN;
  if (verse < 1 || (verse > total && !extra)) return {};
  if (noteType == ntTPC) return std::to_string(verse);
  const TInt books = v.NumberOfBooks;
  if (books < 1) return {};
  TInt book = 0;
  while (book + 1 < books && verse >= header.GetBookIndex(book + 1)) ++book;
  TInt chapter = v.ModuleCode == kModuleCodeBook ? 0 : 1;
  TInt rest = verse - header.GetBookIndex(book) + 1;
  const TInt firstChapter = header.GetBookChapterIndex(book);
  const TInt endChapter = header.GetBookChapterIndex(book + 1);
  TInt c = firstChapter;
  while (c < endChapter && rest > header.GetVersesPerChapter(c)) {
    rest -= header.GetVersesPerChapter(c);
    ++c;
    ++chapter;
  }
  if (c >= endChapter) {  // a verse after the last chapter
    chapter = endChapter - firstChapter;
    rest = header.GetVersesPerChapter(endChapter - 1);
  }
  std::string part;
  switch (style) {
    case kRefStyleModule: part = header.GetBookAbr(book); break;
    case kRefStyleStandard: part = StandardBookAbbreviation(header, book); break;
    case kRefStyleName:
      part = header.GetBooks(book);
      if (!part.empty() && part[0] <= '3') part.insert(1, " ");
      break;
    default: break;
  }
  return TrimBlanks(part + " " + std::to_string(chapter) + ":" + std::to_string(rest));
}

}  // namespace compiler
