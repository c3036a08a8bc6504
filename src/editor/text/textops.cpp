#include "editor/text/textops.h"

#include <algorithm>
#include <filesystem>

#include "editor/editor.h"
#include "editor/editorshell.h"
#include "editor/text/checks.h"
#include "editor/text/tables.h"
#include "editor/text/textoperations.h"
#include "editor/window/editorwindow.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/links/dictionary.h"
#include "engine/links/htcommon.h"
#include "engine/links/modresources.h"
#include "engine/notes/editload.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notetext.h"
#include "engine/text/associatedversion.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/text/passagelist.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

// A file the user opened through a symbolic link is saved into the file the link leads to
// (replaced beside it), the link staying.
bool SaveDocumentToFile(const TStringList& lines, const std::string& name) {
  const std::string resolved = plat::ResolvePath(name);
  std::error_code ec;
  if (!resolved.empty() && std::filesystem::is_symlink(resolved, ec)) {
    const std::string target = std::filesystem::weakly_canonical(resolved, ec).string();
    if (!ec && !target.empty()) return SaveToFile(lines, target, false);
  }
  return SaveToFile(lines, name, false);
}

constexpr int kMsgLink = 94, kMsgSaveFailed = 121, kMsgNextAutoEdit = 295, kMsgDataChanged = 298,
              kMsgCount = 317;
// From this many lines a save shows the progress window.
constexpr std::size_t kProgressLines = 513;

// The case rule: a search text in lower case matches in any case (both sides lowered with the
// associated version's map); one with a capital matches exactly.
struct TCaseRule {
  TCaseRule(const TWorkSpace& ws, const std::string& text)
      : version(ws.AssociatedVersion), lowered(Lower(ntVSN, version, text)), folded(lowered == text) {}
  std::string Row(const std::string& row) const { return folded ? Lower(ntVSN, version, row) : row; }
  TNotePtr version;
  std::string lowered;
  bool folded;
};

TStringList& Rows(TWorkSpace& ws) {
  if (!ws.Lines) ws.Lines = std::make_shared<TStringList>();
  return *ws.Lines;
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

bool IsEmptyWorkspace(const TWorkSpace& ws) { return !ws.Lines || ws.Lines->empty(); }

// The progress window and the hourglass of a save, taken down on every path.
class TSaveGuard {
 public:
  explicit TSaveGuard(const std::string& title, bool progress) : progress_(progress) {
    EditorShell::shell().SetBusyCursor(true);
    if (progress_) EditorShell::shell().ProgressBegin(title);
  }
  ~TSaveGuard() {
    if (progress_) EditorShell::shell().ProgressEnd();
    EditorShell::shell().SetBusyCursor(false);
  }
  TSaveGuard(const TSaveGuard&) = delete;
  TSaveGuard& operator=(const TSaveGuard&) = delete;

 private:
  bool progress_;
};

std::string ModuleAbbreviation(const TWorkSpace& ws) { return gBibleCtl ? gBibleCtl->Name(ws.NoteType, ws.NotePtr) : ""; }

std::string EntryFileName(const TWorkSpace& ws) {
  std::string name;
  NoteFl(ws.NoteType, ws.NotePtr, ws.NoteNumber, name);
  return name;
}

// Splits a cut stream; a text that ends in a line end keeps it (an empty last line).
TStringList StreamLines(const std::string& text) {
  TStringList lines = SplitText(text);
  if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) lines.push_back("");
  return lines;
}

std::string StreamText(const TStringList& buffer) {
  std::string text = DocumentText(buffer);
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

}  // namespace

// ---- lines ----------------------------------------------------------------------------------

