// The shell's side of the study dialogs' interface (study/shellhooks.h): the document
// windows, the openers, the main window's flags and the input histories.
#pragma once

void InstallStudyShell();
void RemoveStudyShell();
