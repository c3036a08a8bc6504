#include "editor/autoformat/autoformat.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "editor/autoformat/replacestrings.h"
#include "editor/editorshell.h"
#include "editor/importer/html2vrn.h"
#include "editor/markup/markup.h"
#include "editor/text/paragraph.h"
#include "editor/text/reflinks.h"
#include "editor/text/textoperations.h"
#include "engine/catalogue/biblectl.h"
#include "engine/notes/noterich.h"
#include "engine/notes/notetext.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "foundation/system/clock.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

namespace {

constexpr int kMsgEmbeddedFootnotes = 299, kMsgNoApocrypha = 320;
constexpr TNoteType kVerseNotes = 4, kBibleText = 5;
constexpr char kHeaderBlank = '\xFF';
const std::string kCrLf = "\r\n";
// The largest topic number read from a line: the chain index has far fewer lines.
constexpr long long kMaxTopic = std::numeric_limits<TInt>::max();

bool Begins(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
bool Ends(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsEmptyLine(const std::string& line) { return VBTrim(line).empty(); }

std::size_t Indent(const std::string& line) {
  const std::size_t p = line.find_first_not_of(' ');
  return p == std::string::npos ? line.size() : p;
}

// The common indentation of the non-empty lines removed; lines of blanks become empty.
void RemoveCommonIndent(TStringList& lines) {
  std::size_t common = std::string::npos;
  for (std::string& line : lines) {
    if (TrimBlanks(line).empty()) line.clear();
    if (!line.empty()) common = std::min(common, Indent(line));
  }
  if (common == 0 || common == std::string::npos) return;
  for (std::string& line : lines)
    if (!line.empty()) line.erase(0, common);
}

// A decimal number of at most nine digits (a topic or an hour); false for anything else.
bool ReadSmallNumber(const std::string& text, long long& value) {
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), IsDigit)) return false;
  value = std::stoll(text);
  return true;
}

// A Celsius reading as ConvertToFahrenheit takes it: an optional minus, digits and at most
// one decimal.
bool IsReading(const std::string& text) {
  const std::size_t from = text[0] == '-' ? 1 : 0, point = text.find('.');
  const std::size_t whole = point == std::string::npos ? text.size() : point;
  if (whole <= from || whole - from > 6 || !std::all_of(text.begin() + from, text.begin() + whole, IsDigit)) return false;
  return point == std::string::npos || (point + 2 == text.size() && IsDigit(text.back()));
}

// The hourglass while formatting runs, taken down on every path.
struct TBusyCursor {
  TBusyCursor() { EditorShell::shell().SetBusyCursor(true); }
  ~TBusyCursor() { EditorShell::shell().SetBusyCursor(false); }
};

std::string Tok(const std::string& line, int n) { return DllMisc::Token(line, n); }

// The lines of a text joined as the document is (CR LF after each) and split back.
std::string Joined(const TStringList& lines) { return DocumentText(lines); }

// ---- the interlinear pairing --------------------------------------------------------------

// The line without its Greek ("\~") and Hebrew ("\^") runs; codes counts the codes removed.
std::string WithoutScriptRuns(const std::string& line, int& codes) {
  std::string out;
  codes = 0;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '~' || line[i + 1] == '^')) {
      const std::string code = line.substr(i, 2);
      const std::size_t close = line.find(code, i + 2);
      codes += close == std::string::npos ? 1 : 2;
      i = close == std::string::npos ? line.size() : close + 2;
      continue;
    }
    out += line[i++];
  }
  return out;
}

// The leading digits and blanks moved to the end, trimmed.
std::string NumbersLast(const std::string& line) {
  std::size_t n = 0;
  while (n < line.size() && (IsDigit(line[n]) || line[n] == ' ')) ++n;
  return TrimBlanks(line.substr(n) + " " + line.substr(0, n));
}

// Marks (negates) the first unmarked number equal to each number of the run.
void MarkNumbers(const std::string& run, std::vector<long long>& numbers) {
  for (int t = 1;; ++t) {
    const std::string word = Tok(run, t);
    if (word.empty()) return;
    long long value = 0;
    if (!ReadSmallNumber(word, value)) continue;
    for (long long& n : numbers)
      if (n == value && n > 0) {
        n = -n;
        break;
      }
  }
}

