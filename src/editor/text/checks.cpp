#include "editor/text/checks.h"

#include <algorithm>
#include <map>
#include <vector>

#include "editor/editorshell.h"
#include "editor/text/textoperations.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/data/mds.h"
#include "engine/links/dictionary.h"
#include "engine/links/htcommon.h"
#include "engine/links/library.h"
#include "engine/notes/noterich.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/text/notelines.h"
#include "engine/text/passagelist.h"
#include "engine/text/scripttext.h"
#include "engine/text/stripper.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"

std::uint8_t gOrphanCheck = 1;

namespace {

constexpr int kMsgFootnoteOften = 64, kMsgToken = 68, kMsgAnA = 72, kMsgGrammar = 79, kMsgScript = 80,
              kMsgLink = 94, kMsgBraceInGroup = 115, kMsgFootnoteOnce = 116, kMsgBraceAlone = 120,
              kMsgHyphens = 127, kMsgUnpaired = 144;

constexpr const char* kTokenExceptions[] = {"i.e", "d.i", "k.t.l", "q.d", "s.v", "s.c", "e.g", "++++",
                                            "=", "==>", "\xB1", "+", "*", "/"};

// The toggles in the order the check reports them.
constexpr char kToggles[] = {'\\', '@', '%', '_', '~', '^', ';', '!', '$'};

void Show(int id, const std::string& insert) {
  std::string shown;
  ErrMsgRtn(id, insert, shown);
}

// 1-based character access; '\0' outside the text.
char At(const std::string& s, int position) {
  return position >= 1 && position <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(position - 1)] : '\0';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

bool HasPunctuation(const std::string& text, TNotePtr version) {
  for (char c : text)
    if (IsCharType(c, ntVSN, version) & kClassOther) return true;
  return false;
}

bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// Link titles (" @@ " and the quoted title after it) are exempt from every check.
std::string RemoveLinkTitles(std::string text) {
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t at = text.rfind(" @@ ", end - 1);
    if (at == std::string::npos) break;
    const std::size_t first = text.find('"', at + 4);
    const std::size_t second = first == std::string::npos ? first : text.find('"', first + 1);
    if (second != std::string::npos) {
      std::size_t from = at;
      while (from > 0 && text[from - 1] == ' ') --from;
      text.erase(from, second + 1 - from);
      end = from;
    } else {
      end = at;
    }
  }
  return text;
}

struct TTokenAt {
  std::string Text;
  int Position;  // 1-based
};

std::vector<TTokenAt> SplitTokens(const std::string& s) {
  std::vector<TTokenAt> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\r' || s[i] == '\n')) ++i;
    const std::size_t from = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\r' && s[i] != '\n') ++i;
    if (i > from) out.push_back({s.substr(from, i - from), static_cast<int>(from) + 1});
  }
  return out;
}

bool IsBibleNotesModule(const TWorkSpace& ws) {
  if (!gBibleCtl) return false;
  TCatalogueCursorGuard cursor;
  if (!gBibleCtl->FindModuleType(ws.NoteType, ws.NotePtr)) return false;
  const std::uint8_t code = gBibleCtl->GetModuleCode();
  return code == 20 || code == 23 || code == 24;
}

const TStringList& Rows(const TWorkSpace& ws) {
  static const TStringList none;
  return ws.Lines ? *ws.Lines : none;
}

}  // namespace

char ClosingBracket(char c) {
  switch (c) {
    case '(': return ')';
    case '<': return '>';
    case '[': return ']';
    case '{': return '}';
    default: return c;
  }
}

bool IsJournalReference(const std::string& token) {
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] != ':' || i + 1 == token.size()) continue;
    const bool digit = (i > 0 && IsDigit(token[i - 1])) || IsDigit(token[i + 1]);
    if (!digit) return false;
  }
  return true;
}

bool IsWebSite(const std::string& token) { return Contains(token, "www") || Contains(token, "http:"); }

