// The editor's Check command and the FontStyle codes: the markup of a workspace tested
// paragraph by paragraph (tokens, scripts, toggles, links, brackets and quotes, grammar), the
// footnote marks over the whole document, and the routines that turn a place in a joined
// paragraph into a caret offset. Every error is a numbered message; the caret goes to it with
// a selection of two characters. Positions in a paragraph are 1-based.
#pragma once

#include <cstdint>
#include <string>

#include "editor/window/workspace.h"

// The token check is on (the Check command sets it; "\-" lines switch it off).
extern std::uint8_t gOrphanCheck;

// The word joiners, in the order the token test tries them.
inline constexpr const char* kWordJoiners[] = {"-", "...", "\x96", "/"};

// "(" gives ")", "<" ">", "[" "]", "{" "}"; any other character itself.
char ClosingBracket(char c);
// False only when the token holds a colon that is neither its last character nor next to a digit.
bool IsJournalReference(const std::string& token);
// It holds "www" or "http:".
bool IsWebSite(const std::string& token);
// The token passes the markup check in the paragraph (version: the Bible version's classes).
bool IsValidToken(const std::string& token, const std::string& paragraph, TNotePtr version);

// A 1-based position in the paragraph joined from the rows from firstRow on, as a document
// offset.
int Edit_FindErrorPosition(const TWorkSpace& ws, int position, int firstRow);
// The offset of the last occurrence of code in rows firstRow..lastRow; -1 when absent.
int Edit_FindHypertextErrorPosition(const TWorkSpace& ws, const std::string& code, int firstRow, int lastRow);
// The offset of the opening text that stays unmatched in the rows (see the balance check).
int Edit_FormCheckFind(const TWorkSpace& ws, int firstRow, int lastRow, const std::string& open,
                       const std::string& close);
// One paragraph (rows firstRow..lastRow joined with blanks): the offset of its first error
// (the message shown), or -1.
int Edit_CheckParagraph(TWorkSpace& ws, const std::string& text, int firstRow, int lastRow);
// The footnote marks of the whole document: the offset of the error (the message shown), or -1.
int Edit_FormCheckFootNotes(TWorkSpace& ws);
