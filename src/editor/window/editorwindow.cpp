#include "editor/window/editorwindow.h"

#include <algorithm>

#include "editor/editorshell.h"
#include "editor/text/tables.h"
#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/notes/editload.h"
#include "engine/notes/stringlist.h"
#include "engine/notes/notecalls.h"
#include "engine/text/callayer.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/mbcntrl.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

TEditorWindow* gEditorForm = nullptr;

namespace {
constexpr int kMsgReadOnlyFile = 135, kMsgClearData = 294;
}  // namespace

TLineWindow TEditorWindow::LineWindow() const {
  TLineWindow lw;
  lw.VisibleLines = VisibleLines;
  lw.ReloadMargin = ReloadMargin;
  lw.LeadLines = LeadLines;
  lw.WindowLines = WindowLines;
  return lw;
}

void TEditorWindow::StoreWorkingCopy() {
  if (TabIndex < 0 || TabIndex >= static_cast<int>(WorkSpaces.size())) return;
  WS.Index = TabIndex;
  WorkSpaces[static_cast<std::size_t>(TabIndex)] = WS;
}

void TEditorWindow::SetDisplayLimits() {
  const TLineWindow lw = DisplayLimits(Box().VisibleLines(), gOpt.EditorMaximumMemoLines);
  VisibleLines = lw.VisibleLines;
  LeadLines = lw.LeadLines;
  ReloadMargin = lw.ReloadMargin;
  WindowLines = lw.WindowLines;
}

bool TEditorWindow::Reload(int line) const {
  return WorkSpaceReload(WS, LineWindow(), line, const_cast<TEditorWindow&>(*this).Box().LineCount() == 0);
}

bool TEditorWindow::ReloadWithDirection(int line, bool down) const {
  TEditorWindow& self = const_cast<TEditorWindow&>(*this);
  return WorkSpaceReloadWithDirection(WS, LineWindow(), line, down, self.Box().LineCount() == 0, self.Box().LineCount());
}

void TEditorWindow::CaretFromOffset() {
  if (!WS.Lines) return;
  CaretRowColumn(*WS.Lines, WS.CaretOffset, WS.CaretRow, WS.CaretColumn);
}

// ---- merging back ---------------------------------------------------------------------------

void TEditorWindow::WorkSpaceQuickSave() {
  if (Unloaded || !WS.Lines) return;
  // The box was cut from lines that have changed since: its offsets mean nothing any more.
  if (!WindowMatchesDocument(WS)) {
    StartupLog("Editor: the edit box no longer matches its document; it is reloaded");
    WS.ForceReload = 1;
    return;
  }
  MergeWindow(WS, Box().Text());
}

void TEditorWindow::WorkSpaceSave() {
  if (TabIndex < 0 || !WS.Lines) return;
  WorkSpaceQuickSave();
  if (!Unloaded && WS.ForceReload == 0) {
    TEditBox& box = Box();
    BoxLines = box.LineCount();
    WS.TopLine = box.FirstVisibleLine() + WS.WindowFirstLine;
    // Through row and column: blanks typed at line ends alone are not merged, so the box's
    // offsets can run ahead of the document's.
    const TStringList boxLines = SplitText(box.Text());
    int column = 1, row = 0;
    MapSelStart2ColumnRow(boxLines, box.SelStart(), column, row);
    WS.CaretOffset = CaretOffsetAt(*WS.Lines, column, WS.WindowFirstLine + row);
    WS.SelLength = box.SelLength();
    WS.ReadOnly = box.ReadOnly() ? 1 : 0;
  }
  CaretFromOffset();
  StoreWorkingCopy();
}

// ---- the window -----------------------------------------------------------------------------

