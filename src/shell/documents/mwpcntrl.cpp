#include "shell/documents/mwpcntrl.h"

#include <algorithm>
#include <array>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/versions/charsetnames.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "shell/documents/htstrings.h"

namespace {

constexpr const char* kCrLf = "\r\n";

// The 16 standard colours in the default palette's order (its entries 0 to 7 and 12 to 19),
// low byte red. The display is true colour, so the table is a constant.
constexpr std::array<std::uint32_t, 16> kStandardColours = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

std::string gPaletteText;
TStringList gReportedFonts;  // fonts whose metrics failure was shown this run

std::size_t Slot(int colourSlot) {
  return colourSlot >= 0 && colourSlot < kColourKinds ? static_cast<std::size_t>(colourSlot) : 0;
}

bool IsDelimiter(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\\' || c == '{' || c == '}'; }

bool Follows(const std::string& text, std::size_t at, const char* word) {
  return text.compare(at, std::char_traits<char>::length(word), word) == 0;
}

// The code page of a Bible version's header, selecting it; false when it cannot be selected.
bool VersionCodePage(TNotePtr version, TInt& codePage) {
  if (gBibleCtl == nullptr) return false;
  const bool same = gCurrentMds != nullptr && gCurrentMds->NoteType == 5 && gCurrentMds->NotePtr == version;
  if (!SetMdsPtr(5, version, same ? gCurrentMds->DisplayOptions : 0, -1) || gCurrentMds == nullptr) return false;
  codePage = gCurrentMds->DBControl->VersionStd.CodePage;
  return true;
}

bool HasOwnScript(TInt codePage) { return codePage != 0 && codePage != 4 && codePage != 5; }

// "{\f" id + the entry of the code page's display font + ";}".
std::string CodePageFontEntry(TFontMetricsProvider& form, const std::string& id, TInt codePage) {
  std::string name, entry;
  int size = 0;
  TFontCharSet charSet = 1;
  bool bold = false;
  GetFont(codePage, name, size, charSet, bold);
  MWPBox_MGetFontRTFHeader(form, name, charSet, entry);
  return "{\\f" + id + entry + ";}";
}

}  // namespace

void InitialMwpCntrl() {
  gPaletteText.clear();
  for (std::uint32_t colour : kStandardColours) gPaletteText += MWPBox_Colour(colour);
}

void ResetMwpCntrl() {
  gReportedFonts.clear();
  InitialMwpCntrl();
}

const std::string& MwpPaletteText() {
  if (gPaletteText.empty()) InitialMwpCntrl();
  return gPaletteText;
}

std::string MWPBox_Colour(std::uint32_t colour) {
  return "\\red" + std::to_string(colour & 0xFF) + "\\green" + std::to_string((colour >> 8) & 0xFF) + "\\blue" +
         std::to_string((colour >> 16) & 0xFF) + ";";
}

TInt MWPBox_MStrRTFSize(bool plainText, const std::string& text, TInt limit) {
  const TInt length = static_cast<TInt>(text.size());
  if (plainText) return std::min(limit, length);
  TInt count = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skipWord = [&](bool eatBlank) {
    while (i < n && !IsDelimiter(text[i])) ++i;
    if (eatBlank && i < n && text[i] == ' ') ++i;
  };
  while (i < n) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '{' || c == '}') {
      ++i;
    } else if (c != '\\') {
      ++count;
      ++i;
    } else if (Follows(text, i + 1, "fonttbl")) {
      // The whole font-table group, braces counted from the one that opened it.
      i += 8;
      int depth = 1;
      while (i < n && depth > 0) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}') --depth;
        ++i;
      }
    } else if (i + 1 < n && (text[i + 1] == '\\' || text[i + 1] == '{' || text[i + 1] == '}')) {
      ++count;
      i += 2;
    } else if (Follows(text, i + 1, "u0")) {
      // The program's Unicode form: "\u0" + number, a blank and one replacement character.
      ++count;
      ++i;
      skipWord(false);
      if (i < n && text[i] == ' ') i = std::min(n, i + 2);
    } else {
      if (Follows(text, i + 1, "par") && !Follows(text, i + 1, "pard")) count += 2;
      ++i;
      skipWord(true);
    }
    if (count == limit) return static_cast<TInt>(i) + 1;
  }
  return count;
}

std::string MwpSafeFontName(const std::string& name) {
  std::string out;
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 32 && c != '\\' && c != '{' && c != '}' && c != ';') out += c;
  return out;
}

int MwpFontPitch(std::uint8_t pitchAndFamily) {
  const int p = pitchAndFamily & 0x0F;
  if (p & 8) return 0;
  if (p & 4) return 2;
  if (p & 1) return 1;
  return p & 2;
}

