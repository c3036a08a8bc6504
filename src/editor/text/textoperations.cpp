#include "editor/text/textoperations.h"

TEditorOperations& ProgramTextOperations() {
  static TTextOperations operations;
  return operations;
}
