// The verse checker: reads every source book once before tokenising and reports missing,
// out-of-order and invalid verses, text before the first verse, and brackets, quotes and
// variant bars that do not balance within a verse or a chapter.
#pragma once

#include <array>
#include <string>

#include "engine/dbcontrol.h"
#include "foundation/basetypes.h"

// Sixteen counters, one per character of the bracket table (opening, closing per pair).
using TBracketCounters = std::array<TInt, 16>;

// Every book of the header from its source file; true when all passed. The source files are
// named by the run's source path and each book's standard abbreviation, unless a books.inp
// (the work folder's first, then the control path's) lists them. A cancel fails the check.
bool CheckVerses(const TDBControl& header);
// One book's file; true when it passed.
bool CheckBook(const TDBControl& header, const std::string& file, TInt bookIndex, TBracketCounters& counters);
// With a key: compares the counters at that verse (position names the previous one) and
// answers true when an error was logged. Without (key empty): counts the line's characters.
bool CheckBrackets(const TDBControl& header, TBracketCounters& counters, const std::string& key,
                   const std::string& line, const std::string& position);
// Token 1 of the line is a verse key "c:v" (digits and colons, one character on each side of
// the first colon, an optional trailing "." removed into key).
bool CheckVerse(std::string& key, const std::string& line);
