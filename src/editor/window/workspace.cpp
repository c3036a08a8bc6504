#include "editor/window/workspace.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "editor/markup/markup.h"
#include "editor/text/tables.h"
#include "foundation/common.h"
#include "foundation/messages/mbcntrl.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/textlines.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "platform/rtfreader.h"

void WorkSpaceInit(TWorkSpace& ws) {
  ws = TWorkSpace{};
  ws.AssociatedVersion = gMainVersion;
  ws.Lines = std::make_shared<TStringList>();
}

// ---- the document text ----------------------------------------------------------------------

std::string LinesText(const TStringList& lines, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(lines.size()) - 1);
  std::size_t size = 0;
  for (int i = first; i <= last; ++i) size += lines[static_cast<std::size_t>(i)].size() + 2;
  std::string text;
  text.reserve(size);
  for (int i = first; i <= last; ++i) {
    text += lines[static_cast<std::size_t>(i)];
    text += "\r\n";
  }
  return text;
}

std::string DocumentText(const TStringList& lines) { return LinesText(lines, 0, static_cast<int>(lines.size()) - 1); }

TStringList SplitText(const std::string& text) {
  TStringList lines;
  SplitLines(text, lines);
  return lines;
}

int LineOffset(const TStringList& lines, int row) {
  const int count = static_cast<int>(lines.size());
  int offset = 0;
  for (int i = 0; i < std::min(row, count); ++i) offset += static_cast<int>(lines[static_cast<std::size_t>(i)].size()) + 2;
  return offset;
}

int CaretOffsetAt(const TStringList& lines, int column, int row) {
  if (lines.empty() || row < 0) return 0;
  if (row >= static_cast<int>(lines.size())) return LineOffset(lines, row);
  const int length = static_cast<int>(lines[static_cast<std::size_t>(row)].size());
  return LineOffset(lines, row) + std::clamp(column - 1, 0, length);
}

void CaretRowColumn(const TStringList& lines, int offset, int& row, int& column) {
  MapSelStart2ColumnRow(lines, offset, column, row);
}

bool WorkSpaceChanged(const TWorkSpace& ws) { return DocumentText(ws.Lines ? *ws.Lines : TStringList{}) != ws.SavedText; }

// ---- the line window ----------------------------------------------------------------------

TLineWindow DisplayLimits(int visibleLines, int maximumLines) {
  TLineWindow lw;
  lw.VisibleLines = std::max(visibleLines, 1);
  lw.LeadLines = lw.VisibleLines;
  lw.ReloadMargin = lw.VisibleLines / 2;
  lw.WindowLines = std::max(5 * lw.VisibleLines, maximumLines > 0 ? maximumLines : 200);
  return lw;
}

namespace {
int Count(const TWorkSpace& ws) { return ws.Lines ? static_cast<int>(ws.Lines->size()) : 0; }
}  // namespace

bool WorkSpaceReload(const TWorkSpace& ws, const TLineWindow& lw, int a, bool boxEmpty) {
  if (boxEmpty || ws.ForceReload == 1) return true;
  const int count = Count(ws);
  if (count <= lw.WindowLines) return false;
  const int f = ws.WindowFirstLine, l = ws.WindowLastLine, m = lw.ReloadMargin;
  // A line outside the window is never shown from it.
  const int shown = std::min(a, count - 1);
  if (shown < f || shown > l) return true;
  if (a >= f + m && a > l - m && (a < count - m || f >= a)) return true;
  if (a < f + m && (a > m || (f >= a && f > 0))) return true;
  return false;
}

bool WorkSpaceReloadWithDirection(const TWorkSpace& ws, const TLineWindow& lw, int a, bool down, bool boxEmpty,
                                  int boxLines) {
  if (boxEmpty || ws.ForceReload == 1) return true;
  const int count = Count(ws);
  if (count <= lw.WindowLines) return false;
  const int m = lw.ReloadMargin;
  if (down) return a <= count - m && a > boxLines + ws.WindowFirstLine - m;
  return a >= m && a < m + ws.WindowFirstLine;
}

void KeepCaretVisible(TWorkSpace& ws, const TLineWindow& lw) {
  if (Count(ws) <= lw.WindowLines) return;
  if (ws.CaretRow < ws.TopLine) ws.TopLine = ws.CaretRow;
  if (ws.CaretRow - ws.TopLine + 1 > lw.VisibleLines) ws.TopLine = ws.CaretRow - lw.VisibleLines;
  ws.TopLine = std::clamp(ws.TopLine, 0, std::max(Count(ws) - 1, 0));
}