bool IsValidToken(const std::string& token, const std::string& paragraph, TNotePtr version) {
  if (!HasPunctuation(token, version)) return true;
  const std::size_t at = paragraph.find(token);
  const std::string before = Tools::FoldUpper(paragraph.substr(0, at == std::string::npos ? paragraph.size() : at));
  if (Contains(before, "EXPLORER") || Contains(before, "DOCUMENT")) return true;
  const std::uint8_t classes = IsType(token, ntVSN, version);
  if (classes == (kClassDigit | kClassOther) || classes == (kClassCapital | kClassOther)) return true;
  if (token == "\\-" || token == "\\+" || token == "\\=" || token == "\\&" || IsGoTo(token)) return true;
  if (const std::size_t dot = token.find('.'); dot != std::string::npos) {
    std::string spaced = token;
    spaced[dot] = ' ';
    if (IsRomanNumeral(Tools::Token(spaced, 1)) && IsNumber(Tools::Token(spaced, 2))) return true;
  }
  for (const char* joiner : kWordJoiners) {
    const std::string j = joiner;
    const std::size_t p = token.find(j);
    if (p == std::string::npos || p == 0 || p + j.size() == token.size()) continue;
    if (token.find('#', 1) == std::string::npos) return true;
    break;
  }
  if (const std::size_t quote = token.find('\''); quote != std::string::npos) {
    if (!HasPunctuation(token.substr(0, quote), version) && !HasPunctuation(token.substr(quote + 1), version))
      return true;
  }
  if (token.size() > 2 && std::all_of(token.begin(), token.end(), [&](char c) { return c == token[0]; })) return true;
  for (const char* exception : kTokenExceptions)
    if (token == exception) return true;
  return IsWebSite(token) || token[0] == '_' || Contains(token, "->") || IsJournalReference(token) ||
         token.rfind("#/", 0) == 0;
}

int Edit_FindErrorPosition(const TWorkSpace& ws, int position, int firstRow) {
  const TStringList& rows = Rows(ws);
  int row = std::max(firstRow, 0);
  while (row + 1 < static_cast<int>(rows.size()) &&
         position > static_cast<int>(rows[static_cast<std::size_t>(row)].size()) + 1) {
    position -= static_cast<int>(rows[static_cast<std::size_t>(row)].size()) + 1;
    ++row;
  }
  return CaretOffsetAt(rows, std::max(position, 1), row);
}

int Edit_FindHypertextErrorPosition(const TWorkSpace& ws, const std::string& code, int firstRow, int lastRow) {
  const TStringList& rows = Rows(ws);
  lastRow = std::min(lastRow, static_cast<int>(rows.size()) - 1);
  for (int row = lastRow; row >= std::max(firstRow, 0); --row) {
    const std::size_t at = rows[static_cast<std::size_t>(row)].rfind(code);
    if (at != std::string::npos) return CaretOffsetAt(rows, static_cast<int>(at) + 1, row);
  }
  return -1;
}

int Edit_FormCheckFind(const TWorkSpace& ws, int firstRow, int lastRow, const std::string& open,
                       const std::string& close) {
  const TStringList& rows = Rows(ws);
  int result = LineOffset(rows, std::max(firstRow, 0));
  bool inGroup = false;
  lastRow = std::min(lastRow, static_cast<int>(rows.size()) - 1);
  for (int row = std::max(firstRow, 0); row <= lastRow; ++row) {
    const std::string line = VBTrimRight(rows[static_cast<std::size_t>(row)]);
    if (line.empty()) break;
    for (std::size_t i = 0; i < line.size();) {
      if (inGroup && line.compare(i, close.size(), close) == 0) {
        inGroup = false;
        i += close.size();
      } else if (line.compare(i, open.size(), open) == 0) {
        if (inGroup) return result;
        result = CaretOffsetAt(rows, static_cast<int>(i) + 1, row);
        inGroup = true;
        i += open.size();
      } else {
        ++i;
      }
    }
  }
  return result;
}

