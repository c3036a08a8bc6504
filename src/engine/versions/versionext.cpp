// Version.Ext: the text half of a module header (names, people, categories, own book tables
// and fonts), one value per line, and the reduction of the tables before saving.
#include <algorithm>

#include "engine/catalogue/categories.h"
#include "engine/versions/charsetnames.h"
#include "engine/versions/dbcontrol.h"
#include "engine/data/stagedfiles.h"
#include "engine/versions/versification.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"

namespace {

// A value never spans lines: CR and LF inside it would shift every later line.
std::string OneLine(std::string value) {
  std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return value;
}

class TExtReader {
 public:
  TExtReader(const TStringList& lines, const std::string& fileName) : lines_(lines), fileName_(fileName) {}
  bool AtEnd() const { return next_ >= lines_.size(); }
  std::size_t Left() const { return lines_.size() - next_; }
  const std::string& Line() {
    if (AtEnd()) Fail("Unexpected End of File");
    return lines_[next_++];
  }
  TInt Number() {
    const std::string& text = Line();
    TInt value = 0;
    if (!ReadInt32(text, value)) Fail("Invalid Number <" + text + "> in line " + std::to_string(next_));
    return value;
  }
  // A count says how many lines follow; more than are left is damage, not a reason to
  // reserve memory.
  std::size_t Count() {
    const TInt count = Number();
    if (count < 0 || static_cast<std::size_t>(count) > Left())
      Fail("Invalid Count <" + std::to_string(count) + "> in line " + std::to_string(next_));
    return static_cast<std::size_t>(count);
  }
  [[noreturn]] void Fail(const std::string& what) const {
    Signal("BibleDat:VersionExtLoad - " + what + " " + fileName_);
  }

 private:
  const TStringList& lines_;
  const std::string& fileName_;
  std::size_t next_ = 0;
};

template <typename T>
void PutTable(TStringList& out, const std::vector<T>& table) {
  out.push_back(std::to_string(table.size()));
  for (const T& value : table) {
    if constexpr (std::is_same_v<T, std::string>)
      out.push_back(OneLine(value));
    else
      out.push_back(std::to_string(value));
  }
}

bool AllZero(const std::vector<TInt>& table) {
  return std::all_of(table.begin(), table.end(), [](TInt v) { return v == 0; });
}

}  // namespace

TStringList TDBControl::VersionExtLines() const {
  const TVersionExt& e = VersionExt;
  TStringList out;
  for (const std::string* value : {&e.ModuleShortTitle, &e.AssociatedBibleVersion, &e.ModuleTitle, &e.Author,
                                   &e.CopyrightHolder, &e.Creator, &e.CreationDatePlace})
    out.push_back(OneLine(*value));
  // The count is that of the numbers written: an invalid category is left out of both.
  const std::string categories = GetCategoriesStr();
  const std::size_t written = categories.empty() ? 0 : (categories.size() + 1) / 4;
  out.push_back(std::to_string(written));
  if (written != 0) out.push_back(categories);
  PutTable(out, e.BookNames);
  PutTable(out, e.BookAbbreviations);
  PutTable(out, e.BookIndex);
  PutTable(out, e.BookChapterIndex);
  PutTable(out, e.VersesPerChapter);
  out.push_back(OneLine(e.FontName));
  out.push_back(GetFontCharSetStr(e.FontCharSet));
  out.push_back(OneLine(e.FixedFontName));
  return out;
}

std::string TDBControl::VersionExtText() const {
  std::string text;
  for (const std::string& line : VersionExtLines()) text += line + "\r\n";
  return text;
}

void TDBControl::VersionExtFromLines(const TStringList& lines, const std::string& fileName) {
  TExtReader in(lines, fileName);
  TVersionExt e = VersionExt;
  e.ModuleShortTitle = in.Line();
  e.AssociatedBibleVersion = in.Line();
  e.ModuleTitle = VBTrim(in.Line());
  e.Author = VBTrim(in.Line());
  e.CopyrightHolder = in.Line();
  e.Creator = in.Line();
  e.CreationDatePlace = in.Line();
  e.Categories.clear();
  if (in.Number() >= 1) ConvertToInternalCategories(in.Line(), e.ModuleShortTitle, e.Categories);
  auto texts = [&in](std::vector<std::string>& table) {
    table.resize(in.Count());
    for (std::string& value : table) value = in.Line();
  };
  auto numbers = [&in](std::vector<TInt>& table) {
    table.resize(in.Count());
    for (TInt& value : table) value = in.Number();
  };
  texts(e.BookNames);
  texts(e.BookAbbreviations);
  numbers(e.BookIndex);
  numbers(e.BookChapterIndex);
  numbers(e.VersesPerChapter);
  // Files of older compilers end after the tables.
  if (!in.AtEnd()) {
    e.FontName = in.Line();
    e.FontCharSet = GetFontCharSet(in.Line(), fileName);
    e.FixedFontName = in.Line();
  }
  VersionExt = std::move(e);
}

bool TDBControl::VersionExtLoad(const std::string& folder) {
  TStringList lines;
  const std::string fileName = folder + "Version.Ext";
  if (!LoadFromFile(lines, fileName, false)) return false;
  VersionExtFromLines(lines, fileName);
  return true;
}

bool TDBControl::VersionExtSave(const std::string& folder) {
  VersionOptimizeStructures(*this);
  TStagedFiles files(folder);
  return files.StageWrite("Version.Ext", VersionExtText()) && files.Commit();
}

std::string TDBControl::GetCategoriesStr() const {
  return ConvertToExternalCategories(VersionExt.Categories, VersionExt.ModuleShortTitle);
}

bool IsBuiltInBookTable(const std::vector<std::string>& own, std::uint8_t moduleCode, TInt count,
                        bool abbreviations) {
  const TBuiltInVersification* v = BuiltInVersification(moduleCode);
  if (!v || count > static_cast<TInt>(own.size()) || count > v->Table->BookCount) return false;
  for (TInt i = 0; i < count; ++i) {
    const TBookCtl& book = v->Table->Books[i];
    if (own[i] != (abbreviations ? book.BookAbr : book.BookName)) return false;
  }
  return true;
}

void VersionOptimizeStructures(TDBControl& header) {
  TVersionExt& e = header.VersionExt;
  const TInt books = header.VersionStd.NumberOfBooks;
  const std::uint8_t code = header.VersionStd.ModuleCode;
  if (BuiltInVersification(code)) {
    if (IsBuiltInBookTable(e.BookNames, code, books, false)) e.BookNames.clear();
    if (IsBuiltInBookTable(e.BookAbbreviations, code, books, true)) e.BookAbbreviations.clear();
    e.BookIndex.clear();
    e.BookChapterIndex.clear();
    e.VersesPerChapter.clear();
    e.Categories.clear();
  } else if (code == 1) {
    e.Categories.clear();
  } else {
    e.BookNames.clear();
    e.BookAbbreviations.clear();
    e.BookIndex.clear();
    e.BookChapterIndex.clear();
    e.VersesPerChapter.clear();
  }
  for (std::vector<TInt>* table : {&e.BookIndex, &e.BookChapterIndex, &e.VersesPerChapter})
    if (AllZero(*table)) table->clear();
}
