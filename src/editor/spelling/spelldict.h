// Unit SpellRtns: the spelling dictionaries. Word lists (".Dct", one lower-case word a line,
// sorted by the main version's collation) with their sound-alike companions (".Ctl", "key
// word" lines in the program's case-insensitive order), the folders and configuration keys,
// the lists loaded for the run, keeping the files normalised, and the look-ups the checker
// makes. Everything lives in namespace Spell: several names meet the engine's and the
// editor window's (LoadDictionary, FindWord, gSpellAvailable).
//
// Windows kept a changed-since-normalised mark in each file's archive attribute. Here each
// folder holds ".SpellMarks": a line per file as it was when last normalised or rebuilt
// (size, modification time in nanoseconds, a digest of the content, name). A file the record
// does not match counts as changed; one whose time alone differs (a copy) is compared by its
// digest. The record is replaced whole after every normalise or rebuild.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

namespace Spell {

// ---- Loaded lists -------------------------------------------------------------------------
extern TStringList gSystemWords, gSystemSoundex, gUserWords, gUserSoundex;
extern TStringList gGreekWords, gHebrewWords, gLatinWords;
// The system folder holds a word list that is not an original-language list.
extern bool gSpellAvailable;
// Empties the seven lists and clears gSpellAvailable (tests).
void ResetSpell();

// ---- Names and tests ----------------------------------------------------------------------
inline constexpr const char* kSpellMarksName = ".SpellMarks";
// The folder followed by the configured name; "" when none is configured or the configured
// value is not a plain file name (a name may not reach outside its folder).
std::string GetSystemSpellDictionaryFileName();
std::string GetUserSpellDictionaryFileName();
// A file name without folder, not "." or "..", at most 255 characters.
bool IsPlainDictionaryName(const std::string& name);
// The word list's name without its last four characters, then ".Ctl".
std::string GetDictionaryControlFileName(const std::string& wordList);
// "Greek.Dct", "Hebrew.Dct", "Latin.Dct" (file names without case; the folder is ignored).
bool IsOriginalLanguageDictionary(const std::string& fileName);
// The extension is ".Dct" (file-name comparison).
bool IsSpellingDictionaryFileName(const std::string& fileName);
// "SpellSys" or "SpellUsr" (module-abbreviation comparison).
bool IsSpellingArchive(const std::string& moduleName);
// The file is not as its folder's record last saw it (or there is no record of it).
bool IsFileChanged(const std::string& file);
// Records the file as it is now in its folder's record (replaced atomically); false when the
// record could not be written.
bool MarkFileNormalised(const std::string& file);
// The "*.Dct" names (no folder) of a folder, in name order.
TStringList DictionaryFiles(const std::string& folder);

// ---- Orders -------------------------------------------------------------------------------
// Word lists: the main version's upper-case collation (a blank past the shorter end), bytes
// breaking ties, so sorting, adding and searching agree on one total order.
int CompareWords(const std::string& a, const std::string& b);
// Soundex lines: the program's fixed Windows-1252 fold, bytes breaking ties.
int CompareSoundexLines(const std::string& a, const std::string& b);
void SortWords(TStringList& words);
void SortSoundex(TStringList& lines);
// The word lower-cased through the main version's case map.
std::string LowerMain(const std::string& word);
// The soundex line of a word: its four-character key, a blank, the word.
std::string SoundexLine(const std::string& word);

// ---- Loading and maintenance --------------------------------------------------------------
void InitialSpell();
// Loads the word list (trimmed, blank lines dropped, sorted in memory when the file was not)
// and, when that worked, its soundex file; otherwise Soundex is emptied.
bool LoadDictionary(const std::string& wordList, TStringList& words, TStringList& soundex);
void LoadOrginalLanguageDictionaries(const std::string& file, TStringList& list);
void ClearSystemDictionary();
void ClearUserDictionary();
// Loads the file into list and normalises it when it is marked changed (a list that became
// empty is deleted). False when it did not load, became empty or could not be written.
bool CreateDictionaryFile(const std::string& wordList, TStringList& list);
bool CreateSoundexFileForDictionaryFile(const std::string& wordList, const std::string& soundexFile);
bool UpdateDictionaries(const std::string& folder);
// For the program's administrator the system folder is brought up to date (false for anyone
// else, whose run changes no file); gSpellAvailable is recomputed in any case.
bool UpdateSystemDictionaries();
bool UpdateUserDictionaries();

// ---- Look-up ------------------------------------------------------------------------------
// -1 for an empty list; the index of the word; otherwise -(lo + 1) of the binary search.
int FindWord(const std::string& word, const TStringList& list);
int FindWordSoundex(const std::string& key, const TStringList& soundex);
void FindMisspelledPossibles(const std::string& key, const TStringList& soundex, TStringList& possibles);
void FindLookupPossibles(const std::string& pattern, int prefixLength, const TStringList& words,
                         TStringList& possibles);
// Five digits; lower is closer.
std::string ScoreWord(const std::string& word, const std::string& candidate);

}  // namespace Spell
