#include "shell/documents/poprtns.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "engine/notes/notecalls.h"
#include "foundation/messages/errors.h"
#include "foundation/text/tools.h"
#include "shell/documents/mdichildfields.h"

std::array<std::array<std::string, 5>, 10> gPopShortCuts;

namespace {

constexpr TNoteType kBible = 5, kNotes = 4;

// One row per item: the views A to F as bits 0 to 5.
constexpr std::uint8_t Row(int a, int b, int c, int d, int e, int f) {
  return static_cast<std::uint8_t>(a | b << 1 | c << 2 | d << 3 | e << 4 | f << 5);
}

constexpr std::array<std::uint8_t, kPopItems> kTable = {
    Row(1, 1, 1, 1, 1, 1),  // Next
    Row(1, 1, 1, 1, 1, 1),  // Previous
    Row(1, 0, 1, 1, 1, 1),  // Note
    Row(1, 0, 0, 0, 1, 1),  // Context
    Row(1, 0, 0, 1, 1, 1),  // VerseList
    Row(1, 0, 0, 1, 1, 1),  // Xrefs
    Row(0, 0, 0, 1, 1, 1),  // Themes
    Row(1, 1, 1, 1, 1, 1),  // Copy
    Row(0, 0, 0, 1, 1, 1),  // Vrsn
    Row(0, 0, 0, 1, 1, 1),  // Strongs
    Row(1, 1, 1, 1, 1, 1),  // CopyAppend
    Row(1, 1, 1, 1, 1, 1),  // Help
    Row(0, 0, 0, 1, 1, 1),  // Footnotes
    Row(0, 0, 0, 1, 1, 1),  // Variants
    Row(1, 1, 1, 0, 0, 0),  // User
    Row(1, 1, 1, 1, 1, 1),  // CopyWindow
    Row(0, 0, 0, 0, 0, 0),  // Paste
    Row(1, 1, 1, 1, 1, 1),  // PrintWindow
    Row(1, 1, 1, 1, 1, 1),  // Edit
    Row(1, 1, 1, 0, 0, 0),  // WordWrap
    Row(1, 1, 1, 1, 1, 1),  // CopyRTF
    Row(1, 0, 1, 1, 1, 1),  // RotateCarousel
    Row(0, 0, 0, 1, 1, 1),  // AltVrsn
    Row(1, 1, 1, 0, 0, 0),  // Search
    Row(0, 0, 0, 0, 0, 0),  // MaximizeRestore
    Row(1, 0, 1, 1, 1, 1),  // SyncScroll
    Row(1, 1, 1, 1, 1, 1),  // CopyAppendRTF
    Row(0, 0, 0, 1, 1, 1),  // ReadCurrentVerse
    Row(0, 0, 0, 1, 1, 1),  // StartReadingFromCurrentVerse
    Row(0, 0, 1, 0, 0, 0),  // PronounceWord
    Row(1, 1, 1, 1, 0, 0),  // BookMark
    Row(0, 0, 0, 0, 1, 1),  // WordCount
    Row(1, 1, 1, 1, 1, 1),  // MeditationAid
    Row(0, 0, 0, 1, 1, 1),  // ShowPrimaryVersion
    Row(0, 0, 0, 1, 0, 0),  // NextBook
    Row(0, 0, 0, 1, 0, 0),  // NextChapter
    Row(0, 0, 0, 1, 0, 0),  // PreviousBook
    Row(0, 0, 0, 1, 0, 0),  // PreviousChapter
    Row(0, 0, 0, 1, 0, 0),  // ParagraphMode
    Row(0, 0, 0, 0, 1, 1),  // ReadContinuously
    Row(1, 1, 1, 1, 1, 1),  // GoToBookMark
    Row(1, 1, 1, 1, 1, 1),  // WindowList
    Row(0, 0, 0, 1, 0, 1),  // Annotate
    Row(0, 1, 0, 0, 0, 0),  // Library
};

constexpr const char* kSetPrefix[5] = {"Alt+", "Ctrl+", "Shift+", "Ctrl+Alt+", "Ctrl+Shift+"};

// The module of a catalogue entry counts for the digit keys when it is a window-tab module.
bool Counted(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl || !gBibleCtl->FindModuleType(noteType, notePtr)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return false;
  }
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  return IsWindowTabModule(abbreviation);
}

