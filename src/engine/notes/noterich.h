// Note text to rich text: the layout markup of note lines (empty lines, "\-" kept lines,
// "\=" hanging lines, "\+" back to the caller's mode, enumeration labels, block quotes,
// cross-reference lines, braced blocks, "&&&" footnote index blocks) becomes one rich-text
// fragment per paragraph, with the module's markup converted through its markup table.
//
// The output holds only the rich-text subset of docs/ARCHITECTURE.md: note text cannot put
// control words of its own into it (the converter's placeholder bytes 1, 2, 4 and 5 are dropped
// from the input, and any other control word or group is escaped or removed).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/notes/stringlist.h"

using TNoteType = std::uint8_t;

// What the converter asks of the display and editor layers. Until they are installed both
// do nothing: no markup table is registered and tables stay plain text.
struct TNoteRichHooks {
  // Registers the module's markup-to-rich-text table, for kept lines (poetry) or normal text.
  std::function<void(TNoteType, TNotePtr, bool poetry)> HTStrings;
  // Turns the text tables of the lines into rich text with box-drawing escapes.
  std::function<void(TVerseStringList&)> ConvertTableToRTFUnicode;
};
TNoteRichHooks& NoteRichHooks();
void ResetNoteRichHooks();

inline constexpr int kEditorRightMargin = 75;

// Converts the note lines into rich-text paragraphs. mode 1: prose paragraphs; 0: hanging
// lines from the first line; others: hanging lines as the default.
void NoteConvertToRTF(TVerseStringList& lines, int mode, TNoteType noteType, TNotePtr notePtr);
// The shared paragraph rule: true when line `index` starts a new paragraph. place is the
// line's place in the paragraph being built (1 for its first line); state (in and out):
// 0 braced block, 1 "\=" lines, 2 prose, 3 block quote, 4 "\-" lines, 5 cross references.
bool IsParagraph(const TVerseStringList& list, int place, int index, std::uint8_t& state, std::uint8_t flag,
                 int rightMargin = kEditorRightMargin);
// Protects stray "]" and converts the markup of a line or paragraph with HTStr. Where "\\"
// shows a link's colour and the bold key is shown too, "\\" runs that read as no link are
// given the bold key first.
void NoteFmt(std::string& text);
// Every line becomes "||" + line + "||" through NoteFmt (the display form of a note line).
void NoteInsertFormatCodes(TVerseStringList& lines);
// An enumeration label: I. to XII., or optional digits then letter, digit, letter ... ending
// in ")" or "."; four or more characters of digits and the end mark are none (1999.).
bool NoteHangingIndentCheck(const std::string& word);
// A block quote's first line: its first word holds two grave accents in a row or a left
// double quote (0x93); accents after the word's first character become a 0x93 in front of it.
bool IsBlockQuoteParagraph(std::string& line);

// Indent of a prose paragraph from line k and the next one.
enum class TNoteIndent { Flush, FirstLine, Hanging };
TNoteIndent NoteFormatType(const TVerseStringList& lines, int k, int& level, int& amount);

// Preparation steps.
// Removes "&&&" blocks; true when some kept line does not start with a blank.
bool FormatDeleteFootNoteIndexEntries(TVerseStringList& lines);
// Marks blocks of deeply indented lines between empty lines as hanging lines.
void FormatTemporaryPoetryMode(TVerseStringList& lines);
// Joins runs of "#" cross-reference lines.
void FormatCombineCrossReferences(TVerseStringList& lines);

// The rich-text subset check: true when every control word and symbol of the fragment is one
// the note converter may write and it holds no group.
bool IsInNoteRtfSubset(const std::string& fragment);
