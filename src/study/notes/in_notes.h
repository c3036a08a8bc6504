// Unit In_notes: the notes of a module (verse notes, lexicon and topic entries) to and from
// plain text files, apart from the Import/Export Notes dialog's widgets. Two ways: one file
// per note (single-file transfer, the note's own file name in the chosen folder), or one
// export file "<module>.Exp" holding many notes behind "$$$" header lines (batch mode), with
// an optional remap file "<module>.RMP" applied on import.
//
// Export file: CR LF lines; a header "$$$ " + key + " " + stamp starts a note (the key a
// verse reference of the module's Bible version for verse notes, else the note number; the
// stamp the note's own "<yyyy/mm/dd hh:mm>", or "<" + module date + ">" for a compiled
// module), then the note's lines as stored. A body line that would read as a header, or that
// begins with the byte 1 itself, gets the byte 1 (SOH) in front; the reader removes one.
// A header "$$$" without key stands for the note after the previous one. Files whose first
// line holds a form feed are the Mac variant (MacLine).
//
// Remap file: "old key" blank "new key" a line; "." reads as ":" and "," as a blank.
//
// Every file name becomes a path only as a plain name inside the chosen folder; every file
// is written whole beside the old one and swapped in. Notes are written through the engine's
// note buffer, reached through TNoteStore so tests can fail a chosen write or flush. A batch
// import is one change of the module: its note files and map are staged and swapped in
// together with the export file's removal (a journal the next start finishes or rolls back),
// so a kill leaves every note of the file in, or none, and a run again never doubles one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/vb.h"  // TrimBlanks: only blanks, a leading SOH stays
#include "engine/notes/stringlist.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

