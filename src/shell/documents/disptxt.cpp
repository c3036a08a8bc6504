#include "shell/documents/disptxt.h"

#include <algorithm>

#include "engine/links/htcommon.h"
#include "engine/text/callayer.h"
#include "engine/text/references.h"
#include "foundation/config/configur.h"
#include "foundation/config/debugmode.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_gui.h"
#include "shell/documents/displayengine.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mdictl.h"

namespace {

// A verse the version cannot give: its own message (94 is the one for a reference that is not
// valid, which the user typed).
constexpr int kMessageVerseNotRead = 93;

int CaptionReferenceFormat() { return MdiForm ? MdiForm->f.ShortBookNames : 3; }

TInt Book(const TMdiChildFields& f, TInt verse) { return DisplayEngine().RefBook(5, f.NotePtr, verse); }
bool ChapterStart(const TMdiChildFields& f, TInt verse) { return DisplayEngine().RefVerse(5, f.NotePtr, verse) == 1; }

void MoveTo(TVerseListView& w, TInt target) {
  if (target != w.ScrollPos()) w.ScrollMoveTo(target);
}

}  // namespace

// ---- first filling and one verse ---------------------------------------------------------------

void DispTxt_FormInit(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  TFillReportScope report;
  if (f.TotalVerses >= 1) f.NoteNmbr = std::clamp<TInt>(f.NoteNmbr, 1, f.TotalVerses);
  f.SrchIndexPtr = f.SrchIndexLow = f.NoteNmbr;
  f.SrchIndexHigh = f.NoteNmbr - 1;
  f.MwpCntrl.RTFHeader.clear();
  w.BoxStart(1);
  w.BoxWrapOrHScroll();
  DisplayEngine().HTXTBOX(f.NoteType, f.NotePtr, kDisplayBible, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
  if (gConfigScreenReader)
    SrchXref_LoadAll(w);
  else
    SrchXref_LoadHigh(w);
  w.BoxFinish();
  SrchXref_ProjectorMode(w);
  w.ScrollSetup(1, std::max<TInt>(1, f.TotalVerses), f.SrchIndexPtr);
  DispTxt_FormTitle(w, f.NoteNmbr);
}

int DispTxt_Layout(const TMdiChildFields& f) { return f.AltVersions.size() >= 3 ? 6 : 0; }

bool DispTxt_FormLoadVerse(TVerseListView& w, TInt p, TInt index, bool moreVersions, TNotePtr version) {
  TMdiChildFields& f = w.F();
  TDisplayEngine& e = DisplayEngine();
  const TInt verse = GetVerseList(f, index);
  std::string text;
  const int rc = e.VerseTxt(f.NoteType, version, verse, f.DisplayFlags, text, DispTxt_Layout(f), moreVersions,
                            f.AltVersions, false);
  if (rc != kVerseTxtDone) {
    // One report per filling: a damaged module would otherwise raise a box per verse.
    const std::string why = rc == 999 ? e.VerseTxtFailure() : std::string();
    if (SrchXref_FirstFailure()) {
      if (rc == 999) WinError("Passage Reference Display", true);
      std::string shown;
      std::string reference;
      e.VrsToRef(5, version, verse, reference, 1);
      ErrMsgRtn(kMessageVerseNotRead, reference.empty() ? std::to_string(verse) : reference, shown);
    }
    StartupLog("Passage Reference Display: verse " + std::to_string(verse) + " of version " + std::to_string(version) +
               " not shown (" + std::to_string(rc) + (why.empty() ? "" : ": " + why) + ")");
    return false;
  }
  if (w.ParagraphMode()) {
    std::string out;
    ConvertToParagraphMode(text, verse, true, out);
    text = out;
  }
  e.MapVerseToAnsiFont(5, version, text);
  MWPBox_ParaInsert(f.MwpCntrl, false, p, text);
  return true;
}

// ---- caption ---------------------------------------------------------------------------------

std::string DispTxt_Caption(const TMdiChildFields& f, TInt verse, bool debug) {
  TDisplayEngine& e = DisplayEngine();
  std::string reference;
  e.VrsToRef(5, f.NotePtr, verse, reference, CaptionReferenceFormat());
  std::string caption = "<" + reference + "> ";
  if (f.AltVersions.size() < 3) {
    caption += "(" + e.ModuleName(5, f.NotePtr);
    for (TNotePtr v : f.AltVersions) caption += "-" + e.ModuleName(5, v);
    caption += ")";
  }
  if (debug)
    caption += " [*" + std::to_string(f.SrchIndexLow) + "-" + std::to_string(verse) + "-" +
               std::to_string(f.SrchIndexHigh) + " " + std::to_string(SrchXref_IndexPtrToOffset(f, f.SrchIndexPtr).Value) +
               " " + std::to_string(SrchXref_TextLength(f)) + "]";
  const TInt codePage = e.CodePage(5, f.NotePtr);
  if (codePage != 4 && codePage != 5) {
    std::string mapped;
    e.WinMapStr(5, f.NotePtr, caption, mapped, 0);
    caption = mapped;
  }
  return caption;
}

void DispTxt_FormTitle(TVerseListView& w, TInt verse) {
  TMdiChildFields& f = w.F();
  f.NoteNmbr = verse;
  w.Caption(DispTxt_Caption(f, verse, DebugMode()));
}

// ---- keys and jumps --------------------------------------------------------------------------

void DispTxt_FormKeyDown(TVerseListView& w, int& key, TShift shift) {
  const bool ctrlAlone = shift.Ctrl && !shift.Alt && !shift.Shift;
  const bool altAlone = shift.Alt && !shift.Ctrl && !shift.Shift;
  switch (key) {
    case vk::VK_ESCAPE:
      if (w.PopHistory()) {
        w.Refresh();
        w.BringToFront();
        key = 0;
      }
      return;
    case vk::VK_PRIOR:
    case vk::VK_NEXT: {
      const bool up = key == vk::VK_PRIOR;
      if (ctrlAlone) {
        key = 0;
        up ? Disptxt_TabChapterUp(w) : Disptxt_TabChapterDown(w);
        return;
      }
      if (altAlone) {
        key = 0;
        up ? Disptxt_TabBookUp(w) : Disptxt_TabBookDown(w);
        return;
      }
      break;
    }
    case vk::VK_LEFT:
    case vk::VK_RIGHT: {
      if (!shift.None()) break;
      const TInt pos = w.ScrollPos();
      const TInt target = key == vk::VK_LEFT ? std::max(pos - 1, w.ScrollMin()) : std::min(pos + 1, w.ScrollMax());
      key = 0;
      if (target != pos) {
        w.ScrollMoveTo(target);
        w.ProcessEvents();  // the window may be gone afterwards: nothing more here
      }
      return;
    }
    default: break;
  }
  SrchXref_FormKeyDown(w, key, shift);
}

void Disptxt_TabChapterDown(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  for (TInt v = w.ScrollPos() + 1; v <= f.TotalVerses; ++v)
    if (ChapterStart(f, v)) {
      f.ForwardMove = true;
      MoveTo(w, v);
      return;
    }
}

void Disptxt_TabChapterUp(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  if (w.ScrollPos() <= 1) return;
  TInt v = std::min(f.NoteNmbr - 1, f.TotalVerses);
  while (v > 1 && !ChapterStart(f, v)) --v;
  if (v < 1) v = 1;
  f.ForwardMove = false;
  MoveTo(w, v);
}

void Disptxt_TabBookDown(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  const TInt from = w.ScrollPos() + 1;
  if (from > f.TotalVerses) return;
  // The book of the verse after the position: on a book's last verse that is the next book,
  // which is passed over whole.
  const TInt book = Book(f, from);
  for (TInt v = from; v <= f.TotalVerses; ++v)
    if (Book(f, v) != book) {
      f.ForwardMove = true;
      MoveTo(w, v);
      return;
    }
}

void Disptxt_TabBookUp(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  TInt v = std::min(w.ScrollPos(), f.TotalVerses);
  if (v < 1) return;
  const TInt book = Book(f, v);
  while (v > 1 && Book(f, v) == book) --v;
  if (Book(f, v) == book) return;  // the first book: nothing moves
  const TInt previous = Book(f, v);
  while (v > 1 && Book(f, v) == previous) --v;
  if (Book(f, v) != previous) ++v;
  f.ForwardMove = false;
  MoveTo(w, v);
}

// ---- the kind ----------------------------------------------------------------------------------

void InstallDispTxt() {
  TVerseListKind& k = VerseListKind(ctVSN);
  k.FormInit = DispTxt_FormInit;
  k.LoadVerse = DispTxt_FormLoadVerse;
  k.LoadAltVerse = DispTxt_FormLoadVerse;
  k.FormTitle = DispTxt_FormTitle;
  k.FormKeyDown = DispTxt_FormKeyDown;
}
