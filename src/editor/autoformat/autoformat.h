// Auto-format: raw text pasted into a workspace turned into module source text. Style 0 of
// the editor runs AutoFormatWeather, then AutoFormatInterlinear for "_Interlinear" or
// AutoFormat for any other module (through TTextOperations).
#pragma once

#include <map>
#include <string>

#include "editor/window/workspace.h"
#include "foundation/basetypes.h"

// True when an associated Apocrypha module exists; otherwise message 320 and false.
bool AutoFormatApocryphaCheck();

// The whole of Style 0 for a workspace's lines: false when the user declines question 299.
// The first ws.GotoLine lines stay as they are; an HTML text goes to the importer, whose
// problem lines come back in problems.
bool RunAutoFormat(TWorkSpace& ws, TStringList& lines, TStringList& problems);

// Paragraphs reflowed from the last to the first by their layout mode, references linked;
// empty lines between paragraphs, footnote text in small type.
void FormatParagraphs(TWorkSpace& ws, TStringList& lines);
// Right-trimmed; the common indentation removed; runs of empty lines one; none at the ends.
void StripLines(TStringList& lines);
// Lines of blanks empty; the common indentation of the other lines removed.
void DeleteExtraneousIndent(TStringList& lines);
// "[]" pairs (or "??") around verse text: the text set in bold on a line of its own,
// "Verse" written "Ver." and the verse number kept plain.
void BoldVerseText(TStringList& lines);

// The "$$$" header lines as written, by their protected form (blanks as 0xFF).
struct THeaderBlanks {
  std::map<std::string, std::string> Headers;
};
// Every "$$$" line gets 0xFF for its blanks (it is never reflowed or split) and an empty line
// before and after it.
THeaderBlanks InsertBlankLinesAroundHeader(TStringList& lines);
// The protected headers written back as they were (only they: any other 0xFF is a letter of
// the code page), the empty lines around every "$$$" line removed, and an empty first line.
void DeleteBlankLinesAroundHeader(TStringList& lines, const THeaderBlanks& headers);
// No empty line directly before a "&&&" line.
void FormatIndex(TStringList& lines);
// Runs of "#" lines joined into one cross-reference group at the end of the line above.
void FormatVerseLinks(TStringList& lines);
// "_Themes" and "_ThemeIndex": topic numbers turned into the topic text and a link, through
// the chain index file; any other module is left alone.
void FormatTopicalIndex(const std::string& moduleName, TStringList& lines);
// The chain index file: [Configure] "ThemeChainIndex" of User.Ini, else the user data
// folder's "ThemeChain.Idx".
std::string ThemeChainIndexFileName();
// True when a line of text, or a second footnote, follows a footnote paragraph; first is the
// first footnote line.
bool CheckForImbeddedFootNotes(const TStringList& lines, std::string& first);

// A pasted climate report (MAXIMUM, MINIMUM, PRECIPI lines) as one dated summary line and an
// extremes line; true when a block was found.
bool AutoFormatWeather(TStringList& lines);
// Token n of a report line in Fahrenheit; "*" for "-", a missing or unreadable reading.
std::string GetTemperature(const std::string& line, int n);
// "15:30" gives "3:30" (no afternoon mark).
std::string Convert24To12HourClock(const std::string& time);
// "_Interlinear" entries: a first pass marks the words to review with "*"; the second pairs
// the lines with the Strong's numbers of the "_AV" entry and appends the plain copies.
bool AutoFormatInterlinear(TStringList& lines, TInt noteNumber);