namespace InNotes {

inline constexpr const char* kInitialFromDate = "1990/01/01";
// Bounds of what a run reads: the export file, the remap file and one single-note file.
inline constexpr std::int64_t kMaxExportFileBytes = 256LL * 1024 * 1024;
inline constexpr std::int64_t kMaxRemapFileBytes = 4LL * 1024 * 1024;
inline constexpr std::int64_t kMaxNoteFileBytes = 16LL * 1024 * 1024;
// The check pass stops when it has collected this many errors.
inline constexpr std::size_t kMaxCheckErrors = 11;
// The progress window's entry of a run (its title "Progress").
inline constexpr int kProgressNotes = 4;
inline constexpr const char* kErrorFile = "Tools.Err";

// The export date filter: kept for the run of the program, taken from the dialog on exit.
extern std::string FromDate;
void ResetInNotes();

// "yyyy/mm/dd": year, month and day numeric, the year at least "1990", the month at most
// "12", the day at most "31", compared as text.
bool IsValidDate(const std::string& date);
// Module codes 20, 23 and 24: a notes module that holds Bible text.
bool IsTextBibleModule(std::uint8_t moduleCode);

// ---- The export file ------------------------------------------------------------------------

// The n-th (from 1) blank-separated token; empty when there is none.
std::string BlankToken(const std::string& text, int n);
// A header line: its first blank-separated token begins with "$$$".
bool IsExportHeader(const std::string& line);
// "$$$ " + key + " " + stamp.
std::string ExportHeader(const std::string& key, const std::string& stamp);
// A body line as written: SOH in front of a line that reads as a header or begins with SOH.
std::string ExportBodyLine(const std::string& line);
// A body line as read: one leading SOH removed.
std::string ImportBodyLine(const std::string& line);
// A blank before the first digit after the key's first non-digit character, unless a blank
// or "<" stands before that digit ("Gen1:1" becomes "Gen 1:1").
std::string InsertKeyBlank(const std::string& key);

struct TExportHeader {
  bool keyless = false;     // "$$$" alone
  std::string key;          // the trimmed text after "$$$", blank inserted, stamp removed
  std::string stamp;        // "<...>" from the end of the key; empty when none
  std::string secondToken;  // the line's second blank-separated token
};
// Reads a line for which IsExportHeader holds.
TExportHeader ParseExportHeader(const std::string& line);

// The Mac variant is told by a form feed in the first line.
bool IsMacVariant(const std::string& firstLine);
// A line of a Mac file: a leading form feed makes a header of the line from its second
// (verse notes) or third (other modules) character; every "#" becomes "\#", every "|" "\".
std::string MacLine(const std::string& line, bool notesModule);

// ---- The remap file -------------------------------------------------------------------------

// One line: "." to ":", "," to a blank, trimmed, runs of blanks as one.
std::string NormaliseRemapLine(const std::string& line);
// Every line normalised, empty ones dropped, sorted by SysCompare (the search's order).
void NormaliseRemapLines(TStringList& lines);
// The key after remapping: the rest of the line that begins with the key (blanks reduced,
// one blank after it, letter case ignored); the key unchanged when no line does.
std::string RemapVerses(const std::string& key, const TStringList& sorted);

// ---- The note store -------------------------------------------------------------------------

// Lines of a text file one at a time (GetLine: right-trimmed, the first character kept).
class TLineSource {
 public:
  virtual ~TLineSource() = default;
  // False at the end, and on a read error (error then true).
  virtual bool Next(std::string& line, bool& error) = 0;
};

// What the exchange asks of the engine's notes. The default is the engine: the note buffer
// (NoteTextRead, NoteTextWrite, NoteTextFlushNoteBuffer; a write into another note file
// first writes out the one the buffer holds, so a failed write of the buffer is seen by the
// run that caused it), a compiled module's notes through NoteOpen, the note maps and NoteFl.
class TNoteStore {
 public:
  virtual ~TNoteStore() = default;
  // A text module's note with its stamp; false when its file cannot be read.
  virtual bool TextRead(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& stamp, TVerseStringList& lines);
  // A compiled module's note, each line without its leading blank; false when it is absent.
  virtual bool Read(TNoteType noteType, TNotePtr notePtr, TInt n, TVerseStringList& lines);
  virtual bool TextWrite(TNoteType noteType, TNotePtr notePtr, TInt n, const TVerseStringList& lines,
                         const std::string& stamp, bool append, bool flush);
  virtual bool Flush();
  // The note exists: the note map for verse notes, NoteOpen for other modules.
  virtual bool Exists(TNoteType noteType, TNotePtr notePtr, TInt n);
  // NoteNext forward, looking at most count ahead; -1 when there is none.
  virtual TInt Next(TNoteType noteType, TNotePtr notePtr, TInt n, TInt count);
  // NoteFl: the note's file name ("Ge1.1", "t00005"); empty for an invalid note.
  virtual std::string FileName(TNoteType noteType, TNotePtr notePtr, TInt n);
  // The lines of a text file; nullptr when it cannot be opened.
  virtual std::unique_ptr<TLineSource> OpenText(const std::string& path);
  // A batch import's notes as one change of the module (NoteTextBeginBatch): begun before
  // its first write (the journal in the folder given), committed after the last, when the
  // file named (not empty) leaves its folder in the same change and goes to the trash
  // (trashed false: deleted instead); abandoned on a failure or a stop.
  virtual bool BeginBatch(const std::string& journalFolder);
  virtual bool CommitBatch(const std::string& removedFile, std::string& failedPath, bool& trashed);
  virtual void AbandonBatch();
};
TNoteStore& noteStore();
// nullptr puts the engine's own back.
void SetNoteStore(TNoteStore* store);

// ---- A run ----------------------------------------------------------------------------------

// What a run asks of its dialog.
class TRunEvents {
 public:
  virtual ~TRunEvents() = default;
  // StatusUpdate: the text in the range box, repainted (the progress window gets it too).
  virtual void Status(const std::string& text) {}
  virtual void Repaint() {}
  // After each note: pending messages run; true when the stop flag is set (Exit, a close).
  virtual bool Pump() { return false; }
};

// The dialog's state as OK takes it, and what the run leaves.
struct TExchange {
  bool AppendMode = true;
  bool Sequence = false;     // IN_Sequence checked
  bool VerseList = false;    // In_VerseList checked (export)
  bool OkByKey = false;      // OK came from a key, typed or posted (no sender)
  std::string FromDateText = kInitialFromDate;  // In_FromDate
  std::string WorkDirectory;  // the chosen folder, ending in "/"
  std::string ModuleAbr, ExpFileName;
  TNoteType ModuleNoteType = 12;
  TNotePtr ModuleNotePtr = -1;
  bool TextBibleModule = false;
  bool Compiled = false;   // DB code 1: notes read through NoteOpen, stamped with the date
  std::string ModuleDate;  // "yyyy/mm/dd"
  // Left by the run.
  TInt FirstNote = -1, LastNote = -2;
  bool KeepOpen = false;  // an error, or an import not done: the dialog stays
  bool Stopped = false;   // the stop flag ended the run
  bool Failed = false;    // a note or a file could not be written (shown)
  bool Trashed = false;   // the export file went to the trash after the import
  int Count = 0;          // notes written or exported
};

// The dialog's module and folder: abbreviation, ExpFileName, note type and pointer and
// TextBibleModule from the catalogue; false when the module is not there.
bool TakeModule(TExchange& x, const std::string& abbreviation);
// The export or remap file of the module in the folder; "" (logged) when the name is no
// plain name inside it.
std::string FileInFolder(const TExchange& x, const std::string& name);

// Single-file transfer of the range's notes.
void IN_Module(TExchange& x, bool importMode, const std::string& rangeText, TRunEvents& events);
// Batch export of the range's notes (or the user's verse list) into the export file.
void IN_BatchOUT(TExchange& x, const std::string& rangeText, TRunEvents& events);
// Batch import: the check pass over the whole export file, then the import pass.
void IN_BatchIN(TExchange& x, TRunEvents& events);
// OK's last step: the note buffer written out (121 when that fails and the run had not
// already reported a failure).
void FinishRun(TExchange& x);

}  // namespace InNotes