int Edit_CheckParagraph(TWorkSpace& ws, const std::string& text, int firstRow, int lastRow) {
  const std::string P = RemoveLinkTitles(text);
  std::string S = Edit_SkipTokens(P);
  const TNotePtr version = ws.AssociatedVersion;
  SetMdsPtr(ntVSN, version, gDisplayOptions, -1);
  const auto errorAt = [&](int id, const std::string& insert, int position) {
    Show(id, insert);
    return Edit_FindErrorPosition(ws, position, firstRow);
  };

  // Counts of brackets and quotes.
  int paren[2] = {0, 0}, square[2] = {0, 0}, brace[2] = {0, 0}, angle[2] = {0, 0}, pairs[2] = {0, 0};
  int plainQuotes = 0, bars = 0;
  for (int i = 1; i <= static_cast<int>(S.size()); ++i) {
    const char c = At(S, i);
    switch (c) {
      case '(': ++paren[0]; break;
      case ')': ++paren[1]; break;
      case '[': ++square[0]; break;
      case ']':
        if (At(S, i - 1) == '\\' && At(S, i - 2) == '\\' && square[0] == 0 && square[1] == 0)
          ++square[0];
        else
          ++square[1];
        break;
      case '{': ++brace[0]; break;
      case '}': ++brace[1]; break;
      case '<':
        if (!(At(S, i + 1) == '=' && At(S, i + 2) == '=') && At(S, i + 1) != '-') ++angle[0];
        break;
      case '>':
        if (!(At(S, i - 1) == '=' && At(S, i - 2) == '=') && At(S, i - 1) != '-') ++angle[1];
        break;
      case '`':
        if (At(S, i - 1) == '`') ++pairs[0];
        break;
      case '\'':
        if (At(S, i - 1) == '\'') ++pairs[1];
        break;
      case '"': ++plainQuotes; break;
      case '|':
        if (At(S, i - 1) == ' ' && At(S, i + 1) == ' ') ++bars;
        break;
      default: break;
    }
  }

  // Tokens: quoted runs are split like any other text.
  if (gOrphanCheck == 1) {
    std::string unquoted = S;
    std::replace(unquoted.begin(), unquoted.end(), '"', '\x01');
    for (TTokenAt t : SplitTokens(unquoted)) {
      std::replace(t.Text.begin(), t.Text.end(), '\x01', '"');
      const std::string raw = t.Text;
      if (AllowInvalidToken(raw)) continue;
      if (std::string("!,.:;?").find(raw[0]) != std::string::npos && raw.rfind("...", 0) != 0)
        return errorAt(kMsgToken, raw, t.Position);
      std::string token = raw;
      for (std::size_t at; (at = token.find("\\&")) != std::string::npos;) token.erase(at, 2);
      if (token.size() > 1) {
        std::string stripped = token, prefix, suffix;
        Stripper(stripped, prefix, suffix, '}', '{');
        if (!stripped.empty()) token = stripped;
      }
      if (token.empty()) continue;
      if (!IsValidToken(token, P, version)) return errorAt(kMsgToken, raw, t.Position);
    }
  }

  // Codes and script letters.
  std::map<char, int> codes;
  bool greek = false, hebrew = false, latin = false;
  for (int i = 1; i < static_cast<int>(S.size()); ++i) {
    if (At(S, i) == '\\') {
      const char code = At(S, i + 1);
      if (std::string("\\@%_!$~^;").find(code) == std::string::npos) continue;
      ++codes[code];
      if (code == '\\') S[static_cast<std::size_t>(i)] = '/';
      if (code == '~') greek = !greek;
      if (code == '^') hebrew = !hebrew;
      if (code == ';') latin = !latin;
      continue;
    }
    const char c = At(S, i + 1);
    bool valid = true;
    if (greek && !IsGreekCharacter(c, At(S, i + 2), At(S, i)))
      valid = At(S, i - 1) == '\\' && At(S, i) == '~' && At(S, i + 3) == '\\' && At(S, i + 4) == '~';
    if (valid && hebrew && !IsHebrewCharacter(c, At(S, i), At(S, i + 2)))
      valid = At(S, i - 1) == '\\' && At(S, i) == '^' && At(S, i + 3) == '\\' && At(S, i + 4) == '^';
    if (valid && latin && !IsLatinCharacter(P, i + 1)) valid = false;
    if (!valid) return errorAt(kMsgScript, std::string(1, c), i + 1);
  }

  // Toggle parity.
  for (char toggle : kToggles) {
    if (codes[toggle] % 2 == 0) continue;
    const std::string code = std::string("\\") + toggle;
    Show(kMsgUnpaired, code);
    return Edit_FindHypertextErrorPosition(ws, code, firstRow, lastRow);
  }

  // Links.
  {
    std::string L = P;
    const std::size_t hash = L.find('#');
    if (!Contains(L, "\\\\") && hash != std::string::npos) {
      if (hash > 0 && L[hash - 1] != ' ') {
        const char close = ClosingBracket(L[hash - 1]);
        const std::size_t end = L.find(close, hash);
        if (end != std::string::npos)
          L.replace(end, 1, "\\\\");
        else
          L += "\\\\";
        L.insert(hash, "\\\\");
      } else {
        L.insert(hash, "\\\\");
        L += "\\\\";
      }
    }
    // Positions of L past an insertion are shifted; the candidate's own text is searched in P.
    for (std::size_t from = L.find("\\\\"); from != std::string::npos;) {
      const std::size_t to = L.find("\\\\", from + 2);
      if (to == std::string::npos) break;
      std::string candidate = L.substr(from + 2, to - from - 2);
      const std::size_t quote = candidate.find('"');
      if (quote != std::string::npos) {
        const std::string head = Tools::FoldUpper(candidate.substr(0, quote));
        if (!Contains(head, "EXPLORER") && !Contains(head, "DOCUMENT") &&
            candidate.find('#', quote) == std::string::npos) {
          std::string after = candidate.substr(quote + 1);
          after = after.substr(0, after.find('"'));
          candidate = "#" + after;
        }
      }
      if (Contains(candidate, "#") && candidate.find_first_of("0123456789") != std::string::npos) {
        Tht link;
        SetMdsPtr(ntVSN, ws.DisplayVersion, gDisplayOptions, -1);
        if (!HTPARSE(candidate, link, ws.NoteType, ws.NoteNumber, ws.NotePtr)) {
          std::string error;
          Parserr(error);
          const std::size_t at = P.find(candidate.substr(1));
          return errorAt(kMsgLink, error, at == std::string::npos ? 1 : static_cast<int>(at) + 1);
        }
      }
      from = L.find("\\\\", to + 2);
    }
  }

  // Balance.
  const auto unbalanced = [&](const std::string& insert, const std::string& open, const std::string& close) {
    Show(kMsgUnpaired, insert);
    return Edit_FormCheckFind(ws, firstRow, lastRow, open, close);
  };
  if (paren[0] != paren[1]) return unbalanced(" ( ... ) ", "(", ")");
  if (square[0] != square[1]) return unbalanced(" [ ... ] ", "[", "]");
  if (brace[0] != brace[1]) return unbalanced(" { ... } ", "{", "}");
  if (angle[0] != angle[1]) return unbalanced(" < ... > ", "<", ">");
  if (pairs[0] != pairs[1]) return unbalanced(" `` ... '' ", "``", "''");
  if (plainQuotes % 2 != 0) return unbalanced(" < \" > ", "\"", "\"");
  if (bars % 3 != 0 && IsBibleNotesModule(ws)) return unbalanced(" < | > ", "|", "|");

  // Grammar.
  if (EditorShell::shell().EnglishGrammarCheck()) {
    int position = 0;
    std::string message;
    DoGrammarCheck(Edit_SkipTokens(P), position, message);
    if (!message.empty()) return errorAt(kMsgGrammar, message, std::max(position, 1));
    DoAnACheck(P, position, message);
    if (!message.empty()) return errorAt(kMsgAnA, message, std::max(position, 1));
  }
  return -1;
}