void Edit_DeleteExtraneousSpaces(std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return;
  std::string out = line.substr(0, first);
  bool blank = false;
  for (std::size_t i = first; i < line.size(); ++i) {
    if (line[i] == ' ') {
      blank = true;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += line[i];
  }
  line = out;
}

std::string Edit_StrIndent(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(0, first);
}

// ---- search and replace ---------------------------------------------------------------------

bool TTextOperations::Edit_FormSearchNext(TWorkSpace& ws, const std::string& text) {
  TStringList& rows = Rows(ws);
  if (rows.empty() || text.empty()) return false;
  int row = 0, column = 1;
  CaretRowColumn(rows, ws.CaretOffset, row, column);
  // The occurrence at the caret, when selected, is passed over; a caret alone may stand on one.
  std::size_t from = static_cast<std::size_t>(std::max(column - 1, 0)) + (ws.SelLength > 0 ? 1 : 0);
  const TCaseRule rule(ws, text);
  ws.CaretOffset = 0;
  ws.SelLength = 0;
  for (int r = row; r < static_cast<int>(rows.size()); ++r, from = 0) {
    const std::string line = rule.Row(rows[static_cast<std::size_t>(r)]);
    if (from > line.size()) continue;
    const std::size_t at = line.find(text, from);
    if (at == std::string::npos) continue;
    ws.CaretOffset = CaretOffsetAt(rows, static_cast<int>(at) + 1, r);
    ws.SelLength = static_cast<int>(text.size());
    return true;
  }
  return false;
}

bool TTextOperations::Edit_FormSearchPrevious(TWorkSpace& ws, const std::string& text) {
  TStringList& rows = Rows(ws);
  if (rows.empty() || text.empty()) return false;
  int row = 0, column = 1;
  CaretRowColumn(rows, ws.CaretOffset, row, column);
  const TCaseRule rule(ws, text);
  ws.CaretOffset = 0;
  ws.SelLength = 0;
  for (int r = std::min(row, static_cast<int>(rows.size()) - 1); r >= 0; --r) {
    std::string line = rule.Row(rows[static_cast<std::size_t>(r)]);
    if (r == row) line.resize(std::min(line.size(), static_cast<std::size_t>(std::max(column - 1, 0))));
    const std::size_t at = line.rfind(text);
    if (at == std::string::npos) continue;
    ws.CaretOffset = CaretOffsetAt(rows, static_cast<int>(at) + 1, r);
    ws.SelLength = static_cast<int>(text.size());
    return true;
  }
  return false;
}

void TTextOperations::Edit_FormSearchCount(TWorkSpace& ws, const std::string& text) {
  long count = 0;
  if (!text.empty()) {
    EditorShell::shell().SetBusyCursor(true);
    const TCaseRule rule(ws, text);
    for (const std::string& row : Rows(ws)) {
      const std::string line = rule.Row(row);
      for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) ++count;
    }
    EditorShell::shell().SetBusyCursor(false);
  }
  std::string shown;
  ErrMsgRtn(kMsgCount, std::to_string(count), shown);
}

bool TTextOperations::Edit_FormSearchFix(TWorkSpace& ws, const std::string& find, const std::string& replace) {
  TStringList& rows = Rows(ws);
  if (rows.empty() || find.empty()) return false;
  int row = 0, column = 1;
  CaretRowColumn(rows, ws.CaretOffset, row, column);
  if (row >= static_cast<int>(rows.size())) return false;
  std::string& line = rows[static_cast<std::size_t>(row)];
  const TCaseRule rule(ws, find);
  const std::size_t at = static_cast<std::size_t>(std::max(column - 1, 0));
  if (at > line.size() || rule.Row(line).compare(at, find.size(), find) != 0) return false;
  line.replace(at, find.size(), replace);
  ws.ForceReload = 1;
  ws.SelLength = 0;
  ws.CaretOffset = CaretOffsetAt(rows, std::max(column + static_cast<int>(replace.size()) - 1, 1), row);
  return true;
}

bool TTextOperations::Edit_FormSearchGlobal(TWorkSpace& ws, const std::string& find, const std::string& replace) {
  TStringList& rows = Rows(ws);
  if (find.empty()) return false;
  const TCaseRule rule(ws, find);
  TStringList changed = rows;
  bool any = false;
  for (std::string& row : changed) {
    const std::string matched = rule.Row(row);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = matched.find(find); at != std::string::npos; at = matched.find(find, from)) {
      out.append(row, from, at - from);
      out += replace;
      from = at + find.size();
      any = true;
    }
    if (from == 0) continue;
    out.append(row, from, std::string::npos);
    row = out;
  }
  if (any) {
    rows = changed;
    ws.ForceReload = 1;
  }
  return any;
}

// ---- blocks ---------------------------------------------------------------------------------