bool Exists(TNoteType noteType, TNotePtr notePtr) {
  const bool found = gBibleCtl && gBibleCtl->FindModuleType(noteType, notePtr);
  if (gBibleCtl) gBibleCtl->EndAccess();
  return found;
}

}  // namespace

const std::array<const char*, kPopItems>& PopItemNames() {
  static const std::array<const char*, kPopItems> names = {
      "PopMenuNext", "PopMenuPrevious", "PopMenuNote", "PopMenuContext", "PopMenuVerseList", "PopMenuXrefs",
      "PopMenuThemes", "PopMenuCopy", "PopMenuVrsn", "PopMenuStrongs", "PopMenuCopyAppend", "PopMenuHelp",
      "PopMenuFootnotes", "PopMenuVariants", "PopMenuUser", "PopMenuCopyWindow", "PopMenuPaste",
      "PopMenuPrintWindow", "PopMenuEdit", "PopMenuWordWrap", "PopMenuCopyRTF", "PopMenuRotateCarousel",
      "PopMenuAltVrsn", "PopMenuSearch", "PopMenuMaximizeRestore", "PopMenuSyncScroll", "PopMenuCopyAppendRTF",
      "PopMenuReadCurrentVerse", "PopMenuStartReadingFromCurrentVerse", "PopMenuPronounceWord", "PopMenuBookMark",
      "PopMenuWordCount", "PopMenuMeditationAid", "PopMenuShowPrimaryVersion", "PopMenuNextBook",
      "PopMenuNextChapter", "PopMenuPreviousBook", "PopMenuPreviousChapter", "PopMenuParagraphMode",
      "PopMenuReadContinuously", "PopMenuGoToBookMark", "PopMenuWindowList", "PopMenuAnnotate", "PopMenuLibrary"};
  return names;
}

bool PopViewTable(TPopItem item, TPopColumn column) {
  if (item < 0 || item >= kPopItems || column < pcNotes || column > pcXref) return false;
  return (kTable[static_cast<std::size_t>(item)] >> column & 1) != 0;
}

int PopColumn(int kind, TNoteType noteType) {
  switch (kind) {
    case 0: return pcXref;
    case 1: return pcSearch;
    case 2: return pcPassage;
    case 3:
      if (noteType == 0 || noteType == 1) return pcLexicon;
      if (noteType == 2) return pcTopics;
      return pcNotes;
    default: return -1;
  }
}

void InitialPopRtns() {
  for (int digit = 0; digit < 10; ++digit)
    for (int set = 0; set < 5; ++set)
      gPopShortCuts[static_cast<std::size_t>(digit)][static_cast<std::size_t>(set)] =
          std::string(kSetPrefix[set]) + static_cast<char>('0' + digit);
}

std::string PopShortCut(TPopKeySet set, int n) {
  if (n < 0 || set < pkAlt || set > pkCtrlShift) return "";
  int digit = n;
  if (set == pkCtrlAlt && n >= 3) digit = n + 1;
  if (digit > 9) return "";
  const std::string& code = gPopShortCuts[static_cast<std::size_t>(digit)][static_cast<std::size_t>(set)];
  // Before InitialPopRtns the table is empty; the keys are the same either way.
  return code.empty() ? std::string(kSetPrefix[set]) + static_cast<char>('0' + digit) : code;
}

int PopVrsnGroup(std::uint8_t codePage, std::uint8_t moduleCode) {
  if (moduleCode == 1) return 9;
  switch (codePage) {
    case 0:
      if (moduleCode == 11) return 8;
      if (moduleCode == 14) return 12;
      return 0;
    case 3:
    case 4:
    case 5:
    case 10:
      return 0;
    default:
      return codePage;
  }
}

bool PopGroupsCompatible(int a, int b) {
  auto common = [](int g) { return (g >= 0 && g <= 7) || g == 10 || g == 11; };
  if (a == 9 || b == 9) return false;
  if (a == 8 || b == 8) return a == b;
  if (a == 12 || b == 12) return a == b;
  return common(a) && common(b);
}

