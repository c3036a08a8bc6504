// The verse text's up-call to the user's verse annotations, which live in the study tools above
// the engine: without an installed handler a verse has no annotation and its text is unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

struct TAnnotationHooks {
  std::function<bool(TNoteType, TNotePtr, TInt, TStringList*)> IsMarkupOnText;
  std::function<std::string(const std::string&, TNoteType, TNotePtr, std::uint8_t)> FormatMarkupVerseText;
};
TAnnotationHooks& AnnotationHooks();
// Removes every installed handler (tests).
void ResetAnnotationHooks();

// Whether the user annotated the verse (Bible versions only); its lines in list when given.
bool IsMarkupOnText(TNoteType noteType, TNotePtr notePtr, TInt verse, TStringList* list);
// The display text of an annotated verse.
std::string FormatMarkupVerseText(const std::string& text, TNoteType noteType, TNotePtr notePtr,
                                  std::uint8_t options);
