#include "shell/mainwindow/arrange.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/links/mediahooks.h"
#include "foundation/messages/startuplog.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/winsize.h"

namespace {

// One re-tiling at a time: placing windows resizes them, which would tile again.
bool gTiling = false;

struct TGuard {
  bool& flag;
  explicit TGuard(bool& f) : flag(f) { flag = true; }
  ~TGuard() { flag = false; }
};

// The windows a new one moves redraw only themselves: the window system repaints what a frame
// change covers and uncovers. Their resize handlers' desktop update nests inside this count, so
// its end does not stop and redraw the whole main window, tool bar and every window with it.
struct TOnlyWhatMoves {
  TMdiFormFields& f;
  explicit TOnlyWhatMoves(TMdiFormFields& fields) : f(fields) { ++f.DesktopUpdateCount; }
  ~TOnlyWhatMoves() {
    if (f.DesktopUpdateCount > 0) --f.DesktopUpdateCount;
  }
};

std::uint8_t ModuleCodeOf(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl) return 0;
  const TInt saved = gBibleCtl->GetModuleHandle();
  std::uint8_t code = 0;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) code = gBibleCtl->GetModuleCode();
  if (saved >= 0)
    gBibleCtl->SetModuleHandle(saved);
  else
    gBibleCtl->EndAccess();
  return code;
}

// The live windows in creation order with their records.
struct TLive {
  std::vector<TMdiChild*> children;
  Tiling::TTileWindows records;
  int IndexOf(const TMdiChild* child) const {
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i] == child) return static_cast<int>(i);
    return -1;
  }
};

TLive Collect() {
  TLive live;
  if (!MdiForm) return live;
  TMdiWindows& w = MdiWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (GetChild(cursor, child)) {
    const TMdiChildFields& f = w.Fields(child);
    Tiling::TTileWindow r;
    r.kind = static_cast<Tiling::TFormId>(f.FormId);
    r.noteType = f.NoteType;
    r.notePtr = f.NotePtr;
    r.moduleCode = ModuleCodeOf(f.NoteType, f.NotePtr);
    r.state = w.WindowState(child);
    r.ownMaximized = f.WindowMaximized;
    if (!w.Bounds(child, r.rect)) continue;
    live.children.push_back(child);
    live.records.push_back(r);
  }
  return live;
}

// Gives the windows their new frames, closes what tiling closed, then the order and focus.
void Apply(const TLive& before, const Tiling::TTileWindows& after, const Tiling::TTileOrder& order) {
  TMdiWindows& w = MdiWindows();
  for (std::size_t i = 0; i < after.size(); ++i)
    if (!after[i].closedByTiling && !(after[i].rect == before.records[i].rect)) w.SetBounds(before.children[i], after[i].rect);
  for (const int i : order.toFront)
    if (i >= 0 && i < static_cast<int>(after.size()) && !after[static_cast<std::size_t>(i)].closedByTiling)
      w.ToFront(before.children[static_cast<std::size_t>(i)]);
  if (order.focus >= 0 && order.focus < static_cast<int>(after.size()) &&
      !after[static_cast<std::size_t>(order.focus)].closedByTiling)
    w.Focus(before.children[static_cast<std::size_t>(order.focus)]);
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i].closedByTiling) w.Close(before.children[i]);
}

void StoreVrnStyle(const Tiling::TTileMain& m) {
  MdiForm->f.VrnStyleHeight = m.vrnStyleHeight;
  MdiForm->f.VrnStyleWidth = m.vrnStyleWidth;
  MdiForm->f.VrnStyleNoteWidth = m.vrnStyleNoteWidth;
}

bool EditorInHyperTextMode() {
  const auto& mode = ChildDisplays().EditorHyperTextMode;
  return mode && mode();
}

// The minimised windows over the others.
void MinimisedToFront(const TLive& live) {
  for (std::size_t i = 0; i < live.records.size(); ++i)
    if (live.records[i].state == Tiling::TWinState::Minimized) MdiWindows().ToFront(live.children[i]);
}

