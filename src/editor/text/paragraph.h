// Paragraph formatting: one paragraph of module source text checked for paired toggles,
// its blanks, quotes and punctuation normalised, its references linked on request, empty
// toggle pairs removed, and wrapped to a width with an indent for the continuation lines.
// The common last step of the editor's Format command, auto-format, the importer and the
// verses copied into the editor; and the paragraph-style re-indent.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// The editor's right margin: the main window's setting, at least 20.
int EditorRightMargin();

// Wraps text (the paragraph's lines joined with blanks) into lines, inserted from startIndex
// on; every line but the first gets indent in front; width counts the indent. doHyperText 1
// links the verse references through refVersion's book names, for the entry named by
// noteType, notePtr and noteNumber. False when a toggle is unpaired: errorText is then the
// code, " <<", the text as passed and ">>" (the paragraph is inserted all the same).
bool FormatParagraph(const std::string& text, const std::string& indent, TStringList& lines, int startIndex,
                     std::string& errorText, int width, TNotePtr refVersion, int doHyperText, TNoteType noteType,
                     TNotePtr notePtr, TInt noteNumber);
// Every codeA + blank + codeB becomes one blank; true when any did.
bool DeleteDuplicateLineCodes(std::string& text, const std::string& codeA, const std::string& codeB);
// Trimmed, every run of blanks one blank.
std::string DeleteExtraBlanks(const std::string& text);
// With an even number (at least 2) of plain double quotes, the blank after each opening and
// before each closing one is removed (pairs counted from the end); otherwise unchanged.
std::string FormatQuotes(const std::string& text);
// Makes the blank before a word beginning "#" or "{", and before an enumeration label, the
// non-breaking byte 0x02, so that no wrapped line starts with them.
void PreventLineBreaks(std::string& text);