void TTextOperations::Edit_FormCutText(int markStart, int markLength, int mode, const TMarkRect& rect,
                                       const TStringList& lines, TStringList& cutBuffer) {
  cutBuffer.clear();
  const int last = std::min(rect.LastRow, static_cast<int>(lines.size()) - 1);
  if (mode == 0) {
    const std::string text = DocumentText(lines);
    if (markStart < 0 || markLength <= 0 || markStart >= static_cast<int>(text.size())) return;
    cutBuffer = StreamLines(text.substr(static_cast<std::size_t>(markStart), static_cast<std::size_t>(markLength)));
  } else if (mode == 1) {
    for (int r = std::max(rect.FirstRow, 0); r <= last; ++r) cutBuffer.push_back(lines[static_cast<std::size_t>(r)]);
  } else if (mode == 2) {
    const std::size_t column = static_cast<std::size_t>(std::max(rect.FirstColumn, 1) - 1);
    for (int r = std::max(rect.FirstRow, 0); r <= last; ++r) {
      const std::string& row = lines[static_cast<std::size_t>(r)];
      cutBuffer.push_back(column < row.size() ? row.substr(column, static_cast<std::size_t>(std::max(rect.Width, 0)))
                                              : std::string());
    }
  }
}

void TTextOperations::Edit_FormDeleteText(int markStart, int markLength, int mode, const TMarkRect& rect,
                                          TStringList& lines) {
  const int last = std::min(rect.LastRow, static_cast<int>(lines.size()) - 1);
  if (mode == 0) {
    std::string text = DocumentText(lines);
    if (markStart < 0 || markLength <= 0 || markStart >= static_cast<int>(text.size())) return;
    text.erase(static_cast<std::size_t>(markStart), static_cast<std::size_t>(markLength));
    lines = SplitText(text);
  } else if (mode == 1) {
    const int first = std::max(rect.FirstRow, 0);
    if (first <= last) lines.erase(lines.begin() + first, lines.begin() + last + 1);
  } else if (mode == 2) {
    const std::size_t column = static_cast<std::size_t>(std::max(rect.FirstColumn, 1) - 1);
    for (int r = std::max(rect.FirstRow, 0); r <= last; ++r) {
      std::string& row = lines[static_cast<std::size_t>(r)];
      if (column < row.size()) row.erase(column, static_cast<std::size_t>(std::max(rect.Width, 0)));
    }
  }
}

void TTextOperations::Edit_FormMoveText(int markStart, int markLength, int mode, const TMarkRect& rect,
                                        TStringList& lines, TStringList& cutBuffer) {
  Edit_FormCutText(markStart, markLength, mode, rect, lines, cutBuffer);
  Edit_FormDeleteText(markStart, markLength, mode, rect, lines);
}

bool TTextOperations::Edit_FormShiftText(int mode, TMarkRect& rect, TStringList& lines, bool right) {
  const int first = std::max(rect.FirstRow, 0);
  const int last = std::min(rect.LastRow, static_cast<int>(lines.size()) - 1);
  if (first > last) return false;
  const auto rowsFit = [&](auto test) {
    for (int r = first; r <= last; ++r)
      if (!test(lines[static_cast<std::size_t>(r)])) return false;
    return true;
  };
  // A place past a row's end counts as a blank.
  const auto blankAt = [](const std::string& row, std::size_t at) { return at >= row.size() || row[at] == ' '; };
  if (mode == 1) {
    if (right) {
      for (int r = first; r <= last; ++r) lines[static_cast<std::size_t>(r)].insert(0, " ");
      return true;
    }
    if (!rowsFit([](const std::string& row) { return !row.empty() && row[0] == ' '; })) return false;
    for (int r = first; r <= last; ++r) lines[static_cast<std::size_t>(r)].erase(0, 1);
    return true;
  }
  if (mode != 2) return false;
  const std::size_t column = static_cast<std::size_t>(std::max(rect.FirstColumn, 1) - 1);
  const std::size_t after = column + static_cast<std::size_t>(std::max(rect.Width, 0));
  if (right) {
    if (!rowsFit([&](const std::string& row) { return blankAt(row, after); })) return false;
    for (int r = first; r <= last; ++r) {
      std::string& row = lines[static_cast<std::size_t>(r)];
      if (after < row.size()) row.erase(after, 1);
      if (column <= row.size()) row.insert(column, " ");
    }
    ++rect.FirstColumn;
    return true;
  }
  if (rect.FirstColumn <= 1) return false;
  if (!rowsFit([&](const std::string& row) { return blankAt(row, column - 1); })) return false;
  for (int r = first; r <= last; ++r) {
    std::string& row = lines[static_cast<std::size_t>(r)];
    if (after <= row.size()) row.insert(after, " ");
    if (column - 1 < row.size()) row.erase(column - 1, 1);
  }
  --rect.FirstColumn;
  return rect.FirstColumn > 1;
}

