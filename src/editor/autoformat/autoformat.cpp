#include "editor/text/textoperations.h"

bool TTextOperations::AutoFormatWeather(TStringList& lines) { return TEditorOperations::AutoFormatWeather(lines); }
bool TTextOperations::AutoFormatInterlinear(TStringList& lines, TInt noteNumber) {
  return TEditorOperations::AutoFormatInterlinear(lines, noteNumber);
}
bool TTextOperations::AutoFormat(TWorkSpace& ws, TStringList& lines, TStringList& problems) {
  return TEditorOperations::AutoFormat(ws, lines, problems);
}

#include "editor/autoformat/autoformat.h"

bool AutoFormatApocryphaCheck() { return true; }
