// The tokeniser of the Bible-version builder and the sort of its work files.
//
// Tokenize reads every source file of the module, splits each line into punctuation pieces,
// words and Strong's numbers, and appends one fixed-size record per token to the sort work
// file of the token's length (SortWork.1 to SortWork.11 in the run's work folder):
//   kind (1 punctuation, 2 word, 3 Strong's number), the token (file n: n bytes; file 11:
//   blank-filled to 31), five verse digits, the flag byte (1 capital, 2 footnote, 4 and 8
//   variant reading 1 or 2).
// Records are collected in memory per file and handed to the file blocks in large pieces.
// FileSort then sorts one work file in memory.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

class TDBControl;

// Kinds of a sort record.
inline constexpr std::uint8_t kTokenPunctuation = 1, kTokenWord = 2, kTokenStrongs = 3;
// Longest token text; file 11 holds every token of 11 to 31 characters.
inline constexpr std::size_t kMaxTokenLength = 31;
inline constexpr TInt kHighestStrongsNumber = 8853;
// The verse text of a book before its first verse key.
inline constexpr const char* kNoVerseYet = "$$$$$";

// Record size of sort file n (1 to 11).
int SortRecordSize(int n);

// Tokenises every book of the header into the sort files; true when no book failed and at
// least one word record was written.
bool Tokenize(const TDBControl& header);

// Formats a compiler error with its position (by the module's kind), counts it in ErrorCount
// (twice for the minor kinds), adds an edit error where the module kind has them and logs it
// with severity 3. The header gives the kind; without one the Bible-version form is used.
void ErrorLog(const std::string& message);
void ErrorLog(const TDBControl& header, const std::string& message);

// Sorts a file of fixed-size records ascending by their bytes (unsigned, whole record), then
// verifies the order and rewrites the file in place (replaced by rename). A missing file and
// one of fewer than two records count as sorted.
bool FileSort(const std::string& fileName, int recordSize);

namespace Tokeniser {

// Tokenises one source file as book bookIndex (0-based); true when no failure was found.
// The sort files must be open for writing (OpenSortFiles(3)); FlushTokens hands what is
// collected to them.
bool TokenizeBook(const TDBControl& header, const std::string& file, TInt bookIndex);

// Appends one record to the sort file of the token's length and counts it. A verse text that
// is not a number raises "Inavlid Verse Id - <text>". False when the file cannot take it.
bool WriteToken(std::uint8_t kind, std::uint8_t flag, const std::string& token, const std::string& verseText);

// Hands every collected record to its sort file; false when a write failed.
bool FlushTokens();
// Drops collected records and clears the unit's state (tests, and after a failed run).
void ResetTokeniser();

}  // namespace Tokeniser