// The numbers of the "_AV" entry: each word that begins with a digit gives its leading
// digits; a 0 negates (marks) the number before it.
std::vector<long long> AuthorizedNumbers(TInt noteNumber) {
  std::vector<long long> numbers;
  if (gBibleCtl == nullptr || !gBibleCtl->FindModule("_AV")) {
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    return numbers;
  }
  const TNoteType type = gBibleCtl->GetModuleNoteType();
  const TNotePtr ptr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  std::string stamp;
  TVerseStringList entry;
  if (!NoteTextRead(type, ptr, noteNumber, stamp, entry)) return numbers;
  std::string text;
  for (int i = 0; i < entry.Count(); ++i) text += (i ? " " : "") + entry[i];
  for (int t = 1;; ++t) {
    const std::string word = Tok(text, t);
    if (word.empty()) break;
    if (!IsDigit(word[0])) continue;
    std::size_t d = 0;
    while (d < word.size() && IsDigit(word[d])) ++d;
    long long value = 0;
    if (!ReadSmallNumber(word.substr(0, d), value)) continue;
    if (value == 0) {
      if (!numbers.empty() && numbers.back() > 0) numbers.back() = -numbers.back();
    } else {
      numbers.push_back(value);
    }
  }
  return numbers;
}

}  // namespace

// ---- the routines --------------------------------------------------------------------------

bool AutoFormatApocryphaCheck() {
  if (GetAssociatedApocrypha() >= 0) return true;
  std::string shown;
  ErrMsgRtn(kMsgNoApocrypha, "", shown);
  return false;
}

void DeleteExtraneousIndent(TStringList& lines) { RemoveCommonIndent(lines); }

void StripLines(TStringList& lines) {
  for (std::string& line : lines) line = TrimBlanksRight(line);
  RemoveCommonIndent(lines);
  TStringList out;
  out.reserve(lines.size());
  for (std::string& line : lines) {
    if (line.empty() && (out.empty() || out.back().empty())) continue;
    out.push_back(std::move(line));
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  lines = std::move(out);
}

void BoldVerseText(TStringList& lines) {
  std::string text = ReplaceString(ReplaceString(Joined(lines), "???", ""), "??", "[]");
  std::vector<std::size_t> markers;
  for (std::size_t p = text.find("[]"); p != std::string::npos; p = text.find("[]", p + 2)) markers.push_back(p);
  const bool verses = !markers.empty() && markers.size() % 2 == 0;
  if (verses) {
    const std::string bold = ToggleCode(0);
    const std::size_t firstLineEnd = text.find(kCrLf);
    // Each pair looks only at the text in front of its opening marker as written, so the
    // pairs can be rewritten in one pass from the start.
    std::string out;
    std::size_t from = 0;
    for (std::size_t k = 0; k + 1 < markers.size(); k += 2) {
      const std::size_t open = markers[k], close = markers[k + 1];
      std::string inner = text.substr(open + 2, close - open - 2);
      for (int t = 0; t < static_cast<int>(kToggleCodes.size()); ++t) inner = ReplaceString(inner, ToggleCode(t), "");
      const std::size_t word = inner.find_first_not_of(' ');
      if (word != std::string::npos) {
        std::size_t stop = inner.find(' ', word);
        if (stop == std::string::npos) stop = inner.size();
        const std::string lowered = Tools::Translate(inner.substr(word, stop - word),
                                                     "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        if (lowered == "verse" || lowered == "verses") inner.replace(word, stop - word, "Ver.");
      }
      std::string breaks;
      if (firstLineEnd != std::string::npos && open > firstLineEnd) {
        const bool atLineStart = open >= 2 && text.compare(open - 2, 2, kCrLf) == 0;
        const bool afterEmpty = atLineStart && open >= 4 && text.compare(open - 4, 2, kCrLf) == 0;
        breaks = afterEmpty ? "" : atLineStart ? kCrLf : kCrLf + kCrLf;
      }
      out.append(text, from, open - from);
      out += breaks + bold + inner + bold;
      from = close + 2;
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
  }
  lines = SplitText(text);
  if (verses) {
    StripLines(lines);
    const std::string verseLine = ToggleCode(0) + "Ver.";
    for (std::string& line : lines) {
      if (!Begins(line, verseLine)) continue;
      line.erase(0, 2);
      const TInt third = TokenPos(line, 3);
      if (third > 0) line.insert(static_cast<std::size_t>(third - 1), ToggleCode(0));
    }
  }
  for (std::size_t i = 1; i < lines.size();) {
    const std::string before = VBTrim(lines[i - 1]);
    if (lines[i].empty() && (before == "\\+" || before == "\\=" || before == "\\-"))
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  for (std::string& line : lines) {
    line = TrimBlanksRight(line);
    if (line.size() >= 2 && line[0] == ' ' && line[1] != ' ') line.erase(0, 1);
    const std::string first = Tok(line, 1);
    if (Begins(first, "{") || Begins(first, ToggleCode(0)) || first == "Ver.") line = TrimBlanks(line);
  }
}

THeaderBlanks InsertBlankLinesAroundHeader(TStringList& lines) {
  THeaderBlanks headers;
  TStringList out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!Begins(VBTrimLeft(lines[i]), "$$$")) {
      out.push_back(std::move(lines[i]));
      continue;
    }
    std::string kept = lines[i];
    std::replace(kept.begin(), kept.end(), ' ', kHeaderBlank);
    headers.Headers.emplace(kept, lines[i]);
    if (!out.empty() && !out.back().empty()) out.emplace_back();
    out.push_back(std::move(kept));
    if (i + 1 < lines.size() && !lines[i + 1].empty()) out.emplace_back();
  }
  lines = std::move(out);
  return headers;
}

void DeleteBlankLinesAroundHeader(TStringList& lines, const THeaderBlanks& headers) {
  for (std::string& line : lines) {
    const auto found = headers.Headers.find(line);
    if (found != headers.Headers.end()) line = found->second;
  }
  TStringList out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool header = Begins(VBTrimLeft(lines[i]), "$$$");
    if (header && !out.empty() && out.back().empty()) out.pop_back();
    out.push_back(std::move(lines[i]));
    if (header && i + 1 < lines.size() && lines[i + 1].empty()) ++i;
  }
  if (!out.empty() && out.front().empty()) out.erase(out.begin());
  lines = std::move(out);
}

void FormatIndex(TStringList& lines) {
  for (std::size_t i = 1; i < lines.size();) {
    if (lines[i - 1].empty() && Tok(lines[i], 1) == "&&&")
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i - 1));
    else
      ++i;
  }
}

