#include "study/annotation/annotate.h"

#include <algorithm>
#include <cctype>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/notesctl.h"
#include "engine/data/mds.h"
#include "engine/links/sysdict.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notetext.h"
#include "engine/text/callayer.h"
#include "engine/text/annotationhooks.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/common.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "study/links/shellhooks.h"

TNotePtr gAnnotatedTextNotePtr = -1;

namespace Annotate {

const char* const kStyleCodes[kStyleCount] = {"\\\\",  "\\\\\\$", "\\\\\\!", "\\_", "\\@", "\\$",
                                              "\\!",   "\\%",     "\\~",     "\\^", "\\;"};

namespace {

constexpr char kOpenBrace = 25, kCloseBrace = 26, kStrongsOpen = 27, kStrongsClose = 28, kStrongsOpen2 = 29,
               kStrongsClose2 = 30, kVariant = 31;

// The seven sequences of the internal form, in order.
const char* const kInternal[7] = {"{", "}", "\\!<", ">\\!", "\\!(", ")\\!", "\\\\II\\\\"};

bool StartsAt(const std::string& text, std::size_t pos, const char* what) {
  return text.compare(pos, std::char_traits<char>::length(what), what) == 0;
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

TNotePtr SystemMarkupPtr() {
  if (gAnnotatedTextNotePtr >= 0 || !gBibleCtl) return gAnnotatedTextNotePtr;
  if (gBibleCtl->FindModule(kAnnotationModule) && gBibleCtl->GetModuleNoteType() == 4)
    gAnnotatedTextNotePtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  return gAnnotatedTextNotePtr;
}

std::string ModuleAbr(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl) return "";
  std::string abr;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) abr = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  return abr;
}

// The note of the verse as lines; false when it cannot be read.
bool ReadNote(TInt verse, TStringList& lines) {
  lines.clear();
  const TNotePtr p = SystemMarkupPtr();
  if (p < 0) return false;
  std::string stamp;
  TVerseStringList note;
  if (!NoteTextRead(4, p, verse, stamp, note)) return false;
  for (int i = 0; i < note.Count(); ++i) lines.push_back(note[i]);
  return true;
}

// Length of the Strong's group at pos (27 or 29, digits, 28 or 30); 0 for none.
std::size_t StrongsGroupSize(const std::string& text, std::size_t pos) {
  if (text[pos] != kStrongsOpen && text[pos] != kStrongsOpen2) return 0;
  std::size_t i = pos + 1;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == kStrongsClose || text[i] == kStrongsClose2)) return i + 1 - pos;
  return 0;
}

// What GetNextTextCharacter steps over at pos, as a length; 0 at a text character.
std::size_t SkipSize(const std::string& text, std::size_t pos) {
  const char c = text[pos];
  if (IsLineBreak(c) || c == kOpenBrace || c == kCloseBrace || c == kVariant) return 1;
  if (const std::size_t n = StrongsGroupSize(text, pos)) return n;
  if (StartsAt(text, pos, "\\&")) return 2;
  return RtfCodeSize(text, pos);
}

// The last text character at or before pos; npos when none.
std::size_t PreviousTextCharacter(const std::string& text, std::size_t pos) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i <= pos && i < text.size();) {
    const std::size_t skip = SkipSize(text, i);
    if (skip == 0) {
      last = i;
      ++i;
    } else {
      i += skip;
    }
  }
  return last;
}

// Removes every "\!<" digits ">\!" and "\!(" digits ")\!" with the blank before it, else the
// blank after it.
void RemoveStrongs(std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const bool angle = StartsAt(text, at, "\\!<"), round = StartsAt(text, at, "\\!(");
    if (!angle && !round) {
      ++at;
      continue;
    }
    std::size_t i = at + 3;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (!StartsAt(text, i, angle ? ">\\!" : ")\\!")) {
      ++at;
      continue;
    }
    std::size_t from = at, to = i + 3;
    if (from > 0 && text[from - 1] == ' ')
      --from;
    else if (to < text.size() && text[to] == ' ')
      ++to;
    text.erase(from, to - from);
    at = from;
  }
}

