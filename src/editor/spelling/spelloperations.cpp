// The editor's spelling operations: whether a dictionary is there, and the check dialog,
// which the shell shows.
#include "editor/editorshell.h"
#include "editor/spelling/spelldict.h"
#include "editor/text/textoperations.h"

bool TTextOperations::SpellAvailable() { return Spell::gSpellAvailable; }

void TTextOperations::SpellCheck(TStringList& lines, TNoteType noteType, TNotePtr notePtr) {
  EditorShell::shell().SpellCheckDialog(lines, noteType, notePtr);
}