void FormatVerseLinks(TStringList& lines) {
  lines.insert(lines.begin(), std::string());
  std::string references;
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (Begins(VBTrimLeft(lines[i]), "#")) {
      std::string text = lines[i];
      std::replace(text.begin(), text.end(), '#', ' ');
      text = VBTrim(text);
      if (!text.empty()) references = references.empty() ? text : text + "; " + references;
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (!references.empty()) {
      lines[i] = VBTrimRight(lines[i]) + " {\\\\#" + references + "\\\\}";
      references.clear();
    }
  }
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
}

std::string ThemeChainIndexFileName() {
  const std::string configured =
      VBTrim(TIniFile(UserConfigurationFileName()).ReadString("Configure", "ThemeChainIndex", ""));
  return configured.empty() ? gUserDataPath + "ThemeChain.Idx" : configured;
}

void FormatTopicalIndex(const std::string& moduleName, TStringList& lines) {
  const bool themes = moduleName == "_Themes", index = moduleName == "_ThemeIndex";
  if (!themes && !index) return;
  if (themes) {
    if (!lines.empty() && VBTrim(lines[0]) == "\\=") lines.erase(lines.begin());
    if (!lines.empty()) {
      std::string& first = lines[0];
      std::string out;
      for (std::size_t i = 0; i < first.size(); ++i) {
        const bool single = first[i] == '-' && (i == 0 || first[i - 1] != '-') &&
                            (i + 1 >= first.size() || first[i + 1] != '-');
        out += single ? "--" : std::string(1, first[i]);
      }
      first = out;
    }
    for (std::size_t r = 1; r < lines.size(); ++r) {
      std::string s = ReplaceString(ReplaceString(ReplaceString(lines[r], "SEE", "See"), "\\\\(", ""), ")\\\\", ")");
      const std::string original = s;
      for (std::size_t i = 1; i < s.size(); ++i) {
        if (!IsUpper(kBibleText, gMainVersion, original[i]) || !IsUpper(kBibleText, gMainVersion, original[i - 1]))
          continue;
        if (original[i] == 'I' && original[i - 1] == 'I') continue;
        s[i] = ToLower(kBibleText, gMainVersion, original[i]);
      }
      lines[r] = s;
    }
  } else if (lines.empty() || VBTrim(lines[0]) != "\\=") {
    lines.insert(lines.begin(), "\\=");
  }

  TStringList chain;
  const std::string file = ThemeChainIndexFileName();
  if (!File_Exists(file) || !LoadFromFile(chain, file, false)) return;
  for (std::string& line : lines) {
    std::string plain = line;
    std::replace(plain.begin(), plain.end(), '\\', ' ');
    long long topic = 0;
    if (ReadSmallNumber(Tok(plain, 1) + Tok(plain, 2), topic) && topic >= 1 && topic <= kMaxTopic) {
      if (topic > static_cast<long long>(chain.size())) {
        line += " *** Index Too Large";
      } else {
        const std::string topicText = VBTrim(VBMid(chain[static_cast<std::size_t>(topic - 1)], 7));
        const std::string number = std::to_string(topic);
        line = themes ? topicText + " {\\\\See " + number + "\\\\}"
                      : topicText + " {\\\\See Themes on " + number + "\\\\}";
      }
    }
    if (index) {
      if (Begins(line, "#"))
        line = "\\!cf.\\! {\\\\" + line + "\\\\}";
      else if (Begins(line, "cf "))
        line = "\\!cf.\\! " + line.substr(3);
    }
  }
  for (std::size_t i = 1; i < lines.size();) {
    if (lines[i].empty() && Begins(lines[i - 1], "\\\\"))
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

bool CheckForImbeddedFootNotes(const TStringList& lines, std::string& first) {
  int count = 0;
  first.clear();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (Begins(line, "{") && IsEmptyLine(lines[i - 1])) {
      if (count == 0) first = line;
      ++count;
    } else if (count > 0 && !line.empty() && line[0] != ' ' && line[0] != '{') {
      ++count;
    }
  }
  return count > 1;
}

void FormatParagraphs(TWorkSpace& ws, TStringList& lines) {
  struct TParagraph {
    int first;
    std::uint8_t mode;
  };
  std::vector<TParagraph> paragraphs;
  {
    const TVerseStringList list(lines);
    const int margin = EditorRightMargin();
    std::uint8_t mode = 2;
    int counter = 0;
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
      const bool empty = lines[static_cast<std::size_t>(row)].empty();
      ++counter;
      if (IsParagraph(list, counter, row, mode, 0, margin)) {
        counter = empty ? 0 : 1;
        if (!empty) paragraphs.push_back({row, mode});
      } else if (counter == 1 && !empty) {
        paragraphs.push_back({row, mode});
      }
    }
  }
  TEditorOperations& ops = EditorOperations();
  for (std::size_t k = paragraphs.size(); k-- > 0;) {
    const int first = paragraphs[k].first;
    std::uint8_t mode = paragraphs[k].mode;
    // The paragraph's rows, its trailing empty lines left out.
    int end = k + 1 < paragraphs.size() ? paragraphs[k + 1].first : static_cast<int>(lines.size());
    while (end > first + 1 && IsEmptyLine(lines[static_cast<std::size_t>(end - 1)])) --end;
    const std::size_t before = lines.size();
    if (mode == 0 || mode == 2 || mode == 3) {
      ops.Edit_FormFmt(ws, lines, first, mode, ws.AssociatedVersion, 1);
    } else if (mode == 1) {
      for (int r = first; r < end; ++r) {
        std::string& line = lines[static_cast<std::size_t>(r)];
        line = HyperTextVerses(line, ws.AssociatedVersion, ws.NoteType, ws.NotePtr, ws.NoteNumber);
      }
    }
    end += static_cast<int>(lines.size()) - static_cast<int>(before);
    if (first == 0 || first >= static_cast<int>(lines.size())) continue;
    const std::uint8_t kind = paragraphs[k].mode;
    std::string& line = lines[static_cast<std::size_t>(first)];
    if (kind == 2 || kind == 5) {
      const std::string token = Tok(line, 1);
      if (!Contains(token, "``") && !Contains(token, "\x93")) line = TrimBlanks(line);
      if (!IsEmptyLine(lines[static_cast<std::size_t>(first - 1)]) && VBTrim(lines[static_cast<std::size_t>(first)]) != "\\+")
        lines.insert(lines.begin() + first, std::string());
    } else if (kind == 0) {
      int last = std::min(end, static_cast<int>(lines.size())) - 1;
      while (last > first && IsEmptyLine(lines[static_cast<std::size_t>(last)])) --last;
      std::string& head = lines[static_cast<std::size_t>(first)];
      const TInt word = Begins(head, "   ") ? TokenPos(head, 1) : TokenPos(head, 2);
      if (word > 0 && head.compare(static_cast<std::size_t>(word - 1), 2, "\\!") != 0)
        head.insert(static_cast<std::size_t>(word - 1), "\\!");
      std::string& tail = lines[static_cast<std::size_t>(last)];
      if (!Ends(tail, "\\!")) tail += "\\!";
    }
  }
}