void TTextOperations::Edit_FormPaste(int offset, int insertMode, int mode, const TMarkRect& rect, TStringList& lines,
                                     const TStringList& cutBuffer) {
  if (cutBuffer.empty()) return;
  int row = 0, column = 1;
  CaretRowColumn(lines, offset, row, column);
  const bool insert = insertMode != 0;
  if (mode == 0) {
    std::string text = DocumentText(lines);
    const std::string piece = StreamText(cutBuffer);
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(offset, 0)), text.size());
    if (!insert) text.erase(at, piece.size());
    text.insert(at, piece);
    lines = SplitText(text);
  } else if (mode == 1) {
    row = std::clamp(row, 0, static_cast<int>(lines.size()));
    if (insert) {
      lines.insert(lines.begin() + row, cutBuffer.begin(), cutBuffer.end());
    } else {
      for (std::size_t i = 0; i < cutBuffer.size(); ++i) {
        const std::size_t r = static_cast<std::size_t>(row) + i;
        if (r < lines.size())
          lines[r] = cutBuffer[i];
        else
          lines.push_back(cutBuffer[i]);
      }
    }
  } else if (mode == 2) {
    const std::size_t width = static_cast<std::size_t>(std::max(rect.Width, 0));
    const std::size_t at = static_cast<std::size_t>(std::max(column - 1, 0));
    while (lines.size() < static_cast<std::size_t>(row) + cutBuffer.size()) lines.push_back("");
    for (std::size_t i = 0; i < cutBuffer.size(); ++i) {
      std::string& target = lines[static_cast<std::size_t>(row) + i];
      std::string piece = cutBuffer[i];
      if (piece.size() < width) piece.append(width - piece.size(), ' ');
      if (target.size() < at) target.append(at - target.size(), ' ');
      if (!insert) target.erase(at, width);
      target.insert(at, piece);
    }
  }
}

// ---- documents ------------------------------------------------------------------------------

void TTextOperations::Edit_FormInsert(TWorkSpace& ws, int fromFile, TNoteType noteType, TNotePtr notePtr,
                                      TInt noteNumber, const std::string& fileName) {
  TStringList& rows = Rows(ws);
  const bool empty = rows.empty();
  if (empty) {
    ws.IsTextFile = fromFile == 1 ? 1 : 0;
    ws.NoteType = noteType;
    ws.NotePtr = notePtr;
    ws.NoteNumber = noteNumber;
    ws.FileName = fileName;
    bool substituted = false;
    ws.DisplayVersion = GetAssociatedBibleVersion(noteType, notePtr, substituted);
    if (TEditorWindow* editor = VrnEditorForm(); editor && &editor->WS == &ws) editor->Edit_Title(ws);
  }
  int row = 0, column = 1;
  CaretRowColumn(rows, ws.CaretOffset, row, column);
  const bool atEnd = ws.CaretOffset + 1 >= static_cast<int>(DocumentText(rows).size());
  // Only an empty workspace takes the entry's file name: one with edits keeps its own.
  if (empty && fromFile != 1 && atEnd) ws.FileName = EntryFileName(ws);
  const bool dictionary = !empty && IsDictionary(rows[0]);
  TVerseStringList loaded;
  Edit_FormLoadTextFile(loaded, fileName, fromFile == 1, noteType, notePtr, noteNumber, ws.FontTranslate);
  TStringList lines = loaded.Strings();
  if (fromFile == 1) {
    std::string encoding;
    DecodeTextFile(lines, TextFileCodePage(), encoding);
    if (empty) ws.Encoding = encoding;
  }
  if (dictionary && !lines.empty() && IsDictionary(lines[0])) lines.erase(lines.begin());
  if (atEnd) {
    rows.insert(rows.end(), lines.begin(), lines.end());
    // The loaded text is the saved state only of a workspace that held nothing before.
    if (empty) ws.SavedText = DocumentText(rows);
  } else {
    row = std::clamp(row, 0, static_cast<int>(rows.size()));
    rows.insert(rows.begin() + row, lines.begin(), lines.end());
  }
  ws.ForceReload = 1;
}

