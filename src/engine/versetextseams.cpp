#include "engine/versetextseams.h"

#include "engine/enginestate.h"

TVerseTextSeams& VerseTextSeams() {
  static TVerseTextSeams seams;
  return seams;
}

void ResetVerseTextSeams() { VerseTextSeams() = TVerseTextSeams{}; }

bool IsMarkupOnText(TNoteType noteType, TNotePtr notePtr, TInt verse, TStringList* list) {
  const auto& f = VerseTextSeams().IsMarkupOnText;
  return f ? f(noteType, notePtr, verse, list) : false;
}

std::string FormatMarkupVerseText(const std::string& text, TNoteType noteType, TNotePtr notePtr,
                                  std::uint8_t options) {
  const auto& f = VerseTextSeams().FormatMarkupVerseText;
  return f ? f(text, noteType, notePtr, options) : text;
}

std::string NoteHighLight(const std::string& label, TInt verse) {
  const auto& f = VerseTextSeams().NoteHighLight;
  return f ? f(label, verse) : label;
}

void ResetBuffer() {
  const auto& f = VerseTextSeams().ResetBuffer;
  if (f)
    f();
  else
    gNoteText.clear();
}

TInt NoteMap(TNoteType noteType, TNotePtr notePtr, TInt verse) {
  const auto& f = VerseTextSeams().NoteMap;
  return f ? f(noteType, notePtr, verse) : verse;
}

bool NoteMTst(TNoteType noteType, TNotePtr notePtr, TInt n) {
  const auto& f = VerseTextSeams().NoteMTst;
  return f ? f(noteType, notePtr, n) : false;
}
