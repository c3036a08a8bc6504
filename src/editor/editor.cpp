#include "editor/editor.h"

#include "editor/text/textoperations.h"
#include "editor/text/tables.h"
#include "editor/window/editmsgcheck.h"
#include "editor/window/editorwindow.h"
#include "editor/window/operations.h"
#include "engine/links/library.h"

bool IsEditorActive() { return gEditorForm != nullptr; }
TEditorWindow* VrnEditorForm() { return gEditorForm; }
bool IsEditorForm(const void* form) { return form != nullptr && gEditorForm != nullptr && form == gEditorForm->Sender(); }
bool IsEditorClipboardTarget() { return IsEditorActive(); }

void EditorBringToFront() {
  if (!gEditorForm) return;
  TEditorWindow::TUpdate update(*gEditorForm);
  gEditorForm->BringToFront();
}

void EditorRefresh() {
  if (gEditorForm) gEditorForm->RefreshFonts();
}

bool EditorHyperTextMode() { return gEditorForm != nullptr && gEditorForm->HyperTextMode; }

void EditorPasteClipboard() {
  if (gEditorForm) gEditorForm->PasteClipboardText();
}

bool EditorFormMouseWheel(int delta) {
  if (!gEditorForm) return false;
  gEditorForm->FormMouseWheel(delta);
  return true;
}

bool EditorBoxText(std::string& selected, std::string& text, int& caret, TNoteType& noteType, TNotePtr& notePtr) {
  if (!gEditorForm || gEditorForm->TabIndex < 0) return false;
  TEditBox& box = gEditorForm->Box();
  text = box.Text();
  caret = box.SelStart();
  const int length = box.SelLength();
  selected = caret >= 0 && length > 0 && caret < static_cast<int>(text.size()) ? text.substr(caret, length) : "";
  noteType = gEditorForm->WS.NoteType;
  notePtr = gEditorForm->WS.NotePtr;
  return true;
}

void EditorBoxCommand(int command) {
  if (gEditorForm) gEditorForm->BoxCommand(command);
}

void EditorShutdownWaits() {
  if (gEditorForm) gEditorForm->ShutdownWaiting = true;
}

void InstallEditorServices() {
  InstallTextOperations();
  InstallTableHooks();
  InstallEditorMessageFileCheck();
  // The library module follows its links as the editor does, without an editor.
  LibraryHyperText() = [](const std::string& link, TNoteType noteType, TNotePtr notePtr) {
    return EditorOperations().Edit_HyperText(nullptr, link, noteType, notePtr, 0, 0) == 1;
  };
}
