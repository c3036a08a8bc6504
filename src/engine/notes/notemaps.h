// Note maps: one bit per note number telling which notes of a note module exist, so windows
// can mark verses with notes and step to the next note without opening note files.
//
// The bit of note n (from 1) is in byte (n - 1) div 8 under the mask 80 hex shifted right by
// (n - 1) mod 8. Loaded maps are kept in gNotes.NoteMaps, most recently used first. Note
// pointers repeat across note types, so a map is keyed by note type and the resolved path of
// its file, never by pointer alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
struct TFileRec;

inline constexpr int kNoteMapSize = 12500;        // 100,000 notes
inline constexpr TInt kNoteMapHighest = 100000;   // no bit above it
inline constexpr int kVerseNoteMapBytes = 3888;   // 31,104 verses

struct TNoteMap {
  TNotePtr NotePtr = -1;
  TNoteType NoteType = 12;
  std::string Path;  // the map file, resolved
  std::vector<std::uint8_t> Bits = std::vector<std::uint8_t>(kNoteMapSize, 0);
};

// The map file of the module (its index path), resolved; "" when the module is not in the
// catalogue, has no index path, or its name is not a plain file name.
std::string NoteMapPath(TNoteType noteType, TNotePtr notePtr);

// Looks for the module's map: found, it is exchanged with the front entry (true); not found,
// an empty front entry is made (or an empty one left at the front is reused) (false).
bool NoteMapp(TNoteType noteType, TNotePtr notePtr);
// Fills the empty front entry from the open map file (up to 12,500 bytes, the rest zero);
// the result is that of the read.
bool NoteMLd(TFileRec* file, TNoteType noteType, TNotePtr notePtr);
// Mode 1 (update): opens the map file for reading and writing into block (left open) and
// loads the map when it is not loaded; a missing verse-note map is first made zero-filled
// (3,888 bytes and the notes-per-file code of the module's radix) and logged. Other modes
// (test): true when loaded, else the file is read and closed. False when the file cannot
// be opened (no empty entry is left behind).
bool NoteMInt(TNoteType noteType, TNotePtr notePtr, int mode, TFileRec*& block);
// Sets (or clears) the note's bit and writes exactly that byte of the map file.
bool NoteMSet(TNoteType noteType, TNotePtr notePtr, TInt n, bool clear);
// With the map loaded only the bit in memory changes; otherwise NoteMSet.
bool NoteUpdateBitMapInMemory(TNoteType noteType, TNotePtr notePtr, TInt n, bool clear);
// Brings the map into memory (making a missing verse-note map) and changes the bit there
// only; the note text buffer saves the map when it writes the note file.
bool NoteMapUpdateInMemory(TNoteType noteType, TNotePtr notePtr, TInt n, bool clear);
// Writes the first 3,888 bytes of the loaded map over the start of its file; true when the
// module's map is not loaded.
bool NoteMapSave(TNoteType noteType, TNotePtr notePtr);

// The loaded map's file and that file's bytes with the map's first 3,888 bytes in them (what
// NoteMapSave would leave); false when the map is not loaded or its file cannot be read.
bool NoteMapImage(TNoteType noteType, TNotePtr notePtr, std::string& path, std::string& bytes);
// Drops the module's loaded map; the next use reads its file again.
void ForgetNoteMap(TNoteType noteType, TNotePtr notePtr);

// The loaded map of the module, without loading it; null when it is not loaded.
TNoteMap* FindLoadedNoteMap(TNoteType noteType, TNotePtr notePtr);
// The bit of note n; false below 1 and above 100,000.
bool NoteMapBit(const TNoteMap& map, TInt n);
// Changes the bit; false (nothing changed) below 1 and above 100,000.
bool SetNoteMapBit(TNoteMap& map, TInt n, bool clear);
// Frees every loaded map (the engine end; tests).
void FreeNoteMaps();