void MWPBox_MGetFontRTFHeader(TFontMetricsProvider& form, const std::string& fontName, TFontCharSet charSet,
                              std::string& text) {
  const std::string name = fontName == "TimeITEE" ? "TimelTEE" : fontName;
  const std::string safe = MwpSafeFontName(name);
  TFontMetricsInfo metrics;
  if (!form.TextMetrics(name, charSet, metrics)) {
    if (std::find(gReportedFonts.begin(), gReportedFonts.end(), name) == gReportedFonts.end()) {
      gReportedFonts.push_back(name);
      SignalContinue("Windows GetTextMetrics function failed for Fontname: \"" + name + "\" Charset: \"" +
                     GetFontCharSetStr(charSet) + ".\" Install font <" + gProgramPath + "Fonts/" + name +
                     "> manually from the Windows Control panel.");
    }
    text = " " + safe;
    return;
  }
  int family = metrics.PitchAndFamily & 0xF0;
  int charSetWritten = charSet;
  if (name == "TimelTEE") {
    family = 0;
    charSetWritten = 2;
  }
  const char* word = family == 16   ? "\\froman"
                     : family == 32 ? "\\fswiss"
                     : family == 48 ? "\\fmodern"
                     : family == 64 ? "\\fscript"
                     : family == 80 ? "\\fdecor"
                                    : "\\fnil";
  text = std::string(word) + "\\fcharset" + std::to_string(charSetWritten) + "\\fprq" +
         std::to_string(MwpFontPitch(metrics.PitchAndFamily)) + " " + safe;
}

void MWPBox_BuildRTFHeader(TFontMetricsProvider& form, bool full, const std::string& fontName, std::string& text,
                           int colourSlot, const TAltVersion& alternates, TNotePtr version, std::uint8_t style,
                           int size, TFontCharSet f4CharSet, TFontCharSet f1CharSet, const std::string& f4FontName) {
  form.SetFormFont(fontName, size);
  text.clear();
  if (full) {
    const std::size_t slot = Slot(colourSlot);
    text = std::string("{\\rtf\\ansi") + kCrLf + "{\\colortbl;" + MwpPaletteText() +
           MWPBox_Colour(gOpt.TextColour[slot]) + MWPBox_Colour(gOpt.HighlightColour[slot]) + "}" + kCrLf;
    std::string entry;
    text += std::string("{\\fonttbl") + kCrLf;
    MWPBox_MGetFontRTFHeader(form, fontName, f1CharSet, entry);
    text += "{\\f1" + entry + ";}" + kCrLf;
    text += CodePageFontEntry(form, "2", 5) + kCrLf;
    text += CodePageFontEntry(form, "3", 4) + kCrLf;
    MWPBox_MGetFontRTFHeader(form, f4FontName, f4CharSet, entry);
    text += "{\\f4" + entry + ";}";
    TInt codePage = 0;
    if (VersionCodePage(version, codePage) && HasOwnScript(codePage))
      text += kCrLf + CodePageFontEntry(form, "10", codePage);
    for (TNotePtr alternate : alternates) {
      if (!VersionCodePage(alternate, codePage) || !HasOwnScript(codePage)) continue;
      text += kCrLf + CodePageFontEntry(form, gBibleCtl->GetModuleFontId(5, alternate), codePage);
    }
    text += std::string("}") + kCrLf + "\\pard\\plain\\f1\\fs" + std::to_string(2 * size) + "\\cf17 ";
  }
  text += (style & 1) ? "\\b1 " : "\\b0 ";
  if (gOpt.PrinterLineSpacing < 100)
    text += "\\sl" + std::to_string((240 * gOpt.PrinterLineSpacing) / 100) + " \\slmult1 ";
}

void MWPBox_BuildRTFTrailer(int lineCount, int trailerFlag, TNoteType noteType, std::string& text) {
  text.clear();
  if (!gConfigScreenReader) {
    if (trailerFlag == 1)
      for (int i = 0; i < lineCount; ++i) text += "\\par ";
    else if (trailerFlag == 0 && noteType == 5)
      text += "\\par ";
  }
  text += "}";
}

int MwpLinesInWindow(TFontMetricsProvider& form, int clientHeight) {
  const int h = form.TextHeight("Ag");
  int lines = 10;
  if (h < 1)
    SignalContinue("Windows TextHeight function failed for font: " + form.FormFontName() + ". Repair font.");
  else
    lines = (clientHeight - h + 1) / h;
  return gConfigScreenReader ? lines + 2 : lines;
}

void MWPBox_StartDocument(TMwpCntrl& cntrl, TFontMetricsProvider& form, int linesInWindow, int trailerFlag,
                          int colourSlot, TNoteType noteType, const TAltVersion& alternates, TNotePtr version) {
  cntrl.Paragraphs.clear();
  cntrl.CaretPos = 0;
  cntrl.SelLength = 0;
  cntrl.HighParagraph = -1;
  cntrl.UpperLimit = gConfigScreenReader ? kMwpNoUpperLimit : kMwpUpperLimit;
  cntrl.LowerLimit = kMwpLowerLimit;
  MWPBox_BuildRTFHeader(form, true, gOpt.FontName, cntrl.RTFHeader, colourSlot, alternates, version,
                        gOpt.FontStyle, gOpt.FontSize, gOpt.FixedFontCharSet, gOpt.FontCharSet, gOpt.FixedFontName);
  std::string trailer;
  MWPBox_BuildRTFTrailer(linesInWindow, trailerFlag, noteType, trailer);
  cntrl.Paragraphs.push_back({cntrl.RTFHeader + kCrLf, 0});
  cntrl.Paragraphs.push_back({trailer + kCrLf, 0});
  cntrl.HighParagraph = 1;
  cntrl.Loaded = false;
}

