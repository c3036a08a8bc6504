// Unit DictLib: the system dictionary "SysDct" (one word list over every installed
// dictionary) and the system library "SysLib" (every topic module by content, author and
// title, once over all languages and once per language), rebuilt when the configuration asks
// for it; the tests that recognise them and the selection entry that link look-ups write.
//
// Both modules are text databases in the user data folder. A rebuild replaces each note file
// whole and atomically: the old file stays until the new one is complete, and a rebuild flag
// is cleared only after its build succeeded, so a failed build runs again next time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/notes/stringlist.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
struct TNoteControl;

inline constexpr const char* kSystemDictionaryAbr = "SysDct";
inline constexpr const char* kSystemLibraryAbr = "SysLib";
inline constexpr std::uint8_t kSystemDictionaryCode = 8;   // Dictionary
inline constexpr std::uint8_t kSystemLibraryCode = 19;     // LibraryIndex
// The note of "SysDct" that holds the selection entry of a link look-up.
inline constexpr TInt kSelectionEntryNote = 2950;
// Notes of one language block of "SysLib": 50 * block + 0, 1, 2.
inline constexpr TInt kLibraryBlockNotes = 50;
inline constexpr TInt kLastLibraryBlockNote = 2850;
inline constexpr const char* kConsolidatedLanguageLibrary = "ConsolidatedLanguageLibrary";
inline constexpr const char* kRebuildSystemDictionary = "RebuildSystemDictionary";
inline constexpr const char* kRebuildSystemLibrary = "RebuildSystemLibrary";
// Message sections: the dictionary's title and module lists, the by-author head, the
// library's title and contents template.
inline constexpr int kMsgSystemDictionary = 26, kMsgSystemLibraryByAuthor = 27, kMsgSystemLibraryByContent = 28;

// One topic module in the build lists. A slot whose module has gone stays empty (no Abr).
struct TItem {
  std::string Abr;
  TNotePtr NotePtr = -1;
  std::string Title;   // " (Text)" appended for a text database
  std::string Author;  // "***" when the module names none
  TCategories Categories;
  std::uint8_t ModuleCode = 0;
  TInt NoteIndex = 0;
  std::uint8_t FontTranslate = 0;
  std::string Language;  // language name; empty for English
};
using TItems = std::vector<TItem>;

// The note pointer of "SysDct"; -1 until it is known.
extern TNotePtr gSystemDictionaryNotePtr;

// What the unit asks of the main window: whether a menu item is checked. The default
// answers false.
using TMenuCheckQuery = std::function<bool(const std::string& menuItem)>;
TMenuCheckQuery& SystemDictionaryMenuQuery();

// Sets the rebuild flags for the current catalogue entry; true when one was set.
bool UpdateDictionaryAndLibrary();
// Builds what the rebuild flags ask for and clears each flag whose build succeeded.
void BuildSystemDictionaryAndLibrary();

// Unloads every word list, then lists every topic module but the two generated ones, sorted
// by title and author (a "_" text twin of a compiled module left out).
void GetTopicModules(TItems& items);
// Appends the item of the module (an empty slot, after a message, when it is missing).
void AddItem(TItems& items, const std::string& name);
// True when the build is done: "SysDct" written, or fewer than two dictionaries (nothing
// built). False when a step failed; the old module then stays as it was.
bool BuildSystemDictionary(const TItems& items);
// Turns repeated keys of following entry lines (external form) into blanks: "key rest" and
// "key, rest" after an entry "key" become sub-entries of it.
void FixDictionaryEntriesIndentation(TStringList& lines);
// True when "SysLib" was written (or there was nothing to list).
bool BuildSystemLibrary(const TItems& items);

namespace DictLib {
// The distinct languages of the items, sorted, the consolidated entry first; a single
// language gives the consolidated entry alone, no items nothing.
TStringList GetLanguages(const TItems& items);
// Replaces the first occurrence of token in the line by the number.
void RelocateBaseIndex(std::string& line, const std::string& token, TInt number);
// The consolidated entry takes every item, another entry the items of exactly that language.
bool SelectLanguage(const TItem& item, const std::string& language);
// "\\==> ABR index\\".
std::string BuildLibraryKey(const TItem& item);
// " [language]", empty for English.
std::string BuildLanguage(const TItem& item);
// Appends the by-author lines of the items of the category (-1: every one) and language.
void BuildSystemLibraryByAuthor(const TItems& items, TStringList& lines, TInt category, const std::string& language);
// Fills a contents template for a language entry.
void BuildSystemLibraryByContent(const TItems& items, TStringList& lines, const std::string& language);
// The by-title word list of a language, in the internal form.
void BuildSystemLibraryByTitle(const TItems& items, TStringList& lines, const std::string& language);
// Drops template link lines (from the fifth line on) whose module is missing or, for one
// language, of another language.
void PurgeItems(TStringList& lines, const std::string& language);
// One pass of heading removal from the last line up to the fifth; true when one went.
bool PurgeHeadings(TStringList& lines);
}  // namespace DictLib

// For a word found at position in the item list: writes the selection entry (note 2950 of
// "SysDct") when the word stands at more than one position, and points noteptr and position
// at it. The word is lower case.
bool BuildSelectionDictionaryEntry(TNoteType noteType, TNotePtr& notePtr, const TVerseStringList& items,
                                   const std::string& loadKey, int& position, const std::string& word);

bool IsSystemDictionary(TNoteType noteType, TNotePtr notePtr);
bool IsSystemLibrary(TNoteType noteType, TNotePtr notePtr);
// The selection entry of the system dictionary.
bool IsCompositeDictionaryEntry(TNoteType noteType, TNotePtr notePtr, TInt noteNumber);
// The note pointer of "SysDct", -1 while it is not installed. Looked up again after the
// catalogue changed, so a remembered pointer never names another module.
TNotePtr GetSystemDictionaryNotePtr();
// The text up to its first "  [" (the source dictionary's mark).
std::string SystemDictionaryEntry(const std::string& text);
// Loads the catalogue's default dictionary when word look-up in the floating window is on.
void LoadDefaultDictionary();
// Notes control defaults with the abbreviation, the code, its note type and no associated
// version.
void InitializeNoteControl(TNoteControl& record, const std::string& abbreviation, std::uint8_t moduleCode);

// Lets the foundation's entry search recognise the system dictionary and its entries
// (keeps the module text services that were installed before for everything else).
void InstallSystemDictionaryTextServices();

// Forgets the note pointer, puts the menu query back and removes the text services (tests).
void ResetSystemDictionary();
