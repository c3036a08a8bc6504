// The paragraph box on its control: the routines of units MwpCntrl and TextBox that work on a
// rich-text box (the list half is shell/documents/mwpcntrl.h). A document is started (FormInit), filled
// with ParaInsert and ParaDelete, streamed into the box in one piece through the RTF-subset
// reader (FormUpdtEnd) and finished (FormEnd: shown, focused, caret restored).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/ui/formrules.h"
#include "shell/documents/mwpcntrl.h"

class QWidget;
namespace plat {
class RichBox;
}

// What the routines ask of the main window; unset, focus changes are allowed and the child
// area is the MDI area holding the form (else its parent, else the work area).
struct TMwpBoxHooks {
  std::function<bool()> FocusChangesAllowed;  // off while the main window moves several windows
  std::function<FormRect()> ChildArea;        // the usable child area, top 0
};
TMwpBoxHooks& MwpBoxHooks();
void ResetMwpBoxHooks();

// Resets a box for display: empty, left aligned, disabled, at 0, 0, at most 0x100000
// characters, vertical scroll bar only in screen-reader mode, word wrap, hidden, rich text,
// writable, a 2-pixel caret, raised.
void MWPBox_ControlInit(plat::RichBox& box);
// Starts a new document: header (fonts read on the owner form), trailer of as many empty
// lines as the box shows with trailer flag 1, budgets; the box writable and empty.
void MWPBox_FormInit(plat::RichBox& box, TMwpCntrl& cntrl, int trailerFlag, int colourSlot, TNoteType noteType,
                     const TAltVersion& alternates, TNotePtr version);
void MWPBox_FormUpdtBegin(plat::RichBox& box);
// Streams the list into the box (plain boxes: the visible lengths become the string lengths);
// a stream the reader refuses shows "Invalid input data." and leaves the box empty.
void MWPBox_FormUpdtEnd(plat::RichBox& box, TMwpCntrl& cntrl, int colourSlot);
void MWPBox_FormEnd(plat::RichBox& box, TMwpCntrl& cntrl, bool noHorizontalBar, TNoteType noteType,
                    TNotePtr notePtr, int colourSlot);

// The caret to a paragraph's start (moved in the box once the record is Ready).
void MWPBox_MSetParNo(plat::RichBox& box, TMwpCntrl& cntrl, TInt number);
// The caret at an offset with its line at the top of the box.
void MWPBox_MSetPosn(QWidget* form, plat::RichBox& box, TInt offset);
bool MWPBox_MSetFocus(QWidget* form, plat::RichBox& box);
void MWPBoxSetFocus(QWidget* form, plat::RichBox& box, const std::string& caller);
bool MWPBox_MGetSelText(const plat::RichBox& box, std::string& text);

// The rich-edit messages, by window handle.
TInt MWPBox_GetFirstVisibleLine(std::intptr_t window);
TInt MWPBox_MGetLine2Offset(std::intptr_t window, TInt line);
TInt MWPBox_MGetOffset2Line(std::intptr_t window, TInt offset);
// The client point of an offset: x in the low 16 bits, y in the high ones.
TInt MWPBox_MGetCordinates(std::intptr_t window, TInt offset);
// The offset nearest a client point packed as MWPBox_MGetCordinates gives it.
TInt MWPBox_MGetSelStart(std::intptr_t window, TInt point);
TInt MWPBox_ScrollBox(std::intptr_t window, int scrollCode);

// Lines of text in the form's font that fit into the control.
int NumberOfLinesInWindow(QWidget* form, QWidget& control);

// Horizontal scroll bar without word wrap for a module displayed right to left (version
// attribute 2); otherwise word wrap and a vertical scroll bar only in screen-reader mode.
void TX_HScrollBar(plat::RichBox& box, TNoteType noteType, TNotePtr notePtr);
// Centres a child form (or the MDI sub-window holding it) in the usable child area.
void CentreChild(QWidget& form);