int PopVrsnType(TNotePtr notePtr) {
  if (!gBibleCtl || !gBibleCtl->FindModuleType(kBible, notePtr)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return -1;
  }
  const int group = PopVrsnGroup(gBibleCtl->GetModuleCodePage(), gBibleCtl->GetModuleCode());
  gBibleCtl->EndAccess();
  return group;
}

bool PopCheckVersion(TNotePtr a, TNotePtr b) {
  if (a == b || a == -1 || b == -1 || !gBibleCtl) return false;
  auto selected = [](TNotePtr p) {
    const bool on = gBibleCtl->FindModuleType(kBible, p) && gBibleCtl->GetModuleSelected();
    gBibleCtl->EndAccess();
    return on;
  };
  if (!selected(a) || !selected(b)) return false;
  return PopGroupsCompatible(PopVrsnType(a), PopVrsnType(b));
}

TPopViewItems PopViewItems(const TPopViewFacts& facts) {
  TPopViewItems out;
  for (int i = 0; i < kPopItems; ++i)
    out.items[static_cast<std::size_t>(i)].visible = PopViewTable(static_cast<TPopItem>(i), facts.column);
  auto set = [&](TPopItem item, bool on) { out.items[static_cast<std::size_t>(item)].visible = on; };
  auto hide = [&](TPopItem item) { set(item, false); };
  const std::uint8_t attributes = facts.bibleVersion ? facts.versionAttributes : 0;
  if (!(attributes & 1)) hide(pmStrongs);
  if (!(attributes & 8)) hide(pmFootnotes);
  if (!(attributes & 16)) hide(pmVariants);
  if (!facts.themesModule) hide(pmThemes);
  out.items[pmStrongs].checked = (facts.displayFlags & 1) != 0;
  out.items[pmFootnotes].checked = (facts.displayFlags & 2) != 0;
  out.items[pmVariants].checked = (facts.displayFlags & 4) != 0;
  out.items[pmWordWrap].checked = facts.wordWrap;
  const bool versionWindow = facts.column >= pcPassage;
  if (versionWindow && facts.anyCodePage) {
    hide(pmCopy);
    hide(pmCopyAppend);
  }
  out.notesBar = !facts.noteWindow;
  if (facts.column == pcSearch && !facts.bibleVersion) {
    hide(pmVrsn);
    hide(pmAltVrsn);
  }
  if (facts.bibleVersion && facts.moduleCode != 0) {
    if (facts.moduleCode == 1) {
      hide(pmVrsn);
      hide(pmAltVrsn);
      hide(pmRotateCarousel);
    }
    hide(pmVerseList);
    hide(pmNote);
    hide(pmXrefs);
  }
  return out;
}

bool PopXrefsAllowed(std::uint8_t headerModuleCode) {
  return headerModuleCode == 0 || headerModuleCode == 6 || headerModuleCode == 21;
}