int CutWindow(TWorkSpace& ws, const TLineWindow& lw) {
  const TStringList& lines = *ws.Lines;
  const int count = Count(ws);
  if (count > lw.WindowLines) {
    ws.WindowFirstLine = std::max(ws.TopLine - lw.LeadLines, 0);
    ws.WindowLastLine = std::min(ws.WindowFirstLine + lw.WindowLines, count - 1);
  } else {
    ws.WindowFirstLine = 0;
    ws.WindowLastLine = count - 1;
  }
  ws.WindowStartOffset = LineOffset(lines, ws.WindowFirstLine);
  ws.WindowText = LinesText(lines, ws.WindowFirstLine, ws.WindowLastLine);
  ws.WindowEndOffset = ws.WindowStartOffset + static_cast<int>(ws.WindowText.size());
  return ws.WindowLastLine - ws.WindowFirstLine + 1;
}

bool WindowMatchesDocument(const TWorkSpace& ws) {
  if (!ws.Lines) return ws.WindowText.empty();
  const int n = static_cast<int>(SplitText(ws.WindowText).size());
  return LineOffset(*ws.Lines, ws.WindowFirstLine) == ws.WindowStartOffset &&
         LinesText(*ws.Lines, ws.WindowFirstLine, ws.WindowFirstLine + n - 1) == ws.WindowText &&
         ws.WindowFirstLine + n <= Count(ws);
}

bool MergeWindow(TWorkSpace& ws, const std::string& boxText) {
  const TStringList was = SplitText(ws.WindowText);
  TStringList now = SplitText(boxText);
  bool same = was.size() == now.size();
  for (std::size_t i = 0; same && i < was.size(); ++i) same = VBTrimRight(was[i]) == VBTrimRight(now[i]);
  if (same) return false;
  TStringList& lines = *ws.Lines;
  const int first = std::clamp(ws.WindowFirstLine, 0, Count(ws));
  const int end = std::min(first + static_cast<int>(was.size()), Count(ws));
  const int added = static_cast<int>(now.size());
  lines.erase(lines.begin() + first, lines.begin() + end);
  lines.insert(lines.begin() + first, std::make_move_iterator(now.begin()), std::make_move_iterator(now.end()));
  ws.Changed = 1;
  ws.WindowFirstLine = first;
  ws.WindowLastLine = first + added - 1;
  ws.WindowText = LinesText(lines, first, ws.WindowLastLine);
  ws.WindowEndOffset = ws.WindowStartOffset + static_cast<int>(ws.WindowText.size());
  return true;
}

// ---- caret placement ------------------------------------------------------------------------

int MapDisplayPosition(const std::string& text, int position) {
  long long q = std::max(position, 0);
  std::size_t i = 0;
  while (static_cast<long long>(i) < q && i < text.size()) {
    const bool pair = i + 1 < text.size() &&
                      ((text[i] == '-' && text[i + 1] == '-') || (text[i] == '`' && text[i + 1] == '`') ||
                       (text[i] == '\'' && text[i + 1] == '\''));
    if (pair) {
      q += 1;
      i += 2;
    } else if (text[i] == '\\' && i + 1 < text.size() && IsMarkupCodeCharacter(text[i + 1])) {
      q += 2;
      i += 2;
    } else {
      ++i;
    }
  }
  return static_cast<int>(std::min<long long>(q, static_cast<long long>(text.size())));
}

std::string SourceFindText(const std::string& findText) {
  std::string f = findText;
  const std::size_t crlf = f.find("\r\n");
  if (crlf != std::string::npos) f = VBTrimRight(f.substr(0, crlf)) + "\r\n";
  std::string out;
  for (char c : f) {
    if (c == '\x97')
      out += "--";
    else if (c == '\x93')
      out += "``";
    else if (c == '\x94')
      out += "''";
    else
      out += c;
  }
  return out;
}

