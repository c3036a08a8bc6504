// Unit PopRtns: what the document windows' pop-up menus show. Which of the 44 items a window
// shows (by view and module), the entries of the five run-time sub-menus (versions,
// alternate versions, note or lexicon modules, bookmarks, the window's history) with their
// captions, tags, check marks, default entry and digit short cuts, which versions may be
// shown together, and the module a sub-menu caption names. No widgets here: the window's
// menu applies these (shell/documents/ui/popmenus.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
struct TState;

inline constexpr int kPopItems = 44;

// The items PopView decides, in the order of the window's item array.
enum TPopItem : int {
  pmNext, pmPrevious, pmNote, pmContext, pmVerseList, pmXrefs, pmThemes, pmCopy, pmVrsn, pmStrongs,
  pmCopyAppend, pmHelp, pmFootnotes, pmVariants, pmUser, pmCopyWindow, pmPaste, pmPrintWindow, pmEdit,
  pmWordWrap, pmCopyRTF, pmRotateCarousel, pmAltVrsn, pmSearch, pmMaximizeRestore, pmSyncScroll,
  pmCopyAppendRTF, pmReadCurrentVerse, pmStartReadingFromCurrentVerse, pmPronounceWord, pmBookMark,
  pmWordCount, pmMeditationAid, pmShowPrimaryVersion, pmNextBook, pmNextChapter, pmPreviousBook,
  pmPreviousChapter, pmParagraphMode, pmReadContinuously, pmGoToBookMark, pmWindowList, pmAnnotate,
  pmLibrary
};
// "PopMenuNext" ... "PopMenuLibrary".
const std::array<const char*, kPopItems>& PopItemNames();

// The six views: A note window on notes, B on a topic module, C on a lexicon, D passage,
// E search results, F cross references.
enum TPopColumn : int { pcNotes, pcTopics, pcLexicon, pcPassage, pcSearch, pcXref };
// The designed table: whether the item is shown in the view.
bool PopViewTable(TPopItem item, TPopColumn column);
// The view of a window of a kind (0 cross references ... 3 note) on a note type; -1 for
// image windows (they have their own menu).
int PopColumn(int kind, TNoteType noteType);

// ---- digit short cuts ------------------------------------------------------------------

// The five short-cut sets, in the table's order.
enum TPopKeySet : int { pkAlt, pkCtrl, pkShift, pkCtrlAlt, pkCtrlShift };
// gPopShortCuts[digit][set]: "Alt+0", "Ctrl+0", "Shift+0", "Ctrl+Alt+0", "Ctrl+Shift+0" ...
extern std::array<std::array<std::string, 5>, 10> gPopShortCuts;
void InitialPopRtns();
// The short cut of the n-th counted entry (from 0) of a sub-menu using the set; empty past the
// last key. Bookmarks (Ctrl+Alt) leave out the digit 3, so only nine of them get keys.
std::string PopShortCut(TPopKeySet set, int n);

// ---- versions that go together ---------------------------------------------------------

// The version group of a code page and module code.
int PopVrsnGroup(std::uint8_t codePage, std::uint8_t moduleCode);
// Groups 0 to 7, 10 and 11 go together; 8 only with 8, 12 only with 12, 9 with none.
bool PopGroupsCompatible(int a, int b);
// The group of the Bible version with the note pointer (catalogue); -1 when it is unknown.
int PopVrsnType(TNotePtr notePtr);
// False when a equals b, either is -1 or either is not selected; else whether the groups go
// together.
bool PopCheckVersion(TNotePtr a, TNotePtr b);
inline bool PopVrsnCheck(TNotePtr j, TNotePtr b) { return PopCheckVersion(j, b); }
inline bool PopAltVrsnCheck(TNotePtr j, TNotePtr b) { return PopCheckVersion(b, j); }

// ---- which items a window shows --------------------------------------------------------

struct TPopViewFacts {
  TPopColumn column = pcPassage;
  bool bibleVersion = false;            // the window's module is a Bible version (note type 5)
  std::uint8_t versionAttributes = 0;   // OR of VrsAttr of version and alternates
  bool anyCodePage = false;             // version or an alternate has a code page other than 0
  bool themesModule = false;            // the catalogue has a themes module
  std::uint8_t displayFlags = 0;        // bit 0 Strong's, 1 footnotes, 2 variants
  bool wordWrap = false;
  bool noteWindow = false;              // kind 3
  std::uint8_t moduleCode = 0;          // the catalogue's module code of the window's module
};
struct TPopItemState {
  bool visible = false;  // Visible and Enabled alike
  bool checked = false;
};
struct TPopViewItems {
  std::array<TPopItemState, kPopItems> items{};
  bool notesBar = false;
};
// Steps 1 to 8 of PopView: the table, the version attributes, the themes module, the check
// marks, the code pages, the separator and the search window's version items, and what a
// Bible version that is no "Bible" loses.
TPopViewItems PopViewItems(const TPopViewFacts& facts);
// Step 12: Xrefs stays (and Select Note with it) only for a version header of module code 0,
// 6 or 21.
bool PopXrefsAllowed(std::uint8_t headerModuleCode);

// ---- sub-menu entries ------------------------------------------------------------------

struct TPopEntry {
  std::string caption;
  int tag = 0;
  std::string shortCut;  // empty: none
  bool checked = false;
  bool isDefault = false;
};
// PopLoadVersions: the versions (alternate false) or alternate versions the window may show
// beside its version; the walk goes on past versions that cannot be selected.
std::vector<TPopEntry> PopVersionEntries(TNotePtr defaultVersion, bool alternate, const TAltVersion& alternates,
                                         TNotePtr version);
// PopLoadNotes: the selectable modules of the note type (installation entries left out),
// checked by whether they hold a note for the verse; the type's default module is the
// default entry (and checked when verse <= 0).
std::vector<TPopEntry> PopNoteEntries(TNoteType noteType, TInt verse);
// PopLoadBookMarks: the bookmarks of active modules, tag = position in the list.
std::vector<TPopEntry> PopBookMarkEntries(const TStringList& bookmarks);
// PopLoadWindowList: the history from the newest entry down, empty captions skipped, tag =
// position in the stack.
std::vector<TPopEntry> PopWindowListEntries(const std::vector<TState>& stack);

// ---- module of a caption ---------------------------------------------------------------

// The active module named by the caption's first token, tried as it stands and then without
// the hot-key marks "&"; on failure a SignalContinue and false (abbreviation empty).
bool PopNoteName(const std::string& text, std::string& abbreviation);
// The note pointer of that module; -1 when there is none.
TNotePtr PopNotePtr(const std::string& text);
// The first listed item (enabled, listed items come first) whose caption names the module;
// -1 at the first unlisted item or when none does.
struct TPopListed {
  std::string caption;
  bool enabled = false;
};
int PopLookup(TNotePtr notePtr, const std::vector<TPopListed>& items);
// PopLookup of every version; -1 at the first miss, else the last position found.
int PopLookups(const TAltVersion& versions, const std::vector<TPopListed>& items);

// ---- keyboard --------------------------------------------------------------------------

// Modifier bits of PopShiftF10Key.
inline constexpr int kPopShift = 1, kPopCtrl = 2, kPopAlt = 4;
// F10 (121) with exactly Shift, or the context-menu key (93) with anything held.
bool PopShiftF10Key(int virtualKey, int modifiers);
