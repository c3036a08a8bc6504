// The rich-text print renderer: reads the program's rich-text lines one by one, keeps a small
// text state (font, size, bold, italic, underline, colour, indents), wraps words into lines of
// a fixed width, breaks pages, draws a page title with the page number on every page and can
// print in two columns. All arithmetic is here, over a canvas that measures and draws; the
// printer's canvas is in ui/printrtf_ui.h, tests use a canvas of fixed metrics.
//
// Lengths are printer pixels unless a field says otherwise. The class is named in the unit's
// namespace: the shell's line printer has an interface of the same name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PrntRTF {

// The printer font as the renderer sets it.
struct TPrintFont {
  std::string name;
  int charset = 1;  // RTF character set (\fcharset); 1 the default set
  int size = 12;    // points
  bool bold = false, italic = false, underline = false;
  bool automaticColour = true;
  std::uint8_t red = 0, green = 0, blue = 0;
};

// What the renderer draws on. Positions are the top left of the text cell on the paper.
class TPrintCanvas {
 public:
  virtual ~TPrintCanvas() = default;
  virtual int DpiX() const = 0;
  virtual int DpiY() const = 0;
  // Begins the document in portrait orientation and keeps the printer font; false when the
  // printer refuses it.
  virtual bool BeginDoc() = 0;
  virtual void NewPage() = 0;
  // Puts the kept printer font back and ends the document.
  virtual void EndDoc() = 0;
  // Width and height of the bytes (the font's character set) or of one wide character.
  virtual void Measure(const TPrintFont& font, const std::string& text, int& width, int& height) = 0;
  virtual void MeasureWide(const TPrintFont& font, char16_t character, int& width, int& height) = 0;
  virtual void Draw(const TPrintFont& font, int x, int y, const std::string& text) = 0;
  virtual void DrawWide(const TPrintFont& font, int x, int y, char16_t character) = 0;
};

// A wide string on a canvas: its width (the characters' widths added) and height (the
// tallest), zero for an empty string; and drawn at x, y, each character after the last.
void UnicodeTextExtentXY(TPrintCanvas& canvas, const TPrintFont& font, const std::u16string& text, int& width,
                         int& height);
void UnicodeTextOut(TPrintCanvas& canvas, const TPrintFont& font, int x, int y, const std::u16string& text);

class TPrintRTF {
 public:
  // The control words, in the order they are tried (the first that is a prefix of a token).
  static const std::vector<std::string>& ControlWords();

  // canvas null: the printer could not be selected or measured; PrinterReady stays false and
  // nothing may be printed. fontTableSize: the catalogue's entries plus one.
  TPrintRTF(TPrintCanvas* canvas, int fontTableSize);

  void PrintInit();
  // PrintInit, then the document begins.
  void PrintStart();
  // The held paragraph once, then the document ends.
  void PrintEnd();
  // Cut at every CR LF; each piece through PrintText.
  void PrintLongString(const std::string& text);
  // One line; a longer line beginning "\par " is held until the next line.
  void PrintText(const std::string& line);
  void SetPageTitle(const std::string& title) { PageTitle = title; }
  void SetColumns(bool two);
  void SetLineSpacing(int n);
  void SetLeftMargin(int tenths);
  void SetLineSize(int tenths);
  void SetTopMargin(int sixths);
  void SetPageSize(int sixths);
  void AdjustLineSpacing(int percent);
  void SetParagraphDefaults();
  void PrintNewPage();

  // ---- state (read by tests; set only through the routines) ----
  bool PrinterReady = false;
  int DpiX = 0, DpiY = 0;
  std::vector<std::string> FontNames;
  std::vector<int> FontCharsets;
  struct TColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool automatic = false;
  };
  std::vector<TColour> Colours;
  bool InFontTable = false;
  int CurrentFont = 0;
  int BaseFontSize = 0;   // half-points
  int BaselineShift = 0;
  int BraceDepth = 0;
  int PageNumber = 0;
  std::string PageTitle;
  std::string PendingParagraph;
  bool FirstOutput = true;
  int LeftMargin = 0, LeftMarginPx = 0, XOrigin = 0;
  int LineSize = 0, FullLineWidth = 0, LineWidth = 0;
  int TopMargin = 0, TopOffset = 0;
  int PageSize = 0, PageHeight = 0;
  int LineSpacing = 2, SpacingScale = 100, LineHeight = 0;
  bool TwoColumns = false, InSecondColumn = false;
  int ColumnGap = 0;
  bool ColourPrint = false;
  int FirstIndent = 0, LeftIndent = 0, RightIndent = 0, IndentIncrease = 0;
  int ParagraphLines = 0;
  int X = 0, Y = 0, TextTop = 0;
  TPrintFont Font;  // the printer font now

 private:
  void PrintTextString(std::string line);
  void PrintToken(const std::string& token, bool wide, char16_t character);
  void RecomputeLineHeight();
  int BlankHeight();
  void LoadColourTable(const std::string& text);
  void LoadFontTable(const std::string& line);
  void FixFirstIndent(std::string& next);

  TPrintCanvas* canvas_ = nullptr;
  bool inTitle_ = false, docOpen_ = false;
};

// The token of a line from position at (0-based): a CR, LF or blank alone; otherwise up to the
// next blank or backslash. A control token takes the blank after it, except "\{".
std::string GetToken(const std::string& line, std::size_t at, std::size_t& next);

}  // namespace PrntRTF
