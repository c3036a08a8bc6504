// Unit common, the routines every display window uses between the engine and the screen:
// a link parsed with the window's defaults, a link's verse list appended to another list,
// the markup translation chosen for a kind of display, an entry number as a window title,
// module text to and from the Windows character set, and the footnote marker test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
struct Tht;

// What these routines ask of the main window. Unset, the display mode goes nowhere and the
// verse-reference format is 1 (the module's own abbreviation).
struct THtCommonHooks {
  std::function<void(int mode)> DisplayMode;   // the main window records the display mode
  std::function<int()> VerseReferenceFormat;   // the main window's reference style
};
THtCommonHooks& HtCommonHooks();
void ResetHtCommonHooks();

// Display modes of HTXTBOX.
inline constexpr int kDisplayBible = 0, kDisplayEntries = 1, kDisplayModuleSearch = 2, kDisplayRichCopy = 3,
                     kDisplayPrint = 4, kDisplayEditorCopy = 9;

// Parses the link in the window's context: for notes and versions (types 4, 5) a verse other
// than -1 becomes the engine's current reference first. A link without a verse list but with
// an entry or verse above 0 gets the list (1, that number).
bool HTPARSE(const std::string& text, Tht& link, TNoteType noteType, TInt verse, TNotePtr notePtr);

// Appends the link's verses to the list, each 0 between two verses expanded (see
// ExpandVerseList); a link without a verse list appends nothing.
void HTCOPY(TVerseListArray& list, const Tht& link);

// Appends the verses of a link's verse list (element 0 the count) to out (element 0 the
// count, created when out is empty): a 0 between verses a and b with 1 <= a < b <= 31,102
// stands for a through b; any other 0 is dropped; version switches (31,103 on) and the
// other entries are copied as they stand. A count beyond the list reads only what is there.
void ExpandVerseList(const TVerseListArray& linkList, TVerseListArray& out);

// The translation mask of a display mode (0-3, 5-8, 9; other modes select only the escape
// and font-switch rows) for a module of the code page, before the caller's upper bits.
std::uint16_t DisplayModeMask(int displayMode, TInt codePage, bool extraBit);

// Registers the module's markup rows for a display (the notes work's HTStrings hook; the
// two point sizes, -1 for the last ones, are left in gReps.Size and gReps.Size2 for it),
// records the display mode and selects its mask. Answers the mask: the caller's upper 16
// bits with the selected low 16 bits.
TInt HTXTBOX(TNoteType noteType, TNotePtr notePtr, int displayMode, TInt mask, bool extraBit, TInt size,
             TInt size2);
// The same for printing: gOpt's FontSize and FixedFontSize, display mode 4, mask 4; answers
// the previous mask.
std::uint16_t HTPRT(TNoteType noteType, TNotePtr notePtr);

// The entry number as a window title: lexicons and topics the number (Hebrew with a "0" in
// front), notes and versions the verse reference in version versionPtr; other types leave
// the title as it is.
void FmtTitle(TNotePtr versionPtr, TNoteType noteType, TNotePtr notePtr, std::string& title, TInt number);
// Module text to the display font: WinMapStr mode 0 unless the module is Greek or Hebrew
// (code page 4 or 5), where the first character 20 becomes 182.
void MapVerseToAnsiFont(TNoteType noteType, TNotePtr notePtr, std::string& text);
// kind 1: DOS to Windows then the ANSI conversion; 3: WinMapStr mode 0; others: the ANSI
// conversion alone.
void MapNoteToAnsiFont(TNoteType noteType, TNotePtr notePtr, const std::string& text, std::string& result,
                       int kind);
// Typed text in the main version's characters, trimmed.
void GetEditBoxText(const std::string& text, std::string& result);
// Whether the text of a "\\" run of module text reads as a link, as the link parser takes it
// before it looks the target up: a command word ("see", "#", ...), a "#" reference, or a
// last word that is an entry number ("25", "G-3056", the word before " @@ "). Any other run
// is bold text.
bool ReadsAsLink(const std::string& run);
// "{...}" of at least three characters whose inside is only of the module's classes 2 and 4.
bool IsFootNote(const std::string& token, TNoteType noteType, TNotePtr notePtr);
