#include "engine/catalogue/categories.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/catalogue/biblectl.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

std::vector<TInt> gValidCategories;
TStringList gCategoryList;
TStringList gUndefinedModules;

namespace {

bool gCategoriesLoaded = false;
constexpr std::uint8_t kDictionaryCode = 8;


std::string Abbreviation(const std::string& line) { return Tools::Token(line, 1); }

bool AllBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool KnownLanguage(const std::string& text) {
  return !text.empty() && text != "Undefined" && GetLanguageCode(text) != kNoLanguage;
}

// The valid numbers of a blank-separated list; every piece that is not one is handed to
// `bad` when given.
TCategories CategoryNumbers(const std::string& list, const std::function<void(const std::string&)>& bad) {
  TCategories numbers;
  for (int k = 1;; ++k) {
    const std::string piece = Tools::Token(list, k);
    if (piece.empty()) break;
    TInt value = 0;
    if (ReadInt32(piece, value) && IsValidCategory(value))
      numbers.push_back(value);
    else if (bad)
      bad(piece);
  }
  return numbers;
}

void ValidateCategoryList() {
  std::string previous;
  for (std::size_t i = 0; i < gCategoryList.size(); ++i) {
    const std::string& line = gCategoryList[i];
    const std::string abbreviation = Abbreviation(line);
    if (i > 0 && CompareModuleAbr(abbreviation, previous) == 0)
      SignalContinue("Duplicate Entry for (" + abbreviation + ")");
    previous = abbreviation;
    const std::string categories = Tools::Token(line, 4);
    if (categories.empty()) SignalContinue("Missing Category for (" + abbreviation + ")");
    CategoryNumbers(categories, [&abbreviation](const std::string& piece) {
      SignalContinue("Invalid Category " + piece + " (" + abbreviation + ")");
    });
    const std::string language = Tools::Token(line, 5);
    if (!language.empty() && language != "Undefined" && !KnownLanguage(language))
      SignalContinue("Invalid Language " + language + " (" + abbreviation + ")");
  }
}

void EnsureCategories() {
  if (!gCategoriesLoaded) InitialCategories();
}

// The list line of a module: bisection on the first token; when no middle line matched,
// the lower and then the upper bound are tried, the upper winning.
int FindCategoryLine(const std::string& abbreviation) {
  const int n = static_cast<int>(gCategoryList.size());
  if (n == 0) return -1;
  int lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const int c = CompareModuleAbr(abbreviation, Abbreviation(gCategoryList[mid]));
    if (c == 0) return mid;
    if (c < 0)
      hi = mid;
    else
      lo = mid;
  }
  int found = -1;
  if (CompareModuleAbr(abbreviation, Abbreviation(gCategoryList[lo])) == 0) found = lo;
  if (CompareModuleAbr(abbreviation, Abbreviation(gCategoryList[hi])) == 0) found = hi;
  return found;
}

}  // namespace

void InitialCategories() {
  if (gCategoriesLoaded || !gMessageList) return;
  gCategoriesLoaded = true;
  TStringList names;
  std::vector<std::int32_t> numbers;
  GetMessageList(17, names, numbers, "");
  gValidCategories.clear();
  for (std::int32_t n : numbers)
    if (n > 0) gValidCategories.push_back(n);

  gCategoryList.clear();
  const std::string file = gProgramPath + "Category.Lst";
  TStringList lines;
  if (LoadFromFile(lines, file, false))
    for (std::string& line : lines)
      if (!AllBlank(line)) gCategoryList.push_back(std::move(line));
  std::stable_sort(gCategoryList.begin(), gCategoryList.end(), [](const std::string& a, const std::string& b) {
    const int c = CompareModuleAbr(Abbreviation(a), Abbreviation(b));
    return c != 0 ? c < 0 : CompareModuleAbr(a, b) < 0;
  });
  if (gPowerUser) {
    const auto end = std::unique(gCategoryList.begin(), gCategoryList.end());
    if (end != gCategoryList.end()) {
      gCategoryList.erase(end, gCategoryList.end());
      SaveToFile(gCategoryList, file, false);
    }
  }
  ValidateCategoryList();
}

