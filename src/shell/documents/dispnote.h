// Unit Dispnote without widgets: the rules of note windows (kind 3) that need no box. The
// translation mode of a module, the search limit of the entry steps, the entry's lines as
// the window shows them, the caption, the option record's fonts while a personal-notes entry
// is built, and the scan of the paragraphs under a double click for a footnote or a link.
// The window side is shell/documents/ui/dispnote_ui.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/notes/stringlist.h"
#include "engine/text/passagelist.h"
#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"

using TNoteType = std::uint8_t;

// Translation modes: 1 the note text is in the DOS character set, 2 none, 3 the module's own
// character map.
inline constexpr std::uint8_t kTranslateDos = 1, kTranslateNone = 2, kTranslateModuleMap = 3;

// The rules of TranslateNotes in their order; the last one that applies wins.
struct TTranslateFacts {
  bool translateOption = true;  // gOpt.TranslateNotes
  bool textModule = false;      // the module's database code is 0
  bool personalNotes = false;
  std::uint8_t fontTranslate = 0;  // the catalogue's value for a personal-notes module
  bool fontsMap = false;           // "Fonts.Map" in the module's note-control folder
};
std::uint8_t TranslateNotesRule(const TTranslateFacts& facts);
// The facts of the module from the catalogue and its folder, then the rule.
std::uint8_t TranslateNotes(TNoteType noteType, TNotePtr notePtr);

// How far NoteNext looks for the previous or next entry: every verse for verse notes, one
// step otherwise.
inline TInt NoteSearchLimit(TNoteType noteType) { return noteType == 4 ? 31102 : 1; }

// Deletes every line whose first token is "\break".
void DeleteBreakLines(TVerseStringList& lines);

// The caption: the base caption; in debug mode followed by "(", n, " / ", the lines loaded,
// " - ", the entry number and ")".
std::string NoteTitle(const std::string& baseCaption, TInt n, TInt linesLoaded, TInt number, bool debug);

// The module's fonts in place of the option record's while a personal-notes entry is built:
// the font name, character set and style, and the fixed-pitch font name with the same
// character set, each only where the catalogue holds a name. Put back on every way out.
class TPersonalNotesFonts {
 public:
  TPersonalNotesFonts(TNoteType noteType, TNotePtr notePtr);
  ~TPersonalNotesFonts();
  TPersonalNotesFonts(const TPersonalNotesFonts&) = delete;
  TPersonalNotesFonts& operator=(const TPersonalNotesFonts&) = delete;
  bool Swapped() const { return swapped_; }

 private:
  bool swapped_ = false;
  std::string fontName_, fixedFontName_;
  TFontCharSet fontCharSet_ = 1, fixedFontCharSet_ = 1;
  std::uint8_t fontStyle_ = 0;
};

// A paragraph at a distance from the caret's one, in the display's characters, with the
// caret's text position in it; false past the end.
using TNoteParagraph = std::function<bool(TInt relative, std::string& text, TInt& position)>;

inline constexpr int kMaxCollectedParagraphs = 1000;

// What the paragraphs under a double click hold.
struct TNoteLinkScan {
  enum TEnd { Nothing, FootNote, Parsed, NoLink } End = Nothing;
  std::string Marker;  // FootNote: the marker under the caret
  Tht Link;            // Parsed: the last link parsed; its verse list is in gVerseList
  std::string Text;    // the link text of the caret's paragraph
  bool Unresolved = false;  // NoLink: Text is a link its author marked as leading nowhere
};
// The link under the caret (a 0-based offset into the paragraph) when its first word is the
// command word "*", the mark of a link that leads nowhere: from the "*" to the next "*" or
// backslash, trimmed. Empty when the caret's link has another opening or none.
std::string UnresolvedLinkAt(const std::string& paragraph, TInt caret);
// Steps a to c of the double click: the footnote marker under the caret, or the links of the
// caret's paragraph and, for cross-reference modules, of the "#" paragraphs after it (their
// verses appended to gVerseList, the last verse the context of the next). The paragraphs are
// mapped back from the display by the translation mode before they are read. When the caret's
// paragraph yields no link and the caret stands in one marked "*", that one is the NoLink.
TNoteLinkScan ScanNoteLinks(const TNoteParagraph& paragraph, TNoteType noteType, TNotePtr notePtr, TInt number,
                            bool crossReferenceModule, std::uint8_t translate);