int Edit_FormCheckFootNotes(TWorkSpace& ws) {
  const TStringList& rows = Rows(ws);
  struct TMark {
    std::string Mark;
    std::vector<int> Lines;
  };
  std::vector<TMark> marks;
  bool open = false;
  std::string group;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const std::string& line = rows[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '{') {
        if (open) {
          Show(kMsgBraceInGroup, "");
          return CaretOffsetAt(rows, static_cast<int>(i) + 1, row);
        }
        open = true;
        group = "{";
      } else if (c == '}') {
        if (!open) {
          Show(kMsgBraceAlone, "");
          return CaretOffsetAt(rows, static_cast<int>(i) + 1, row);
        }
        open = false;
        group += '}';
        const std::string inner = group.substr(1, group.size() - 2);
        const bool mark = group.size() <= 5 && !inner.empty() &&
                          std::all_of(inner.begin(), inner.end(), [&](char m) {
                            const std::uint8_t k = IsCharType(m, ntVSN, ws.AssociatedVersion);
                            return k == kClassSmall || k == kClassDigit;
                          });
        if (mark) {
          auto it = std::find_if(marks.begin(), marks.end(), [&](const TMark& m) { return m.Mark == group; });
          if (it == marks.end()) it = marks.insert(marks.end(), TMark{group, {}});
          it->Lines.push_back(row);
        }
      } else if (open) {
        group += c;
      }
    }
  }
  for (const TMark& m : marks) {
    if (m.Lines.size() != 1 && m.Lines.size() < 3) continue;
    const int row = m.Lines.size() == 1 ? m.Lines[0] : m.Lines[1];
    Show(m.Lines.size() == 1 ? kMsgFootnoteOnce : kMsgFootnoteOften, m.Mark);
    const std::size_t at = rows[static_cast<std::size_t>(row)].find(m.Mark);
    return CaretOffsetAt(rows, static_cast<int>(at == std::string::npos ? 0 : at) + 1, row);
  }
  return -1;
}

