#include "shell/documents/dispsrch.h"

#include <algorithm>

#include "engine/text/passagelist.h"
#include "foundation/common.h"
#include "foundation/config/debugmode.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "shell/documents/displayengine.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mwpcntrl.h"

namespace {

constexpr int kMessageInvalidCrossReference = 93;
constexpr int kMessageNothingFound = 145;
constexpr int kVerseTextFailed = 999;
constexpr TNoteType kBibleType = 5, kNotesType = 4;
constexpr int kVerificationBatch = 10;

TDisplayEngine& E() { return DisplayEngine(); }

TInt Element(const TMdiChildFields& f, TInt index) { return GetVerseList(f, index); }

// The main window's reference style for captions and verse labels.
int ReferenceFormat() { return MdiForm ? MdiForm->f.ShortBookNames : 1; }

std::string Reference(TNotePtr version, TInt verse) {
  std::string text;
  if (verse > 0) E().VrsToRef(kBibleType, version, verse, text, ReferenceFormat());
  return text;
}

// Captions are shown in the display character set unless the module writes Greek or Hebrew.
std::string ToDisplayCharacters(TNoteType noteType, TNotePtr notePtr, const std::string& caption) {
  const TInt codePage = E().CodePage(noteType, notePtr);
  if (codePage == 4 || codePage == 5) return caption;
  std::string mapped;
  E().WinMapStr(noteType, notePtr, caption, mapped, 0);
  return mapped;
}

std::string DebugSuffix(const TMdiChildFields& f) {
  if (!DebugMode()) return {};
  return " [" + std::to_string(f.SrchIndexLow) + "," + std::to_string(f.SrchIndexHigh) + " " +
         std::to_string(SrchXref_TextLength(f)) + "]";
}

// A failure shows its message only when it is the first of the filling; the others go to
// the start-up log, so a damaged module raises one box, not one per verse.
void ReportFailure(const std::string& where, int result, TInt verse, int message, const std::string& insert) {
  const std::string failure = E().VerseTxtFailure();
  if (!SrchXref_FirstFailure()) {
    StartupLog(where + ": entry " + std::to_string(verse) + " not shown (" + std::to_string(result) +
               (failure.empty() ? "" : ": " + failure) + ")");
    return;
  }
  if (result == kVerseTextFailed) WinError(where, message > 0);
  if (message > 0) {
    std::string shown;
    ErrMsgRtn(message, insert, shown);
  }
}

// After the verification removed candidate i: the loaded range, the current entry, the
// verified prefix and the scroll bar follow the shorter list (as the engine does after a
// loader removed one).
void AfterRemoval(TVerseListView& w, TInt i) {
  TMdiChildFields& f = w.F();
  const TInt count = DispListCount(f.VerseList);
  if (f.SrchIndexLow <= f.SrchIndexHigh + 1) {
    if (i < f.SrchIndexLow) {
      --f.SrchIndexLow;
      --f.SrchIndexHigh;
    } else if (i <= f.SrchIndexHigh) {
      --f.SrchIndexHigh;
    }
  }
  if (f.SrchIndexPtr > i) --f.SrchIndexPtr;
  if (f.SrchIndexPtr > count) f.SrchIndexPtr = std::max<TInt>(count, 1);
  if (f.SearchPtr > i) --f.SearchPtr;
  if (count >= 1 && w.ScrollMax() > count) {
    const TInt low = std::min<TInt>(w.ScrollMin(), count);
    w.ScrollSetup(low, count, std::clamp<TInt>(w.ScrollPos(), low, count));
  }
}

TInt IndexOf(const TVerseListArray& list, TInt x) {
  const TInt count = DispListCount(list);
  for (TInt i = 1; i <= count; ++i)
    if (list[static_cast<std::size_t>(i)] == x) return i;
  return 0;
}

// Goes back to the window's previous content, or closes it when there is none.
void BackOrClose(TVerseListView& w) {
  if (w.PopHistory()) {
    w.Refresh();
    w.BringToFront();
  } else {
    w.Close();
  }
}

// Alternates stay only beside Bibles, notes, cross references and themes.
bool KeepsAlternates(std::uint8_t moduleCode) {
  return moduleCode == 0 || moduleCode == 6 || moduleCode == 7 || moduleCode == 21;
}

std::string VersionNames(TNotePtr version, const TAltVersion& alternates) {
  std::string names = E().ModuleName(kBibleType, version);
  for (TNotePtr a : alternates) names += "-" + E().ModuleName(kBibleType, a);
  return names;
}

}  // namespace

// ---- lists -------------------------------------------------------------------------------

TInt DispListCount(const TVerseListArray& list) {
  if (list.empty()) return 0;
  return std::clamp<TInt>(list[0], 0, static_cast<TInt>(list.size()) - 1);
}

