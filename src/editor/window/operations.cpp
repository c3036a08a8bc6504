#include "editor/window/operations.h"

namespace {
TEditorOperations* gOperations = nullptr;
}  // namespace

TEditorOperations& EditorOperations() { return gOperations ? *gOperations : ProgramTextOperations(); }
void SetEditorOperations(TEditorOperations* operations) { gOperations = operations; }
bool gSpellAvailable() { return EditorOperations().SpellAvailable(); }
