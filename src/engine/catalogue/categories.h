// Unit BibleDat, category half: library category numbers (three digits per subject), their
// text forms, the valid numbers of the message file's category section and the program
// folder's Category.Lst, which names each known module's author, title, categories and
// language and overrides what the module says about itself.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

class TDBControl;

extern std::vector<TInt> gValidCategories;  // numbers of message section 17
extern TStringList gCategoryList;           // Category.Lst, sorted by abbreviation
extern TStringList gUndefinedModules;       // modules without author or categories

inline constexpr TInt kDictionaryCategory = 200;
inline constexpr TInt kUndefinedCategory = 900;

// Reads section 17 and Category.Lst once per run (a power user's file loses lines equal to
// their predecessor and is saved back), then reports every problem of the list through
// SignalContinue. Nothing happens while no message file is loaded.
void InitialCategories();
bool IsValidCategory(TInt number);

// External form: three characters at positions 1, 5, 9, ...; each number that is not valid
// is dropped with "Redefine Categories for Module: <name> <<text>>".
void ConvertToInternalCategories(const std::string& text, const std::string& moduleName,
                                 TCategories& categories);
// Valid numbers as three digits separated by blanks; an invalid one is skipped with
// "Invalid Module Category: <name> <<number>>".
std::string ConvertToExternalCategories(const TCategories& categories, const std::string& moduleName);
// Puts a valid number at index (or appends it); a number already present changes nothing.
void SetCategories(TDBControl& header, TInt index, TInt number);

// Brings a module's abbreviation case, author, title, language and categories in line with
// Category.Lst. Answers whether anything changed; a module the list does not name gets the
// defaults (Dictionary: category 200, its abbreviation as author; else "***Author not
// Specified***", "***Title not Specified***", category 900) and false.
bool GetModuleAuthorAndCategories(std::string& abbreviation, std::string& author, std::string& title,
                                  std::uint8_t moduleCode, std::uint8_t& language, TCategories& categories);

// "Undefined Modules: " and the collected names to the start-up log, when there are any.
void ShowUndefinedModules();
// Unit end: frees the three lists (the next use reads them again).
void FinalBibleDat();
