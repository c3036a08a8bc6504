// Writing language message files: the program's own Messages.<LNG> is built from UTF-8
// sources, one file per section named after the section ("ControlCmdButtons.txt"), and tests
// build their fixtures with the same routines.
#pragma once

#include <map>
#include <string>

#include "foundation/basetypes.h"

// Section bodies by section number, lines in the program's code page.
using TMessageBodies = std::map<int, TStringList>;

// Every header in table order, each followed by its body, and last the "_ZEnd" line with
// the check number.
TStringList BuildMessageFile(const TMessageBodies& bodies);
// Puts the check number of the lines before the last into the last line ("_ZEnd" + blank +
// five digits); a list without a last "_ZEnd" line gets one.
void SealMessageFile(TStringList& lines);

// One UTF-8 source text to body lines: lines right-trimmed, trailing empty lines dropped,
// converted to Windows-1252. Refuses (false, error set) a character the code page lacks and a
// line beginning with "_", which would read as a header.
bool ConvertMessageSource(const std::string& utf8, TStringList& lines, std::string& error);
// All sources of a folder; a file whose name is no section name is an error.
bool ReadMessageSources(const std::string& folder, TMessageBodies& bodies, std::string& error);

struct TMessageFileReport {
  bool readable = false;
  int sections = 0;       // header lines
  int stored = -1;        // the check number in the last line (-1 unreadable)
  int computed = 0;       // the check number of the lines as stored
  bool sound = false;     // the check number test passes
};
TMessageFileReport VerifyMessageFile(const std::string& path);