void PlaceCaret(TWorkSpace& ws) {
  const TStringList& lines = *ws.Lines;
  const int count = Count(ws);
  ws.SelLength = 0;
  // GotoLine counts from 1, so the last line is still a line of the text.
  if (ws.GotoLine > count) {
    ws.CaretOffset = static_cast<int>(DocumentText(lines).size());
    return;
  }
  if (ws.GotoColumn >= 1) {
    const int row = std::max(ws.GotoLine - 1, 0);
    int column = ws.GotoColumn;
    if (ws.GotoLine >= 1) {
      const std::string& line = lines[static_cast<std::size_t>(row)];
      for (int i = 1; i <= column && i <= static_cast<int>(line.size());) {
        if (line[static_cast<std::size_t>(i - 1)] == '\\') {
          column += 2;
          i += 2;
        } else {
          ++i;
        }
      }
    }
    ws.CaretOffset = CaretOffsetAt(lines, column, row);
    return;
  }
  TStringList copy = lines;
  ConvertTablesToInternalFormat(copy);
  ConvertTablesToEditorFormat(copy);
  const std::string text = DocumentText(copy);
  const int mapped = MapDisplayPosition(text, -ws.GotoColumn);
  ws.CaretOffset = mapped;
  for (std::string f = SourceFindText(ws.FindText); !f.empty() && f != "*** Error "; f.pop_back()) {
    const std::size_t at = text.find(f, static_cast<std::size_t>(mapped));
    if (at != std::string::npos) {
      ws.CaretOffset = static_cast<int>(at);
      ws.SelLength = 1;
      return;
    }
  }
}

// ---- a text file's encoding ----------------------------------------------------------------

int TextFileCodePage() {
  const int cp = plat::rtf::CharsetCodePage(gOpt.EditorFontCharSet);
  return cp > 0 ? cp : 1252;
}

void DecodeTextFile(TStringList& lines, int codePage, std::string& encoding) {
  encoding.clear();
  if (lines.empty()) return;
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const bool bom = std::string_view(lines.front()).substr(0, 3) == kBom;
  bool high = false;
  for (const std::string& line : lines) {
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t at = i;
      char32_t cp = 0;
      if (!plat::NextUtf8(line, i, cp) || i == at) return;  // not UTF-8: the code page's bytes
      high = high || cp >= 0x80;
    }
  }
  if (!bom && !high) return;
  TStringList decoded;
  decoded.reserve(lines.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view text = n == 0 && bom ? std::string_view(lines[n]).substr(3) : std::string_view(lines[n]);
    std::optional<std::string> bytes = plat::Utf8ToCodePage(text, codePage);
    // A character the code page lacks: the file is edited as the bytes it holds.
    if (!bytes) return;
    decoded.push_back(std::move(*bytes));
  }
  lines = std::move(decoded);
  encoding = bom ? "UTF-8 BOM" : "UTF-8";
}

void EncodeTextFile(TStringList& lines, const std::string& encoding, int codePage) {
  if (encoding.empty()) return;
  for (std::string& line : lines)
    if (std::optional<std::string> utf8 = plat::CodePageToUtf8(line, codePage)) line = std::move(*utf8);
  if (encoding == "UTF-8 BOM") {
    if (lines.empty()) lines.emplace_back();
    lines.front().insert(0, "\xEF\xBB\xBF");
  }
}

// ---- AutoEdit.Lst ---------------------------------------------------------------------------

bool TakeAutoEditEntry(const std::string& path, TWorkSpace& ws) {
  if (!File_Exists(path)) return true;
  TStringList list;
  if (!LoadFromFile(list, path, false)) {
    MessageBox("AutoEdit Aborted. Unable to load file <" + path + ">", kMsgError, kMsgStylePlain, "Auto Edit");
    return false;
  }
  if (list.empty()) return true;
  const std::string last = list.back();
  const int count = static_cast<int>(list.size());
  std::int32_t note = 0, line = 0;
  if (ReadInt32(Tools::Token(last, 1), note) && ReadInt32(Tools::Token(last, 2), line) && note >= 0 && line >= 0) {
    ws.NoteNumber = note;
    ws.GotoLine = line;
    ws.GotoColumn = 1;
    std::string message = Tools::Token(last, 3);
    std::replace(message.begin(), message.end(), '\x01', '"');
    MessageBox(message + " at Line " + std::to_string(line), kMsgError, kMsgStylePlain,
               "Compile Tools Error " + std::to_string(count));
  } else {
    StartupLog("AutoEdit: a line whose entry or line number cannot be read was dropped: " + last);
  }
  list.pop_back();
  if (list.empty())
    FileDelete(path);
  else
    SaveToFile(list, path, false);
  return true;
}
