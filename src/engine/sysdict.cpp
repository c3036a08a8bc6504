#include "engine/sysdict.h"

// Placeholder bodies; the builder replaces them.
bool UpdateDictionaryAndLibrary() { return false; }
void BuildSystemDictionaryAndLibrary() {}
bool BuildSelectionDictionaryEntry(TNoteType, TNotePtr&, const TVerseStringList&, const std::string&, int&,
                                   const std::string&) {
  return false;
}
