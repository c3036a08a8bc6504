// The editor's check of its command texts in the language message file (section
// ControlEdit): each of the 14 group lines must hold the number of ";"-ended items the
// editor's command groups expect.
#pragma once

// Reads the 14 lines after the section's first line; a wrong count is shown and answers false.
bool EditorCheckMessageFile();
// Installs the check into the message-file loader (platform/hooks_ext.h).
void InstallEditorMessageFileCheck();
