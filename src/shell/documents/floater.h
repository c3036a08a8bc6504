// Unit Floater without widgets: what lies under the mouse in a reading window or the editor and
// the text the floating look-up window shows for it (a verse of a reference, the lexicon entry
// of a Strong's number, a footnote, the meaning of a Greek parsing code, a dictionary
// definition, Greek or Hebrew text in large type, a Latin word's analysis), the window's sizes
// and placement, and the Thread unit's locks. The Qt window (shell/documents/ui/floatingwindow.h)
// is a TFloater: it answers the few questions that need its canvas, its box or the source
// window, and shows what these routines leave in the state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/notes/stringlist.h"
#include "engine/text/passagelist.h"
#include "foundation/basetypes.h"
#include "shell/documents/mwpcntrl.h"

using TNoteType = std::uint8_t;

// ---- The Thread unit ---------------------------------------------------------------------------
// The locks do nothing and the in-use flag is never set; the hover routines call them around
// their work and give up while LockInUse is true. LockSynchronize (shutdown) takes and gives
// back the lock when the flag is set.
void AcquireLock();
void ReleaseLock();
bool LockInUse();
void LockSynchronize();

// ---- Characters that end what is looked for ---------------------------------------------------

// The ellipsis, the single and double typographic quotes, the bullet and the two dashes.
bool IsTypographicMark(char c);
// A footnote marker stops at a line feed, a blank or a typographic mark.
bool IsFootNoteMarkerStop(char c);
// A word starts after ! $ % & + - ; = @ \ ^ _ ~, a line feed, a blank or a typographic mark.
bool IsWordStartStop(char c);
// A word ends at a carriage return, a blank, a backslash or a typographic mark.
bool IsWordEndStop(char c);

// ---- The extractors over a text and a 0-based offset (Character(text, offset + 1) is the
// character under the mouse) --------------------------------------------------------------------

// The editor's link between two markers around the offset: "" when the offset lies outside a
// pair or the link holds a backslash; CR LF become blanks, the result trimmed.
std::string GetEditorHyperText(const std::string& text, TInt offset, const std::string& marker);
// Whether the offset lies inside a "\;" pair (backslash pairs stepped over).
bool IsLatinText(const std::string& text, TInt offset);
// The word parsed as a link in the source's context; true for a note type below 6. A picture
// link without a picture module takes the source module when the picture is there; a Bible
// link the main version; a lexicon, topic or notes link without a module the source's pointer
// for the source's own type, else 0.
bool ExtractVerseReference(const std::string& word, Tht& link, TNoteType sourceType, TInt sourceNumber,
                           TNotePtr sourcePointer);
// A Strong's number in "<...>" or "(...)" under the offset as the link "see definition n";
// kind 1 for parentheses. A "#" left of the digits makes it no Strong's number.
bool ExtractStrongs(const std::string& text, TInt offset, Tht& link, int& strongsKind);
// A footnote marker ("{a}") under the offset that the source module's classes accept.
bool ExtractFootNoteMarker(const std::string& text, TInt offset, TNoteType sourceType, std::string& marker,
                           TNotePtr sourcePointer);
// The word under the offset, cleaned by the compiler's word stripper.
std::string ExtractToken(const std::string& text, TInt offset);
// The word under the offset as a dictionary entry, a definition ("see definition ") or, with a
// "#", a Bible link.
bool ExtractWord(const std::string& text, TInt offset, Tht& link, TInt sourceNumber, std::string& word);

// The entry's lines for display (translation mode, "\break" lines dropped); a module without
// the entry gives its user-compiled text module's entry when that exists. An entry that is not
// there gives no lines and no message: a rest of the mouse shows no pop-up for it.
void GetNoteModuleText(TNoteType noteType, TNotePtr notePtr, TInt number, TVerseStringList& lines);
// Only the footnote of the marker left: from the last line whose first token is the marker to
// the next footnote line; no lines when none has it.
void ExtractFootNoteText(TVerseStringList& lines, const std::string& marker, TNoteType sourceType,
                         TNotePtr sourcePointer);

// ---- Sizes and placement ------------------------------------------------------------------------

// In projector mode at least 6/10 of the screen width; otherwise w.
int FloaterSetWidth(int w, bool projector, int screenWidth);
// The width of a text pop-up: a third of the screen for up to 1,024 characters, a half for longer.
int FloaterTextWidth(std::size_t textLength, bool projector, int screenWidth);

struct TFloaterSizeFacts {
  int textWidth = 0, textHeight = 0;  // of the line the size is taken from
  int agHeight = 0;                   // "Ag" in the window's font
  int lineCount = 1;                  // the box's display lines
  int extraLines = 0;
  int frameSize = 0;
  int clientHeight = 0;               // the main window's
  bool widthFromText = false;         // a single line, or a Latin or parsing result
  bool projector = false;
  int screenWidth = 0;
  int width = 0;                      // the window's width before
};
struct TFloaterSize {
  int width = 0, height = 0;
};
TFloaterSize AdjustWindowSize(const TFloaterSizeFacts& facts);

