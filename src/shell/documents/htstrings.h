// Unit TextBox, the mark-up translation tables of the display boxes: HTStrings registers, for
// one module and one pair of font sizes, the rows of every translation mode in the markup
// table (engine/text/markup.h); HTXTBOX and the note converter then select the modes they
// need. Also the link text under a caret without mark-up, the display font of a code page and
// the size codes. The widget routines of the unit (TX_HScrollBar, CentreChild) are in
// shell/documents/ui/mwpbox_ui.h.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// Translation modes (bits of the markup table's mask).
namespace htmode {
inline constexpr std::uint16_t kSnippet = 1, kParagraphs = 2, kPlain = 4, kFormat = 8, kBrackets = 16,
                               kBraces = 32, kListReset = 64, kRichCopy = 128, kScriptFonts = 256,
                               kScriptFontsNote = 512, kEditorCopy = 1024, kEscapes = 2048;
}

// Clears the markup table and registers every row for the module (a Bible version's own
// script selects "\f10", useFont4 the note font "\f4"). Size and Size2 are point sizes; -1
// takes the last one given (0 at start). The sizes used are left in gReps.Size and Size2.
void HTStrings(TInt size, TInt size2, bool useFont4, TNoteType noteType, TNotePtr notePtr);
// Installs HTStrings as the engine's registrar (NoteRichHooks().HTStrings), its sizes taken
// from gReps.Size and gReps.Size2 as HTXTBOX leaves them.
void InstallHTStrings();
// The remembered sizes and the once-only key check start again (tests).
void ResetHTStrings();

// The link or word text around a caret offset, without mark-up.
void HTSTRIP(const std::string& text, TInt caret, bool modeFlag, std::string& result);

// The display font of a code page: the engine's default font of the code page with its
// character set, else gOpt's display font; gOpt's size (at least 15 for Hebrew); bold only
// for code page 0 with a bold display style.
void GetFont(TInt codePage, std::string& name, int& size, TFontCharSet& charSet, bool& bold);
// "\fs" code of footnote text: two thirds larger than half the size, the normal size in
// screen-reader and projector mode.
void GetFootNoteFontSize(TInt size, std::string& code);
void GetNormalTextFontSize(TInt size, std::string& code);

// Where a form of that size stands centred in a child area (left, top, width, height): the
// top is measured from the area's top edge at 0, the left from the area's left.
void CentreChildPosition(int areaLeft, int areaWidth, int areaHeight, int width, int height, int& left, int& top);