bool RunAutoFormat(TWorkSpace& ws, TStringList& lines, TStringList& problems) {
  std::string footnote;
  if (CheckForImbeddedFootNotes(lines, footnote) && !QueryMessage(kMsgEmbeddedFootnotes, footnote, 0)) return false;

  // The lines before the caret stay exactly as they are: set aside before anything runs.
  const std::size_t keep = std::min(lines.size(), static_cast<std::size_t>(std::max(ws.GotoLine, 0)));
  TStringList kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep));
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep));

  const std::string moduleName = gBibleCtl ? gBibleCtl->Name(ws.NoteType, ws.NotePtr) : "";
  FormatTopicalIndex(moduleName, lines);
  FormatVerseLinks(lines);

  DeleteExtraneousIndent(lines);
  AutoFormatApocryphaCheck();
  const TBusyCursor busy;
  problems.clear();

  StripLines(lines);
  BoldVerseText(lines);
  const THeaderBlanks headers = InsertBlankLinesAroundHeader(lines);

  std::string text = Joined(lines);
  ReplaceStrings(text, ws.NoteType, ws.NotePtr);

  if (ws.NoteType == kVerseNotes && ws.NoteNumber > 0) {
    std::string reference;
    VrsToRef(kBibleText, gMainVersion, ws.NoteNumber, reference, 1);
    std::replace(reference.begin(), reference.end(), ':', ' ');
    const std::string book = Tok(reference, 1), chapter = Tok(reference, 2);
    if (!book.empty()) {
      for (const char* prefix : {" ", "(", "\n"}) {
        const std::string p = prefix;
        text = ReplaceString(text, p + "chap.", p + " " + book + ".");
        for (const char* word : {"ver.", "vers.", "v.", "vv."})
          text = ReplaceString(text, p + word, p + "  " + book + ". " + chapter + ":");
      }
    }
  }
  lines = SplitText(text);

  if (!lines.empty()) {
    if (IsHTML(lines))
      ConvertHtml2VrnRoutine(lines, problems, ws.AssociatedVersion);
    else
      FormatParagraphs(ws, lines);
  }
  FormatIndex(lines);
  DeleteBlankLinesAroundHeader(lines, headers);
  lines.insert(lines.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
  return true;
}

