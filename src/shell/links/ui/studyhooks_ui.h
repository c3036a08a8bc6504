// The shell's side of the study dialogs' interface (study/links/shellhooks.h): the document
// windows, the openers, the main window's flags and settings, the input histories, the
// clipboard and the editor.
#pragma once

#include <functional>

void InstallStudyShell();
void RemoveStudyShell();

// The word processor behind the clipboard: by default the running one the clipboard layer
// finds (study/clipboard/clpbrd.h); tests put their own answers in.
struct TStudyWordProcessor {
  std::function<bool()> UsesRTF, Paste;
};
TStudyWordProcessor& StudyWordProcessor();
void ResetStudyWordProcessor();
