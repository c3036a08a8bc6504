// The shell's side of the study dialogs' interface (study/shellhooks.h): the document
// windows, the openers, the main window's flags and settings, the input histories, the
// clipboard and the editor.
#pragma once

#include <functional>

void InstallStudyShell();
void RemoveStudyShell();

// The word processor behind the clipboard. No word processor is reached from this build: by
// default it takes no rich text and nothing is pasted (tests script both answers).
struct TStudyWordProcessor {
  std::function<bool()> UsesRTF, Paste;
};
TStudyWordProcessor& StudyWordProcessor();
void ResetStudyWordProcessor();