std::vector<TPopEntry> PopVersionEntries(TNotePtr defaultVersion, bool alternate, const TAltVersion& alternates,
                                         TNotePtr version) {
  std::vector<TPopEntry> entries;
  if (!gBibleCtl) return entries;
  int counted = 0;
  for (TNotePtr j = 0; Exists(kBible, j); ++j) {
    // A version that cannot be selected is passed over; the later ones are still listed.
    if (!SelectItem(kBible, j)) continue;
    TPopEntry e;
    if (alternate) {
      if (!PopAltVrsnCheck(j, version)) continue;
      e.checked = std::find(alternates.begin(), alternates.end(), j) != alternates.end();
    } else {
      if (!PopVrsnCheck(j, version)) continue;
      e.checked = e.isDefault = j == defaultVersion;
    }
    e.caption = gBibleCtl->Title(kBible, j);
    e.tag = static_cast<int>(entries.size());
    if (Counted(kBible, j)) e.shortCut = PopShortCut(alternate ? pkAlt : pkShift, counted++);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<TPopEntry> PopNoteEntries(TNoteType noteType, TInt verse) {
  std::vector<TPopEntry> entries;
  if (!gBibleCtl) return entries;
  const TNotePtr defaultModule = gBibleCtl->GetModuleDefault(noteType);
  int counted = 0;
  for (TNotePtr j = 0; gBibleCtl->FindModuleType(noteType, j); ++j) {
    const std::string abbreviation = gBibleCtl->GetModuleAbr();
    gBibleCtl->EndAccess();
    if (!SelectItem(noteType, j) || IsInstallationModule(abbreviation)) continue;
    TPopEntry e;
    e.caption = gBibleCtl->Title(noteType, j);
    e.tag = static_cast<int>(entries.size());
    if (noteType == kNotes)
      e.checked = verse > 0 && SmartNoteMTst(noteType, j, verse) >= 0;
    else
      e.checked = NoteMTst(noteType, j, verse);
    if (j == defaultModule) {
      e.isDefault = true;
      if (verse <= 0) e.checked = true;
    }
    if (IsWindowTabModule(abbreviation)) e.shortCut = PopShortCut(pkCtrl, counted++);
    entries.push_back(std::move(e));
  }
  gBibleCtl->EndAccess();
  return entries;
}

std::vector<TPopEntry> PopBookMarkEntries(const TStringList& bookmarks) {
  std::vector<TPopEntry> entries;
  for (std::size_t p = 0; p < bookmarks.size(); ++p) {
    const std::string module = Tools::Token(bookmarks[p], 2);
    if (!gBibleCtl || module.empty() || !gBibleCtl->FindActiveModule(module)) continue;
    gBibleCtl->EndAccess();
    TPopEntry e;
    e.caption = Tools::Token(bookmarks[p], 1);
    e.tag = static_cast<int>(p);
    e.shortCut = PopShortCut(pkCtrlAlt, static_cast<int>(entries.size()));
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<TPopEntry> PopWindowListEntries(const std::vector<TState>& stack) {
  std::vector<TPopEntry> entries;
  for (std::size_t n = stack.size(); n > 0; --n) {
    const TState& state = stack[n - 1];
    if (state.CaptionText.empty()) continue;
    TPopEntry e;
    e.caption = state.CaptionText;
    e.tag = static_cast<int>(n - 1);
    e.shortCut = PopShortCut(pkCtrlShift, static_cast<int>(entries.size()));
    entries.push_back(std::move(e));
  }
  return entries;
}

bool PopNoteName(const std::string& text, std::string& abbreviation) {
  abbreviation.clear();
  const std::string token = Tools::Token(text, 1);
  std::string bare = token;
  bare.erase(std::remove(bare.begin(), bare.end(), '&'), bare.end());
  for (const std::string& name : {token, bare}) {
    if (name.empty() || !gBibleCtl) continue;
    if (gBibleCtl->FindActiveModule(name)) {
      abbreviation = gBibleCtl->GetModuleAbr();
      gBibleCtl->EndAccess();
      return true;
    }
  }
  SignalContinue("Poprtns:PopNoteName - Module Abbreviation Invalid: <" + text + "> <" + token + ">");
  return false;
}

TNotePtr PopNotePtr(const std::string& text) {
  std::string abbreviation;
  if (!PopNoteName(text, abbreviation) || !gBibleCtl->FindActiveModule(abbreviation)) return -1;
  const TNotePtr notePtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  return notePtr;
}

int PopLookup(TNotePtr notePtr, const std::vector<TPopListed>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].enabled) return -1;
    if (PopNotePtr(items[i].caption) == notePtr) return static_cast<int>(i);
  }
  return -1;
}

int PopLookups(const TAltVersion& versions, const std::vector<TPopListed>& items) {
  int last = -1;
  for (TNotePtr version : versions) {
    last = PopLookup(version, items);
    if (last < 0) return -1;
  }
  return last;
}

bool PopShiftF10Key(int virtualKey, int modifiers) {
  if (virtualKey == 121) return (modifiers & (kPopShift | kPopCtrl | kPopAlt)) == kPopShift;
  return virtualKey == 93;
}
