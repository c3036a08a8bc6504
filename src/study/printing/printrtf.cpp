#include "study/printing/printrtf.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/rtfreader.h"

namespace PrntRTF {

namespace {

// A doubled backslash while a line is rendered: prints as one backslash and never starts a
// control word. Byte 1 never reaches print text (the note converter drops it).
constexpr char kProtected = '\x01';

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The integer after the control word (missing or not numeric: 0), bounded.
int NumberAfter(const std::string& token, std::size_t from) {
  std::size_t i = from;
  bool negative = false;
  if (i < token.size() && token[i] == '-') {
    negative = true;
    ++i;
  }
  long long value = 0;
  bool any = false;
  for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
    any = true;
    value = std::min<long long>(value * 10 + (token[i] - '0'), INT_MAX / 2);
  }
  if (!any) return 0;
  return static_cast<int>(negative ? -value : value);
}

int Scale(long long value, int dpi, int per) { return static_cast<int>(value * dpi / per); }

}  // namespace

std::string GetToken(const std::string& line, std::size_t at, std::size_t& next) {
  const char c = line[at];
  if (c == '\r' || c == '\n' || c == ' ') {
    next = at + 1;
    return std::string(1, c);
  }
  std::size_t end = at + 1;
  while (end < line.size() && line[end] != ' ' && line[end] != '\\') ++end;
  std::string token = line.substr(at, end - at);
  next = end;
  if (c == '\\' && end < line.size() && line[end] == ' ' && token != "\\{") ++next;
  return token;
}

const std::vector<std::string>& TPrintRTF::ControlWords() {
  static const std::vector<std::string> words = {
      "\\ansi", "\\b",    "\\colortbl;", "\\cf",   "\\fi",    "\\fonttbl", "\\fs", "\\f",
      "\\i",    "\\li",   "\\slmult1",   "\\sl",   "\\pard",  "\\par",     "\\plain", "\\rtf",
      "\\ul",   "\\{",    "\\}",         "\\qc",   "\\qr",    "\\page",    "\\ri",   "\\u0"};
  return words;
}

TPrintRTF::TPrintRTF(TPrintCanvas* canvas, int fontTableSize) : canvas_(canvas) {
  if (!canvas_ || canvas_->DpiX() <= 0 || canvas_->DpiY() <= 0) return;
  DpiX = canvas_->DpiX();
  DpiY = canvas_->DpiY();
  PrinterReady = true;
  FontNames.assign(static_cast<std::size_t>(std::max(fontTableSize, 1)), std::string());
  FontCharsets.assign(FontNames.size(), 1);
  PrintInit();
}

void TPrintRTF::PrintInit() {
  if (!PrinterReady) return;
  std::fill(FontNames.begin(), FontNames.end(), std::string());
  std::fill(FontCharsets.begin(), FontCharsets.end(), 1);
  Colours.assign(1, TColour{0, 0, 0, true});
  Font = TPrintFont{};
  Font.name = gOpt.PrinterFontName;
  Font.size = gOpt.PrinterFontSize > 0 ? gOpt.PrinterFontSize : 11;
  Font.charset = gOpt.PrinterFontCharSet;
  TwoColumns = false;
  InSecondColumn = false;
  ColumnGap = DpiX / 10;
  SpacingScale = gOpt.PrinterLineSpacing > 0 ? gOpt.PrinterLineSpacing : 100;
  SetLeftMargin(gOpt.PrinterLeftMargin);
  SetTopMargin(gOpt.PrinterTopMargin);
  SetPageSize(gOpt.PrinterPageSize - gOpt.PrinterTopMargin);
  SetLineSize(gOpt.PrinterLineSize);
  PageNumber = 0;
  SetLineSpacing(2);
  PageTitle.clear();
  ParagraphLines = FirstIndent = LeftIndent = RightIndent = IndentIncrease = 0;
  BraceDepth = TextTop = BaselineShift = BaseFontSize = X = Y = 0;
  CurrentFont = 0;
  PendingParagraph.clear();
  InFontTable = false;
  FirstOutput = true;
}