// Removes every brace group from the end, with one blank after its closing brace.
void RemoveFootnotes(std::string& text) {
  if (text.size() < 2) return;
  std::size_t pos = text.size() - 2;
  while (true) {
    const std::size_t close = text.rfind('}', pos);
    if (close == std::string::npos) break;
    const std::size_t open = close == 0 ? std::string::npos : text.rfind('{', close - 1);
    if (open == std::string::npos) break;
    std::size_t to = close + 1;
    if (to < text.size() && text[to] == ' ') ++to;
    text.erase(open, to - open);
    if (open == 0) break;
    pos = open - 1;
  }
}

// Of each group of three variant markers from the end the first reading stays.
void RemoveVariants(std::string& text) {
  const std::string mark = kInternal[6];
  std::size_t end = text.size();
  while (true) {
    std::size_t found[3];
    int n = 0;
    std::size_t from = end;
    while (n < 3 && from > 0) {
      const std::size_t at = text.rfind(mark, from - 1);
      if (at == std::string::npos) break;
      found[n++] = at;
      from = at;
    }
    if (n < 3) break;
    const std::size_t third = found[0], second = found[1], first = found[2];
    text.erase(second, third + mark.size() - second);
    text.erase(first, std::min(mark.size() + 1, text.size() - first));
    end = first;
  }
}

}  // namespace

std::string BuildHeader(const std::string& abbreviation) { return "&*& " + abbreviation; }

bool IsHeader(const std::string& line) { return line.compare(0, 4, "&*& ") == 0; }

int FindHeader(const TStringList& lines, const std::string& header) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (IsHeader(lines[i]) && lines[i] == header) return static_cast<int>(i);
  return -1;
}

bool IsTextBolded(const std::string& text, std::size_t length) {
  length = std::min(length, text.size());
  int links = 0, underlined = 0;
  for (std::size_t i = 0; i + 1 < length;) {
    // The style codes "\\\$" and "\\\!" begin with two backslashes but toggle no link.
    if (StartsAt(text, i, "\\\\\\$") || StartsAt(text, i, "\\\\\\!")) {
      i += 4;
    } else if (text[i] == '\\' && text[i + 1] == '\\') {
      ++links;
      i += 2;
    } else if (text[i] == '\\' && text[i + 1] == '_') {
      ++underlined;
      i += 2;
    } else {
      ++i;
    }
  }
  return links % 2 == 1 || underlined % 2 == 1;
}

std::string ConvertToInternalFormat(const std::string& text) {
  std::string out = text;
  for (int i = 0; i < 7; ++i) out = ReplaceString(out, kInternal[i], std::string(1, static_cast<char>(25 + i)));
  return out;
}

std::string ConvertToExternalFormat(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c >= 25 && c <= 31)
      out += kInternal[c - 25];
    else
      out += c;
  }
  return out;
}

std::string ConvertAnnotatedTextToInternalRTFFormat(const std::string& text) {
  return ReplaceString(text, "\\cf", "~cf");
}

std::size_t RtfCodeSize(const std::string& text, std::size_t pos) {
  if (pos >= text.size() || text[pos] != '\\') return 0;
  if (StartsAt(text, pos, "\\cf")) {
    std::size_t i = pos + 3;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == pos + 3) return 0;
    if (i < text.size() && text[i] == ' ') ++i;
    return i - pos;
  }
  std::size_t best = 0;
  for (const char* code : kStyleCodes)
    if (StartsAt(text, pos, code)) best = std::max(best, std::char_traits<char>::length(code));
  return best;
}

std::size_t GetSelStart(const std::string& text, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (IsLineBreak(c)) {
      ++i;
      continue;
    }
    if (const std::size_t code = RtfCodeSize(text, i)) {
      i += code;
      continue;
    }
    count += c == kVariant ? 2 : 1;
    if (count >= n) return i;
    ++i;
  }
  return text.size();
}

std::size_t GetNextTextCharacter(const std::string& text, std::size_t pos) {
  while (pos < text.size()) {
    const std::size_t skip = SkipSize(text, pos);
    if (skip == 0) return pos;
    pos += skip;
  }
  return text.size();
}

