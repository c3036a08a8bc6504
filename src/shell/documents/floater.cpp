#include "shell/documents/floater.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/dictionary.h"
#include "engine/links/htcommon.h"
#include "engine/links/hypertext.h"
#include "engine/links/modresources.h"
#include "engine/notes/noterich.h"
#include "engine/notes/notes.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "engine/text/stripper.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_gui.h"
#include "shell/documents/dispnote.h"
#include "shell/documents/htstrings.h"
#include "shell/mainwindow/mainstate.h"
#include "study/parsing/latinparser.h"
#include "study/parsing/parsing.h"

// ---- The Thread unit ---------------------------------------------------------------------------

namespace {
bool gInUse = false;  // never set: nothing here runs on another thread
}  // namespace

void AcquireLock() {}
void ReleaseLock() {}
bool LockInUse() { return gInUse; }
void LockSynchronize() {
  if (!gInUse) return;
  AcquireLock();
  ReleaseLock();
}

// ---- Characters ---------------------------------------------------------------------------------

bool IsTypographicMark(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == 133 || (u >= 145 && u <= 151);
}

bool IsFootNoteMarkerStop(char c) { return c == '\n' || c == ' ' || IsTypographicMark(c); }

bool IsWordStartStop(char c) {
  static const std::string stops = "!$%&+-;=@\\^_~\n ";
  return stops.find(c) != std::string::npos || IsTypographicMark(c);
}

bool IsWordEndStop(char c) { return c == '\r' || c == ' ' || c == '\\' || IsTypographicMark(c); }

namespace {

constexpr TNoteType kBible = 5, kLatinType = 10, kUnassigned = 12;
constexpr int kVerseLimit = 200;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

TInt Length(const std::string& text) { return static_cast<TInt>(text.size()); }

// The character at a 0-based offset; 0 outside the text.
char At(const std::string& text, TInt offset) {
  return offset >= 0 && offset < Length(text) ? text[static_cast<std::size_t>(offset)] : '\0';
}

TNotePtr DefaultModule(TNoteType noteType) { return gBibleCtl ? gBibleCtl->GetModuleDefault(noteType) : -1; }

std::string Abbreviation(TNoteType noteType, TNotePtr notePtr) {
  return gBibleCtl ? gBibleCtl->Name(noteType, notePtr) : std::string();
}

// The lines joined with CR LF.
std::string Joined(const TVerseStringList& lines) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

TVerseStringList Split(const std::string& text) {
  TVerseStringList lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.Add(text.substr(from, at - from));
  lines.Add(text.substr(from));
  return lines;
}

}  // namespace

// ---- Extractors ---------------------------------------------------------------------------------

std::string GetEditorHyperText(const std::string& text, TInt offset, const std::string& marker) {
  if (marker.empty() || offset < 0) return {};
  std::vector<TInt> at;
  for (std::size_t p = text.find(marker); p != std::string::npos; p = text.find(marker, p + marker.size()))
    at.push_back(static_cast<TInt>(p));
  // From the end back: the markers after the offset, then the first at or before it.
  int after = 0;
  TInt start = -1;
  for (std::size_t i = at.size(); i-- > 0;) {
    if (at[i] > offset) {
      ++after;
      continue;
    }
    if (after % 2 == 0) return {};
    start = at[i] + Length(marker);
    break;
  }
  if (start < 0) return {};
  const std::size_t end = text.find(marker, static_cast<std::size_t>(std::max(offset, start)));
  if (end == std::string::npos) return {};
  std::string link = text.substr(static_cast<std::size_t>(start), end - static_cast<std::size_t>(start));
  if (link.find('\\') != std::string::npos) return {};
  link = ReplaceString(link, "\r\n", " ");
  return VBTrim(link);
}

bool IsLatinText(const std::string& text, TInt offset) {
  const TInt limit = std::min(offset + 1, Length(text) - 1);
  int pairs = 0;
  for (TInt i = 0; i < limit;) {
    if (text[static_cast<std::size_t>(i)] == '\\') {
      if (At(text, i + 1) == ';') ++pairs;
      i += 2;
    } else {
      ++i;
    }
  }
  return pairs % 2 == 1;
}