void TPrintRTF::PrintStart() {
  if (!PrinterReady) return;
  PrintInit();
  docOpen_ = canvas_->BeginDoc();
}

void TPrintRTF::PrintEnd() {
  if (!PrinterReady) return;
  if (!PendingParagraph.empty()) {
    std::string held;
    held.swap(PendingParagraph);
    PrintTextString(held);
  }
  if (docOpen_) canvas_->EndDoc();
  docOpen_ = false;
}

void TPrintRTF::PrintLongString(const std::string& text) {
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("\r\n", start);
    PrintText(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

void TPrintRTF::FixFirstIndent(std::string& next) {
  const std::size_t fi = next.find("\\fi");
  if (fi == std::string::npos) return;
  std::size_t blank = next.find(' ', fi + 3);
  const std::size_t cutEnd = blank == std::string::npos ? next.size() : blank + 1;
  const std::string cut = next.substr(0, cutEnd);
  next.erase(0, cutEnd);
  const std::size_t own = PendingParagraph.find("\\fi");
  std::size_t dropEnd;
  if (own != std::string::npos) {
    blank = PendingParagraph.find(' ', own + 3);
    dropEnd = blank == std::string::npos ? PendingParagraph.size() : blank + 1;
  } else {
    blank = PendingParagraph.find(' ', std::min<std::size_t>(4, PendingParagraph.size()));
    dropEnd = blank == std::string::npos ? PendingParagraph.size() : blank + 1;
  }
  PendingParagraph = "\\par " + cut + PendingParagraph.substr(dropEnd);
}

void TPrintRTF::PrintText(const std::string& text) {
  if (!PrinterReady) return;
  std::string line = text;
  if (!StartsWith(line, "\\par ")) {
    if (!PendingParagraph.empty()) {
      FixFirstIndent(line);
      std::string held;
      held.swap(PendingParagraph);
      PrintTextString(held);
    }
    PrintTextString(line);
    return;
  }
  if (!PendingParagraph.empty()) {
    std::string held;
    held.swap(PendingParagraph);
    PrintTextString(held);
    PrintTextString(line);
  } else if (line.size() < 6) {
    PrintTextString(line);
  } else {
    PendingParagraph = line;
  }
}

int TPrintRTF::BlankHeight() {
  int width = 0, height = 0;
  canvas_->Measure(Font, " ", width, height);
  return height * SpacingScale / 100;
}

void TPrintRTF::RecomputeLineHeight() { LineHeight = LineSpacing * BlankHeight() / 2; }

void TPrintRTF::SetLineSize(int n) {
  LineSize = n;
  FullLineWidth = LineWidth = Scale(n, DpiX, 10);
  if (TwoColumns) LineWidth = (FullLineWidth - ColumnGap) / 2;
}

void TPrintRTF::SetColumns(bool two) {
  TwoColumns = two;
  InSecondColumn = true;
  ColumnGap = DpiX / 10;
  if (two) SetLineSize(LineSize);
}

void TPrintRTF::SetLineSpacing(int n) {
  LineSpacing = n >= 2 && n <= 4 ? n : 2;
  if (canvas_) RecomputeLineHeight();
}

void TPrintRTF::SetLeftMargin(int n) {
  LeftMargin = n;
  XOrigin = LeftMarginPx = Scale(n, DpiX, 10);
}

void TPrintRTF::SetTopMargin(int n) {
  TopMargin = n;
  TopOffset = Scale(n, DpiY, 6);
}

void TPrintRTF::SetPageSize(int n) {
  PageSize = n;
  PageHeight = Scale(n, DpiY, 6);
}

void TPrintRTF::AdjustLineSpacing(int percent) {
  SpacingScale = percent > 0 ? percent : 100;
  if (canvas_) RecomputeLineHeight();
}

void TPrintRTF::SetParagraphDefaults() {
  FirstIndent = LeftIndent = RightIndent = X = 0;
  ParagraphLines = 1;
}

void TPrintRTF::LoadColourTable(const std::string& text) {
  // The reader reads the table; "{\colortbl;" may stand after other words of the line.
  const std::size_t at = text.find("\\colortbl");
  if (at == std::string::npos) return;
  std::size_t end = text.find('}', at);
  const std::string table = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const plat::rtf::Result read = plat::rtf::Read("{\\rtf1{" + table + "}}");
  if (!read.ok) return;
  for (std::size_t i = 0; i < read.document.colours.size(); ++i) {
    const plat::rtf::Colour& c = read.document.colours[i];
    if (i == 0 && c.automatic) continue;  // the empty first entry is ours already
    Colours.push_back(TColour{c.red, c.green, c.blue, c.automatic});
  }
}

void TPrintRTF::LoadFontTable(const std::string& line) {
  if (line.find("}}") != std::string::npos) InFontTable = false;
  const plat::rtf::Result read = plat::rtf::Read("{\\rtf1{\\fonttbl" + line + "}}");
  if (!read.ok) return;
  const bool hasCharset = line.find("\\fcharset") != std::string::npos;
  for (const plat::rtf::Font& f : read.document.fonts) {
    if (f.number < 0 || static_cast<std::size_t>(f.number) >= FontNames.size()) continue;
    FontNames[static_cast<std::size_t>(f.number)] = f.name;
    FontCharsets[static_cast<std::size_t>(f.number)] = hasCharset ? f.charset : 1;
  }
}

void TPrintRTF::PrintNewPage() {
  if (TwoColumns) {
    if (!InSecondColumn) {
      InSecondColumn = true;
      XOrigin = LeftMarginPx + LineWidth + ColumnGap;
      X = 0;
      Y = TextTop;
      return;
    }
    XOrigin = LeftMarginPx;
  }
  if (PageNumber > 0 && docOpen_) canvas_->NewPage();
  X = Y = 0;
  ++PageNumber;
  if (!PageTitle.empty()) {
    std::string title = PageTitle;
    const std::size_t n = title.find("%n");
    if (n != std::string::npos) title.replace(n, 2, std::to_string(PageNumber));
    const TPrintFont savedFont = Font;
    const int savedCurrent = CurrentFont, savedHeight = LineHeight;
    Font.bold = true;
    Font.italic = Font.underline = false;
    BaselineShift = 0;
    // Before any size the body's own size stands in for the base.
    Font.size = BaseFontSize > 0 ? (BaseFontSize * 5 + 3) / 8 : std::max(savedFont.size * 5 / 8, 1);
    std::string pending;
    pending.swap(PendingParagraph);
    const int li = LeftIndent, ri = RightIndent, fi = FirstIndent, ii = IndentIncrease;
    LeftIndent = RightIndent = FirstIndent = IndentIncrease = 0;
    LineWidth = FullLineWidth;
    inTitle_ = true;
    PrintText(title);
    if (!PendingParagraph.empty()) {
      std::string held;
      held.swap(PendingParagraph);
      PrintTextString(held);
    }
    inTitle_ = false;
    Font = savedFont;
    CurrentFont = savedCurrent;
    SetLineSize(LineSize);
    LineHeight = savedHeight;
    PendingParagraph.swap(pending);
    LeftIndent = li;
    RightIndent = ri;
    FirstIndent = fi;
    IndentIncrease = ii;
    Y += LineHeight;
    X = 0;
    TextTop = Y;
  }
  if (TwoColumns && InSecondColumn) {
    InSecondColumn = false;
    XOrigin = LeftMarginPx;
  }
}

void UnicodeTextExtentXY(TPrintCanvas& canvas, const TPrintFont& font, const std::u16string& text, int& width,
                         int& height) {
  width = height = 0;
  for (const char16_t c : text) {
    int w = 0, h = 0;
    canvas.MeasureWide(font, c, w, h);
    width += w;
    height = std::max(height, h);
  }
}

void UnicodeTextOut(TPrintCanvas& canvas, const TPrintFont& font, int x, int y, const std::u16string& text) {
  for (const char16_t c : text) {
    canvas.DrawWide(font, x, y, c);
    int w = 0, h = 0;
    canvas.MeasureWide(font, c, w, h);
    x += w;
  }
}

void TPrintRTF::PrintToken(const std::string& text, bool wide, char16_t character) {
  if (text.empty() && !wide) return;
  std::string token = text;
  std::replace(token.begin(), token.end(), kProtected, '\\');
  if (FirstOutput) {
    FirstOutput = false;
    PrintNewPage();
  }
  int width = 0, height = 0;
  const std::u16string wideText(wide ? 1 : 0, character);
  if (wide)
    UnicodeTextExtentXY(*canvas_, Font, wideText, width, height);
  else
    canvas_->Measure(Font, token, width, height);
  const bool blank = !wide && token == " ";
  bool moveX = true;
  if (X + width > LineWidth - FirstIndent - IndentIncrease - RightIndent) {
    if (!wide && token[0] == '}') {
      moveX = false;
    } else {
      ++ParagraphLines;
      X = 0;
      Y += LineHeight;
      FirstIndent = 0;
      if (blank) return;
    }
  }
  if (Y > PageHeight && !inTitle_) {
    PrintNewPage();
    if (blank) return;
  }
  const int x = XOrigin + X + LeftIndent + FirstIndent, y = TopOffset + Y + BaselineShift;
  if (docOpen_) {
    if (wide)
      UnicodeTextOut(*canvas_, Font, x, y, wideText);
    else
      canvas_->Draw(Font, x, y, token);
  }
  if (moveX) X += width;
}

void TPrintRTF::PrintTextString(std::string line) {
  // CR LF pairs out; doubled backslashes protected.
  for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) line.erase(at, 2);
  for (std::size_t at = line.find("\\\\"); at != std::string::npos; at = line.find("\\\\", at + 1))
    line.replace(at, 2, 1, kProtected);

  if (InFontTable) {
    // Within the table each line is one entry until the line that closes the table.
    std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line[first] == '}') {
      InFontTable = false;
    } else if (line.find("\\f") != std::string::npos) {
      LoadFontTable(line);
      return;
    }
  }

  const std::vector<std::string>& words = ControlWords();
  for (std::size_t at = 0; at < line.size();) {
    std::size_t next = at;
    const std::string token = GetToken(line, at, next);
    if (token == "{") {
      ++BraceDepth;
      at = next;
      continue;
    }
    if (token == "}") {
      --BraceDepth;
      at = next;
      continue;
    }
    if (token == "\r" || token == "\n") {
      at = next;
      continue;
    }
    if (token[0] != '\\') {
      PrintToken(token, false, 0);
      at = next;
      continue;
    }
    std::size_t word = words.size();
    for (std::size_t w = 0; w < words.size(); ++w)
      if (StartsWith(token, words[w])) {
        word = w;
        break;
      }
    // "\u" with any number is a wide character too (the note fragments write it so).
    if (word == words.size() && token.size() > 2 && token[1] == 'u' && std::isdigit(static_cast<unsigned char>(token[2])))
      word = 23;
    if (word == words.size()) {
      PrintToken(token.substr(1), false, 0);
      at = next;
      continue;
    }
    const std::string& name = words[word];
    // Control words take their trailing blank; the parameter ignores it.
    const std::string bare = TrimBlanksRight(token);
    const int n = NumberAfter(bare, name.size());
    switch (word) {
      case 1: Font.bold = n != 0; break;
      case 8: Font.italic = n != 0; break;
      case 16: Font.underline = n != 0; break;
      case 3:
        if (ColourPrint) {
          if (n > 0 && static_cast<std::size_t>(n) < Colours.size() && !Colours[static_cast<std::size_t>(n)].automatic) {
            Font.automaticColour = false;
            Font.red = Colours[static_cast<std::size_t>(n)].red;
            Font.green = Colours[static_cast<std::size_t>(n)].green;
            Font.blue = Colours[static_cast<std::size_t>(n)].blue;
          } else {
            Font.automaticColour = true;
          }
        } else {
          Font.underline = n == 18;
        }
        break;
      case 6: {
        if (n <= 0) break;
        const int previous = LineHeight;
        Font.size = std::max(n / 2, 1);
        RecomputeLineHeight();
        if (n < BaseFontSize) {
          BaselineShift = BaseFontSize - n;
          LineHeight = previous;
        } else {
          BaselineShift = 0;
          if (BaseFontSize == 0) BaseFontSize = n;
        }
        break;
      }
      case 7:
        if (InFontTable) {
          LoadFontTable(line.substr(at));
          return;
        }
        if (n >= 0 && static_cast<std::size_t>(n) < FontNames.size() && !FontNames[static_cast<std::size_t>(n)].empty()) {
          CurrentFont = n;
          Font.name = FontNames[static_cast<std::size_t>(n)];
          Font.charset = FontCharsets[static_cast<std::size_t>(n)];
          RecomputeLineHeight();
        }
        break;
      case 5: {
        InFontTable = true;
        const std::size_t entry = line.find("\\f", next);
        if (entry != std::string::npos && entry + 2 < line.size() &&
            std::isdigit(static_cast<unsigned char>(line[entry + 2]))) {
          LoadFontTable(line.substr(next));
          return;
        }
        break;
      }
      case 2: {
        LoadColourTable(line.substr(at));
        const std::size_t fonts = line.find("\\fonttbl", at);
        next = fonts == std::string::npos ? line.size() : fonts;
        break;
      }
      case 4: FirstIndent = Scale(n, DpiX, 1440); break;
      case 9: {
        const int previous = LeftIndent;
        LeftIndent = Scale(n, DpiX, 1440);
        IndentIncrease = std::max(LeftIndent - previous, 0);
        break;
      }
      case 22: RightIndent = Scale(n, DpiX, 1440); break;
      case 12: SetParagraphDefaults(); break;
      case 13:
        SetParagraphDefaults();
        Y += LineHeight;
        if (Y > PageHeight && !FirstOutput && !inTitle_) PrintNewPage();
        break;
      case 21:
        if (PageNumber > 0 && !inTitle_) PrintNewPage();
        break;
      case 19:
      case 20: {
        // The text after the word up to the next backslash (or the line's end).
        const std::size_t stop = line.find('\\', next);
        const std::string text = line.substr(next, stop == std::string::npos ? std::string::npos : stop - next);
        std::string shown = text;
        std::replace(shown.begin(), shown.end(), kProtected, '\\');
        // A centred first line begins page 1 before its place is taken.
        if (FirstOutput && !shown.empty()) {
          FirstOutput = false;
          PrintNewPage();
        }
        int width = 0, height = 0;
        canvas_->Measure(Font, shown, width, height);
        const int room = LineWidth - width - LeftIndent - RightIndent;
        X = std::max(word == 19 ? room / 2 : room, 0);
        PrintToken(text, false, 0);
        next = stop == std::string::npos ? line.size() : stop;
        break;
      }
      case 17: PrintToken("{" + token.substr(2), false, 0); break;
      case 18: PrintToken("} " + token.substr(2), false, 0); break;
      case 23: {
        // "\u0" + number, its blank and one skipped character; or "\u" + number with its
        // fallback character inside the token.
        const std::size_t from = StartsWith(bare, "\\u0") ? 3 : 2;
        std::size_t end = from;
        while (end < bare.size() && std::isdigit(static_cast<unsigned char>(bare[end]))) ++end;
        const int code = end > from ? NumberAfter(bare, from) : -1;
        const std::string rest = bare.substr(end);
        if (rest.empty() && next < line.size()) ++next;
        if (code >= 0 && code <= 0xFFFF) PrintToken(std::string(), true, static_cast<char16_t>(code));
        if (rest.size() > 1) PrintToken(rest.substr(1), false, 0);
        break;
      }
      default: break;  // \ansi, \slmult1, \sl, \plain, \rtf
    }
    at = next;
  }
}

}  // namespace PrntRTF
