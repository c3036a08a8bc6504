// The shell's side of the editor's interface (editor/editorshell.h): the main window's settings,
// menus and window list, the input histories, the floating window, the clipboard and the
// display boxes; and the maker of the editor's sub-window the openers call.
#pragma once

void InstallEditorShell();
void RemoveEditorShell();