bool TTextOperations::Edit_FormSave(TWorkSpace& ws) {
  TStringList& rows = Rows(ws);
  // An untitled workspace (no file, no entry) is named first, as a text editor's Save asks;
  // no name given writes nothing and says nothing.
  const bool untitled = ws.IsTextFile == 1 ? ws.FileName.empty() : (ws.NotePtr < 0 || ws.NoteType == ntUnassigned);
  if (TEditorWindow* editor = VrnEditorForm(); untitled && editor && &editor->WS == &ws) {
    const std::string name = editor->AskSaveName();
    if (name.empty()) return false;
    ws.IsTextFile = 1;
    ws.FileName = name;
    editor->Edit_Title(ws);
  }
  const bool textFile = ws.IsTextFile == 1;
  const std::string title = textFile ? ws.FileName : (gBibleCtl ? gBibleCtl->Title(ws.NoteType, ws.NotePtr) : "");
  TSaveGuard guard(title, rows.size() >= kProgressLines);
  // What is written is tidied; the document keeps what was typed, so a blank before the caret
  // stays where the next word is typed.
  TStringList copy;
  {
    TVerseStringList tidy(rows);
    FormatDeleteExtraneousBlankLines(tidy);
    copy = tidy.Strings();
  }
  const bool dictionary = !copy.empty() && IsDictionary(copy[0]);
  if (dictionary) {
    if (textFile) {
      UnloadDictionaries();
      ConvertToInternalDictionary(copy, "");
    } else {
      const std::string abbreviation = ModuleAbbreviation(ws);
      UnLoadDictionary(abbreviation, ws.NoteNumber);
      ConvertToInternalDictionary(copy, abbreviation);
    }
  }
  // The load maps module entries only; a text file is written as it was read.
  if (!textFile && (ws.FontTranslate == 1 || ws.FontTranslate == 3)) {
    for (std::string& line : copy) {
      std::string mapped;
      WinMapStr(ws.NoteType, ws.NotePtr, line, mapped, ws.FontTranslate == 1 ? 4 : 2);
      line = mapped;
    }
  }
  ConvertTablesToInternalFormat(copy);
  if (textFile) EncodeTextFile(copy, ws.Encoding, TextFileCodePage());
  std::string shown;
  if (textFile) {
    if (ws.FileName.empty() || !SaveDocumentToFile(copy, ws.FileName)) {
      // An untitled workspace is named as its tab is.
      ErrMsgRtn(kMsgSaveFailed, (ws.FileName.empty() ? "(" + ws.TabCaption + ")" : ws.FileName) + " Open Failed", shown);
      return false;
    }
    if (FileNameOf(ws.FileName) == "Zuvur.Evu" && gBibleCtl)
      gBibleCtl->FileLoad(std::filesystem::path(ws.FileName).parent_path().string() + "/");
    ws.Changed = 0;
  } else {
    if (!NoteTextWrite(ws.NoteType, ws.NotePtr, ws.NoteNumber, TVerseStringList(copy), "", false, true)) {
      ErrMsgRtn(kMsgSaveFailed, ws.FileName.empty() ? EntryFileName(ws) : ws.FileName, shown);
      return false;
    }
    if (!dictionary) ws.Changed = 1;
  }
  // Only a written text is the saved state: after a failure the next close asks again.
  ws.SavedText = DocumentText(rows);
  // The windows that show the entry show it as written, whether the editor stays open or not.
  if (ws.Changed == 1) Edit_NoteUpdt(ws);
  return true;
}

bool TTextOperations::Edit_FormClose(TWorkSpace& ws, bool ask, bool lastTab) {
  const bool empty = IsEmptyWorkspace(ws);
  // A workspace with neither a file nor an entry behind it has nothing to write to.
  const bool target = ws.IsTextFile == 1 ? !ws.FileName.empty() : (ws.NotePtr >= 0 && ws.NoteType != ntUnassigned);
  if ((WorkSpaceChanged(ws) || empty) && ws.ReadOnly == 0 && (target || !empty)) {
    if (ask && !empty && !QueryMessage(kMsgDataChanged, FileNameOf(ws.FileName), 0)) {
      Edit_NoteUpdt(ws);
      return true;
    }
    // The save refreshed the windows on the entry. Closing a module entry deletes no file: the
    // entry was just written through its module.
    if (!Edit_FormSave(ws)) return false;
  }
  const std::string autoEdit = gUserDataPath + "AutoEdit.Lst";
  if (lastTab && File_Exists(autoEdit)) {
    if (QueryMessage(kMsgNextAutoEdit, "", 0)) {
      TEditorWindow* editor = VrnEditorForm();
      if (editor && &editor->WS == &ws) {
        ws.CaretOffset = 0;
        ws.IsTextFile = 0;
        editor->LoadWorkingCopy();
        ws.ForceReload = 1;
        editor->WorkSpaceRefresh();
      }
      return false;
    }
    FileDelete(autoEdit);
  }
  if (ws.Changed == 1) Edit_NoteUpdt(ws);
  return true;
}