void MWPBox_ParaInsert(TMwpCntrl& cntrl, bool plainText, TInt number, std::string& text) {
  text += kCrLf;
  const TInt visible = MWPBox_MStrRTFSize(plainText, text, static_cast<TInt>(text.size()));
  TMwpParagraph paragraph{text, visible};
  if (number > cntrl.HighParagraph || number >= static_cast<TInt>(cntrl.Paragraphs.size()))
    cntrl.Paragraphs.push_back(std::move(paragraph));
  else
    cntrl.Paragraphs.insert(cntrl.Paragraphs.begin() + std::max<TInt>(number, 0), std::move(paragraph));
  cntrl.HighParagraph = static_cast<TInt>(cntrl.Paragraphs.size()) - 1;
  const std::int64_t budget = std::min<std::int64_t>(4 * static_cast<std::int64_t>(visible), kMwpNoUpperLimit);
  cntrl.LowerLimit = std::max<TInt>(cntrl.LowerLimit, static_cast<TInt>(budget));
  cntrl.UpperLimit = std::max<TInt>(cntrl.UpperLimit, static_cast<TInt>(budget));
  cntrl.Loaded = false;
}

void MWPBox_ParaDelete(TMwpCntrl& cntrl, TInt number) {
  if (number >= 1 && number <= cntrl.HighParagraph - 1 && number < static_cast<TInt>(cntrl.Paragraphs.size())) {
    cntrl.Paragraphs.erase(cntrl.Paragraphs.begin() + number);
    cntrl.HighParagraph = static_cast<TInt>(cntrl.Paragraphs.size()) - 1;
  } else {
    MessageBox("Delete Range Error: " + std::to_string(cntrl.HighParagraph) + " " + std::to_string(number), kMsgError,
               kMsgStylePlain, "MWPCntrl");
  }
  cntrl.Loaded = false;
}

namespace {
TInt LengthOf(const std::vector<TMwpParagraph>& paragraphs, TInt i) {
  return i >= 0 && i < static_cast<TInt>(paragraphs.size()) ? paragraphs[static_cast<std::size_t>(i)].Length : 0;
}
TInt LengthOf(const TMwpCntrl& cntrl, TInt i) { return LengthOf(cntrl.Paragraphs, i); }
}  // namespace

TInt MwpParagraphNumber(const std::vector<TMwpParagraph>& paragraphs, TInt high, TInt caret) {
  TInt p = caret;
  for (TInt i = 0; i < high; ++i) {
    if (p < LengthOf(paragraphs, i)) return i;
    p -= LengthOf(paragraphs, i);
  }
  return high - 1;
}

TInt MwpColumnNumber(const std::vector<TMwpParagraph>& paragraphs, TInt high, TInt caret) {
  TInt p = caret;
  for (TInt i = 1; i <= high; ++i) {
    if (p < LengthOf(paragraphs, i)) return p + 1;
    p -= LengthOf(paragraphs, i);
  }
  return 0;
}

void MwpParagraphAt(const std::vector<TMwpParagraph>& paragraphs, TInt high, TInt caret, TInt relative,
                    std::string& text, TInt& position) {
  const TInt n = MwpParagraphNumber(paragraphs, high, caret) + relative;
  if (n < 0 || n >= static_cast<TInt>(paragraphs.size())) {
    text.clear();
    position = 0;
    return;
  }
  text = paragraphs[static_cast<std::size_t>(n)].Text;
  position = MWPBox_MStrRTFSize(false, text, MwpColumnNumber(paragraphs, high, caret));
}

TInt MWPBox_MGetParNo(const TMwpCntrl& cntrl) {
  return MwpParagraphNumber(cntrl.Paragraphs, cntrl.HighParagraph, cntrl.CaretPos);
}

TInt MWPBox_MGetColNo(const TMwpCntrl& cntrl) {
  return MwpColumnNumber(cntrl.Paragraphs, cntrl.HighParagraph, cntrl.CaretPos);
}

void MWPBox_MGetPar(const TMwpCntrl& cntrl, TInt relative, std::string& text, TInt& position) {
  MwpParagraphAt(cntrl.Paragraphs, cntrl.HighParagraph, cntrl.CaretPos, relative, text, position);
}

TInt MWPBox_MGetPosn(const TMwpCntrl& cntrl) { return cntrl.CaretPos; }

TInt MWPBox_ParaRTFOffset(const TMwpCntrl& cntrl, TInt number) {
  if (number >= cntrl.HighParagraph || number < 2) return 0;
  TInt offset = 0;
  for (TInt i = 1; i < number; ++i) offset += LengthOf(cntrl, i);
  return offset;
}

TInt MwpParagraphCaret(const TMwpCntrl& cntrl, TInt number) {
  return MWPBox_ParaRTFOffset(cntrl, std::clamp<TInt>(number, 0, std::max<TInt>(cntrl.HighParagraph, 0)));
}
