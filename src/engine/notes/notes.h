// Note modules: which note numbers exist for each note type, where the text of a note lives
// (note files of a text module, single-note "x" files, notes of a database module) and how
// one note is opened and read line by line. At most one note is open at a time.
//
// Note numbers, aliases and abbreviations become file names: only numbers NoteChk accepts
// (0 to 99,999 at most, so five digits always name the note) and plain names make paths.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/notes/stringlist.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
struct TFileRec;
struct Tht;

// The title of a module that is never read.
inline constexpr const char* kInstallFilesTitle = "Install Files - DO NOT ACCESS";
// Database notes longer than this are cached; the cache holds at most kNoteCacheEntries.
inline constexpr std::size_t kNoteCacheMinimum = 2048;
inline constexpr int kNoteCacheEntries = 21;
// Highest note number that five digits name.
inline constexpr TInt kHighestNoteNumber = 99999;

// One cached long database note.
struct TNoteCache {
  TNoteCache* Next = nullptr;
  TNotePtr NotePtr = -1;
  TNoteType NoteType = 12;
  TInt NoteNmbr = 0;
  std::string Text;
};

// Reader state.
extern TFileRec* gNoteFile;            // the open note file; null when none
extern TInt gNoteDatabaseHandle;       // catalogue handle of the database note; -1 for a file
extern TInt gNoteTextPos;              // 1-based read position in gNoteText; -1 exhausted

// The decoding of a database note (type, pointer, note number in the module's numbering):
// when set, it supplies the decoded text in place of the module's data set (tests).
extern std::function<bool(TNoteType, TNotePtr, TInt, std::string&)> gNoteDatabaseDecode;
// Replaces NoteFmt for the conversion of a non-raw line ("||" + line + "||") when set (tests).
extern std::function<std::string(const std::string&)> gNoteFormatter;

// ---- Numbering and paths -------------------------------------------------------------------

// Greek 0..5999 without 2717 and 3203..3302, Hebrew 0..8853, topics 0..99,999, images
// 0..1999, verse notes 0..31,102; the module must be in the catalogue.
bool NoteChk(TNoteType noteType, TNotePtr notePtr, TInt n);
// The range rule of NoteChk alone.
bool NoteNumberValid(TNoteType noteType, TInt n);
// A verse as a note number in the order of the module's associated Bible version, which
// starts at verse s (its first book's first verse) and has T verses: v >= s is v - s + 1,
// v < s is v + T - (s - 1); below 1 is 0.
TInt NoteMap(TNoteType noteType, TNotePtr notePtr, TInt verse);
// The first verse s and the verse count T of the module's associated Bible version (1 and
// 31,102 when it cannot be selected; false then).
bool NoteVersionSpan(TNoteType noteType, TNotePtr notePtr, TInt& first, TInt& total);
// NoteMap's rule on a known span.
TInt NoteMapVerse(TInt verse, TInt first, TInt total);
// Its inverse on a known span: note a <= T - s + 1 is verse a + s - 1, a higher note
// a - (T - s + 1). With s the first New Testament verse it reads a source's verse-note
// numbering, which counts the New Testament first.
TInt NoteUnmapVerse(TInt note, TInt first, TInt total);
// A name that may become one path component: not empty, no delimiter, not "." or "..".
bool PlainPathName(const std::string& name);
// The inverse: note a <= T - s + 1 is verse a + s - 1, a higher note a - (T - s + 1).
TInt NoteFlnm(TNoteType noteType, TNotePtr notePtr, TInt note);
// The note file path of note n (already in the module's numbering); fills gNotes.
// False with an empty path when the module is unknown or its name is no plain name.
bool NotePth(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& path);
// One step: forward 0 after highest, else n + 1; backward highest before 0, else n - 1.
TInt NoteIncr(TInt n, bool forward, TInt highest);
// "\\" + label + "\\" when the personal notes module ("Notes") has a note for the verse.
std::string NoteHighLight(const std::string& label, TInt verse);

// ---- Reading -------------------------------------------------------------------------------

bool _NoteOpen(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& timeStamp);
// The next line of the open note; false when it has ended (the note is then closed). Unless
// raw, the line is "||" + line + "||" through the note formatter.
bool NoteGet(std::string& line, bool raw);
void _NoteCls();
// Rewrites a note path for the next place a module's copy may be; false when none applies.
// Only the module's own path components (from moduleFolder on) take the language rule.
bool NoteRetry(std::string& path, const std::string& moduleFolder);
// The note's lines; true when there is at least one. A module that is absent or a note that
// cannot be opened shows message 140, 141 or 142 and logs "NoteRead Error: ..."; an empty
// note gives false quietly.
bool NoteRead(TNoteType noteType, TNotePtr notePtr, TInt n, TVerseStringList& list);
// NoteRead for a look-up that shows nothing when the entry is not there (the floating
// window's rest on a number): no message, no log line.
bool NoteLookUp(TNoteType noteType, TNotePtr notePtr, TInt n, TVerseStringList& list);
// The verse list of the note's cross-reference lines ("#"), read relative to the note's verse.
bool NoteCxref(Tht& ht);
// Cuts a note's tokens (count in element 0, marks parallel, mark 1 a hit) to the lines of its
// first four hits, separator first and last, at most 300 tokens.
void NoteSearchExtract(TVerseListArray& tokens, std::vector<std::uint8_t>& marks, TInt separator);
// The same on gTextArea, the current data set's line mark as the separator.
void NoteSearchExtract();

// Long-note cache.
void NoteCacheAdd(TNoteType noteType, TNotePtr notePtr, TInt n, const std::string& text);
bool NoteCacheLookup(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& text);
int NoteCacheCount();
void FreeNoteCache();

// The unit start: no note open, gNoteText empty, the shut-down steps and the note text
// buffer's links installed.
void InitialDLLNotes();
// Empties gNoteText.
void ResetBuffer();
// Closes the note, frees the cache and the maps, removes the seams (tests).
void ResetNotes();
