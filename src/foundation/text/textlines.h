// Lines of a text: CR LF, LF and CR each end a line; a last line without an end counts, and a
// final line end adds no empty line.
#pragma once

#include <string>

#include "foundation/basetypes.h"

void SplitLines(const std::string& text, TStringList& list);
