// The line and word routines that work on a rich-text box itself.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
class RichBox;
}

// The line holding an offset and the offset's column + 1 in it.
void MemoGetPar(const plat::RichBox& box, int offset, int& column, std::string& lineText);
// Prepares a box for plain text: leading blank lines dropped, the font (style bit 0 bold, bit 1
// italic), the colours of the fourth window kind, plain mode, 0x100000 characters at most.
void MemoInit(plat::RichBox& box, const std::string& fontName, int size, int style, int charset);
// Scrolls so that the offset's line is at the top (end, scroll, offset, scroll).
void MemoPositionBox(plat::RichBox& box, int offset);
// Sends EM_SCROLLCARET to the box under the handle.
std::intptr_t MemoPositionCaret(std::intptr_t handle);
// The number of lines one page scroll moves, plus one: the lines visible.
int MemoTotalLines(plat::RichBox& box);