void TEditorWindow::WorkSpaceRefresh() {
  if (WorkSpaces.empty() || TabIndex < 0 || !WS.Lines) return;
  TUpdate update(*this);
  TEditBox& box = Box();
  const TLineWindow lw = LineWindow();
  const int count = LineCount();
  WS.CaretOffset = std::clamp(WS.CaretOffset, 0, static_cast<int>(LineOffset(*WS.Lines, count)));
  CaretFromOffset();
  // Lines changed outside the box since the window was cut.
  if (!WindowMatchesDocument(WS)) WS.ForceReload = 1;
  const bool boxEmpty = box.LineCount() == 0;
  if (count > lw.WindowLines) {
    KeepCaretVisible(WS, lw);
    if (WorkSpaceReload(WS, lw, WS.TopLine, boxEmpty) || WorkSpaceReload(WS, lw, WS.TopLine + lw.VisibleLines, boxEmpty))
      BoxLines = CutWindow(WS, lw);
  } else {
    BoxLines = CutWindow(WS, lw);
  }
  if (WS.ForceReload == 1 || Unloaded || box.Text() != WS.WindowText) {
    const bool wasUnloaded = Unloaded;
    box.SetReadOnly(false);
    // A mouse range names offsets of the text being replaced.
    RangeStart = RangeEnd = -1;
    Unloaded = !box.Load(WS.WindowText);
    if (Unloaded) {
      box.Clear();
      if (!wasUnloaded) SignalContinue("Invalid input data.");
    }
  }
  box.SetReadOnly(WS.ReadOnly != 0 || Unloaded);
  if (!Unloaded) {
    box.ScrollToLine(WS.TopLine - WS.WindowFirstLine);
    box.SetSelection(WS.CaretOffset - WS.WindowStartOffset, WS.SelLength);
    box.ScrollCaret();
  }
  SetCursorShape();
  WS.ForceReload = 0;
  StoreWorkingCopy();
  SetCaption(CaptionText());
  const int max = std::max(count - 1, 0);
  SetScrollBar(max, std::min(WS.CaretRow, max));
  WS.ScrollRow = WS.CaretRow;
  StoreWorkingCopy();
  box.SetFocus();
}

// ---- workspaces -----------------------------------------------------------------------------

void TEditorWindow::WorkSpaceOpen() {
  if (TabIndex >= 0) WorkSpaceSave();
  Box().Clear();
  Box().SetReadOnly(false);
  Unloaded = false;
  WorkSpaceInit(WS);
  const std::string caption = std::to_string(TabCount() + 1);
  AddTab(caption);
  WS.TabCaption = caption;
  WS.Index = static_cast<int>(WorkSpaces.size());
  WorkSpaces.push_back(WS);
  TabIndex = WS.Index;
  SelectTab(TabIndex);
  WorkSpaceChange();
}

void TEditorWindow::WorkSpaceChange(int tab) {
  if (tab >= 0 && tab < static_cast<int>(WorkSpaces.size())) {
    WorkSpaceSave();
    TabIndex = tab;
    WS = WorkSpaces[static_cast<std::size_t>(tab)];
    Unloaded = false;
  }
  ForgetUndoLine();
  WS.ForceReload = 1;
  WorkSpaceRefresh();
}

void TEditorWindow::WorkSpaceClose() {
  if (TabIndex < 0 || TabIndex >= static_cast<int>(WorkSpaces.size())) return;
  const int closing = TabIndex;
  WorkSpaces[static_cast<std::size_t>(closing)].Lines.reset();
  WS.Lines.reset();
  WorkSpaces.erase(WorkSpaces.begin() + closing);
  for (std::size_t i = 0; i < WorkSpaces.size(); ++i) WorkSpaces[i].Index = static_cast<int>(i);
  DeleteTab(closing);
  Unloaded = false;
  if (WorkSpaces.empty()) {
    TabIndex = -1;
    WS = TWorkSpace{};
    return;
  }
  TabIndex = std::min(closing, static_cast<int>(WorkSpaces.size()) - 1);
  SelectTab(TabIndex);
  WS = WorkSpaces[static_cast<std::size_t>(TabIndex)];
  WorkSpaceChange();
}

void TEditorWindow::WorkSpaceClear() {
  WorkSpaceInit(WS);
  WS.Index = TabIndex;
  Box().Clear();
  Box().SetReadOnly(false);
  Unloaded = false;
  Box().SetSelection(0, 0);
  SearchText.clear();
  ReplaceText.clear();
  EditorShell::shell().SetSearchText("");
  EditorShell::shell().SetReplaceText("");
  const std::string caption = std::to_string(TabIndex + 1);
  WS.TabCaption = caption;
  if (TabIndex >= 0) SetTabCaption(TabIndex, caption);
  StoreWorkingCopy();
}

bool TEditorWindow::FormClear() {
  if (WS.Lines && WorkSpaceChanged(WS) && !QueryMessage(kMsgClearData, "", 0)) return false;
  WorkSpaceClear();
  return true;
}

// ---- caption and title ----------------------------------------------------------------------

