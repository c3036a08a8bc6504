#include "engine/text/versetextseams.h"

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
