#include "editor/text/paragraph.h"

#include <algorithm>

#include "editor/autoformat/orphans.h"
#include "editor/editorshell.h"
#include "editor/markup/markup.h"
#include "editor/text/reflinks.h"
#include "editor/text/textoperations.h"
#include "engine/catalogue/biblectl.h"
#include "engine/links/dictionary.h"
#include "engine/links/library.h"
#include "engine/notes/noterich.h"
#include "engine/text/engstrings.h"
#include "engine/text/versekey.h"
#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"

namespace {

constexpr char kKeep = '\x01';       // protected text during the empty-pair removal
constexpr char kNoBreak = '\x02';    // a blank no line may be broken at
const std::string kBoldLink = R"(\\ \\#)";  // bold close, blank, link start: no empty pair

bool IsBreakBlank(char c) { return c == ' ' || c == kNoBreak; }

// Removes empty toggle pairs until none is left; a bold close before a link and the
// cross-reference links are protected while it runs.
std::string RemoveEmptyPairs(std::string text) {
  const std::string kept(kBoldLink.size(), kKeep);
  text = ReplaceString(text, kBoldLink, kept);
  text = ReplaceString(ReplaceString(text, R"(\\See)", R"(*\\See)"), R"(\\see)", R"(*\\see)");
  for (bool changed = true; changed;) {
    changed = false;
    for (int t = 0; t < static_cast<int>(kToggleCodes.size()) && !changed; ++t) {
      const std::string code = ToggleCode(t);
      changed = DeleteDuplicateLineCodes(text, code, code);
    }
    if (changed) text = DeleteExtraBlanks(text);
  }
  text = ReplaceString(text, kept, kBoldLink);
  return ReplaceString(ReplaceString(text, R"(*\\See)", R"(\\See)"), R"(*\\see)", R"(\\see)");
}

}  // namespace

int EditorRightMargin() { return std::max(20, EditorShell::shell().RightMargin()); }

bool DeleteDuplicateLineCodes(std::string& text, const std::string& codeA, const std::string& codeB) {
  const std::string pair = codeA + " " + codeB;
  if (text.find(pair) == std::string::npos) return false;
  text = ReplaceString(text, pair, " ");
  return true;
}

std::string DeleteExtraBlanks(const std::string& text) { return DeleteSpaces(TrimBlanks(text)); }

std::string FormatQuotes(const std::string& text) {
  std::vector<std::size_t> quotes;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '"') quotes.push_back(i);
  if (quotes.size() < 2 || quotes.size() % 2 != 0) return text;
  std::string out = text;
  // From the end: the last quote closes, the one before it opens, and so on. Each removal
  // lies at or after the quote being handled, so the earlier positions stay valid.
  for (std::size_t k = quotes.size(); k-- > 0;) {
    const std::size_t at = quotes[k];
    const bool closing = (quotes.size() - k) % 2 == 1;
    if (closing && at > 0 && out[at - 1] == ' ')
      out.erase(at - 1, 1);
    else if (!closing && at + 1 < out.size() && out[at + 1] == ' ')
      out.erase(at + 1, 1);
  }
  return out;
}

void PreventLineBreaks(std::string& text) {
  if (text.size() < 2) return;
  bool armed = false, done = true;
  std::size_t end = text.size() - 1;  // 0-based: the mark that armed the scan
  const auto endIsGroup = [&] { return text[end] == '#' || text[end] == '{'; };
  for (std::size_t i = text.size() - 1; i-- > 0;) {
    const char c = text[i];
    if (c == '#' || c == '{' || ((c == ')' || c == '.') && IsBreakBlank(text[i + 1]))) {
      armed = true;
      end = i;
      done = false;
    } else if (IsBreakBlank(c) && armed) {
      if (NoteHangingIndentCheck(text.substr(i + 1, end - i))) text[i] = kNoBreak;
      if (endIsGroup())
        text[i] = kNoBreak;
      else
        done = true;
    } else {
      if (endIsGroup()) done = true;
      if (done) armed = false;
    }
  }
}