bool ExtractVerseReference(const std::string& word, Tht& link, TNoteType sourceType, TInt sourceNumber,
                           TNotePtr sourcePointer) {
  if (word.empty()) return false;
  if (!HTPARSE(word, link, sourceType, sourceNumber, sourcePointer)) return false;
  switch (link.NoteType) {
    case 3:
      if (link.SourceNoteType == kUnassigned) {
        std::string path;
        GetImagePath(sourceType, sourcePointer, link.NoteNmbr, path);
        if (!path.empty()) {
          link.SourceNoteType = sourceType;
          link.NotePtr = sourcePointer;
        }
      }
      break;
    case kBible:
      link.NotePtr = gMainVersion;
      break;
    case 0:
    case 1:
    case 2:
    case 4:
      if (link.NotePtr < 0) link.NotePtr = link.NoteType == sourceType ? sourcePointer : 0;
      break;
    default:
      break;
  }
  return link.NoteType < 6;
}

bool ExtractStrongs(const std::string& text, TInt offset, Tht& link, int& strongsKind) {
  const char c = At(text, offset);
  if (c != '(' && c != ')' && c != '<' && c != '>' && !IsDigit(c)) return false;
  // The opening bracket: under the mouse, or left over the digits (from before a closer).
  TInt open = offset;
  if (c != '(' && c != '<') {
    open = c == ')' || c == '>' ? offset - 1 : offset;
    while (IsDigit(At(text, open))) --open;
    const char stop = At(text, open);
    if (stop == '#' || (stop != '(' && stop != '<')) return false;
  }
  const char closer = At(text, open) == '(' ? ')' : '>';
  TInt close = open + 1;
  while (IsDigit(At(text, close))) ++close;
  if (close == open + 1 || At(text, close) != closer || close < offset) return false;
  const std::string number = text.substr(static_cast<std::size_t>(open + 1), static_cast<std::size_t>(close - open - 1));
  strongsKind = closer == ')' ? 1 : 0;
  link = Tht{};
  if (!HTPARSE("see definition " + number, link, kUnassigned, -1, -1)) {
    strongsKind = 0;
    return false;
  }
  if (link.NotePtr == -1) link.NotePtr = DefaultModule(link.NoteType);
  return true;
}

bool ExtractFootNoteMarker(const std::string& text, TInt offset, TNoteType sourceType, std::string& marker,
                           TNotePtr sourcePointer) {
  marker.clear();
  if (offset < 0 || offset >= Length(text)) return false;
  TInt start = offset;
  while (start >= 0 && !IsFootNoteMarkerStop(text[static_cast<std::size_t>(start)])) --start;
  ++start;
  for (TInt i = offset; i < Length(text); ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c == '\r' || c == ' ' || (c == '{' && i != start)) return false;
    if (c != '}') continue;
    marker = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start + 1));
    if (IsFootNote(marker, sourceType, sourcePointer)) return true;
    marker.clear();
    return false;
  }
  return false;
}

std::string ExtractToken(const std::string& text, TInt offset) {
  TInt start = offset;
  while (start >= 0 && start < Length(text) && !IsWordStartStop(text[static_cast<std::size_t>(start)])) --start;
  TInt end = offset + 1;
  while (end < Length(text) && !IsWordEndStop(text[static_cast<std::size_t>(end)])) ++end;
  if (start + 1 >= end || start + 1 >= Length(text)) return {};
  std::string token = text.substr(static_cast<std::size_t>(start + 1), static_cast<std::size_t>(end - start - 1));
  for (char& ch : token)
    if (std::string("()[]{}'").find(ch) != std::string::npos) ch = ' ';
  token = VBTrim(token);
  std::string prefix, suffix;
  Stripper(token, prefix, suffix, ')', '(');
  return VBTrim(token);
}

bool ExtractWord(const std::string& text, TInt offset, Tht& link, TInt sourceNumber, std::string& word) {
  word = ExtractToken(text, offset);
  if (word.empty()) return false;
  link = Tht{};
  if (NoteDictionary(link, word)) return true;
  const bool parsed = word.find('#') == std::string::npos
                          ? HTPARSE("see definition " + word, link, kUnassigned, -1, -1)
                          : HTPARSE(word, link, kBible, sourceNumber, gMainVersion);
  if (!parsed) return false;
  if (link.NotePtr == -1) link.NotePtr = DefaultModule(link.NoteType);
  return true;
}

void GetNoteModuleText(TNoteType noteType, TNotePtr notePtr, TInt number, TVerseStringList& lines) {
  auto read = [&lines, number](TNoteType type, TNotePtr ptr) {
    lines.Clear();
    NoteLookUp(type, ptr, number, lines);
    const int mode = TranslateNotes(type, ptr);
    for (int i = 0; i < lines.Count(); ++i) {
      std::string shown;
      MapNoteToAnsiFont(type, ptr, lines[i], shown, mode);
      lines[i] = shown;
    }
    DeleteBreakLines(lines);
  };
  read(noteType, notePtr);
  if (!lines.Empty()) return;
  const std::string abbreviation = Abbreviation(noteType, notePtr);
  if (abbreviation.empty() || IsUserCompiledTextModuleName(abbreviation) || gBibleCtl == nullptr) return;
  const std::string twin = CreateUserCompiledTextModuleName(abbreviation);
  TNoteType type = kUnassigned;
  TNotePtr ptr = -1;
  if (gBibleCtl->FindActiveModule(twin)) {
    type = gBibleCtl->GetModuleNoteType();
    ptr = gBibleCtl->GetModuleNotePtr();
  }
  gBibleCtl->EndAccess();
  if (ptr >= 0) read(type, ptr);
}