std::string MarkText(const std::string& annotation, int selStart, int selLength, int colourIndex, int styleIndex) {
  if (selLength <= 0 || selStart < 0) return annotation;
  if (colourIndex < 0 && (styleIndex < 0 || styleIndex >= kStyleCount)) return annotation;
  std::string text = ConvertToInternalFormat(annotation);
  // Box offsets to text positions, moved onto text characters.
  std::size_t start = GetSelStart(text, static_cast<std::size_t>(selStart) + 1);
  std::size_t end = GetSelStart(text, static_cast<std::size_t>(selStart + selLength));
  if (start >= text.size()) return annotation;
  end = std::min(end, text.size() - 1);
  start = GetNextTextCharacter(text, start);
  end = PreviousTextCharacter(text, end);
  if (start >= text.size() || end == std::string::npos || end < start) return annotation;
  if (end > start && text[end] == ' ' && end + 1 < text.size() && text[end + 1] == ' ') --end;
  const std::string open = colourIndex >= 0 ? "\\cf" + std::to_string(colourIndex + 1) + " " : kStyleCodes[styleIndex];
  auto close = [&](std::size_t at) -> std::string {
    if (colourIndex < 0) return open;
    return IsTextBolded(text, at) ? kCloseLinkColour : kCloseColour;
  };
  // The gaps: markup between two text characters of the selection, as (after the first
  // character, before the second).
  std::vector<std::pair<std::size_t, std::size_t>> gaps;
  for (std::size_t p = start; p < end;) {
    const std::size_t q = GetNextTextCharacter(text, p + 1);
    if (q > end) break;
    if (q > p + 1) gaps.push_back({p + 1, q});
    p = q;
  }
  text.insert(end + 1, close(end + 1));
  for (auto gap = gaps.rbegin(); gap != gaps.rend(); ++gap) {
    text.insert(gap->second, open);
    std::size_t before = gap->first;
    if (before > start && text[before - 1] == ' ') --before;
    text.insert(before, close(before));
  }
  text.insert(start, open);
  std::string out = ConvertToExternalFormat(text);
  std::replace_if(out.begin(), out.end(), IsLineBreak, ' ');
  return out;
}

std::string FormatMarkupVerseText(const std::string& input, std::uint8_t versionAttributes,
                                  std::uint8_t displayFlags) {
  std::string text = input;
  if ((versionAttributes & 1) && !(displayFlags & 1)) RemoveStrongs(text);
  if ((versionAttributes & 8) && !(displayFlags & 2)) RemoveFootnotes(text);
  if ((versionAttributes & 16) && !(displayFlags & 4)) RemoveVariants(text);
  if (text.size() >= 2)
    text.insert(text.size() - 2, " {*}");
  else
    text += " {*}";
  return text;
}

bool IsSystemMarkup(TNoteType noteType, TNotePtr notePtr) {
  if (noteType != 4) return false;
  const std::string abr = ModuleAbr(noteType, notePtr);
  return !abr.empty() && CompareModuleAbr(abr, kAnnotationModule) == 0;
}

bool ReadAnnotatedText(TNoteType noteType, TNotePtr notePtr, TInt verse, TStringList& lines) {
  TStringList note;
  const std::string abr = ModuleAbr(noteType, notePtr);
  lines.clear();
  if (abr.empty() || !ReadNote(verse, note)) return false;
  const int at = FindHeader(note, BuildHeader(abr));
  if (at < 0) return false;
  for (std::size_t i = static_cast<std::size_t>(at) + 1; i < note.size() && !IsHeader(note[i]); ++i)
    lines.push_back(note[i]);
  return !lines.empty();
}

