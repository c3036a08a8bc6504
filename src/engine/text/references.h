// Units DllParse and DllMisc, references: reading a typed reference in the naming of the
// current data set (book by abbreviation, further common abbreviations or any prefix of the
// name), and turning a verse number back into book, chapter and verse and a reference text.
//
// Reference texts come from users, module text and automation requests: no input may index
// outside a table. Negative and oversized numbers and unknown books give "no verse".
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// ---- Reading -----------------------------------------------------------------------------

// The verse number of the reference in the current data set, 0 when it is not one; fills
// gRef on the way (verse -1 on failure). A chapter of 0 counts as chapter 1; a verse in
// chapter below 1, a chapter below 0 and a number beyond 32 bits are invalid.
TInt Ref2Vrs(const std::string& reference);
// The 0-based book of bookText in the module; -1 when it has none. The module's data set is
// current while it looks (caller 86); the previous one is current again afterwards.
TInt BookId(TNoteType noteType, TNotePtr notePtr, const std::string& bookText);
// The book in the current data set; for a Bible version that does not know it, asked again
// of the main Bible version, first as typed, then in its module characters.
TInt GetBookId(const std::string& bookText);
// The plain look-up in the current data set.
TInt _GetBookId(const std::string& bookText);

// The further abbreviations of Bible versions, in the order they are compared; books from 1.
struct TFurtherAbbreviation {
  const char* Text;
  TInt Book;
};
inline constexpr int kFurtherAbbreviationCount = 21;
extern const TFurtherAbbreviation gFurtherAbbreviations[kFurtherAbbreviationCount];

// ---- Formatting --------------------------------------------------------------------------

// Whether the verse number exists in the current data set. Entry 0 and the entry after the
// last are valid for modules other than notes and Bible versions.
bool VerseChk(TInt verse);
// Fills gRef from the verse number and gives its reference text in the style (see FmtRef);
// empty for an invalid verse, the bare number for topic-type modules.
std::string Vrs2Ref(TInt verse, int style, std::string& text);
// gRef as text: style 1 the module's abbreviation, 2 the default abbreviation, 3 the full
// name (a numbered name gets a blank after its number), 10 no book, any other style keeps
// the text given as the book part; then blank, chapter, ":" and verse, trimmed.
void FmtRef(std::string& text, int style);

// ---- Paragraphs --------------------------------------------------------------------------

// Whether the verse of a Bible version of 31,102 verses begins a paragraph in the paragraph
// map (read in the numbering of the main version).
bool IsNewParagraph(TNoteType noteType, TInt verse);
// The verse text for paragraph mode: no "\par ", no runs of three blanks, three blanks in
// front when the verse begins a paragraph, "\par " (rtf) or CR LF after it when the next does.
void ConvertToParagraphMode(const std::string& text, TInt verse, bool rtf, std::string& out);
