// Unit ClpBrd, the program's clipboard layer over the system clipboard (platform/clipboard.h):
// plain text, and one rich-text document that grows with each appended fragment until the
// store is cleared, handed to the clipboard in a global block under the registered format
// "Rich Text Format". It also pastes into a running word processor found among the known
// programs of the word-processor table, asking with TSelectWordProcessor (selwp.h) when
// several run. Texts are in the program's code page; they become UTF-8 at the clipboard.
// The tracked memory blocks of the same unit are foundation/memblocks.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

// Start-up: no accumulated text, no block held. Shutdown: ClipEnd, then every memory block
// still tracked is reported ("Clpbrd:FinalClpBrd - Memory Leak at " + its tag) and freed.
void InitialClpBrd();
void FinalClpBrd();

// Empties the accumulated rich text and the clipboard, and releases a block still held.
void ClipClr();
// ClipClr, then the text as plain text.
void ClipPutText(const std::string& text);
// The text after the clipboard's plain text and two line ends when that is not blank;
// otherwise the text alone.
void ClipAppend(const std::string& text);
// Appends a rich-text fragment to the accumulated document (the first fragment alone, then
// every fragment a group of one outer group, two "\par " between them) and hands the whole
// document to the clipboard as "Rich Text Format", replacing what it holds, with its plain text
// beside it. An empty fragment does nothing. Without memory for the block nothing reaches the
// clipboard; the fragment stays in the document.
void ClipAppendRTF(const std::string& rtf);
// ClipClr, then ClipAppendRTF.
void ClipPutRTF(const std::string& rtf);
// The clipboard's plain text.
void ClipGetText(std::string& text);
// Frees the block of the last hand-over when the clipboard did not take it.
void ClipEnd();
// The document ClipAppendRTF has built since the last ClipClr.
const std::string& ClipAccumulatedRTF();

// ---- Word processors ----------------------------------------------------------------------

// One row of the table: name, window-class pattern, uses-RTF flag, window-title pattern.
// Patterns take "?" and a trailing "*" and are compared without case. A row matched to a
// running window records that window's (lower-cased) class for the rest of the run.
struct TWordProcessor {
  std::string Name;
  std::string WindowClass;
  std::uint8_t UsesRTF = 0;
  std::string WindowTitle;
};
// Row 0 is empty; rows 1 to 17 the design's programs, then those a Linux desktop runs natively.
std::vector<TWordProcessor>& WordProcessors();
inline constexpr int kDesignWordProcessors = 17;
// The table as it starts (tests).
void ResetWordProcessors();

// True when automatic paste is on, a word processor was found and the paste keys reached it.
bool ClipPasteIntoWordProcessor();
// The uses-RTF flag of the word processor GetWPIndex finds (false when none).
bool ClipWPUsesRTF();
// The row of the target word processor (0 none) and its window (0 none).
int GetWPIndex(std::intptr_t& window);
// The row whose name equals name exactly; 0 when none.
int GetWpIndexFromName(const std::string& name);
// Ctrl down, V down, V up, Ctrl up into the window, in one checked delivery: nothing is typed
// unless the window holds the input focus. False (and one log line) when nothing was sent.
bool SendPasteKeySequence(std::intptr_t window);

// Puts the unit's state back: no document, no block, the one-a-run log lines unsaid (tests).
void ResetClpBrd();
