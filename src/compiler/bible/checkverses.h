// The verse checker: reads every source book once before tokenising and reports missing,
// out-of-order and invalid verses, text before the first verse, and brackets, quotes and
// variant bars that do not balance within a verse or a chapter.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/versions/dbcontrol.h"
#include "foundation/basetypes.h"

// Sixteen counters, one per character of the bracket table (opening, closing per pair).
using TBracketCounters = std::array<TInt, 16>;

// Every book of the header from its source file; true when all passed. The source files are
// named by the run's source path and each book's standard abbreviation, unless a books.inp
// (the work folder's first, then the control path's) lists them. Verse-keyed text modules
// check the note files BuildInputFile lists, their brackets running on from file to file.
// The header is the compile header (note type 12, pointer -1) meanwhile. A cancel fails.
bool CheckVerses(const TDBControl& header);
// The books.inp a run reads: the work folder's (the run's own list), else the control path's
// (the user's); "" when neither exists.
std::string BooksInputPath();
// One source file of a run: its path and the name the status line shows for it.
struct TSourceFile {
  std::string Path, Shown;
};
// The source files of a run in book order: the lines of the books.inp BooksInputPath names
// (each shown by its path), else the source path followed by each book's standard
// abbreviation (shown by the abbreviation). A books.inp that cannot be read gives none, logs
// "Unable to Open " with its path and sets ok false.
std::vector<TSourceFile> RunSourceFiles(const TDBControl& header, bool& ok);
// The calling thread's step before each book of a pass over those files: a cancel ends the
// pass and sets ok false; otherwise the book's "Processing" status line.
std::function<bool(std::size_t)> SourceBookStart(const std::vector<TSourceFile>& files, bool& ok);
// One book's file; true when it passed.
bool CheckBook(const TDBControl& header, const std::string& file, TInt bookIndex, TBracketCounters& counters);
// With a key: compares the counters at that verse (position names the previous one) and
// answers true when an error was logged. Without (key empty): counts the line's characters.
bool CheckBrackets(const TDBControl& header, TBracketCounters& counters, const std::string& key,
                   const std::string& line, const std::string& position);
// Whether the line starts a verse; key gets the normalised key. For the module being compiled
// (compiler::CompileHeader()) of code BibleText, ApocryphaText or KoranText: the line's first
// five characters are digits, a note number, and the key is the reference ("c:v") of the verse
// it names in the reference version, or the five digits when it names none. Otherwise token 1
// is the key "c:v" (digits and colons, one character on each side of the first colon, an
// optional trailing "." removed).
bool CheckVerse(std::string& key, const std::string& line);
// Modules of code BibleText, ApocryphaText and KoranText: their sources are verse-keyed notes.
bool IsVerseKeyedTextModule(const TDBControl& header);
// The verse of the reference version a note number names (the New Testament first: notes 1 to
// T - F + 1 are verses F to T, the following ones verses 1 to F - 1); 0 when none.
TInt NoteToVerse(TInt note);
// A built verse-notes module holds its notes in the engine's numbering of the reference
// version (note 1 is its first verse s, the verses before s follow its last). The verse a note
// names, 0 when none; and the note of a verse, 0 when none.
TInt VerseNoteToVerse(TInt note);
TInt VerseToVerseNote(TInt verse);
// For verse-keyed text modules: writes books.inp in the run's work folder with the paths of the
// files "v?????" in the module's numbered note folders under the source path, in folder order.
// True when written (or not needed); false when it could not be.
bool BuildInputFile(const TDBControl& header);
