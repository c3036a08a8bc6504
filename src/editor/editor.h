// What the rest of the program asks of the editor. The editor is one window (TVrnEditor, made by
// the shell in its document area through editor/window/ui/vrneditor.h); while it is open
// gEditorForm points to it. Everything here answers "no editor" when none is open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
class TEditorWindow;

bool IsEditorActive();
// The open editor, or null.
TEditorWindow* VrnEditorForm();
// The form is the open editor (the object it passes as sender).
bool IsEditorForm(const void* form);
// Copied verses go to the editor while it is open.
bool IsEditorClipboardTarget();
void EditorBringToFront();
// Fonts, colours and the margin line applied again (after the font or colour preferences
// changed).
void EditorRefresh();
// The editor is following a link: no re-tiling, new windows minimised.
bool EditorHyperTextMode();
// The clipboard's text at the editor's caret, aligned to the caret's column.
void EditorPasteClipboard();
// The main window's wheel turn, when no document window is active; true when the editor took it.
bool EditorFormMouseWheel(int delta);
// The box's selected text, its text and caret, and the workspace's module; false without editor.
bool EditorBoxText(std::string& selected, std::string& text, int& caret, TNoteType& noteType, TNotePtr& notePtr);
// Cut (0), copy (1) or paste (2) on the editor's box.
void EditorBoxCommand(int command);

// The editor's hooks into the engine and the message loader: the table conversions of loaded
// entries and of notes shown as rich text, and the check of the editor's command texts.
void InstallEditorServices();
// The editor's services still at their default, by name: its text operations, its shell and
// the library's link follower it installs.
std::vector<std::string> EditorServicesAtDefault();