// ---- climate reports -----------------------------------------------------------------------

std::string GetTemperature(const std::string& line, int n) {
  const std::string token = Tok(line, n);
  if (token.size() < 3 || token == "-") return "*";
  const std::string celsius = token.substr(0, token.size() - 2);
  return IsReading(celsius) ? ConvertToFahrenheit(celsius) : "*";
}

std::string Convert24To12HourClock(const std::string& time) {
  const std::size_t colon = time.find(':');
  long long hours = 0;
  if (colon == std::string::npos || !ReadSmallNumber(time.substr(0, colon), hours) || hours <= 12) return time;
  return std::to_string(hours - 12) + time.substr(colon);
}

bool AutoFormatWeather(TStringList& lines) {
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i <= count - 4; ++i) {
    const std::string& maximum = lines[static_cast<std::size_t>(i)];
    if (!Begins(maximum, "MAXIMUM") || !Begins(lines[static_cast<std::size_t>(i + 1)], "MINIMUM") ||
        !Begins(lines[static_cast<std::size_t>(i + 2)], "PRECIPI"))
      continue;
    const std::string minimum = lines[static_cast<std::size_t>(i + 1)];
    const std::string precipitation = lines[static_cast<std::size_t>(i + 2)];
    const std::string last = lines[static_cast<std::size_t>(i + 3)];
    const TLocalTime now = ProgramClock().Now();
    const int year = now.month == 1 && now.day == 1 ? now.year - 1 : now.year;
    const std::string summary = "*" + std::to_string(year) + " " + Tok(maximum, 6) + " " +
                                Convert24To12HourClock(Tok(maximum, 7)) + " " + GetTemperature(maximum, 3) + "/" +
                                GetTemperature(maximum, 2) + " " + GetTemperature(minimum, 3) + "/" +
                                GetTemperature(minimum, 2) + " " + Tok(precipitation, 4) + "/" +
                                Tok(precipitation, 2) + " " + last;
    std::string cleaned = "*Extremes " + GetTemperature(maximum, 4) + "/" + Tok(maximum, 5) + " " +
                          GetTemperature(minimum, 4) + "/" + Tok(minimum, 5) + " " + Tok(precipitation, 6) + "/" +
                          Tok(precipitation, 8);
    cleaned.erase(std::remove_if(cleaned.begin(), cleaned.end(), [](char c) { return c == '(' || c == ')'; }),
                  cleaned.end());
    lines.erase(lines.begin() + i + 1, lines.begin() + i + 4);
    lines[static_cast<std::size_t>(i)] = summary;
    if (i >= 3) {
      const std::string head = cleaned.substr(0, 10);
      for (int j = 2; j <= i; ++j) {
        const std::string& line = lines[static_cast<std::size_t>(j)];
        if (j < i && line == cleaned) break;
        if (j == i || !Begins(line, head)) {
          lines.insert(lines.begin() + j, cleaned);
          break;
        }
      }
    }
    return true;
  }
  return false;
}