std::string TEditorWindow::TabText(const TWorkSpace& ws) {
  // A whole path seldom fits the tab row beside the other tabs.
  if (ws.IsTextFile != 1 || ws.FileName.empty() || ws.TabCaption != "(" + ws.FileName + ")") return ws.TabCaption;
  return "(" + ws.FileName.substr(ws.FileName.find_last_of('/') + 1) + ")";
}

void TEditorWindow::FormCaptionSet(const std::string& text) {
  WS.TabCaption = text;
  if (TabIndex >= 0) {
    SetTabCaption(TabIndex, TabText(WS));
    SetTabToolTip(TabIndex, TabText(WS) == text ? std::string() : text);
  }
  StoreWorkingCopy();
  SetCaption(CaptionText());
}

std::string TEditorWindow::CaptionText() const {
  std::string caption = WS.TabCaption + " <" + std::to_string(WS.CaretOffset) + "," + std::to_string(WS.CaretRow + 1) +
                        "," + std::to_string(WS.CaretColumn);
  if (RangeStart >= 0 && RangeStart < RangeEnd)
    caption += "> [" + std::to_string(RangeStart) + "," + std::to_string(RangeEnd) + "]";
  else
    caption += ">";
  return caption;
}

void TEditorWindow::FormMemoBoxClick(bool moveScrollBar) {
  if (WS.Lines && !Unloaded) {
    // The caret as the box shows it: its lines may hold edits not merged into the document yet.
    const TStringList boxLines = SplitText(Box().Text());
    int column = 1, row = 0;
    MapSelStart2ColumnRow(boxLines, Box().SelStart(), column, row);
    WS.CaretOffset = WS.WindowStartOffset + Box().SelStart();
    WS.CaretRow = WS.WindowFirstLine + row;
    WS.CaretColumn = column;
  }
  SetCaption(CaptionText());
  if (moveScrollBar) {
    const int max = std::max(LineCount() - 1, 0);
    SetScrollBar(max, std::min(WS.CaretRow, max));
    WS.ScrollRow = WS.CaretRow;
  }
}

std::string TEditorWindow::TitleText(const TWorkSpace& ws) const {
  if (ws.IsTextFile == 1) return "(" + ws.FileName + ")";
  std::string abbreviation = gBibleCtl ? gBibleCtl->Name(ws.NoteType, ws.NotePtr) : std::string();
  std::string entry;
  if (ws.NoteType == 4) {
    VrsToRef(5, ws.DisplayVersion, ws.NoteNumber, entry, EditorShell::shell().MenuCaptionStyle());
    MapVerseToAnsiFont(5, ws.DisplayVersion, entry);
  } else {
    entry = std::to_string(ws.NoteNumber);
    if (ws.NoteType == 1) entry = "0" + entry;
  }
  return entry + " (" + abbreviation + ")";
}

void TEditorWindow::Edit_Title(TWorkSpace& ws) {
  // A workspace with neither a file nor an entry keeps its tab number.
  const bool untitled = ws.IsTextFile == 1 ? ws.FileName.empty() : (ws.NotePtr < 0 || ws.NoteNumber < 0);
  if (untitled) return;
  const std::string title = TitleText(ws);
  if (&ws == &WS) {
    FormCaptionSet(title);
  } else {
    ws.TabCaption = title;
  }
}

// ---- loading --------------------------------------------------------------------------------

void TEditorWindow::FormReadOnly(const std::string& file) {
  TEditBox& box = Box();
  box.SetReadOnly(false);
  const std::size_t slash = file.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
  const bool catalogueList = CompareFileName(file, gUserDataPath + "Zuvur.Evu") == 0;
  const bool writable = ReadWriteAccess(folder) && !catalogueList &&
                        GetDataBaseHandle(WS.NoteType, WS.NotePtr) == -1 && !(File_Exists(file) && IsFileReadOnly(file));
  WS.ReadOnly = writable ? 0 : 1;
  if (writable) return;
  EnableFormatEntry(false);
  box.SetReadOnly(true);
  if (WS.NotePtr != 1) {
    std::string shown;
    ErrMsgRtn(kMsgReadOnlyFile, file, shown);
  }
}