void TTextOperations::Edit_FormPrint(TWorkSpace& ws) {
  const TStringList& rows = Rows(ws);
  if (rows.empty()) return;
  // The line printer's device: "PRN" the printer, any other name a file replaced whole.
  TFileRec* out = nullptr;
  if (!VBOpen(gOpt.Printer, 2, out)) {
    StartupLog("Editor: print: " + gOpt.Printer + " cannot be opened");
    return;
  }
  for (const std::string& line : rows) PutLine(line, out);
  if (gOpt.Printer != "PRN") PutLine("\f", out);
  VBClose(out);
}

int TTextOperations::Edit_HyperText(TEditorWindow* editor, const std::string& link, TNoteType noteType,
                                    TNotePtr notePtr, TInt noteNumber, int fromTextFile) {
  Tht ht;
  if (!HTPARSE(link, ht, noteType, noteNumber, notePtr)) {
    if (link.find('#') == std::string::npos) return 0;
    std::string error, shown;
    Parserr(error);
    ErrMsgRtn(kMsgLink, error, shown);
    return 1;
  }
  EditorShell::TShell& shell = EditorShell::shell();
  switch (ht.NoteType) {
    case ntGRK:
    case ntHEB:
    case ntTPC:
    case ntNTS: {
      TInt entry = ht.NoteNmbr;
      // A link of the workspace's own kind without a number means the entry being edited.
      if (entry < 0) entry = ht.NoteType == noteType ? std::max<TInt>(noteNumber, 0) : 0;
      shell.OpenNote(ht.NoteLang, ht.NoteType, ht.NotePtr, entry, ht.Target);
      break;
    }
    case ntIMG: {
      if (!editor) return 0;
      const TInt entry = std::max<TInt>(ht.NoteNmbr, 0);
      if (fromTextFile == 1)
        shell.OpenImage(ht.NoteLang, ht.NotePtr, entry, ntUnassigned, -1);
      else
        shell.OpenImage(ht.NoteLang, ht.NotePtr, entry, noteType, notePtr);
      break;
    }
    case ntVSN: {
      const bool single = ht.LinkKind == 1 || (ht.VerseList.size() >= 2 && ht.VerseList[0] == 1);
      if (single) {
        shell.OpenPassage(ht.VerseList.size() >= 2 && ht.VerseList[0] >= 1 ? ht.VerseList[1] : ht.NoteNmbr);
      } else if (ht.LinkKind == 2) {
        gVerseList = {0};
        HTCOPY(gVerseList, ht);
        shell.OpenVerseList(gVerseList, noteType == ntNTS ? noteNumber : 0);
      } else {
        return 0;
      }
      break;
    }
    case ntMMP:
      if (editor) return 0;
      ShowMultiMedia(noteType, notePtr, ht.SourceNoteType, ht.Target, ht.NoteNmbr, ht.NotePtr);
      return 1;
    case ntSSP:
      if (editor) return 0;
      SoundPlayer(noteType, notePtr, ht.SourceNoteType, ht.Target, ht.NoteNmbr, ht.NotePtr);
      return 1;
    case ntWWW:
      LinkToWindowsExplorer(ht.Target, TLinkOrigin::ModuleText);
      return 1;
    case ntDoc:
      LinkToDocument(ht.Target, TLinkOrigin::ModuleText);
      return 1;
    default:
      return 0;
  }
  if (editor) shell.TileModal(editor->Sender());
  return 1;
}

void TTextOperations::Edit_NoteUpdt(TWorkSpace& ws) {
  ws.Changed = 0;
  EditorShell::shell().RefreshForEntry(ws.NoteType, ws.NotePtr, ws.NoteNumber);
}