void ExtractFootNoteText(TVerseStringList& lines, const std::string& marker, TNoteType sourceType,
                         TNotePtr sourcePointer) {
  int found = -1;
  for (int i = lines.Count(); i-- > 0;)
    if (Tools::Token(lines[i], 1) == marker) {
      found = i;
      break;
    }
  if (found < 0) {
    lines.Clear();
    return;
  }
  for (int i = 0; i < found; ++i) lines.Delete(0);
  for (int i = 1; i < lines.Count(); ++i) {
    if (!IsFootNote(Tools::Token(lines[i], 1), sourceType, sourcePointer)) continue;
    while (lines.Count() > i) lines.Delete(lines.Count() - 1);
    break;
  }
}

// ---- Sizes and placement ------------------------------------------------------------------------

int FloaterSetWidth(int w, bool projector, int screenWidth) {
  return projector ? std::max(w, screenWidth * 6 / 10) : w;
}

int FloaterTextWidth(std::size_t textLength, bool projector, int screenWidth) {
  return FloaterSetWidth(textLength > 1024 ? screenWidth / 2 : screenWidth / 3, projector, screenWidth);
}

TFloaterSize AdjustWindowSize(const TFloaterSizeFacts& f) {
  TFloaterSize s;
  const int lineHeight = std::max(f.textHeight, f.agHeight);
  s.width = f.width;
  s.height = std::min(lineHeight * (f.lineCount + f.extraLines) + f.frameSize, f.clientHeight);
  if (f.widthFromText) s.width = FloaterSetWidth(f.textWidth * 11 / 10 + f.frameSize, f.projector, f.screenWidth);
  if (f.lineCount == 1) s.height = f.textHeight + f.frameSize;
  return s;
}

TFloaterPlace FloaterPlacement(const TFloaterPlaceFacts& f) {
  TFloaterPlace p{f.x, f.y - f.halfA, f.width, f.height};
  const int margin = std::max(f.toolBarHeight + f.statusHeight, 40) / 2;
  if (p.width > f.parentWidth) {
    p.width = f.parentWidth;
    p.left = 0;
  } else if (p.left + p.width > f.parentWidth - margin) {
    p.left = f.parentWidth - margin - p.width;
  }
  if (p.top + p.height > f.parentHeight - margin) p.top = f.parentHeight - margin - p.height;
  p.left = std::max(p.left, 0);
  p.top = std::max(p.top, 0);
  return p;
}

// ---- Content ------------------------------------------------------------------------------------

std::string TFloater::GetLineWidthText(const TStringList& lines) {
  std::string widest;
  int best = -1;
  for (const std::string& line : lines) {
    const int w = TextWidth(line);
    if (w > best) {
      best = w;
      widest = line;
    }
  }
  return widest;
}

bool TFloater::ExtractLatinWordDefinition(const std::string& text, TInt offset, Tht& link) {
  const std::string token = SysLower(ExtractToken(text, offset));
  link = Tht{};
  link.NotePtr = 0;
  link.NoteNmbr = 0;
  if (GetLatinDefinition(token)) {
    LatinState().WidestLine = GetLineWidthText(LatinState().Result);
    link.NoteType = kLatinType;
    LatinResult = true;
    return true;
  }
  link.NoteType = kUnassigned;
  return false;
}

bool TFloater::ExtractGreekHebrewText(const std::string& text, const std::string& marker, std::string& rtf) {
  std::string line = ReplaceString(text, "\r\n", " ");
  while (line.find("  ") != std::string::npos) line = ReplaceString(line, "  ", " ");
  line = VBTrim(line);
  if (line.empty()) return false;
  FixedFontName = marker == "\\~" ? "VRNGrk" : "VRNHeb";
  FixedFontSize = 3 * gOpt.FontSize;
  FixedSize = true;
  HTXTBOX(4, 0, kDisplayEntries, 0, false, FixedFontSize, gOpt.FixedFontSize);
  line = marker + line + marker;
  ExtraLines = line.find("\\^") != std::string::npos ? 1 : 0;
  TVerseStringList lines;
  lines.Add(line);
  PlainText = line;
  NoteConvertToRTF(lines, 1, 4, 0);
  rtf = Joined(lines);
  return true;
}

