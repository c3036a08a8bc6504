// What the rest of the program asks of the editor.
#pragma once

// The editor's hooks into the engine and the message loader: the table conversions of loaded
// entries and of notes shown as rich text, and the check of the editor's command texts.
void InstallEditorServices();
