// Verse-list files (".Lst"): the writer (BuildVerseList, VLPut) and the reader (VLGet) of the
// File > Export and Import > Verse List dialog and the verse-list editor.
//
// A file is an optional title line, one empty line, then reference lines of one book each:
// "#", blank, the book as the main version abbreviates it, blank, chapter groups ("c:v", two
// blanks before each further one; verses "," apart; a run "first-last", the last with its own
// chapter when the run crosses one). Several lists may follow one another; every line that
// begins with "#" is read.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

namespace VLForm {

// The line size that keeps every list on one line per book.
inline constexpr std::int64_t kUnlimitedLineSize = 2147483647;
// Bounds of what a read takes in: the file's bytes and the verses of the lists.
inline constexpr std::int64_t kMaxFileBytes = 8 * 1024 * 1024;
inline constexpr std::int64_t kMaxVerses = 1000000;
// At most this many boxes for bad "#" lines; the rest are counted in one more.
inline constexpr int kMaxLineMessages = 10;

// The lines of one list in a file (references of the main version). A new line starts with a
// new book or when the line is already longer than lineSize, never between a run's "-" and its
// last verse; entries without a reference (version switches) are left out.
TStringList BuildVerseList(const std::string& title, const TVerseListArray& list, std::int64_t lineSize);

// A name without a folder lies in the user data folder.
std::string VerseListPath(const std::string& name);

// Writes the list's lines at gOpt's printer line size: with append behind the file's bytes as
// they are (a line end added when they lack one), else in place of the file. The file is
// replaced whole; on any failure it stays byte for byte, the failure is shown and logged
// ("VLForm:VLPut2 - Unable to write line for file: " and the name) and the answer is false.
bool VLPut(const std::string& fileName, bool append, const std::string& title, const TVerseListArray& list);

// Reads the file's lists behind gUserVerseList (append) or alone, then gVerseList and
// gUserVerseList both hold them. A "#" line that is no passage is shown with message 94 (file,
// line number, line; ten boxes at most, then one with the count of the rest; each one logged)
// and reading goes on. A file that cannot be opened or read whole, or that holds more than the
// bounds, is shown with message 327, leaves both lists as they were and answers false.
bool VLGet(const std::string& fileName, bool append);

}  // namespace VLForm