void TFloater::GetVerseText(Tht& link, TNotePtr& version, std::string& text) {
  // 1.
  link.NotePtr = gMainVersion;
  version = gMainVersion;
  TVerseListArray list;
  if (link.LinkKind == 1) {
    list = {1, link.NoteNmbr};
  } else {
    HTCOPY(list, link);
  }
  // 2.
  HTXTBOX(kBible, gMainVersion, kDisplayBible, 0, false, WindowFontSize, gOpt.FixedFontSize);
  // 3. Without the reference label: ours holds a blank ("Genesis 1:1"), so cutting the text at
  // its first blank would leave the chapter and verse.
  constexpr int kNoReference = 4;
  text.clear();
  PlainText.clear();
  const TInt count = list.empty() ? 0 : std::min<TInt>(list[0], static_cast<TInt>(list.size()) - 1);
  for (TInt i = 1; i <= std::min<TInt>(count, kVerseLimit); ++i) {
    const TInt n = list[static_cast<std::size_t>(i)];
    if (n >= kVersionSwitchBase) {
      version = n - kVersionSwitchBase;
      continue;
    }
    std::string verse;
    if (VerseTxt(kBible, version, n, gDisplayOptions, verse, kNoReference, false, {}, false) != 0) continue;
    verse += "\r\n";
    MapVerseToAnsiFont(kBible, version, verse);
    text += verse;
  }
  PlainText.clear();
  VersesShown = true;
}

bool TFloater::GetNoteText(Tht& link, int strongsKind, std::string& text, const std::string& footnoteMarker) {
  text.clear();
  // 1.
  HTXTBOX(link.NoteType, link.NotePtr, kDisplayEntries, 0, false, WindowFontSize, gOpt.FixedFontSize);
  // 2.
  TVerseStringList lines;
  if (link.NoteType == kLatinType) {
    lines.Assign(LatinState().Result);
    LatinState().WidestLine = GetLineWidthText(LatinState().Result);
    LatinResult = true;
  } else {
    GetNoteModuleText(link.NoteType, link.NotePtr, link.NoteNmbr, lines);
  }
  // 3.
  if (!lines.Empty() && IsIndex(lines[0])) return false;
  // 4.
  if (!lines.Empty()) {
    std::string whole = Joined(lines);
    whole = ReplaceString(ReplaceString(whole, "\\!", ""), "\\$", "");
    whole = ReplaceString(whole, "\\\\\r\n \\\\#", "\r\n");
    lines = Split(whole);
  }
  // 5.
  if (!lines.Empty()) {
    if (lines.Count() > 1 && (strongsKind == 1 || link.NoteType == kLatinType)) lines.Insert(0, "\\=");
    if (!footnoteMarker.empty()) ExtractFootNoteText(lines, footnoteMarker, SourceType, SourcePtr);
    PlainText = Joined(lines);
    ExtraLines = PlainText.find("\\^") != std::string::npos ? 1 : 0;
    NoteConvertToRTF(lines, 1, link.NoteType, link.NotePtr);
    text = Joined(lines);
  } else if (link.NoteType == 4) {
    link.LinkKind = 1;
    link.VerseList = {1, link.NoteNmbr};
    TNotePtr version = gMainVersion;
    GetVerseText(link, version, text);
    text += "***********";
  }
  // 6.
  return !text.empty();
}

