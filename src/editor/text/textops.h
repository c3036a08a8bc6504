// Line helpers of the editor's text operations that the reflow shares.
#pragma once

#include <string>

// Keeps the leading blanks, removes the trailing ones and reduces every other run of blanks to
// one; a line of blanks only stays as it is.
void Edit_DeleteExtraneousSpaces(std::string& line);
// The line's leading blanks (empty for a blank line).
std::string Edit_StrIndent(const std::string& line);
