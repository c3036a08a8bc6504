#include "engine/text/annotationhooks.h"

TAnnotationHooks& AnnotationHooks() {
  static TAnnotationHooks hooks;
  return hooks;
}

void ResetAnnotationHooks() { AnnotationHooks() = TAnnotationHooks{}; }

bool IsMarkupOnText(TNoteType noteType, TNotePtr notePtr, TInt verse, TStringList* list) {
  const auto& f = AnnotationHooks().IsMarkupOnText;
  return f ? f(noteType, notePtr, verse, list) : false;
}

std::string FormatMarkupVerseText(const std::string& text, TNoteType noteType, TNotePtr notePtr,
                                  std::uint8_t options) {
  const auto& f = AnnotationHooks().FormatMarkupVerseText;
  return f ? f(text, noteType, notePtr, options) : text;
}
