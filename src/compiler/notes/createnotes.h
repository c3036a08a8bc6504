// Create Note Set's OK (create or update a user module) without its window: the dialog hands
// over what its controls hold, this makes the folders, the catalogue entry, the notes control
// file and, for verse notes, the note map, and says which message refused it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/catalogue/notesctl.h"
#include "foundation/basetypes.h"

// The module kinds of the dialog's NoteTypes list, by row: BibleText, ApocryphaText,
// KoranText, NonStdBibleText, Book, Dictionary, Greek, Hebrew, LibraryIndex, Notes, Xrefs,
// Themes.
inline constexpr std::array<std::uint8_t, 12> kNoteKindCodes = {20, 23, 24, 22, 5, 8, 2, 3, 19, 6, 7, 21};
// Codes 20, 23 and 24: a Bible text stored as verse notes.
bool IsBibleTextKind(std::uint8_t code);
// The row of a module code in NoteTypes, -1 when it is none of the kinds.
int NoteKindRow(std::uint8_t code);
// The creation message of a note type: 51 Greek, 52 Hebrew, 55 topics, 54 notes.
int CreationMessage(TNoteType noteType);

// What the dialog's controls hold when OK is pressed.
struct TCreateNotesInput {
  std::string name, path, title;  // NoteName, NotePath, NoteTitle as typed
  int kindRow = 9;                // NoteTypes
  bool strongs = false, variants = false, footnotes = false, largeDatabase = false, caseSensitive = false,
       reverseDisplay = false, smartScrolling = false;
  int languageRow = -1;  // Language (LoadLanguages order), -1 none
  std::string author, copyrightHolder, creator, creationDatePlace;
  TCategories checkedCategories;  // the category numbers of the checked ModuleCategories rows
  std::string associatedRow;      // the selected AssociatedBibleVersion row, "" for none
  bool dosText = false;           // NoteDosAsciiType
  int radixChecked = -1;          // index of the checked radix button (250, 50, 25, 12, 5, 4)
  std::string noteIndex;          // NoteIndex
};

struct TCreateNotesOutcome {
  int message = 0;     // the message that refused it (shown), 0 none
  std::string insert;  // its insert
  bool done = false;   // the module was created or updated: the dialog closes
  int rebuildMessage = 0;  // 53 when the note map of a verse-notes module was not rebuilt
  std::string abbreviation;
};

// CmdOKClick. record holds the font fields the dialog chose (name, style, character set,
// fixed font) and gets every other field from the input. A path inside the shared folder is
// refused unless the user is the administrator, and any other path unless it is writable,
// before anything is made. The map of a new verse-notes module is BldNote's, rebuilt by the
// note-map builder; an existing module keeps its notes under its radix unless the rebuild
// re-indexed them for the chosen one.
TCreateNotesOutcome CreateOrUpdateNoteSet(const TCreateNotesInput& in, TNoteControl& record);