bool IsVersionMarker(TInt element) { return element >= kVersionSwitchBase; }

TNotePtr DispXref_VersionAt(const TVerseListArray& list, TInt index, TNotePtr version) {
  const TInt last = std::min<TInt>(index, DispListCount(list));
  for (TInt i = last; i >= 1; --i) {
    const TInt e = list[static_cast<std::size_t>(i)];
    if (IsVersionMarker(e)) return e - kVersionSwitchBase;
  }
  return version;
}

TNotePtr DispXref_StripLeadingMarkers(TVerseListArray& list) {
  TNotePtr version = -1;
  while (DispListCount(list) > 0 && IsVersionMarker(list[1])) {
    version = list[1] - kVersionSwitchBase;
    list.erase(list.begin() + 1);
    --list[0];
  }
  return version;
}

int DispXref_DropMissingVersions(TVerseListArray& list) {
  int dropped = 0;
  for (TInt i = DispListCount(list); i >= 1; --i) {
    const TInt e = list[static_cast<std::size_t>(i)];
    if (!IsVersionMarker(e) || E().ModuleInstalled(kBibleType, e - kVersionSwitchBase)) continue;
    StartupLog("Cross Reference Display: version " + std::to_string(e - kVersionSwitchBase) +
               " of the list is not installed; its verses are shown in the window's version");
    DispSrch_VLstClr(list, i);
    ++dropped;
  }
  return dropped;
}

void DispSrch_VLstClr(TVerseListArray& list, TInt index) {
  const TInt count = DispListCount(list);
  if (index < 1 || index > count) return;
  // The entries after it and the search data after the entries move down by one.
  list.erase(list.begin() + index);
  list[0] = count - 1;
}

// ---- search windows ----------------------------------------------------------------------

void DispSrch_FormInit(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  DispXref_DropMissingVersions(f.VerseList);
  const std::uint8_t moduleCode = E().ModuleCode(f.NoteType, f.NotePtr);
  if (!KeepsAlternates(moduleCode)) f.AltVersions.clear();
  if (DispListCount(f.VerseList) == 0) {
    BackOrClose(w);
    return;
  }
  if (MdiForm) f.SearchText = MdiForm->f.SearchText;
  TFillReportScope report;
  // The first hit shows at once; the rest is verified behind it.
  DispSrch_Eliminate(w, 1);
  DispSrch_FormLoad(w, 1);
  if (f.SrchIndexHigh >= 1) {
    w.BoxShow();
    if (!w.ProcessEvents()) return;  // the window closed meanwhile
    E().SetMdsPtr(f.NoteType, f.NotePtr, f.DisplayFlags, 0);
  }
  TMdiChildFields& g = f;
  if (DispListCount(g.VerseList) != 0) {
    DispSrch_Eliminate(w, DispListCount(g.VerseList));
    g.SrchIndexLow = 1;
    DispSrch_FormLoad(w, DispListCount(g.VerseList));
    g.MwpCntrl.CaretPos = 0;
    g.SrchIndexPtr = 1;
    const TInt count = DispListCount(g.VerseList);
    if (count >= 1) {
      w.ScrollSetup(1, count, 1);
      g.NoteNmbr = Element(g, 1);
      if (g.NoteType == kNotesType || moduleCode == 0) gVerseList.assign(g.VerseList.begin(), g.VerseList.end());
      DispSrch_FormTitle(w, Element(g, g.SrchIndexPtr));
      return;
    }
  }
  // Verification left nothing.
  w.Caption("");
  std::string shown;
  ErrMsgRtn(kMessageNothingFound, g.SearchText, shown);
  BackOrClose(w);
}

void DispSrch_Eliminate(TVerseListView& w, TInt last) {
  TMdiChildFields& f = w.F();
  if (!E().DoElm(f.NoteType, f.NotePtr, 3)) {
    f.SearchPtr = DispListCount(f.VerseList) + 1;
    return;
  }
  TFillReportScope report;
  E().SetMdsPtr(f.NoteType, f.NotePtr, f.DisplayFlags, 0);
  // Each pass verifies or removes one candidate, so the walk ends within the list's length.
  for (;;) {
    for (int n = 0; n < kVerificationBatch; ++n) {
      if (f.SearchPtr < 1) f.SearchPtr = 1;
      if (f.SearchPtr > DispListCount(f.VerseList) || f.SearchPtr > last) return;
      const TInt candidate = Element(f, f.SearchPtr);
      const int rc = E().VerseHit(f.NoteType, f.NotePtr, candidate, f.VerseList, f.DisplayFlags);
      if (rc == 0) {
        ++f.SearchPtr;
        continue;
      }
      if (rc == kVerseTextFailed) ReportFailure("Search Elimination", rc, candidate, 0, {});
      const TInt at = f.SearchPtr;
      // SearchPtr stays: the next candidate moves into its place.
      DispSrch_VLstClr(f.VerseList, at);
      AfterRemoval(w, at);
    }
    // Progress: the candidate the verification has reached (none past the end).
    if (f.SearchPtr <= DispListCount(f.VerseList) && f.SearchPtr <= last)
      DispSrch_FormTitle(w, Element(f, f.SearchPtr));
  }
}