// ---- "_Interlinear" ------------------------------------------------------------------------

bool AutoFormatInterlinear(TStringList& lines, TInt noteNumber) {
  const std::string kDone = "\\&\\&";
  if (std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return VBTrim(l) == kDone; })) return false;
  const char* const kReview[] = {"1961", "8799", "shall", "will"};
  const std::string text = Joined(lines);
  bool any = false, marked = false;
  for (const char* w : kReview) {
    any = any || Contains(text, w);
    marked = marked || Contains(text, std::string(w) + "*");
  }
  if (any && !marked) {
    for (std::string& line : lines)
      for (const char* w : kReview) line = ReplaceString(line, w, std::string(w) + "*");
    return true;
  }

  for (std::string& line : lines) line.erase(std::remove(line.begin(), line.end(), '*'), line.end());
  std::vector<long long> numbers = AuthorizedNumbers(noteNumber);
  const std::size_t original = lines.size();
  lines.push_back(kDone);
  for (std::size_t i = 0; i < original; ++i) {
    int codes = 0;
    std::string copy = NumbersLast(WithoutScriptRuns(lines[i], codes));
    if (i == 0 && !copy.empty()) copy[0] = ToUpper(kBibleText, gMainVersion, copy[0]);
    if (codes < 3) {
      lines.push_back(copy);
      std::string& line = lines[i];
      const std::size_t digit = line.find_first_of("0123456789");
      if (digit == std::string::npos) {
        line += " ***";
      } else {
        std::size_t end = digit;
        while (end < line.size() && (IsDigit(line[end]) || line[end] == ' ')) ++end;
        const std::string run = line.substr(digit, end - digit);
        if (end < line.size()) line = TrimBlanksRight(line.erase(digit, end - digit)) + " " + TrimBlanks(run);
        MarkNumbers(run, numbers);
      }
    } else {
      lines[i] += " ***";
      lines.push_back(lines[i] + " ***");
    }
  }
  std::string unmarked;
  for (long long n : numbers)
    if (n > 0) unmarked += " " + std::to_string(n);
  if (!unmarked.empty()) lines.push_back("*** " + unmarked);
  return true;
}

// ---- the editor's operations ---------------------------------------------------------------

bool TTextOperations::AutoFormatWeather(TStringList& lines) { return ::AutoFormatWeather(lines); }
bool TTextOperations::AutoFormatInterlinear(TStringList& lines, TInt noteNumber) {
  return ::AutoFormatInterlinear(lines, noteNumber);
}
bool TTextOperations::AutoFormat(TWorkSpace& ws, TStringList& lines, TStringList& problems) {
  return RunAutoFormat(ws, lines, problems);
}
