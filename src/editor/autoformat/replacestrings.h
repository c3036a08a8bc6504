// The module's replacement list ("Replace.Lst", one find/replace pair per line) applied to a text.
#pragma once

#include <string>

#include "editor/text/paragraph.h"

// Every pair whose find text is not inside its replacement is replaced throughout; a find text
// beginning (ending) with a blank is also replaced at a line start (end). Without the list the
// text is unchanged. Note type 12 takes the user data folder's list.
void ReplaceStrings(std::string& text, TNoteType noteType, TNotePtr notePtr);