// ---- the Check command and the FontStyle codes ---------------------------------------------

bool TTextOperations::Edit_DictionaryCheck(TWorkSpace& ws) {
  const TStringList& rows = Rows(ws);
  if (rows.empty() || !IsDictionary(rows[0])) return false;
  EditorShell::shell().CloseNoteWindows(ws.NoteType, ws.NotePtr, ws.NoteNumber);
  return true;
}

namespace {

std::string ModuleAbbreviation(const TWorkSpace& ws) {
  if (!gBibleCtl) return {};
  return gBibleCtl->Name(ws.NoteType, ws.NotePtr);
}

// The hourglass for the length of a check, taken down on every path.
struct TBusyGuard {
  TBusyGuard() { EditorShell::shell().SetBusyCursor(true); }
  ~TBusyGuard() { EditorShell::shell().SetBusyCursor(false); }
};

}  // namespace

void TTextOperations::Edit_FormCheck(TWorkSpace& ws) {
  if (!ws.Lines) return;
  TStringList& rows = *ws.Lines;
  if (Edit_DictionaryCheck(ws)) {
    const std::string name = ws.IsTextFile == 1 ? ws.FileName : ModuleAbbreviation(ws);
    ConvertToInternalDictionary(rows, name);
    ConvertToExternalDictionary(rows, name);
    int row = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (Contains(rows[i], "ERR==>")) {
        row = static_cast<int>(i);
        break;
      }
    ws.CaretOffset = LineOffset(rows, row);
    ws.SelLength = 0;
    ws.ForceReload = 1;
    return;
  }
  FormatLibrary(rows);
  TBusyGuard busy;
  gOrphanCheck = 1;
  int startRow = 0, column = 0;
  CaretRowColumn(rows, ws.CaretOffset, startRow, column);
  // The paragraph rule reads the lines as the check leaves them: without trailing blanks.
  bool trimmed = false;
  for (int row = startRow; row < static_cast<int>(rows.size()); ++row) {
    std::string& line = rows[static_cast<std::size_t>(row)];
    const std::size_t end = line.find_last_not_of(' ');
    const std::size_t keep = end == std::string::npos ? 0 : end + 1;
    if (keep != line.size()) {
      line.resize(keep);
      trimmed = true;
    }
  }
  if (trimmed) ws.ForceReload = 1;
  const TVerseStringList list(rows);
  std::uint8_t mode = 2;
  int counter = 0, first = startRow, error = -1;
  std::string buffer;
  bool any = false;
  const auto test = [&](int lastRow) {
    if (any && buffer.rfind("&&&", 0) != 0) error = Edit_CheckParagraph(ws, buffer, first, lastRow);
    buffer.clear();
    any = false;
  };
  for (int row = startRow; row < static_cast<int>(rows.size()) && error < 0; ++row) {
    const std::string& line = rows[static_cast<std::size_t>(row)];
    ++counter;
    if (Edit_FormCheckHyphens(line)) Show(kMsgHyphens, line);
    const std::uint8_t previous = mode;
    if (IsParagraph(list, counter, row, mode, 0)) {
      const bool verse = (previous == 1 || previous == 4) && (mode == 1 || mode == 4);
      if (!verse) {
        test(row - 1);
        if (error >= 0) break;
        first = row;
        counter = line.empty() ? 0 : 1;
      }
    }
    gOrphanCheck = SetOrphanCheck(gOrphanCheck, line);
    std::string tested = line;
    const std::string label = Tools::Token(tested, 1);
    if (label.size() > 1 && label.back() == ')' && NoteHangingIndentCheck(label))
      tested[tested.find(label) + label.size() - 1] = ' ';
    buffer += any ? " " + tested : tested;
    any = true;
  }
  if (error < 0) test(static_cast<int>(rows.size()) - 1);
  if (error < 0) error = Edit_FormCheckFootNotes(ws);
  if (error >= 0) {
    ws.CaretOffset = error;
    ws.SelLength = 2;
    return;
  }
  const std::string text = DocumentText(rows);
  const std::size_t marks = text.find("???");
  ws.CaretOffset = static_cast<int>(marks == std::string::npos ? text.size() : marks);
  ws.SelLength = 0;
}

