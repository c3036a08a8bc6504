// The call layer's note entry points: opening and closing an entry, testing and stepping
// entries through the note maps, the path and file name of an entry, and the cross
// references of a verse.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
struct Tht;

// Clears text (the time stamp) and opens entry n (_NoteOpen).
bool NoteOpen(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& text);
void NoteCls();
// Whether entry |n| carries a note: the module's map made current (false when it cannot
// be), a text verse-note module's number mapped first; false below 1.
bool NoteMTst(TNoteType noteType, TNotePtr notePtr, TInt n);
// The file path of a valid entry (verse notes mapped first); true when a path came back.
bool NotePath(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& path);
// The entry's file name as NotePth leaves it in gNotes; empty for an invalid entry.
void NoteFl(TNoteType noteType, TNotePtr notePtr, TInt n, std::string& name);
// The next existing entry from n in the direction; -1 when there is none.
TInt NoteNext(TNoteType noteType, TNotePtr notePtr, TInt n, bool forward, TInt count);
// Selects Bible version notePtr, empties the link's verse list and, for a valid verse of the
// link, fills it with the verse's cross references (NoteCxref): 1 then, else 0.
int GetCXref(TNotePtr notePtr, std::uint8_t options, Tht& link);

// Gives the note text buffer the note numbering and the note maps it writes through.
void InstallNoteTextLinks();

// Parses a link standing in module (noteType, notePtr) at entry or verse noteNmbr (HTGetX).
bool HTGet(const std::string& text, Tht& link, TNoteType noteType, TNotePtr notePtr, TInt noteNmbr);