// Where the pop-up stands in its parent (the main window): at the point, raised by half the
// height of "a", moved left and up to keep the margin inside the parent; one wider than the
// parent takes the parent's width at left 0.
struct TFloaterPlaceFacts {
  int x = 0, y = 0;        // the armed point in the parent
  int halfA = 0;
  int width = 0, height = 0;
  int parentWidth = 0, parentHeight = 0;
  int toolBarHeight = 0, statusHeight = 0;
};
struct TFloaterPlace {
  int left = 0, top = 0, width = 0, height = 0;
};
TFloaterPlace FloaterPlacement(const TFloaterPlaceFacts& facts);

// A mouse move of at most 5 pixels from the armed point (squared distance below 26).
inline int SquaredDistance(int x1, int y1, int x2, int y2) { return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2); }
inline constexpr int kFloaterStillDistance = 26;
inline constexpr int kFloaterDisplayDelay = 1000, kFloaterSuppression = 3000, kFloaterActiveMove = 1000;

// ---- The window's content state -----------------------------------------------------------------

// Kinds of source form (FormType): none, a live document window, the editor, a floating window.
enum TFloaterSource : int { fsNone = 0, fsChild = 1, fsEditor = 2, fsFloating = 3 };

class TFloater {
 public:
  virtual ~TFloater() = default;

  // The source: kind, its box's handle and text, the scalars of its paragraph block (the
  // paragraph list stays in the live source, SourceParagraphs), its module.
  TFloaterSource SourceKind = fsNone;
  std::intptr_t SourceBox = 0;
  TMwpCntrl Block;  // CaretPos, SelLength, HighParagraph; no paragraphs
  TNoteType SourceType = 12;
  TNotePtr SourcePtr = -1;
  TInt SourceNumber = 0;
  TNotePtr SourceVersion = 0;
  int ArmedX = -1, ArmedY = -1;  // the point in the source box's viewport; X -1 not armed
  TInt FirstVisibleLine = 0;
  bool Suppressed = false;

  // What lies under the point and what is shown.
  Tht Link;
  TNoteType DisplayedType = 12;
  TNotePtr DisplayedPtr = -1;
  TInt DisplayedNumber = -1;
  int StrongsKind = 0;
  bool FixedSize = false;
  std::string FixedFontName;  // Greek or Hebrew text: its font and size
  int FixedFontSize = 0;
  int ExtraLines = 0;
  bool LatinResult = false;   // the text is a Latin or parsing result
  // The plain copy: the entry's lines; for verses (which come as rich text) the words the box
  // shows, taken once it shows them (VersesShown).
  std::string PlainText, RichText;
  bool VersesShown = false;
  int WindowFontSize = 10;    // the window's font size (doubled in projector mode)

  // ParseHyperText: true when something was found under the armed point; fills Link, may give
  // the text to show and a plain word.
  bool ParseHyperText(Tht& link, std::string& text, std::string& word);
  // The rich text of a note-like entry (display mode 1 of the markup tables).
  bool GetNoteText(Tht& link, int strongsKind, std::string& text, const std::string& footnoteMarker);
  // The verses of a Bible link (mode 0), at most 200; a version switch in the list goes back in
  // version.
  void GetVerseText(Tht& link, TNotePtr& version, std::string& text);
  // Greek ("\~") or Hebrew text between the markers as rich text in its own large font.
  bool ExtractGreekHebrewText(const std::string& text, const std::string& marker, std::string& rtf);
  // The Latin analysis (or a parsing code's meaning) of the word under the offset.
  bool ExtractLatinWordDefinition(const std::string& text, TInt offset, Tht& link);
  // The line of the list with the greatest width on the window's canvas.
  std::string GetLineWidthText(const TStringList& lines);
  // The footnote marker the last ParseHyperText found ("" none).
  const std::string& FootNoteMarker() const;

 protected:
  // The verse of a paragraph of the source (a Bible window's); 0 when it has none.
  virtual TInt SourceVerse(TInt paragraph) const = 0;
  // The source's paragraph list; nullptr when the source is gone.
  virtual const std::vector<TMwpParagraph>* SourceParagraphs() const = 0;
  // The source box's text (CR LF at each paragraph end); "" when gone.
  virtual std::string SourceText() const = 0;
  // The width of a text on the window's canvas.
  virtual int TextWidth(const std::string& text) = 0;
  // Whether Floating Window Word Lookup is ticked.
  virtual bool WordLookup() const = 0;

 private:
  void FootNoteLink(Tht& link);
  std::string footnoteMarker_;
};

// The font of the text of a personal-notes module, or of Greek and Hebrew text, put into the
// option record while a pop-up's document is built, and every field so changed put back.
class TFloaterFonts {
 public:
  TFloaterFonts(const std::string& name, int size, TFontCharSet charSet);
  ~TFloaterFonts();
  TFloaterFonts(const TFloaterFonts&) = delete;
  TFloaterFonts& operator=(const TFloaterFonts&) = delete;

 private:
  std::string fontName_, fixedFontName_;
  int fontSize_;
  TFontCharSet fontCharSet_, fixedFontCharSet_;
  std::uint8_t fontStyle_;
};

// Screen-reader mode on while a pop-up's text is built, as it was afterwards.
class TScreenReaderOn {
 public:
  TScreenReaderOn();
  ~TScreenReaderOn();
  TScreenReaderOn(const TScreenReaderOn&) = delete;
  TScreenReaderOn& operator=(const TScreenReaderOn&) = delete;

 private:
  bool was_;
};