bool FormatParagraph(const std::string& text, const std::string& indent, TStringList& lines, int startIndex,
                     std::string& errorText, int width, TNotePtr refVersion, int doHyperText, TNoteType noteType,
                     TNotePtr notePtr, TInt noteNumber) {
  const std::size_t g = static_cast<std::size_t>(std::max(width - static_cast<int>(indent.size()), 1));
  bool result = true;
  errorText.clear();
  for (int t = 0; t < static_cast<int>(kToggleCodes.size()); ++t) {
    if (CheckCode(text, ToggleCode(t))) continue;
    errorText = ToggleCode(t) + " <<" + text + ">>";
    result = false;
    break;
  }
  const std::size_t lead = static_cast<std::size_t>(Verify(text, " "));

  std::string s = FormatQuotes(FormatOrphans(DeleteExtraBlanks(text)));
  if (doHyperText == 1) s = HyperTextVerses(s, refVersion, noteType, notePtr, noteNumber);
  s = RemoveEmptyPairs(s);
  if (lead > 1) s.insert(0, lead - 1, ' ');
  PreventLineBreaks(s);

  TStringList out;
  for (bool first = true; !s.empty(); first = false) {
    std::string line = s;
    if (DllMisc::Token(line, 1) == R"(\+)") {
      // A leading "\+" is a line of its own: cut where the second token begins, or after
      // the "\+" when there is none (the rest would otherwise never be consumed).
      const std::size_t code = line.find_first_not_of(' ') + 2;
      const std::size_t second = line.find_first_not_of(" \r\n", code);
      line.resize(second == std::string::npos ? code : second);
    }
    if (line.size() >= g + 1) {
      const std::size_t blank = line.find(' ', g);
      if (blank != std::string::npos) line.resize(blank + 1);
    }
    if (line.size() > g && line.size() >= 3) {
      const std::size_t blank = line.find_last_of(' ', line.size() - 2);
      if (blank != std::string::npos && blank >= 1) line.resize(blank + 1);
    }
    s.erase(0, line.size());
    line = TrimBlanksRight(line);
    std::replace(line.begin(), line.end(), kNoBreak, ' ');
    if (!first) line = indent + line;
    out.push_back(std::move(line));
  }
  // One insertion: a long document moves its later lines once per paragraph.
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(startIndex, 0)), lines.size());
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(out.begin()),
               std::make_move_iterator(out.end()));
  return result;
}

// ---- The Format command and the paragraph styles ----

