// Unit Dispnote on the window: note windows (kind 3) load and show one entry of a note-like
// module in the paragraph box, step to the previous and next entries, follow the verse of a
// synchronised window, and follow the link or footnote under a double click; the history of
// every window kind is pushed and popped here over shell/documents/notehistory.h. Installed into the
// child-window displays (InstallDispNote), so the openers make note windows.
#pragma once

#include <string>

#include "shell/documents/mdichildfields.h"

class TMdiChild;

void DispNote_FormInit(TMdiChild& child, bool noSync);
// Loads and shows one entry; the window's fields hold the same module and number.
void DispNote_FormLoad(TMdiChild& child, const std::string& noteLanguage, TNoteType noteType, bool noSync,
                       TInt noteNumber, TNotePtr notePointer);
void DispNote_ShowTitle(TMdiChild& child, TInt n);
// Reloads the current entry, the caret kept.
void DispNote_FormRefresh(TMdiChild& child);
// Verse-note, Greek and Hebrew windows move to the verse's entry.
void DispNote_FormSync(TMdiChild& child, TInt verse);
// Escape, Left and Right without shift keys; a handled key becomes 0.
void DispNote_FormKeyDown(TMdiChild& child, int& key, bool shift, bool alt, bool ctrl);
// The caret's paragraph and column into NoteLine and NoteChar.
void DispNote_TxtBoxClick(TMdiChild& child);
// Follows the footnote or link under the caret; true when something was done.
bool DispNote_TxtBoxDblClick(TMdiChild& child);
// The entry belongs to the dictionary or library view: the main window's hand-over block is
// filled and the View Dictionary command posted.
void DispNote_Dictionary(TMdiChild& child, bool library);

// The history of any window kind.
void DispNote_PushItem(TMdiChild& child);
bool DispNote_PopItem(TMdiChild& child, std::string& noteLanguage, TNoteType& noteType, TInt& caretOffset,
                      TInt& noteNumber, TNotePtr& notePointer);
void DispNote_DeleteItem(TMdiChild& child, int index);
int DispNote_FindItem(TMdiChild& child);

// Sets the note display's seams of the child-window displays; Remove clears them (tests).
void InstallDispNote();
void RemoveDispNote();
