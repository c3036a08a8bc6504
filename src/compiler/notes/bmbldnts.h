// The notes-module builder: turns the note text files of a note-keyed module into the notes
// work file the build driver compiles, checking and normalising every line on the way, and
// leaves the note map, the character statistics, the copyright text and the files of very large
// index notes beside it. A check run (CheckOnly) writes only into the run's work folder.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

// The whole run for the module of gSystemTools' control parameters. The files it makes for the
// destination (Index.Dat, "x" index notes, Copyrite.Dat) stay in gSystemTools->NotesOutput for
// the module build that follows.
bool BuildNotes();
// Tool 2 alone: those files put into the destination in one journaled swap, the previous note
// map and index notes going; the destination is left as it was when the swap fails.
bool PlaceNotesOutput();

// One source note file as the builder reads it.
struct TNoteInput {
  std::vector<std::string> Lines;
  std::size_t Next = 0;
  bool Open = false;
};
bool OpenNoteInput(const std::string& fileName, TNoteInput& input);

// The next usable, filtered and converted line; a header becomes its internal note number
// (source + 1) as five digits. False at the end of the file.
bool GetNoteLine(std::string& line, TInt& note, TInt& lineNumber, TNoteInput& input, const std::string& fileName);
// Fills the gap up to note with bare headers, then normalises and writes the line.
bool PutNoteLine(const std::string& line, TInt note, TInt& last, std::FILE* out);
// Checks one note body paragraph by paragraph and writes it.
bool CheckLineAndXrefs(std::vector<std::string>& body, TInt note, std::FILE* out, const std::string& fileName);
// Reads one note file into the work file.
bool ReadFileName(const std::string& fileName, TInt& last, std::FILE* out);
// Post-passes over the work file.
bool BuildNotesMap(const std::string& moduleName);
int CheckSequence(const std::string& moduleName);
int FmtNotes(const std::string& moduleName);
// A note error with its position.
// The builder's error line (the tokeniser has a routine of the same name and another form).
namespace BMBldNts {
void ErrorLog(const std::string& message);
}

// The verse of a source verse note (New Testament first) for V verses whose New Testament
// starts at F; 0 for note 0 or one beyond V.
TInt SourceNoteToVerse(TInt sourceNote, TInt verses, TInt firstNT);

// Clears the unit state (the start of a run does it too) and sets the module facts the line
// routines use when they are driven without a run (tests).
void ResetBuildNotes();
void SetBuildNotesModule(std::uint8_t moduleCode, std::uint8_t noteType, std::uint8_t options, TInt verses,
                         TInt firstNT);
