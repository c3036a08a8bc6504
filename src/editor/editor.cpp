#include "editor/editor.h"
#include "editor/editorshell.h"
#include "editor/recovery.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "editor/text/textoperations.h"
#include "editor/text/tables.h"
#include "editor/window/editmsgcheck.h"
#include "editor/window/editorwindow.h"
#include "editor/window/operations.h"
#include "engine/links/library.h"
#include "engine/notes/notetext.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"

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

namespace {

// Recovered/<file name>-<date and time>.txt, never over an earlier one; "" when it cannot be
// written.
std::string KeepRecoveryCopy(const TWorkSpace& ws, const std::string& title) {
  const std::string folder = RecoveredFolder();
  if (folder.empty()) return "";
  std::string name = ws.FileName.substr(ws.FileName.find_last_of('/') + 1);
  if (name.empty()) name = title;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  if (name.size() > 64) name.resize(64);
  const std::string stem = folder + name + "-" + RecoveryStamp(std::time(nullptr));
  std::string path = stem + ".txt";
  struct stat st;
  for (int i = 2; ::lstat(path.c_str(), &st) == 0; ++i) {
    if (i > 99) return "";
    path = stem + "-" + std::to_string(i) + ".txt";
  }
  std::string text;
  for (const std::string& line : *ws.Lines) text += line + "\r\n";
  plat::AtomicWriter out;
  if (!out.Open(path, plat::AtomicWriter::ReadOnlyTarget::Refuse) || !out.Write(text) || !out.Commit()) return "";
  return path;
}

}  // namespace

bool EditorKeepUnsavedTextAndClose() {
  TEditorWindow* editor = gEditorForm;
  if (!editor) return true;
  editor->WorkSpaceSave();
  for (std::size_t i = 0; i < editor->WorkSpaces.size(); ++i) {
    const bool current = static_cast<int>(i) == editor->TabIndex;
    TWorkSpace& ws = current ? editor->WS : editor->WorkSpaces[i];
    if (!ws.Lines || ws.ReadOnly != 0 || !WorkSpaceChanged(ws)) continue;
    const std::string title = ws.FileName.empty() ? editor->TitleText(ws) : ws.FileName;
    const std::string kept = KeepRecoveryCopy(ws, title);
    if (kept.empty()) {
      StartupLog("Editor: the unsaved text of " + title + " could not be kept");
      continue;
    }
    StartupLog("Editor: the unsaved text of " + title + " was kept in " + kept);
    NoteKeptWork(kept);  // the next start says where
    // Kept: the close asks nothing about it.
    ws.SavedText = DocumentText(*ws.Lines);
    if (current) editor->WorkSpaces[i].SavedText = ws.SavedText;
  }
  return editor->CloseEditor();
}

std::vector<std::string> EditorServicesAtDefault() {
  std::vector<std::string> names;
  if (dynamic_cast<TTextOperations*>(&EditorOperations()) == nullptr) names.emplace_back("editor.operations");
  if (!EditorShell::ShellInstalled()) names.emplace_back("editor.shell");
  if (!LibraryHyperText()) names.emplace_back("editor.LibraryHyperText");
  return names;
}

void InstallEditorServices() {
  InstallTableHooks();
  InstallEditorMessageFileCheck();
  // The library module follows its links as the editor does, without an editor.
  LibraryHyperText() = [](const std::string& link, TNoteType noteType, TNotePtr notePtr) {
    return EditorOperations().Edit_HyperText(nullptr, link, noteType, notePtr, 0, 0) == 1;
  };
}
