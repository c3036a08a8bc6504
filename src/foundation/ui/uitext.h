// Program text (Windows-1252 bytes) at the Qt boundary of the foundation's forms.
#pragma once

#include <QString>
#include <string>

// The text as Unicode; a byte the code page leaves undefined is taken as Latin-1.
QString FromCodePage(const std::string& text);
// Unicode back to the code page; characters it lacks become "?".
std::string ToCodePage(const QString& text);
