// The definition file of a user text module, written from its notes control file for the
// Compile Module dialog's run of Compile Notes or Check Notes.
#pragma once

#include <string>

#include "foundation/basetypes.h"

struct TDefFileChecks {
  bool Strict = false, EmbeddedBrackets = false, Orphans = false, Grammar = false, AnCheck = false,
       BlankLines = false, SmartScrolling = false;
};
struct TDefFileTexts {
  std::string Categories, Creator, CreationDatePlace, CopyrightHolder, Author;
};

// Writes directory + compiledName + ".def" for the active text module abbreviation (after
// deleting any old one); false when the module is no active text module, its control file
// does not load or the file cannot be written. Every quoted value has its double quotes made
// single and its control bytes blanked, so no value can add keywords; the unquoted ones come
// from the program's tables or a validated abbreviation.
bool BuildDefFile(const std::string& abbreviation, const std::string& compiledName, const std::string& directory,
                  TFontCharSet fontCharSet, const TDefFileChecks& checks, const TDefFileTexts& texts);

// The highest note header of every note file of the module's note folders (the control file
// skipped); -1 when there is none.
TInt HighestNoteHeader(const std::string& modulePath, char suffix);
