// The word count of a search or cross-reference window: how often a word stands in the
// verses of the window's list, case-sensitive or with the module's own case table.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

inline constexpr int kWordCountMessages = 268;
inline constexpr int kWordCountHistory = 0;
inline constexpr int kWordCountHelpTopic = 94;

// Occurrences of the pattern in the text; each one found has its first character made
// character 1 before the search goes on, so overlapping occurrences that begin after it
// count too ("aa" in "aaa" is 2). An empty pattern counts 0.
int CountOccurrences(std::string text, const std::string& pattern);

// The dialog's OK over the verse list (element 0 the count): -1 when the trimmed word is
// empty (nothing happens), else the total.
int WordCount(TNoteType noteType, TNotePtr notePtr, const TVerseListArray& verses, std::uint8_t displayOptions,
              const std::string& word, bool caseSensitive);
