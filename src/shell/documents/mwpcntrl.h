// Unit MwpCntrl, the paragraph box: a display box's document held outside the control as a
// list of rich-text paragraphs, each with its visible length, between a header (paragraph 0)
// and a trailer (the last paragraph). Display code inserts and deletes whole paragraphs and
// then streams the list into the box at once (shell/documents/ui/mwpbox_ui.h); the visible lengths map
// the caret to a paragraph and column without asking the control, and the two budgets decide
// how much of a long verse list stays loaded.
//
// This half has no widgets: the header reads font metrics through TFontMetricsProvider,
// which the Qt side implements over the form (shell/mainwindow/ui/metrics_qt.h) and tests replace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

class QWidget;
using TNoteType = std::uint8_t;

struct TMwpParagraph {
  std::string Text;  // ends in CR LF
  TInt Length = 0;   // visible length
};

inline constexpr TInt kMwpUpperLimit = 0x6000, kMwpLowerLimit = 6144, kMwpNoUpperLimit = 0x7FFFFFFF;

struct TMwpCntrl {
  QWidget* Owner = nullptr;  // the window that owns the box
  std::vector<TMwpParagraph> Paragraphs;
  TInt UpperLimit = kMwpUpperLimit;
  TInt LowerLimit = kMwpLowerLimit;
  bool Loaded = false;  // streamed into the box since the last change
  bool Ready = false;   // set by the owner; caret moves by paragraph number wait for it
  TInt CaretPos = 0;
  TInt SelLength = 0;
  std::string RTFHeader;
  TInt HighParagraph = -1;  // count - 1
};

// The font metrics the header needs: the pitch-and-family byte of the font the system
// resolves for a name and character set (high nibble the family, low bits 1 variable pitch,
// 2 vector, 4 scalable outline, 8 device).
struct TFontMetricsInfo {
  std::uint8_t PitchAndFamily = 0;
  int CharSet = 0;
};
class TFontMetricsProvider {
 public:
  virtual ~TFontMetricsProvider() = default;
  // The form's font becomes this one (the header's first step; the line count reads it).
  virtual void SetFormFont(const std::string& name, int size) = 0;
  virtual std::string FormFontName() const = 0;
  // Metrics of the font resolved for name and charset; false when they cannot be read.
  virtual bool TextMetrics(const std::string& name, int charSet, TFontMetricsInfo& metrics) = 0;
  // The height of the text in the form's font in pixels; below 1 when it cannot be measured.
  virtual int TextHeight(const std::string& text) = 0;
};

// Builds the palette text (the unit's start routine).
void InitialMwpCntrl();
// Forgets the fonts whose failure was reported and rebuilds the palette text (tests).
void ResetMwpCntrl();
// The colour-table entries of the 16 standard colours (black, maroon, green, olive, navy,
// purple, teal, silver, grey, red, lime, yellow, blue, fuchsia, aqua, white).
const std::string& MwpPaletteText();

// "\red" R "\green" G "\blue" B ";" of a colour whose low byte is red.
std::string MWPBox_Colour(std::uint32_t colour);

// Visible length of a paragraph (limit at or above it), or the 1-based text position of the
// character after visible column `limit`.
TInt MWPBox_MStrRTFSize(bool plainText, const std::string& text, TInt limit);

// A font name as it may stand in a font table: characters below 32 and "\", "{", "}" and
// ";" removed, so a name from a module or desktop cannot end the table or write control words.
std::string MwpSafeFontName(const std::string& name);
// The "\fprq" value of a pitch-and-family byte.
int MwpFontPitch(std::uint8_t pitchAndFamily);
// One font-table entry: family, "\fcharset", "\fprq", a blank and the name; when the metrics
// cannot be read, a blank and the name (the failure reported once per name per run).
void MWPBox_MGetFontRTFHeader(TFontMetricsProvider& form, const std::string& fontName, TFontCharSet charSet,
                              std::string& text);

// The document header: colour table, font table (f1 the display font, f2 Hebrew, f3 Greek,
// f4 the fixed or note font, f10 the version's own script, one per alternate version with its
// own font id), then the paragraph defaults. Without the full flag only the bold and
// line-spacing words. The version is a note pointer of the Bible versions.
void MWPBox_BuildRTFHeader(TFontMetricsProvider& form, bool full, const std::string& fontName, std::string& text,
                           int colourSlot, const TAltVersion& alternates, TNotePtr version, std::uint8_t style,
                           int size, TFontCharSet f4CharSet, TFontCharSet f1CharSet, const std::string& f4FontName);
// Outside screen-reader mode: line count times "\par " with trailer flag 1, one "\par " with
// flag 0 for a Bible version; then "}".
// trailerFlag 1: a window's height of empty paragraphs; 0: one after a Bible text; kNoTrailer
// (a box sized to its text): none.
inline constexpr int kNoTrailer = 2;
void MWPBox_BuildRTFTrailer(int lineCount, int trailerFlag, TNoteType noteType, std::string& text);

// Lines of text that fit a client height in the form's font; a failed text height is
// reported and 10 lines assumed. Screen-reader mode adds 2.
int MwpLinesInWindow(TFontMetricsProvider& form, int clientHeight);

// A new document in the record: header, trailer and the budgets (the list half of
// MWPBox_FormInit; the box half is in shell/documents/ui/mwpbox_ui.h).
void MWPBox_StartDocument(TMwpCntrl& cntrl, TFontMetricsProvider& form, int linesInWindow, int trailerFlag,
                          int colourSlot, TNoteType noteType, const TAltVersion& alternates, TNotePtr version);

// Appends CR LF to text and inserts it as paragraph `number` (appended when above the last);
// both budgets grow to four times its visible length.
void MWPBox_ParaInsert(TMwpCntrl& cntrl, bool plainText, TInt number, std::string& text);
// Deletes paragraph 1 to HighParagraph - 1; any other number shows "Delete Range Error: ".
void MWPBox_ParaDelete(TMwpCntrl& cntrl, TInt number);

TInt MWPBox_MGetParNo(const TMwpCntrl& cntrl);
// The same over a paragraph list held elsewhere (a floating window reads its source's list
// with a caret of its own).
TInt MwpParagraphNumber(const std::vector<TMwpParagraph>& paragraphs, TInt high, TInt caret);
TInt MwpColumnNumber(const std::vector<TMwpParagraph>& paragraphs, TInt high, TInt caret);
void MwpParagraphAt(const std::vector<TMwpParagraph>& paragraphs, TInt high, TInt caret, TInt relative,
                    std::string& text, TInt& position);
TInt MWPBox_MGetColNo(const TMwpCntrl& cntrl);
// The paragraph at the caret plus `relative` and the text position of the caret's column.
void MWPBox_MGetPar(const TMwpCntrl& cntrl, TInt relative, std::string& text, TInt& position);
TInt MWPBox_MGetPosn(const TMwpCntrl& cntrl);
TInt MWPBox_ParaRTFOffset(const TMwpCntrl& cntrl, TInt number);
// The caret of a paragraph number (0 to HighParagraph; others are brought into that range).
TInt MwpParagraphCaret(const TMwpCntrl& cntrl, TInt number);