void TTextOperations::Edit_FormatInsertCode(TWorkSpace& ws, const std::string& code, bool paired) {
  if (!ws.Lines) return;
  TStringList& rows = *ws.Lines;
  int startRow = 0, startColumn = 1, endRow = 0, endColumn = 1;
  CaretRowColumn(rows, ws.CaretOffset, startRow, startColumn);
  CaretRowColumn(rows, ws.CaretOffset + std::max(ws.SelLength, 0), endRow, endColumn);
  const auto insertAt = [&](int row, int column, const std::string& what) {
    if (row >= static_cast<int>(rows.size())) rows.resize(static_cast<std::size_t>(row) + 1);
    std::string& line = rows[static_cast<std::size_t>(row)];
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(column, 1) - 1), line.size());
    line.insert(at, what);
  };
  if (paired) {
    if (ws.SelLength <= 0) return;
    if (code == "\\~" || code == "\\^" || code == "\\;") {
      const std::string text = DocumentText(rows);
      const int from = ws.CaretOffset, to = std::min<int>(from + ws.SelLength, static_cast<int>(text.size()));
      for (int p = from + 1; p <= to; ++p) {
        const char c = At(text, p);
        const bool valid = code == "\\~"   ? IsGreekCharacter(c, At(text, p + 1), At(text, p - 1))
                           : code == "\\^" ? IsHebrewCharacter(c, At(text, p - 1), At(text, p + 1))
                                           : IsLatinCharacter(text, p);
        if (!valid) {
          Show(kMsgScript, std::string(1, c));
          return;
        }
      }
    }
    if (code != "!!") insertAt(endRow, endColumn, code);
    insertAt(startRow, startColumn, code);
  } else if (code == "\\&") {
    insertAt(startRow, 1, code);
  } else {
    if (endRow > startRow && code != "\\+" && endRow < static_cast<int>(rows.size()))
      rows.insert(rows.begin() + endRow, "\\+");
    rows.insert(rows.begin() + std::min<int>(startRow, static_cast<int>(rows.size())), code);
  }
  ws.ForceReload = 1;
}
