// Note folders of a notes module: a notes module keeps its note files in numbered folders
// beside the module, named by the note set name and a two-digit number; folder 00 is the
// control folder and also holds the control file (a letter followed by "03000").
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/basetypes.h"

// The catalogue look-up the note file listing needs, installed by the catalogue unit: true
// when the module is in the catalogue, with its folder and alias. The default finds nothing.
using TNoteModuleLookup =
    std::function<bool(const std::string& abbreviation, std::string& folder, std::string& alias)>;
extern TNoteModuleLookup gNoteModuleLookup;
void ResetNoteModuleLookup();

// name + the last two digits of number + 100 ("Notes05"); number -1 gives the name alone.
std::string CreateNoteDirectory(const std::string& name, int number);
// The control folder's name: CreateNoteDirectory(name, 0).
std::string CreateNoteControlDirectory(const std::string& name);

// What killed runs left in the note folders prefix + "00" to "99" that exist: the staging
// folders of an interrupted change of many notes (finished or undone, swapj) and the
// temporary files of note files being saved.
void SweepNoteFolders(const std::string& prefix);

// Steps through the files matching mask in every existing folder prefix + "00" to "99", in
// order. With first set it starts at folder 00 (and clears first); otherwise it goes on from
// the last answer. In folder 00 the control file ends that folder. Answers true with the full
// path (prefix + two digits + "/" + name) in file and the folder in folderNumber, or false
// at the end. Uses the ReadDir iteration, so no other ReadDir loop may run in between.
bool GetNextFileName(bool& first, const std::string& mask, std::string& file, int& folderNumber,
                     const std::string& prefix);

// Every note file of the module: element 0 is the control file's full path ("" when there
// is none), then all files of the numbered folders in GetNextFileName order. Empty when
// the module is not in the catalogue.
void GetNoteFileNames(const std::string& abbreviation, TFileNames& names);

// ---- Note file lines ----------------------------------------------------------------------

// A note header: at least five characters, not starting with a blank, character 28 or 255,
// and either the first five characters are a whole number or the line is "@@@@@".
bool IsHeaderLine(const std::string& line);
// IsHeaderLine; a line of five or more characters in column 1 that is no header gets a blank
// in front, so it reads as body text.
bool IsHeader(std::string& line);

// ---- Module note folders, clean-up and the note map ------------------------------------------

// The module's folder + CreateNoteDirectory(alias, number), without a trailing "/"; nothing
// is created. A module not in the catalogue (or whose alias is no plain name) is reported and
// gives CreateNoteDirectory of the abbreviation ("" when that is no plain name either).
std::string CreateNoteDirectoryPath(const std::string& abbreviation, int number);
// Six characters, characters 2 to 6 a number, the first the note type's file letter (any case).
bool IsNoteTextFile(const std::string& name, std::uint8_t noteType);

// The note set name of the outline notes module whose "22150" files FixOutlineModuleNote
// trims; empty (the default) for none.
extern std::string gOutlineNoteSetName;
// For that module's files whose name holds "22150": drops the lines before the first line
// that begins with "22150" (nothing when there is no such line).
void FixOutlineModuleNote(const std::string& noteSetName, const std::string& fileName, TStringList& list);
// Cleans one note file: trailing and repeated empty lines, empty notes and notes that only
// say "no note" go; an emptied file is deleted with its folder when that is then empty. The
// cleaned lines stay in list.
void CleanUpNotes(const std::string& noteSetName, const std::string& fileName, TStringList& list);

inline constexpr int kNoteMapBytes = 3888;  // 31,104 verse bits
// The notes-per-file code word written behind the bitmap: 5, 18, 37, 592, or 80 for others.
std::uint16_t NotesPerFileCode(int notesPerFile);
// Builds folder + noteSetName + ".Map" from the verse note files folder + noteSetName + "00"
// to "31": one bit per verse that has a note, then the notes-per-file code word. Messages 122
// (headers out of order), 84 (a header without a number, or beyond the map) and 58 (a verse
// noted twice). statusText is the status control that shows each file's name.
void BldNoteMap(const std::string& noteSetName, int preferredNotesPerFile, std::intptr_t statusText,
                const std::string& folder);
