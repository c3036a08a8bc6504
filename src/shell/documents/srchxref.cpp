#include "shell/documents/srchxref.h"

#include <algorithm>
#include <array>

#include "foundation/config/configur.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_gui.h"
#include "engine/links/htcommon.h"
#include "shell/documents/displayengine.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/menumodel.h"

namespace {

std::array<TVerseListKind, 3> gKinds;

int gReportDepth = 0;
bool gReported = false;

TInt Versions(const TMdiChildFields& f) { return NumberOfVersions(f); }
TInt Count(const TMdiChildFields& f) { return GetVerseList(f, 0); }
bool Passage(const TMdiChildFields& f) { return f.FormId == ctVSN; }

// A verse of the window's version begins its chapter.
bool ChapterStart(const TMdiChildFields& f, TInt verse) {
  return DisplayEngine().RefVerse(5, f.NotePtr, verse) == 1;
}

// The string length of the paragraphs of the entry at a list index (0 when not loaded).
TInt EntryLength(const TMdiChildFields& f, TInt index) {
  if (index < f.SrchIndexLow || index > f.SrchIndexHigh) return 0;
  const TInt v = Versions(f);
  const TInt first = v * (index - f.SrchIndexLow) + 1;
  TInt n = 0;
  for (TInt p = first; p < first + v && p < static_cast<TInt>(f.MwpCntrl.Paragraphs.size()); ++p)
    n += static_cast<TInt>(f.MwpCntrl.Paragraphs[static_cast<std::size_t>(p)].Text.size());
  return n;
}

TInt HeaderAndTrailer(const TMwpCntrl& c) {
  if (c.Paragraphs.empty()) return 0;
  TInt n = static_cast<TInt>(c.Paragraphs.front().Text.size());
  if (c.Paragraphs.size() > 1) n += static_cast<TInt>(c.Paragraphs.back().Text.size());
  return n;
}

bool Loaded(const TMdiChildFields& f, TInt index) { return index >= f.SrchIndexLow && index <= f.SrchIndexHigh; }

// The kind's loader for one version of an entry; a kind without one loads nothing.
bool LoadOne(TVerseListView& w, bool alternate, TInt p, TInt i, bool more, TNotePtr version) {
  const TVerseListKind& k = VerseListKind(w.F().FormId);
  const auto& load = alternate && k.LoadAltVerse ? k.LoadAltVerse : k.LoadVerse;
  if (!load) return false;
  return load(w, p, i, more, version);
}

// An empty line in place of a version that could not be loaded: entry e keeps owning
// paragraphs v(e-1)+1 to ve, so captions, CurrentVerse, clicks and trims stay on their verses,
// and the caret can stand on it.
void Placeholder(TMwpCntrl& c, TInt p) {
  std::string empty = "\\par ";
  MWPBox_ParaInsert(c, false, p, empty);
}

bool MenuChecked(int item) {
  TMenuModel* m = MdiForm ? MdiForm->Menu() : nullptr;
  return m && m->HasItem(item) && m->Checked(item);
}

}  // namespace

bool TVerseListView::ProjectorMode() const { return MenuChecked(miViewApplyProjectorOptions); }

TVerseListKind& VerseListKind(TFormId kind) {
  static TVerseListKind none;
  if (kind > ctVSN) {
    none = TVerseListKind{};
    return none;
  }
  return gKinds[kind];
}

void ResetVerseListKinds() { gKinds = {}; }

TFillReportScope::TFillReportScope() {
  if (gReportDepth++ == 0) gReported = false;
}
TFillReportScope::~TFillReportScope() {
  if (--gReportDepth == 0) gReported = false;
}

bool SrchXref_FirstFailure() {
  if (gReportDepth == 0) return true;
  if (gReported) return false;
  gReported = true;
  return true;
}

void SetVerseList(TMdiChildFields& f, TInt index, TInt value) {
  if (f.FormId > ctSCH) return;
  if (index < 0 || index >= static_cast<TInt>(f.VerseList.size())) return;
  f.VerseList[static_cast<std::size_t>(index)] = value;
}

TInt SrchXref_TextLength(const TMdiChildFields& f) {
  TInt n = 0;
  for (const TMwpParagraph& p : f.MwpCntrl.Paragraphs) n += static_cast<TInt>(p.Text.size());
  return n;
}

