#include "editor/editor.h"

#include "editor/text/tables.h"
#include "editor/window/editmsgcheck.h"

void InstallEditorServices() {
  InstallTableHooks();
  InstallEditorMessageFileCheck();
}