bool IsValidCategory(TInt number) {
  EnsureCategories();
  return std::find(gValidCategories.begin(), gValidCategories.end(), number) != gValidCategories.end();
}

void ConvertToInternalCategories(const std::string& text, const std::string& moduleName, TCategories& categories) {
  categories.clear();
  for (std::size_t p = 0; p < text.size(); p += 4) {
    TInt value = 0;
    if (!ReadInt32(text.substr(p, 3), value)) value = -1;
    if (value == -1 || !IsValidCategory(value)) {
      SignalContinue("Redefine Categories for Module: " + moduleName + " <" + text + ">");
      continue;
    }
    categories.push_back(value);
  }
}

std::string ConvertToExternalCategories(const TCategories& categories, const std::string& moduleName) {
  std::string text;
  for (TInt value : categories) {
    if (!IsValidCategory(value)) {
      SignalContinue("Invalid Module Category: " + moduleName + " <" + std::to_string(value) + ">");
      continue;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(value));
    if (!text.empty()) text += ' ';
    text += digits;
  }
  return text;
}

void SetCategories(TDBControl& header, TInt index, TInt number) {
  if (!IsValidCategory(number)) {
    SignalContinue("BibleDat.SetCategories Invalid category: " + std::to_string(number) + " (" +
                   header.VersionExt.ModuleShortTitle + ")");
    return;
  }
  TCategories& c = header.VersionExt.Categories;
  if (std::find(c.begin(), c.end(), number) != c.end()) return;
  if (index >= 0 && index < static_cast<TInt>(c.size()))
    c[index] = number;
  else
    c.push_back(number);
}

bool GetModuleAuthorAndCategories(std::string& abbreviation, std::string& author, std::string& title,
                                  std::uint8_t moduleCode, std::uint8_t& language, TCategories& categories) {
  EnsureCategories();
  const int found = FindCategoryLine(abbreviation);
  if (found >= 0) {
    const std::string& line = gCategoryList[found];
    bool changed = false;
    auto take = [&changed](std::string& field, const std::string& value) {
      if (field != value) {
        field = value;
        changed = true;
      }
    };
    take(abbreviation, Abbreviation(line));
    take(author, Tools::Token(line, 2));
    const std::string listTitle = Tools::Token(line, 3);
    if (listTitle != "*") take(title, listTitle);
    const std::string listLanguage = Tools::Token(line, 5);
    if (KnownLanguage(listLanguage)) {
      const std::uint8_t code = GetLanguageCode(listLanguage);
      if (language != code) {
        language = code;
        changed = true;
      }
    }
    TCategories listed = CategoryNumbers(Tools::Token(line, 4), nullptr);
    if (listed != categories) {
      categories = std::move(listed);
      changed = true;
    }
    return changed;
  }
  if (moduleCode == kDictionaryCode) {
    categories = {kDictionaryCategory};
    if (author.empty()) author = abbreviation;
  }
  if (CompareModuleAbr(abbreviation, "SysDct") != 0) {
    if ((author.empty() || categories.empty()) && abbreviation.find('_') == std::string::npos &&
        std::find(gUndefinedModules.begin(), gUndefinedModules.end(), abbreviation) == gUndefinedModules.end())
      gUndefinedModules.push_back(abbreviation);
    if (author.empty()) author = "***Author not Specified***";
    if (title.empty()) title = "***Title not Specified***";
    if (categories.empty()) categories = {kUndefinedCategory};
  }
  return false;
}

void ShowUndefinedModules() {
  if (gUndefinedModules.empty()) return;
  std::string names;
  for (const std::string& name : gUndefinedModules) names += (names.empty() ? "" : " ") + name;
  StartupLog("Undefined Modules: " + names);
}

void FinalBibleDat() {
  gValidCategories.clear();
  gCategoryList.clear();
  gUndefinedModules.clear();
  gCategoriesLoaded = false;
}