namespace {

constexpr int kMsgUnmatchedCodes = 144;
constexpr std::uint8_t kFootnoteMode = 0;

std::size_t LeadingBlanks(const std::string& line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at == std::string::npos ? 0 : at;
}

// A text file's numbered line: its first five characters (with a blank after the line) are
// a number.
bool IsNumberedLine(const std::string& line) {
  const std::string head = (line + " ").substr(0, 5);
  const std::string number = TrimBlanks(head);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

std::string ModuleAbbreviation(const TWorkSpace& ws) {
  std::string abr;
  if (gBibleCtl != nullptr && gBibleCtl->FindModuleType(ws.NoteType, ws.NotePtr)) {
    abr = gBibleCtl->GetModuleAbr();
    gBibleCtl->EndAccess();
  }
  return abr;
}

}  // namespace

void TTextOperations::Edit_FormFmt(TWorkSpace& ws, TStringList& lines, int startRow, std::uint8_t& mode,
                                   TNotePtr refVersion, int doHyperText) {
  if (Edit_DictionaryCheck(ws)) {
    // A word list is kept in order, not reflowed.
    if (ws.IsTextFile == 1)
      SortDictionary(lines, ws.FileName, ws.NoteNumber);
    else
      SortDictionary(lines, ModuleAbbreviation(ws), ws.NoteNumber);
    return;
  }
  FormatLibrary(lines);
  if (startRow < 0 || startRow >= static_cast<int>(lines.size())) return;
  if (TrimBlanks(lines[static_cast<std::size_t>(startRow)]).empty()) return;
  const int margin = EditorRightMargin();

  // The paragraph's rows. The paragraph test sees the document's first line (its header),
  // the line before the paragraph and the lines up to the next empty one (which always ends
  // it), so that reflowing a long document does not copy it for every paragraph.
  const bool header = lines[0].find("$Index") != std::string::npos || lines[0].find("$Library") != std::string::npos;
  int stop = startRow + 1;
  while (stop < static_cast<int>(lines.size()) && !TrimBlanks(lines[static_cast<std::size_t>(stop)]).empty()) ++stop;
  stop = std::min(stop + 1, static_cast<int>(lines.size()));
  const int from = std::max(startRow - 1, 0);
  TStringList window;
  if (from > 0) window.push_back(lines[0]);
  window.insert(window.end(), lines.begin() + from, lines.begin() + stop);
  const TVerseStringList list(window);
  const int shift = from - (from > 0 ? 1 : 0);  // document row - window index

  IsParagraph(list, 1, startRow - shift, mode, 0, margin);
  int last = startRow;
  for (int r = startRow + 1; r < stop && !header; ++r) {
    const std::string& line = lines[static_cast<std::size_t>(r)];
    if (IsParagraph(list, r - startRow + 1, r - shift, mode, 0, margin)) break;
    std::string key;
    if (ws.IsTextFile == 1 && (IsNumberedLine(line) || LineVerseKey(line, key))) break;
    last = r;
  }
  while (last > startRow && TrimBlanks(lines[static_cast<std::size_t>(last)]).empty()) --last;

  std::string first = lines[static_cast<std::size_t>(startRow)];
  std::string indent(LeadingBlanks(first), ' ');
  std::string text = TrimBlanks(first);
  const bool blockQuote = IsBlockQuoteParagraph(text);
  if (blockQuote) indent = "   ";
  text = indent + DeleteSpaces(text);
  std::string continuation;
  for (int r = startRow + 1; r <= last; ++r) {
    const std::string& line = lines[static_cast<std::size_t>(r)];
    if (r == startRow + 1)
      continuation = blockQuote ? std::string(5, ' ')
                     : mode != kFootnoteMode ? std::string(LeadingBlanks(line), ' ')
                                             : std::string(4, ' ');
    const std::string piece = DeleteSpaces(TrimBlanks(line));
    // A word broken by a hyphen at the line end is joined again; a dash stays.
    if (text.size() >= 1 && text.back() == '-' && !(text.size() >= 2 && text[text.size() - 2] == '-')) {
      text.pop_back();
      text += piece;
    } else {
      text += " " + piece;
    }
  }
  if (last == startRow) continuation.clear();

  std::string error;
  TStringList formatted;
  const bool paired = FormatParagraph(text, continuation, formatted, 0, error, margin, refVersion, doHyperText,
                                      ws.NoteType, ws.NotePtr, ws.NoteNumber);
  // The paragraph's rows replaced by the formatted ones: rows over rows, the rest inserted or
  // removed at once.
  const std::size_t old = static_cast<std::size_t>(last - startRow + 1), row = static_cast<std::size_t>(startRow);
  const std::size_t common = std::min(old, formatted.size());
  std::move(formatted.begin(), formatted.begin() + static_cast<std::ptrdiff_t>(common), lines.begin() + static_cast<std::ptrdiff_t>(row));
  if (formatted.size() > old)
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(row + old), std::make_move_iterator(formatted.begin() + static_cast<std::ptrdiff_t>(old)),
                 std::make_move_iterator(formatted.end()));
  else
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(row + common), lines.begin() + static_cast<std::ptrdiff_t>(row + old));
  if (!paired) {
    std::string shown;
    ErrMsgRtn(kMsgUnmatchedCodes, error, shown);
  }
}

void TTextOperations::Edit_FormatParagraph(int style, TStringList& lines, int firstRow, int lastRow) {
  if (firstRow == lastRow || firstRow < 0 || firstRow >= static_cast<int>(lines.size())) return;
  lastRow = std::min(lastRow, static_cast<int>(lines.size()) - 1);
  std::string& head = lines[static_cast<std::size_t>(firstRow)];
  std::size_t e = TrimBlanks(head).empty() ? 0 : LeadingBlanks(head);
  if (style == 2 && e < 3) {
    head = TrimBlanksRight(std::string(3 - e, ' ') + head);
    e = 3;
  }
  for (int r = firstRow + 1; r <= lastRow; ++r) lines[static_cast<std::size_t>(r)] = TrimBlanks(lines[static_cast<std::size_t>(r)]);
  const TVerseStringList list(lines);
  const std::size_t indent = style == 2 ? e - 3 : style == 3 ? e + 3 : e;
  for (int r = firstRow + 1; r <= lastRow; ++r) {
    // Asked as for a paragraph's first line in normal mode: only a line code, a brace group
    // or a short last line stops the re-indent.
    std::uint8_t state = 2;
    if (IsParagraph(list, 1, r, state, 0, EditorRightMargin())) break;
    std::string& line = lines[static_cast<std::size_t>(r)];
    line = TrimBlanksRight(std::string(indent, ' ') + line);
  }
  const std::size_t after = static_cast<std::size_t>(lastRow) + 1;
  if (!TrimBlanks(lines[static_cast<std::size_t>(lastRow)]).empty() && after < lines.size() &&
      !TrimBlanks(lines[after]).empty())
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), std::string());
}