bool TFloater::ParseHyperText(Tht& link, std::string& text, std::string& word) {
  // 1.
  link = Tht{};
  text.clear();
  word.clear();
  StrongsKind = 0;
  FixedSize = false;
  ExtraLines = 0;
  LatinResult = false;
  VersesShown = false;
  footnoteMarker_.clear();
  // 2. The character under the point, with its neighbours on its screen line.
  const std::string source = SourceText();
  const TInt point = (ArmedX & 0xFFFF) | ((ArmedY & 0xFFFF) << 16);
  const TInt offset = static_cast<TInt>(SysSendMessage(SourceBox, winmsg::EM_CHARFROMPOS, 0, point));
  Block.CaretPos = offset;
  if (offset < 1 || offset > Length(source) - 1 || At(source, offset) == '\n') return false;
  const auto lineOf = [this](TInt at) {
    return (static_cast<TInt>(SysSendMessage(SourceBox, winmsg::EM_POSFROMCHAR, at, 0)) >> 16) & 0xFFFF;
  };
  const TInt line = lineOf(offset);
  if (lineOf(offset - 1) != line || lineOf(offset + 2) != line) return false;

  if (SourceKind == fsEditor) {
    // 3. The editor's raw markup.
    std::string linkText = GetEditorHyperText(source, offset, "\\\\");
    if (linkText.empty()) linkText = GetEditorHyperText(source, offset, "\\_");
    if (!linkText.empty()) {
      ExtractVerseReference(linkText, link, SourceType, SourceNumber, SourcePtr);
    } else if (const std::string greek = GetEditorHyperText(source, offset, "\\~");
               !greek.empty() && ExtractGreekHebrewText(greek, "\\~", text)) {
      link.NoteType = 4;
      link.NotePtr = 0;
    } else if (const std::string hebrew = GetEditorHyperText(source, offset, "\\^");
               !hebrew.empty() && ExtractGreekHebrewText(hebrew, "\\^", text)) {
      link.NoteType = 4;
      link.NotePtr = 0;
    } else if (ExtractFootNoteMarker(source, offset, SourceType, footnoteMarker_, SourcePtr)) {
      FootNoteLink(link);
    } else if (IsLatinParser() && IsLatinText(source, offset)) {
      ExtractLatinWordDefinition(source, offset, link);
    }
  } else {
    // 4. A display window.
    int kind = 0;
    if (ExtractStrongs(source, offset, link, kind)) {
      StrongsKind = kind;
    } else if (ExtractFootNoteMarker(source, offset, SourceType, footnoteMarker_, SourcePtr)) {
      FootNoteLink(link);
    } else {
      std::string paragraph, caretWord;
      TInt position = 0;
      if (const std::vector<TMwpParagraph>* paragraphs = SourceParagraphs())
        MwpParagraphAt(*paragraphs, Block.HighParagraph, Block.CaretPos, 0, paragraph, position);
      HTSTRIP(paragraph, position, false, caretWord);
      SetMdsPtr(kBible, gMainVersion, gDisplayOptions, 0);
      link = Tht{};
      if (!ExtractVerseReference(caretWord, link, SourceType, SourceNumber, SourcePtr)) {
        link = Tht{};
        std::string widest, parse;
        ParseGreek(caretWord, widest, parse);
        if (!parse.empty()) {
          link.NoteType = kLatinType;
          link.NotePtr = 0;
          link.NoteNmbr = 0;
          LatinState().LastWord = caretWord;
          LatinState().Result = Split(parse).Strings();
          LatinState().WidestLine = widest;
          LatinResult = true;
        } else if (!WordLookup() || !ExtractWord(source, offset, link, SourceNumber, word)) {
          ExtractLatinWordDefinition(source, offset, link);
        }
      }
    }
  }
  // 5.
  return link.NoteType != kUnassigned && link.NotePtr != -1;
}

void TFloater::FootNoteLink(Tht& link) {
  link = Tht{};
  if (SourceType == kBible) {
    // A Bible's footnote stands in the verse's note of the default notes module.
    const std::vector<TMwpParagraph>* paragraphs = SourceParagraphs();
    link.NoteType = 4;
    link.NotePtr = DefaultModule(4);
    link.NoteNmbr = paragraphs ? SourceVerse(MwpParagraphNumber(*paragraphs, Block.HighParagraph, Block.CaretPos)) : 0;
  } else {
    link.NoteType = SourceType;
    link.NotePtr = SourcePtr;
    link.NoteNmbr = SourceNumber;
  }
}

const std::string& TFloater::FootNoteMarker() const { return footnoteMarker_; }

// ---- Guards -------------------------------------------------------------------------------------

TFloaterFonts::TFloaterFonts(const std::string& name, int size, TFontCharSet charSet)
    : fontName_(gOpt.FontName),
      fixedFontName_(gOpt.FixedFontName),
      fontSize_(gOpt.FontSize),
      fontCharSet_(gOpt.FontCharSet),
      fixedFontCharSet_(gOpt.FixedFontCharSet),
      fontStyle_(gOpt.FontStyle) {
  gOpt.FontName = name;
  gOpt.FontSize = size;
  gOpt.FontCharSet = charSet;
}

TFloaterFonts::~TFloaterFonts() {
  gOpt.FontName = fontName_;
  gOpt.FixedFontName = fixedFontName_;
  gOpt.FontSize = fontSize_;
  gOpt.FontCharSet = fontCharSet_;
  gOpt.FixedFontCharSet = fixedFontCharSet_;
  gOpt.FontStyle = fontStyle_;
}

TScreenReaderOn::TScreenReaderOn() : was_(gConfigScreenReader) { gConfigScreenReader = true; }
TScreenReaderOn::~TScreenReaderOn() { gConfigScreenReader = was_; }
