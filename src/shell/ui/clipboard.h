// The least form of the study tools' clipboard routine the main window needs: plain text on
// the system clipboard.
#pragma once

#include <string>

// Replaces the clipboard's content with the text (program code page) as plain text.
void ClipPutText(const std::string& text);