// Places one window (index, -1 all) by the mode; answers whether anything was arranged.
void Arrange(int mode, TLive& live, int child) {
  Tiling::TTileMain m = CurrentTileMain();
  Tiling::TTileWindows after = live.records;
  Tiling::TTileOrder order;
  switch (mode) {
    case 1: order = Tiling::TileCascade(m, after); break;
    case 2: order = Tiling::TileHorizontal(m, after, child); break;
    case 3: order = Tiling::TileVertical(m, after, child); break;
    case 4: order = Tiling::TileVerticalHorizontal(m, after, child); break;
    case 5:
      order = Tiling::TileVRNStyle(m, after, child);
      StoreVrnStyle(m);
      break;
    case 6: Tiling::TileSingleWindow(m, after); break;
    case 7: order = Tiling::TileCustomCascadeChild(m, MdiForm->f.CustomCascade, after, child, child); break;
    default: return;
  }
  if (child < 0) Tiling::TileMaximized(m, after);
  Apply(live, after, order);
  for (std::size_t i = 0; i < after.size(); ++i) live.records[i] = after[i];
}

}  // namespace

Tiling::TTileMain CurrentTileMain() {
  Tiling::TTileMain m = TileMainOf(CurrentWinSizeFacts());
  if (MdiForm) {
    m.vrnStyleHeight = MdiForm->f.VrnStyleHeight;
    m.vrnStyleWidth = MdiForm->f.VrnStyleWidth;
    m.vrnStyleNoteWidth = MdiForm->f.VrnStyleNoteWidth;
  }
  return m;
}

Tiling::TTileWindows TileRecords() { return Collect().records; }

void TileWindow() {
  if (gTiling || !MdiForm || EditorInHyperTextMode()) return;
  TGuard guard(gTiling);
  TLive live = Collect();
  if (live.children.empty()) return;
  const int mode = MdiForm->f.WindowMode;
  if (mode >= 1 && mode <= 6) {
    Arrange(mode, live, -1);
  } else {
    // Custom cascade and no mode leave the windows where they are, their own maximise aside.
    const Tiling::TTileMain m = CurrentTileMain();
    Tiling::TTileWindows after = live.records;
    Tiling::TileMaximized(m, after);
    Apply(live, after, {});
  }
  MinimisedToFront(live);
  MediaHooks().MultiMediaToFront();
  MdiWindows().EditorToFront();
}

void TileWindowNew(TMdiChild* child) {
  if (gTiling || !MdiForm || EditorInHyperTextMode()) return;
  TGuard guard(gTiling);
  TOnlyWhatMoves quiet(MdiForm->f);
  TLive live = Collect();
  const int index = live.IndexOf(child);
  if (index < 0) return;
  switch (const int mode = MdiForm->f.WindowMode) {
    case 2:
    case 3:
    case 4:
      // Every window takes its slot again: the new one alone in the first slot would cover
      // part of the window there and leave the rest of it showing below.
      Arrange(mode, live, -1);
      break;
    case 5:
      Arrange(mode, live, index);
      break;
    case 6:
      Arrange(6, live, -1);
      break;
    case 7:
      // Against the windows before it: at creation every other window, on a switch of mode
      // the ones already placed.
      Arrange(7, live, index);
      MdiWindows().ToFront(child);
      break;
    default: {
      // The cascade's next step in the usable area (the platform's own placer knows nothing
      // of the panel and puts a window where only its title bar shows).
      // Set even where it is already: a window never placed is placed by the platform when
      // it is first shown.
      Tiling::TTileWindows after = live.records;
      Tiling::CascadeNewWindow(CurrentTileMain(), after, index);
      const Tiling::TTileWindow& placed = after[static_cast<std::size_t>(index)];
      if (Tiling::WindowStateIsNormal(placed)) MdiWindows().SetBounds(child, placed.rect);
      break;
    }
  }
}