void TEditorWindow::LoadWorkingCopy() {
  if (!WS.Lines) WS.Lines = std::make_shared<TStringList>();
  const std::string autoEdit = gUserDataPath + "AutoEdit.Lst";
  if (WS.IsTextFile == 1) {
    FormReadOnly(WS.FileName);
    if (!File_Exists(autoEdit)) {
      WS.NoteType = 5;
      WS.NotePtr = gMainVersion;
      WS.NoteNumber = -1;
    }
  } else {
    if (gBibleCtl && gBibleCtl->FindModuleType(WS.NoteType, WS.NotePtr)) {
      WS.FontTranslate = gBibleCtl->GetModuleFontTranslate();
      gBibleCtl->EndAccess();
    }
    TakeAutoEditEntry(autoEdit, WS);
    std::string path;
    NotePath(WS.NoteType, WS.NotePtr, WS.NoteNumber, path);
    FormReadOnly(path);
    WS.FileName.clear();
  }
  ClearExcessMessageLines();
  Lines().clear();
  if (WS.IsTextFile == 1 && !File_Exists(WS.FileName)) {
    Edit_Title(WS);
  } else {
    Edit_Title(WS);
    TVerseStringList loaded;
    Edit_FormLoadTextFile(loaded, WS.FileName, WS.IsTextFile == 1, WS.NoteType, WS.NotePtr, WS.NoteNumber,
                          WS.FontTranslate);
    *WS.Lines = loaded.Strings();
    if (WS.IsTextFile == 1) DecodeTextFile(Lines(), TextFileCodePage(), WS.Encoding);
    WS.SavedText = DocumentText(Lines());
  }
  PlaceCaret(WS);
  StoreWorkingCopy();
  ProcessMessages();
  CaretFromOffset();
  WS.TopLine = WS.CaretRow;
  WS.ForceReload = 1;
  WorkSpaceRefresh();
  InsertMode = 1;
  WS.SavedText = DocumentText(Lines());
  StoreWorkingCopy();
}

// ---- the clipboard --------------------------------------------------------------------------

void TEditorWindow::InsertIntoLines(TStringList& lines, int offset, const std::string& text) {
  int row = 0, column = 1;
  if (lines.empty()) lines.emplace_back();
  MapSelStart2ColumnRow(lines, std::max(offset, 0), column, row);
  row = std::clamp(row, 0, static_cast<int>(lines.size()) - 1);
  std::string& line = lines[static_cast<std::size_t>(row)];
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(column - 1, 0)), line.size());
  const std::string head = line.substr(0, at), tail = line.substr(at);
  TStringList pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    pieces.push_back(text.substr(start, i - start));
    if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  pieces.front() = head + pieces.front();
  pieces.back() += tail;
  lines.erase(lines.begin() + row);
  lines.insert(lines.begin() + row, pieces.begin(), pieces.end());
}

void TEditorWindow::PasteClipboardText() {
  if (TabIndex < 0 || !WS.Lines) return;
  std::string text;
  EditorShell::shell().ClipGetText(text);
  if (text.empty()) return;
  WorkSpaceSave();
  if (WS.ReadOnly != 0 || Unloaded) return;
  if (text.compare(0, 2, "\r\n") != 0) text = "\r\n" + text;
  if (text.size() < 4 || text.compare(text.size() - 2, 2, "\r\n") != 0) text += "\r\n";
  const int caret = WS.CaretOffset;
  if (WS.CaretColumn > 1) {
    TStringList lines = SplitText(text.substr(2, text.size() - 4));
    ConvertTablesToEditorFormat(lines);
    std::size_t indent = std::string::npos;
    for (const std::string& l : lines) {
      const std::size_t first = l.find_first_not_of(' ');
      if (first != std::string::npos) indent = std::min(indent, first);
    }
    if (indent == std::string::npos) indent = 0;
    const std::string prefix(static_cast<std::size_t>(WS.CaretColumn - 1), ' ');
    std::string aligned;
    for (std::string& l : lines) aligned += VBTrimRight(prefix + (l.size() > indent ? l.substr(indent) : std::string())) + "\r\n";
    text = "\r\n" + aligned;
  }
  InsertIntoLines(Lines(), caret, text);
  EditorShell::shell().ClipClr();
  WS.CaretOffset = caret;
  WS.SelLength = 0;
  WS.ForceReload = 1;
  WorkSpaceRefresh();
  BringToFront();
}

void TEditorWindow::UpdateBegin() {
  if (UpdateCount++ == 0) UpdateBeginView();
}

void TEditorWindow::UpdateEnd() {
  if (UpdateCount > 0 && --UpdateCount == 0) UpdateEndView();
}
