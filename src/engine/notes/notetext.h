// Note text files and the note text buffer: the one buffer through which every note of a
// text note module is read and written. It holds one note file in memory, finds notes in
// it, replaces, appends or deletes a note, and writes the file back (CR LF lines, atomic
// replacement). A failed write keeps the buffer dirty with its lines, so no edit is lost:
// before another file is loaded (or at the engine end) the unsaved file goes to a recovery
// file in the user data folder, the user is told where, and the buffer moves on; only when
// that fails too does the buffer keep the edit and refuse the other file.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/notes/stringlist.h"
#include "foundation/files/notefolders.h"
#include "foundation/basetypes.h"
#include "foundation/files/swapjournal.h"

using TNoteType = std::uint8_t;

// Where the note file of one note lies, as the note numbering computes it.
struct TNoteFileLocation {
  std::string Path;        // the note file
  TInt FirstNote = -1;     // first and last note number the file holds
  TInt LastNote = -2;
  std::string NoteNumber;  // the note's five digits
  std::string NoteName;    // the verse name of a verse note ("Ge1.1")
  std::string Module;      // the module's abbreviation (names a recovery file)
};

// What the buffer needs of the note numbering and of the note maps, which live beside it.
// Defaults: no location (every load fails), map updates and saves succeed doing nothing,
// the clock is the system's.
struct TNoteTextSeams {
  std::function<bool(TNoteType, TNotePtr, TInt note, TNoteFileLocation&)> NotePth;
  // Brings the module's verse-note map into memory (made zero-filled when missing) and sets
  // or clears the note's bit there; false when the map cannot be had.
  std::function<bool(TNoteType, TNotePtr, TInt note, bool clear)> NoteMapUpdate;
  // Writes the loaded verse-note map of the module back to its file; true when none is loaded.
  std::function<bool(TNoteType, TNotePtr)> NoteMapSave;
  std::function<std::time_t()> Clock;
  // The module's verse-note map file and its bytes with the loaded map in them; false when no
  // map is loaded or the file cannot be read. Forget drops the loaded map (read again later).
  std::function<bool(TNoteType, TNotePtr, std::string& path, std::string& bytes)> NoteMapImage;
  std::function<void(TNoteType, TNotePtr)> NoteMapForget;
};
TNoteTextSeams& NoteTextSeams();
void ResetNoteTextSeams();

struct TNoteTextBuffer {
  bool Dirty = false;
  TNoteType NoteType = 12;
  TNotePtr NotePtr = -1;
  TInt LastFound = -1;
  TInt FirstNote = -1;
  TInt LastNote = -2;
  TInt ScanPos = -1;
  std::time_t FileDate = 0;
  std::string FilePath;
  TVerseStringList Lines;
};
extern TNoteTextBuffer gNoteTextBuffer;

// ---- Note file format -----------------------------------------------------------------------

// IsHeader and IsHeaderLine, the header rule, are in foundation/notefolders.h.
// The text from the last "<" of the trimmed header when it ends in ">" (a blank right after
// the "<" removed); empty otherwise.
std::string ExtractNoteTimeStampFromHeader(const std::string& header);
// Characters 2 to 11 of a stamp: the date.
std::string GetDateFromTimeStamp(const std::string& stamp);
// "<yyyy/mm/dd hh:mm>" of a local time, with "/" and ":" whatever the locale.
std::string CreateNoteTimeStamp(std::time_t when);
// The header of the note NotePth placed last: five digits, for verse notes "-" and the
// verse name, a blank and the stamp (the current time when stamp is empty).
std::string FormatNoteHeader(TNoteType noteType, const std::string& stamp);
// Right-trims every line, drops empty lines without a verse list from the end and empty
// lines from the start, then a closing and an opening "\+" line.
void FormatDeleteExtraneousBlankLines(TVerseStringList& lines);

// ---- The buffer -----------------------------------------------------------------------------

void NoteTextReset();
// Makes the buffer hold the file of the note (number in the module's numbering). Unsaved
// edits that cannot be written go to a recovery file first (RecoverNoteTextBuffer). False
// when they cannot be kept either way (the buffer is kept), or when the file cannot be read
// (the buffer is then empty).
bool NoteTextLoad(TNoteType noteType, TNotePtr notePtr, TInt note);
// Line index of the note's header in the buffer; -1 when absent.
TInt NoteTextFind(TInt note);
// The body of a note (a verse for verse notes), each line without its leading blank, and its
// stamp (the file's date when the header has none). False only when the file cannot be
// loaded; a missing note gives true and an empty list.
bool NoteTextRead(TNoteType noteType, TNotePtr notePtr, TInt note, std::string& stamp, TVerseStringList& lines);
// Replaces the note's body with lines (or appends them), or removes the note when lines is
// empty and append is not set. With flush the file is written at once and the result is that
// of the write.
bool NoteTextWrite(TNoteType noteType, TNotePtr notePtr, TInt note, const TVerseStringList& lines,
                   const std::string& stamp, bool append, bool flush);
// Writes the buffer back when dirty: the note file (deleted when the buffer is empty), then
// for verse notes the module's map. True only when both were written; on failure the buffer
// stays dirty and keeps its lines.
bool NoteTextFlushNoteBuffer();
// The folder of recovery files, in the user data folder.
inline constexpr const char* kRecoveredFolder = "Recovered/";
// That folder's path with its "/", made when missing; empty when there is none to be had.
std::string RecoveredFolder();
// A date and time for a recovery file's name: "YYYYMMDD-hhmmss", local time.
std::string RecoveryStamp(std::time_t when);
// What a shutdown that asked nothing (a logout, SIGTERM) kept for the user, named once at the
// next start: each path is added to Recovered/Kept.Lst; TakeKeptWork answers the paths and
// removes the list.
void NoteKeptWork(const std::string& path);
std::vector<std::string> TakeKeptWork();
// Writes the lines of a buffer whose note file could not be written to
// gUserDataPath + "Recovered/" + module + "-" + note number + "-" + date and time + ".txt"
// (atomically, never over an earlier one), tells the user where through the message box,
// puts the module's note-map bits back as the file on disk has them, and leaves the buffer
// clean. For a buffer whose note file could not be written (a failed flush); false (nothing
// changed) when the recovery file cannot be written either.
bool RecoverNoteTextBuffer();
// The engine end: flushes the buffer (or recovers it) and reports an edit it could not
// keep, then empties it.
bool FinalNoteText();

// ---- Many notes as one change ---------------------------------------------------------------

// While a batch is open, the buffer writes each note file it holds (and, at the commit, each
// verse-note map it changed) into a journaled swap (swapj) instead of its place, and a note
// file loaded again is read from its staged copy. The commit puts all of it in place at once:
// a kill before the journal is written leaves every file as it was, one after it is finished
// by the next start's sweep of the folder that holds the journal (the user data folder).
// Begin flushes what the buffer holds first; false when that fails or the journal's folder
// cannot take an area. The prefix names the staging folders.
bool NoteTextBeginBatch(const std::string& journalFolder, const std::string& prefix);
bool NoteTextBatchOpen();
// The swap of the open batch, for a caller's own steps of the same change (null when none).
swapj::TSwap* NoteTextBatchSwap();
// Writes the buffer and the maps into the batch and commits it; false with the path that
// failed, and then nothing changed: the batch is abandoned. afterPlacing as swapj's.
bool NoteTextCommitBatch(std::string& failedPath, const std::function<void()>& afterPlacing = {});
// Drops the batch: its staged files, the buffer and the loaded maps of the modules it wrote
// (read from their files again), so that nothing of it is seen or written later.
void NoteTextAbandonBatch();