void TileRestoreMaximizedWindows() {
  if (!MdiForm) return;
  TLive live = Collect();
  for (std::size_t i = 0; i < live.children.size(); ++i) {
    TMdiChildFields& f = MdiWindows().Fields(live.children[i]);
    if (!f.WindowMaximized) continue;
    f.WindowMaximized = false;
    if (f.NormalWidth > 0 && f.NormalHeight > 0)
      MdiWindows().SetBounds(live.children[i], {f.NormalLeft, f.NormalTop, f.NormalWidth, f.NormalHeight});
  }
}

void TileVRNCloseExcessWindows() {
  if (!MdiForm) return;
  TLive live = Collect();
  Tiling::TTileWindows after = live.records;
  Tiling::TileVRNCloseExcessWindows(after);
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i].closedByTiling) MdiWindows().Close(live.children[i]);
}

void TileMinimized() {
  if (!MdiForm) return;
  const TLive live = Collect();
  MinimisedToFront(live);
  if (TMdiChild* active = GetActiveChild()) MdiWindows().Focus(active);
}

void TileCustomCascade(bool show) {
  if (!MdiForm) return;
  TLive live = Collect();
  const Tiling::TTileMain m = CurrentTileMain();
  for (std::size_t i = 0; i < live.children.size(); ++i) {
    Tiling::TRect r = live.records[i].rect;
    if (show) {
      r.left = Tiling::ScaleFormLeft(m, r.left);
      r.width = Tiling::ScaleFormWidth(m, r.width);
    } else {
      r.left = Tiling::UnScaleFormLeft(m, r.left);
      r.width = Tiling::UnScaleFormWidth(m, r.width);
    }
    if (!(r == live.records[i].rect)) MdiWindows().SetBounds(live.children[i], r);
  }
}

void CustomCascadeSetWindowPosition() {
  if (!MdiForm) return;
  TGuard guard(gTiling);
  TLive live = Collect();
  Tiling::TTileWindows after = live.records;
  const Tiling::TTileOrder order = Tiling::CustomCascadeSetWindowPosition(CurrentTileMain(), after);
  Apply(live, after, order);
}

void CustomCascadeStoreWindow(TMdiChild* child) {
  if (!MdiForm) return;
  const TLive live = Collect();
  int index = live.IndexOf(child);
  Tiling::TTileWindows windows = live.records;
  Tiling::TTileWindow own;
  if (index < 0) {
    // A closing window is no longer listed: stored from its own frame.
    const TMdiChildFields& f = MdiWindows().Fields(child);
    own.kind = static_cast<Tiling::TFormId>(f.FormId);
    own.noteType = f.NoteType;
    own.notePtr = f.NotePtr;
    own.moduleCode = ModuleCodeOf(f.NoteType, f.NotePtr);
    if (!MdiWindows().Bounds(child, own.rect)) return;
  } else {
    own = windows[static_cast<std::size_t>(index)];
  }
  if (own.ownMaximized) return;
  const Tiling::TTileMain m = CurrentTileMain();
  Tiling::TRect r = own.rect;
  r.left = Tiling::UnScaleFormLeft(m, r.left);
  r.width = Tiling::UnScaleFormWidth(m, r.width);
  Tiling::CustomCascadeUpdate(MdiForm->f.CustomCascade, windows, index,
                              Tiling::CustomCascadeWriteValue(Tiling::CustomCascadeType(own), r));
}

void CustomCascadeUpdate() {
  if (MdiForm) std::sort(MdiForm->f.CustomCascade.begin(), MdiForm->f.CustomCascade.end());
}

void TileVrnStyleInitial() {
  if (!MdiForm) return;
  Tiling::TTileMain m = CurrentTileMain();
  Tiling::TileVrnStyleInitial(m);
  StoreVrnStyle(m);
}