bool WriteAnnotatedText(TNoteType noteType, TNotePtr notePtr, TInt verse, const TStringList& lines) {
  const TNotePtr p = SystemMarkupPtr();
  const std::string abr = ModuleAbr(noteType, notePtr);
  if (p < 0 || abr.empty()) return false;
  TStringList note;
  ReadNote(verse, note);
  const std::string header = BuildHeader(abr);
  if (const int at = FindHeader(note, header); at >= 0) {
    std::size_t to = static_cast<std::size_t>(at) + 1;
    while (to < note.size() && !(IsHeader(note[to]) && note[to] != header)) ++to;
    note.erase(note.begin() + at, note.begin() + static_cast<std::ptrdiff_t>(to));
  }
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
  joined = ConvertAnnotatedTextToInternalRTFFormat(TrimBlanks(joined));
  std::string text;
  ConvertToAnsiCharacters(noteType, notePtr, joined, text);
  if (!text.empty()) {
    note.push_back(header);
    note.push_back(text);
  }
  TCurrentDataSetGuard keep;
  return NoteTextWrite(4, p, verse, TVerseStringList(note), "", false, true);
}

bool IsMarkupOnText(TNoteType noteType, TNotePtr notePtr, TInt verse, TStringList* lines) {
  if (noteType != 5 || verse < 1) return false;
  const TNotePtr p = SystemMarkupPtr();
  if (p < 0) return false;
  TCurrentDataSetGuard keep;
  if (!NoteMTst(4, p, verse)) return false;
  TStringList local;
  TStringList& out = lines ? *lines : local;
  return ReadAnnotatedText(noteType, notePtr, verse, out);
}

}  // namespace Annotate

void InstallAnnotation() {
  AnnotationHooks().IsMarkupOnText = [](TNoteType t, TNotePtr p, TInt verse, TStringList* lines) {
    return Annotate::IsMarkupOnText(t, p, verse, lines);
  };
  AnnotationHooks().FormatMarkupVerseText = [](const std::string& text, TNoteType, TNotePtr, std::uint8_t options) {
    std::uint8_t attributes = 0;
    if (gCurrentMds && gCurrentMds->DBControl) {
      const TVersionStd& v = gCurrentMds->DBControl->VersionStd;
      if (v.StrongsNumbers) attributes |= 1;
      if (v.FootnotesFlag) attributes |= 8;
      if (v.AlternateFlag) attributes |= 16;
    }
    return Annotate::FormatMarkupVerseText(text, attributes, options);
  };
}

void ResetAnnotation() {
  gAnnotatedTextNotePtr = -1;
  AnnotationHooks().IsMarkupOnText = nullptr;
  AnnotationHooks().FormatMarkupVerseText = nullptr;
}

void CreateAnnotatedTextControlSet() {
  if (!gBibleCtl) return;
  if (!gBibleCtl->FindModule(kAnnotationModule)) {
    gBibleCtl->EndAccess();
    TNoteControl record;
    InitializeNoteControl(record, kAnnotationModule, kAnnotationModuleCode);
    record.Title = kAnnotationTitle;
    // Its empty note map; the radix is read as hexadecimal digits.
    StudyShell::shell().BldNote(kAnnotationModule, std::stoi(std::to_string(record.Radix), nullptr, 16), gUserDataPath);
    gBibleCtl->AddModuleFromNoteControlData(record, gUserDataPath + kAnnotationModule);
    gBibleCtl->EndAccess();
    if (gBibleCtl->FindModule(kAnnotationModule)) {
      gBibleCtl->SetModuleSelected(false);
      const std::string control = gBibleCtl->GetModuleNoteControlFile(4);
      gBibleCtl->EndAccess();
      if (control.empty() || !MakeDir4File(control) || !SaveNotesCtl(control, record))
        StartupLog("Annotate: notes control file of SysMrk not saved: " + control);
    }
    gAnnotatedTextNotePtr = -1;
  } else if (gBibleCtl->GetModuleCode() != kAnnotationModuleCode && gBibleCtl->GetModuleNoteType() == 4) {
    // Earlier builds entered it as a cross-reference module, which the cross references then
    // found.
    gBibleCtl->SetModuleCode(kAnnotationModuleCode);
  }
  gBibleCtl->EndAccess();
  if (gAnnotatedTextNotePtr < 0 && gBibleCtl->FindModule(kAnnotationModule))
    gAnnotatedTextNotePtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  InstallAnnotation();
}
