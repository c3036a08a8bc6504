// The HTML/XML/ThML importer: a document's lines (bytes in the version's code page) turned
// into module source text, with the problems met collected as text lines. Tokenised byte by
// byte; no tag makes it read, fetch or run anything.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "foundation/basetypes.h"

// A paragraph or footnote line longer than this ends the conversion, the lines untouched.
inline constexpr std::size_t kMaxImportParagraph = 1048576;

// True when, among the first 11 lines, one whose first token begins with "<" names a known tag.
bool IsHTML(const TStringList& lines);
// Converts the lines in place through version's tables; problems receives the problem lines.
// True when no undefined entity or tag was met. A paragraph over kMaxImportParagraph leaves
// the lines as they were, with "Paragraph too long ..." in problems, and gives false.
bool ConvertHtml2VrnRoutine(TStringList& lines, TStringList& problems, TNotePtr version);
// Where the importer's status lines go (System Tools' status line while its dialog exists);
// empty sends them nowhere.
void SetImporterStatus(std::function<void(const std::string&)> status);