TStringOffset SrchXref_IndexPtrToOffset(const TMdiChildFields& f, TInt index) {
  if (index < f.SrchIndexLow || index > f.SrchIndexHigh) return {-1};
  const TInt last = Versions(f) * (index - f.SrchIndexLow + 1);
  TInt n = 0;
  const auto& paras = f.MwpCntrl.Paragraphs;
  for (TInt p = 0; p <= last && p < static_cast<TInt>(paras.size()); ++p)
    n += static_cast<TInt>(paras[static_cast<std::size_t>(p)].Text.size());
  return {n};
}

// ---- first filling, refresh, synchronisation, caption -------------------------------------

void SrchXref_FormInit(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  f.ForwardMove = true;
  const TVerseListKind& k = VerseListKind(f.FormId);
  if (!k.FormInit) {
    StartupLog("SrchXref:FormInit - no display for window kind " + std::to_string(f.FormId));
    return;
  }
  {
    TFillReportScope report;
    k.FormInit(w);
  }
  const TInt e = GetVerseList(f, f.SrchIndexPtr);
  f.AudioPos = GetVerseList(f, f.SrchIndexPtr + 1) == e + 1 ? e - 1 : -1;
}

void SrchXref_FormRefresh(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  f.SrchIndexLow = f.SrchIndexHigh = f.SrchIndexPtr = -1;
  const TInt count = Count(f);
  if (Passage(f)) {
    if (f.NoteNmbr >= 1 && f.NoteNmbr <= count) f.SrchIndexPtr = f.NoteNmbr;
  } else {
    for (TInt i = 1; i <= count; ++i)
      if (GetVerseList(f, i) == f.NoteNmbr) {
        f.SrchIndexPtr = i;
        break;
      }
  }
  if (f.SrchIndexPtr < 1) {
    f.SrchIndexPtr = 1;
    f.NoteNmbr = GetVerseList(f, 1);
  }
  SrchXref_VerseLoad(w);
  SrchXref_FormTitle(w);
  // A version switch may change the number of verses: the range follows the list.
  const TInt max = std::max<TInt>(1, Count(f));
  if (w.ScrollMax() != max) w.ScrollSetup(w.ScrollMin(), max, f.SrchIndexPtr);
  w.ScrollSetPos(f.SrchIndexPtr);
  // The bar moved without its change event: the next move compares with this position.
  f.LastScrollPos = f.SrchIndexPtr;
}

void SrchXref_FormSync(TVerseListView& w, TInt index) {
  TMdiChildFields& f = w.F();
  f.SrchIndexPtr = index;
  SrchXref_VerseLoad(w);
  SrchXref_FormTitle(w);
  if (index != f.LastScrollPos) {
    f.LastScrollPos = index;
    w.ScrollSetPos(index);
  }
}

void SrchXref_FormTitle(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  const TVerseListKind& k = VerseListKind(f.FormId);
  if (k.FormTitle) k.FormTitle(w, GetVerseList(f, f.SrchIndexPtr));
}

void SrchXref_VScrollBarChange(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  f.SrchIndexPtr = std::min(f.LastScrollPos, Count(f));
  SrchXref_VerseLoad(w);
  SrchXref_FormTitle(w);
}

// ---- making an index current -----------------------------------------------------------------

TVerseLoadAction SrchXref_VerseLoadAction(const TMdiChildFields& f) {
  TInt p = SrchXref_IndexPtrToOffset(f, f.SrchIndexPtr).Value;
  const TInt length = SrchXref_TextLength(f);
  if (f.SrchIndexLow <= f.SrchIndexHigh) {
    if (f.SrchIndexPtr == f.SrchIndexHigh + 1) p = length;
    else if (f.SrchIndexPtr == f.SrchIndexLow - 1) p = 0;
  }
  if (p == -1 || gConfigScreenReader) return TVerseLoadAction::Rebuild;
  const TInt lower = f.MwpCntrl.LowerLimit;
  if (p >= lower) {
    if (length - lower < p && f.ForwardMove) return TVerseLoadAction::Below;
    return TVerseLoadAction::Nothing;
  }
  if (!f.ForwardMove) return TVerseLoadAction::Above;
  return TVerseLoadAction::Nothing;
}

