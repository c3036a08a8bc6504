// Routines the verse text calls whose units are not built yet: each answers neutrally (text
// unchanged, no note, no annotation, identity numbering) unless a handler is installed in
// VerseTextSeams(). A unit that provides one of them later replaces its definition here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

struct TVerseTextSeams {
  std::function<bool(TNoteType, TNotePtr, TInt, TStringList*)> IsMarkupOnText;
  std::function<std::string(const std::string&, TNoteType, TNotePtr, std::uint8_t)> FormatMarkupVerseText;
};
TVerseTextSeams& VerseTextSeams();
// Removes every installed handler (tests).
void ResetVerseTextSeams();

// Whether the user annotated the verse (Bible versions only); its lines in list when given.
// Neutral: false.
bool IsMarkupOnText(TNoteType noteType, TNotePtr notePtr, TInt verse, TStringList* list);
// The display text of an annotated verse. Neutral: text unchanged.
std::string FormatMarkupVerseText(const std::string& text, TNoteType noteType, TNotePtr notePtr,
                                  std::uint8_t options);

// The note routines the verse text calls, defined by the note units (engine/notes.h,
// engine/notecalls.h).
// The verse label marked as a link when the personal notes have a note for the verse.
std::string NoteHighLight(const std::string& label, TInt verse);
// Empties the note read buffer.
void ResetBuffer();
// The note number of a verse in the numbering of the module's associated version.
TInt NoteMap(TNoteType noteType, TNotePtr notePtr, TInt verse);
// Whether entry n of the module carries a note.
bool NoteMTst(TNoteType noteType, TNotePtr notePtr, TInt n);
