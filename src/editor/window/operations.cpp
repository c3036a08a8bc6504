#include "editor/window/operations.h"

#include "foundation/msgs.h"
#include "foundation/startuplog.h"

namespace {

constexpr int kMsgSaveFailed = 121, kMsgDataChanged = 298;

TEditorOperations gDefaults;
TEditorOperations* gOperations = nullptr;

// One log line per routine that is not built, so a run shows what the commands reached.
void NotBuilt(const char* routine) { StartupLog(std::string("Editor: ") + routine + " is not built; nothing changed"); }

std::string FileNameOnly(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TEditorOperations& EditorOperations() { return gOperations ? *gOperations : gDefaults; }
void SetEditorOperations(TEditorOperations* operations) { gOperations = operations; }
bool gSpellAvailable() { return EditorOperations().SpellAvailable(); }

void TEditorOperations::Edit_FormCheck(TWorkSpace&) { NotBuilt("Edit_FormCheck"); }
bool TEditorOperations::Edit_DictionaryCheck(TWorkSpace&) { return false; }
void TEditorOperations::Edit_FormatInsertCode(TWorkSpace&, const std::string&, bool) {
  NotBuilt("Edit_FormatInsertCode");
}
void TEditorOperations::Edit_FormFmt(TWorkSpace&, TStringList&, int, std::uint8_t&, TNotePtr, int) {
  NotBuilt("Edit_FormFmt");
}
bool TEditorOperations::Edit_FormSearchNext(TWorkSpace&, const std::string&) {
  NotBuilt("Edit_FormSearchNext");
  return false;
}
bool TEditorOperations::Edit_FormSearchPrevious(TWorkSpace&, const std::string&) {
  NotBuilt("Edit_FormSearchPrevious");
  return false;
}
void TEditorOperations::Edit_FormSearchCount(TWorkSpace&, const std::string&) { NotBuilt("Edit_FormSearchCount"); }
bool TEditorOperations::Edit_FormSearchFix(TWorkSpace&, const std::string&, const std::string&) {
  NotBuilt("Edit_FormSearchFix");
  return false;
}
bool TEditorOperations::Edit_FormSearchGlobal(TWorkSpace&, const std::string&, const std::string&) {
  NotBuilt("Edit_FormSearchGlobal");
  return false;
}
void TEditorOperations::Edit_FormCutText(int, int, int, const TMarkRect&, const TStringList&, TStringList&) {
  NotBuilt("Edit_FormCutText");
}
void TEditorOperations::Edit_FormDeleteText(int, int, int, const TMarkRect&, TStringList&) {
  NotBuilt("Edit_FormDeleteText");
}
void TEditorOperations::Edit_FormMoveText(int, int, int, const TMarkRect&, TStringList&, TStringList&) {
  NotBuilt("Edit_FormMoveText");
}
bool TEditorOperations::Edit_FormShiftText(int, TMarkRect&, TStringList&, bool) {
  NotBuilt("Edit_FormShiftText");
  return false;
}
void TEditorOperations::Edit_FormPaste(int, int, int, const TMarkRect&, TStringList&, const TStringList&) {
  NotBuilt("Edit_FormPaste");
}
void TEditorOperations::Edit_FormInsert(TWorkSpace&, int, TNoteType, TNotePtr, TInt, const std::string&) {
  NotBuilt("Edit_FormInsert");
}

bool TEditorOperations::Edit_FormSave(TWorkSpace& ws) {
  NotBuilt("Edit_FormSave");
  std::string shown;
  ErrMsgRtn(kMsgSaveFailed, ws.IsTextFile == 1 ? ws.FileName + " Open Failed" : ws.FileName, shown);
  return false;
}

bool TEditorOperations::Edit_FormClose(TWorkSpace& ws, bool ask, bool) {
  if (!WorkSpaceChanged(ws)) return true;
  const bool empty = !ws.Lines || ws.Lines->empty();
  if (ws.ReadOnly == 0) {
    // SavedText is left alone: a close that is refused asks again the next time.
    if (ask && !empty && !QueryMessage(kMsgDataChanged, FileNameOnly(ws.FileName), 0)) return true;
    if (!Edit_FormSave(ws)) return false;
  }
  return true;
}

void TEditorOperations::Edit_FormPrint(TWorkSpace&) { NotBuilt("Edit_FormPrint"); }
int TEditorOperations::Edit_HyperText(TEditorWindow*, const std::string&, TNoteType, TNotePtr, TInt, int) {
  NotBuilt("Edit_HyperText");
  return 0;
}
void TEditorOperations::Edit_NoteUpdt(TWorkSpace&) {}
void TEditorOperations::Edit_FormatParagraph(int, TStringList&, int, int) { NotBuilt("Edit_FormatParagraph"); }
bool TEditorOperations::AutoFormatWeather(TStringList&) { return false; }
bool TEditorOperations::AutoFormatInterlinear(TStringList&, TInt) {
  NotBuilt("AutoFormatInterlinear");
  return false;
}
bool TEditorOperations::AutoFormat(TWorkSpace&, TStringList&, TStringList&) {
  NotBuilt("AutoFormat");
  return false;
}
bool TEditorOperations::SpellAvailable() { return false; }
void TEditorOperations::SpellCheck(TStringList&, TNoteType, TNotePtr) { NotBuilt("SpellCheck"); }