void DispSrch_FormLoad(TVerseListView& w, TInt count) {
  TMdiChildFields& f = w.F();
  w.BoxStart(0);
  f.SrchIndexLow = 1;
  f.SrchIndexHigh = 0;
  w.BoxWrapOrHScroll();
  E().HTXTBOX(f.NoteType, f.NotePtr, f.NoteType == kBibleType ? 0 : 2, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
  if (E().VrsAttr(f.NoteType, f.NotePtr) & 2) {
    // Right to left: reversed from the text as typed, so a second load does not undo it.
    std::string text = MdiForm ? MdiForm->f.SearchText : f.SearchText;
    Reverser(text, f.NoteType, f.NotePtr);
    f.SearchText = text;
  }
  for (TInt i = 1; i <= DispListCount(f.VerseList);) {
    const TInt before = DispListCount(f.VerseList);
    if (!SrchXref_VerseAdd(w, i, i) && DispListCount(f.VerseList) < before) {
      // The candidate left the list; index i now names the next one.
      f.SrchIndexHigh = i - 1;
      continue;
    }
    // A failed alternate keeps the entry's paragraphs, so the entry counts as loaded.
    f.SrchIndexHigh = i;
    if (SrchXref_TextLength(f) > f.MwpCntrl.UpperLimit || i + 1 > count) break;
    ++i;
  }
  w.BoxFinish();
}

bool DispSrch_FormLoadVerse(TVerseListView& w, TInt p, TInt index) {
  TMdiChildFields& f = w.F();
  const TInt count = DispListCount(f.VerseList);
  if (index < 1 || index > count) return false;
  E().SetMdsPtr(f.NoteType, f.NotePtr, f.DisplayFlags, 0);
  const TInt verse = Element(f, index);
  const int style = ReferenceFormat();
  std::string text;
  int rc = 0;
  if (count < f.SearchPtr || index < f.SearchPtr)
    rc = 0;
  else
    rc = E().VerseHit(f.NoteType, f.NotePtr, verse, f.VerseList, f.DisplayFlags);
  if (rc == 0) {
    rc = E().VerseSch(f.NoteType, f.NotePtr, verse, f.DisplayFlags, text, f.VerseList, style, 1, false);
    // No marked text can be made: the plain verse.
    if (rc == 2)
      rc = E().VerseTxt(f.NoteType, f.NotePtr, verse, f.DisplayFlags, text, style, true, f.AltVersions, false);
  }
  if (rc != 0) {
    if (rc == kVerseTextFailed) ReportFailure("Search Display", rc, verse, 0, {});
    // The engine sees the shorter list and moves the loaded range and the scroll bar.
    DispSrch_VLstClr(f.VerseList, index);
    if (f.SearchPtr > index) --f.SearchPtr;
    return false;
  }
  E().MapVerseToAnsiFont(f.NoteType, f.NotePtr, text);
  if (f.SearchPtr == index) f.SearchPtr = index + 1;
  MWPBox_ParaInsert(f.MwpCntrl, false, p, text);
  return true;
}

std::string DispSrch_Caption(const TMdiChildFields& f, TInt x) {
  const TInt count = DispListCount(f.VerseList);
  TInt number = 0;
  if (count > 0) {
    number = IndexOf(f.VerseList, x);
    if (number == 0) number = count + 1;
  }
  const std::string name = E().ModuleName(f.NoteType, f.NotePtr);
  std::string title = "(";
  if (f.NoteType <= 2) {
    std::string entry;
    E().FmtTitle(f.VersionId, f.NoteType, f.NotePtr, entry, x - 1);
    title += E().ModuleSuffix(f.NoteType, f.NotePtr) + entry + " " + name;
  } else if (f.NoteType == kNotesType || f.NoteType == kBibleType) {
    const std::string reference = Reference(f.NoteType == kNotesType ? gMainVersion : f.NotePtr, x);
    title += reference.empty() ? name : reference + " " + name;
  } else {
    title += name;
  }
  for (TNotePtr a : f.AltVersions) title += "-" + E().ModuleName(kBibleType, a);
  const std::string prefix = E().CodePage(f.NoteType, f.NotePtr) == 0 ? "<" + f.SearchText + "> " : std::string();
  const std::string caption =
      prefix + title + ") (" + std::to_string(number) + "/" + std::to_string(count) + ")" + DebugSuffix(f);
  return ToDisplayCharacters(f.NoteType, f.NotePtr, caption);
}

void DispSrch_FormTitle(TVerseListView& w, TInt x) { w.Caption(DispSrch_Caption(w.F(), x)); }

// ---- cross-reference windows ---------------------------------------------------------------

void DispXref_FormInit(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  // A marker is used only for a version the catalogue holds (one uninstalled since, or a
  // note pointer a catalogue rebuild gave another module, would fail the whole window).
  DispXref_DropMissingVersions(f.VerseList);
  const TNotePtr version = DispXref_StripLeadingMarkers(f.VerseList);
  if (version >= 0) f.NotePtr = f.VersionId = version;
  const TInt count = DispListCount(f.VerseList);
  if (count == 0) {
    w.Close();
    return;
  }
  f.SrchIndexPtr = IndexOf(f.VerseList, f.XrefVerseNo);
  if (f.SrchIndexPtr == 0) f.SrchIndexPtr = 1;
  TFillReportScope report;
  w.BoxWrapOrHScroll();
  E().HTXTBOX(f.NoteType, f.NotePtr, 0, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
  // The rebuild starts the document (trailer flag 1); finishing the box again puts the caret
  // (which the rebuild set on the current entry) into view before the window is ready.
  SrchXref_LoadAll(w);
  w.BoxFinish();
  w.ScrollSetup(1, count, f.SrchIndexPtr);
  // The current entry, so a refresh comes back to it.
  f.NoteNmbr = Element(f, f.SrchIndexPtr);
  DispXref_FormTitle(w, Element(f, f.SrchIndexPtr));
}

bool DispXref_FormLoadVerse(TVerseListView& w, TInt p, TInt index, bool more, TNotePtr version) {
  TMdiChildFields& f = w.F();
  const TInt verse = Element(f, index);
  if (IsVersionMarker(verse)) return false;
  int style = ReferenceFormat();
  // With three or more alternates every verse names its version.
  if (f.AltVersions.size() >= 3 && style >= 1 && style <= 3) style += 6;
  std::string text;
  const int rc = E().VerseTxt(f.NoteType, version, verse, f.DisplayFlags, text, style, more, f.AltVersions, false);
  if (rc != 0) {
    const std::string reference = Reference(version, verse);
    ReportFailure("Cross Reference Display", rc, verse, kMessageInvalidCrossReference,
                  reference.empty() ? std::to_string(verse) : reference);
    return false;
  }
  E().MapVerseToAnsiFont(kBibleType, version, text);
  MWPBox_ParaInsert(f.MwpCntrl, false, p, text);
  return true;
}

std::string DispXref_Caption(const TMdiChildFields& f, TInt x) {
  const TInt count = DispListCount(f.VerseList);
  TInt number = f.SrchIndexPtr;
  if (Element(f, f.SrchIndexPtr) != x) {
    const TInt at = IndexOf(f.VerseList, x);
    if (at > 0) number = at;
  }
  // Entries after a version marker are in its version.
  const TNotePtr version = DispXref_VersionAt(f.VerseList, number, f.NotePtr);
  const std::string r = IsVersionMarker(x) ? std::string() : Reference(version, x);
  const std::string s = Reference(f.NotePtr, f.XrefVerseNo);
  std::string caption = s.empty() ? r + " XF " : s + "<-" + r + " ";
  if (f.AltVersions.size() < 3) caption += "(" + VersionNames(version, f.AltVersions) + ") ";
  caption += "(" + std::to_string(number) + "/" + std::to_string(count) + ")" + DebugSuffix(f);
  return ToDisplayCharacters(kBibleType, version, caption);
}

void DispXref_FormTitle(TVerseListView& w, TInt verse) { w.Caption(DispXref_Caption(w.F(), verse)); }

// ---- registration ------------------------------------------------------------------------------

void RegisterDispSrchKinds() {
  TVerseListKind& xref = VerseListKind(ctXRF);
  xref.FormInit = DispXref_FormInit;
  // The primary version follows the list's markers; the alternates stay as they are.
  xref.LoadVerse = [](TVerseListView& w, TInt p, TInt i, bool more, TNotePtr version) {
    return DispXref_FormLoadVerse(w, p, i, more, DispXref_VersionAt(w.F().VerseList, i, version));
  };
  xref.LoadAltVerse = DispXref_FormLoadVerse;
  xref.FormTitle = DispXref_FormTitle;
  xref.FormKeyDown = nullptr;
  TVerseListKind& search = VerseListKind(ctSCH);
  search.FormInit = DispSrch_FormInit;
  search.LoadVerse = [](TVerseListView& w, TInt p, TInt i, bool, TNotePtr) { return DispSrch_FormLoadVerse(w, p, i); };
  search.LoadAltVerse = DispXref_FormLoadVerse;
  search.FormTitle = DispSrch_FormTitle;
  search.FormKeyDown = nullptr;
}
