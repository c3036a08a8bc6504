#include "editor/text/textoperations.h"

void InstallTextOperations() {
  static TTextOperations operations;
  SetEditorOperations(&operations);
}
