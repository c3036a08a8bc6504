// Unit DictLib: the system dictionary "SysDct" (one word list over every installed
// dictionary) and the system library "SysLib" (every topic module by content, author and
// title, once over all languages and once per language), rebuilt when the configuration asks
// for it; the tests that recognise them and the selection entry that link look-ups write.
#pragma once

#include <cstdint>
#include <string>

#include "engine/stringlist.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// Sets the rebuild flags for the current catalogue entry; true when one was set.
bool UpdateDictionaryAndLibrary();
// Builds what the rebuild flags ask for and clears each flag whose build succeeded.
void BuildSystemDictionaryAndLibrary();
// For a word found at position in the item list: writes the selection entry (note 2950 of
// "SysDct") when the word stands at more than one position, and points noteptr and position
// at it. The word is lower case.
bool BuildSelectionDictionaryEntry(TNoteType noteType, TNotePtr& notePtr, const TVerseStringList& items,
                                   const std::string& loadKey, int& position, const std::string& word);
