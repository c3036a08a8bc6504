// Unit SelWp: the word processor the user chose in TSelectWordProcessor for the rest of the
// run, and whether to ask. The dialog itself is the forms' (study/clipboard/ui/selwp_ui.h); this
// unit reaches it through TWordProcessorChooser, whose default chooses nothing.
#pragma once

#include <string>

#include "foundation/basetypes.h"

// The chosen name; empty when nothing was chosen or the no-word-processor entry was.
void GetDefaultWordProcessor(std::string& name);
void ClearDefaultWordProcessor();
// True when automatic paste is on and no choice is stored.
bool QueryForWordProcessor();

// What the dialog leaves: the name chosen (the no-word-processor entry is its own text, which
// SetNoWordProcessorText gave) or nothing on Cancel.
void SetDefaultWordProcessor(const std::string& name);
// Whether a choice is stored (the no-word-processor entry counts).
bool WordProcessorChosen();
// The text of the no-word-processor entry (line 3 of message 246).
const std::string& NoWordProcessorText();
void SetNoWordProcessorText(const std::string& text);

// Shows the choice among the names found (the no-word-processor entry before them) and stores
// what the user chose, switching automatic paste off for the no-word-processor entry.
class TWordProcessorChooser {
 public:
  virtual ~TWordProcessorChooser() = default;
  virtual void Choose(const TStringList& names) {}
};
TWordProcessorChooser*& WordProcessorChooser();

// No choice, the default chooser, the entry text forgotten (tests).
void ResetSelWp();