void SrchXref_VerseLoad(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  TFillReportScope report;
  f.NoteNmbr = GetVerseList(f, f.SrchIndexPtr);
  const int mode = f.FormId == ctSCH && f.NoteType != 5 ? kDisplayModuleSearch : kDisplayBible;
  DisplayEngine().HTXTBOX(f.NoteType, f.NotePtr, mode, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
  w.BoxWrapOrHScroll();
  auto rebuild = [&] {
    // In screen-reader mode the rebuild loads exactly the current verse's chapter by itself
    // (SrchXref_LoadBoxLow), so the current index is not lowered around it.
    w.UpdateBegin();
    SrchXref_LoadAll(w);
    w.UpdateEnd();
  };
  switch (SrchXref_VerseLoadAction(f)) {
    case TVerseLoadAction::Rebuild: rebuild(); break;
    case TVerseLoadAction::Below: SrchXref_LoadHigh(w); break;
    case TVerseLoadAction::Above: SrchXref_LoadLow(w); break;
    case TVerseLoadAction::Nothing: break;
  }
  // The current entry is always loaded: an index next to the range that the table leaves
  // alone (moving against ForwardMove) rebuilds around it.
  if (!Loaded(f, f.SrchIndexPtr) && f.SrchIndexPtr >= 1 && f.SrchIndexPtr <= Count(f)) rebuild();
  SrchXref_ProjectorMode(w);
  SrchXref_VersePosition(w, f.SrchIndexPtr - f.SrchIndexLow + 1);
  if (Passage(f)) {
    w.ScrollSetEnabled(false);
    w.Sync(f.SrchIndexPtr);
    w.ScrollSetEnabled(true);
  }
}

// ---- extending, trimming, rebuilding --------------------------------------------------------

void SrchXref_LoadHigh(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  if (f.SrchIndexHigh >= Count(f)) return;
  TFillReportScope report;
  w.BoxWritable();
  // Entries above the current one go while the text is longer than twice the lower budget;
  // the current entry stays.
  while (SrchXref_TextLength(f) > 2 * f.MwpCntrl.LowerLimit && f.SrchIndexLow < f.SrchIndexPtr &&
         f.SrchIndexLow <= f.SrchIndexHigh) {
    SrchXref_VerseDelete(w, 1);
    ++f.SrchIndexLow;
  }
  SrchXref_LoadBoxHigh(w);
  w.BoxStream();
  f.MoveCaret = true;
}

void SrchXref_LoadLow(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  if (f.SrchIndexLow <= 1) return;
  TFillReportScope report;
  w.BoxWritable();
  // Entries below the current one go while the text is longer than the upper budget less
  // twice the lower one. That bound falls to 0 and below once a long paragraph has raised the
  // budgets, so it never goes below the header, the trailer and the current entry, and the
  // current entry itself is never trimmed.
  const TInt bound = std::max(f.MwpCntrl.UpperLimit - 2 * f.MwpCntrl.LowerLimit,
                              HeaderAndTrailer(f.MwpCntrl) + EntryLength(f, f.SrchIndexPtr));
  // The bound is in string lengths, which rich text inflates: in a tall window it can leave
  // less than a window of text below the current entry, which comes to the top line, and a
  // blank trailer in place of verses. The entries the box shows in a window from the current
  // entry's first line stay whatever the bound.
  TInt keep = f.SrchIndexPtr;
  if (Loaded(f, f.SrchIndexPtr)) {
    const TInt v = Versions(f);
    const TInt last = w.BoxWindowLastParagraph(v * (f.SrchIndexPtr - f.SrchIndexLow) + 1);
    if (last > 0) keep = std::max(keep, std::min(f.SrchIndexHigh, f.SrchIndexLow + (last - 1) / v));
  }
  while (SrchXref_TextLength(f) > bound && f.SrchIndexHigh > keep && f.SrchIndexHigh >= f.SrchIndexLow) {
    SrchXref_VerseDelete(w, (f.MwpCntrl.HighParagraph - 1) / Versions(f));
    --f.SrchIndexHigh;
  }
  SrchXref_LoadBoxLow(w, f.MwpCntrl.UpperLimit);
  w.BoxStream();
  f.MoveCaret = true;
}

void SrchXref_LoadBoxHigh(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  if (Count(f) < f.SrchIndexHigh) f.SrchIndexHigh = Count(f);
  // Each round raises SrchIndexHigh or (a search loader dropping its candidate) shortens the
  // list, so the loop ends.
  while (SrchXref_TextLength(f) < f.MwpCntrl.UpperLimit && f.SrchIndexHigh < Count(f)) {
    if (gConfigScreenReader && Passage(f) && f.MwpCntrl.HighParagraph > 1 && ChapterStart(f, f.SrchIndexHigh + 1))
      break;
    ++f.SrchIndexHigh;
    const TInt v = Versions(f);
    const TInt entry = v == 1 ? f.MwpCntrl.HighParagraph : (f.MwpCntrl.HighParagraph - 1) / v + 1;
    SrchXref_VerseAdd(w, entry, f.SrchIndexHigh);
  }
}

void SrchXref_LoadBoxLow(TVerseListView& w, TInt limit) {
  TMdiChildFields& f = w.F();
  const bool chapter = gConfigScreenReader && Passage(f);
  // Screen-reader passages hold exactly the current verse's chapter: prepending goes up to
  // the chapter's first verse whatever the limit.
  if (chapter) limit = kMwpNoUpperLimit;
  while (SrchXref_TextLength(f) < limit && f.SrchIndexLow > 1) {
    if (chapter && f.SrchIndexLow <= f.SrchIndexPtr && ChapterStart(f, f.SrchIndexLow)) break;
    const TInt count = Count(f);
    if (f.SrchIndexLow > count + 1) f.SrchIndexLow = count + 1;
    if (f.SrchIndexLow <= 1) break;
    --f.SrchIndexLow;
    SrchXref_VerseAdd(w, 1, f.SrchIndexLow);
  }
}

void SrchXref_LoadAll(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  TFillReportScope report;
  f.MwpCntrl.RTFHeader.clear();
  w.BoxStart(1);
  f.SrchIndexLow = f.SrchIndexPtr + 1;
  f.SrchIndexHigh = f.SrchIndexPtr;
  if (Count(f) >= 1) {
    const TInt lower = f.MwpCntrl.LowerLimit, upper = f.MwpCntrl.UpperLimit;
    SrchXref_LoadBoxLow(w, f.ForwardMove ? lower : upper - lower);
    SrchXref_LoadBoxHigh(w);
  }
  w.BoxFinish();
  SrchXref_VersePosition(w, f.SrchIndexPtr - f.SrchIndexLow + 1);
}

void SrchXref_ProjectorMode(TVerseListView& w) {
  if (!w.ProjectorMode()) return;
  TMdiChildFields& f = w.F();
  TFillReportScope report;
  w.BoxWritable();
  TMwpCntrl& c = f.MwpCntrl;
  for (TInt guard = static_cast<TInt>(c.Paragraphs.size()); c.HighParagraph > 1 && guard > 0; --guard)
    SrchXref_VerseDelete(w, 1);
  f.SrchIndexLow = f.SrchIndexHigh = f.SrchIndexPtr;
  SrchXref_VerseAdd(w, 1, f.SrchIndexPtr);
  w.BoxStream();
}

bool SrchXref_VerseAdd(TVerseListView& w, TInt entry, TInt index) {
  TMdiChildFields& f = w.F();
  TMwpCntrl& c = f.MwpCntrl;
  const TInt v = Versions(f);
  const TInt countBefore = Count(f);
  const TInt p = v * (entry - 1) + 1;
  const TNotePtr primary = f.NotePtr;
  // One version as paragraph at; false when it left nothing there.
  auto one = [&](TInt at, bool alternate, bool more, TNotePtr version) {
    const std::size_t before = c.Paragraphs.size();
    const bool ok = LoadOne(w, alternate, at, index, more, version);
    return ok && c.Paragraphs.size() > before;
  };
  // The primary version first; the alternates only after it loaded.
  bool result = one(p, false, true, primary);
  if (Count(f) >= countBefore) {
    if (!result) {
      for (TInt j = 0; j < v; ++j) Placeholder(c, p + j);
    } else {
      const TInt alternates = static_cast<TInt>(f.AltVersions.size());
      for (TInt j = 0; j < alternates; ++j) {
        const bool more = j + 1 < alternates;
        result = one(p + 1 + j, f.FormId != ctVSN, more, f.AltVersions[static_cast<std::size_t>(j)]);
        if (!result) Placeholder(c, p + 1 + j);
      }
    }
  } else {
    // The loader dropped the entry from the list (a search candidate that is no hit): the
    // loaded range and the current index follow the shorter list.
    if (index <= f.SrchIndexHigh) --f.SrchIndexHigh;
    if (f.SrchIndexPtr > index) --f.SrchIndexPtr;
    const TInt count = Count(f);
    if (f.SrchIndexPtr > count) f.SrchIndexPtr = std::max<TInt>(count, 1);
    if (f.SrchIndexLow > f.SrchIndexHigh + 1) f.SrchIndexLow = f.SrchIndexHigh + 1;
    const TInt max = std::max<TInt>(count, 1);
    if (w.ScrollMax() > max) w.ScrollSetup(w.ScrollMin(), max, std::min(w.ScrollPos(), max));
    return false;
  }
  return result;
}

void SrchXref_VerseDelete(TVerseListView& w, TInt entry) {
  TMdiChildFields& f = w.F();
  const TInt v = Versions(f);
  const TInt p = v * (entry - 1) + 1;
  for (TInt n = 0; n < v; ++n) {
    if (p < 1 || p >= f.MwpCntrl.HighParagraph) return;  // never the header or the trailer
    MWPBox_ParaDelete(f.MwpCntrl, p);
  }
}

void SrchXref_VersePosition(TVerseListView& w, TInt entry) {
  TMdiChildFields& f = w.F();
  if (!f.MoveCaret) return;
  const TInt v = Versions(f);
  if (v > 1) entry = v * (entry - 1) + 1;
  w.BoxSetParNo(entry);
}

// ---- keys ------------------------------------------------------------------------------

namespace {

// Delete: the current entry leaves the list (and, in search windows, the search data after
// the entries moves down with it); the list becomes gVerseList. False when it closed.
bool DeleteCurrent(TVerseListView& w) {
  TMdiChildFields& f = w.F();
  TVerseListArray& list = f.VerseList;
  const TInt n = list.empty() ? 0 : list[0];
  if (n <= 1) {
    w.Close();
    return false;
  }
  const TInt verse = w.CurrentVerse();
  TInt index = 1;
  for (TInt i = 1; i <= n && i < static_cast<TInt>(list.size()); ++i)
    if (list[static_cast<std::size_t>(i)] == verse) {
      index = i;
      break;
    }
  // The elements after it: the verses, and in search windows the count of the search data
  // and the elements it counts.
  TInt end = n;
  if (f.FormId == ctSCH && n + 1 < static_cast<TInt>(list.size())) {
    const TInt m = list[static_cast<std::size_t>(n + 1)];
    end = std::min<TInt>(n + 1 + std::max<TInt>(m, 0), static_cast<TInt>(list.size()) - 1);
  }
  end = std::min<TInt>(end, static_cast<TInt>(list.size()) - 1);
  list.erase(list.begin() + index);
  if (static_cast<TInt>(list.size()) > end) list.resize(static_cast<std::size_t>(end));
  list[0] = n - 1;
  const TInt current = std::min<TInt>(index, n - 1);
  f.NoteNmbr = list[static_cast<std::size_t>(current)];
  if (f.SearchPtr > index) --f.SearchPtr;
  gVerseList.assign(list.begin(), list.begin() + std::min<std::size_t>(list.size(), static_cast<std::size_t>(n)));
  SrchXref_FormRefresh(w);
  return true;
}

}  // namespace

void SrchXref_FormKeyDown(TVerseListView& w, int& key, TShift shift) {
  TMdiChildFields& f = w.F();
  TInt target = w.ScrollPos();
  const bool ctrlAlone = shift.Ctrl && !shift.Alt && !shift.Shift;
  if (!gConfigScreenReader && ctrlAlone && (key == vk::VK_UP || key == vk::VK_DOWN)) {
    key = 0;
    return;
  }
  switch (key) {
    case vk::VK_ESCAPE:
      if (w.PopHistory()) {
        w.Refresh();
        w.BringToFront();
        key = 0;
      }
      return;
    case vk::VK_UP:
    case vk::VK_DOWN:
    case vk::VK_PRIOR:
    case vk::VK_NEXT: {
      if (!shift.None()) return;
      if (gConfigScreenReader) {
        w.CaretFollowsSelection();
        return;
      }
      const int code = key == vk::VK_UP ? 0 : key == vk::VK_DOWN ? 1 : key == vk::VK_PRIOR ? 2 : 3;
      key = 0;
      w.SmoothScroll(code);
      return;
    }
    case vk::VK_END:
    case vk::VK_HOME:
      if (!ctrlAlone) return;
      if (!Passage(f)) target = key == vk::VK_END ? w.ScrollMax() : w.ScrollMin();
      key = 0;
      break;
    case vk::VK_LEFT:
    case vk::VK_RIGHT:
      if (!shift.None()) return;
      target = key == vk::VK_LEFT ? std::max(w.ScrollPos() - w.ScrollSmallChange(), w.ScrollMin())
                               : std::min(w.ScrollPos() + w.ScrollSmallChange(), w.ScrollMax());
      key = 0;
      break;
    case vk::VK_DELETE:
      if (!shift.None() || Passage(f)) return;
      key = 0;
      DeleteCurrent(w);
      return;
    default: return;
  }
  if (target != w.ScrollPos()) w.ScrollMoveTo(target);
}
