#include "shell/documents/childlayout.h"

#include <algorithm>
#include <cstdlib>

bool KeepsTabStrip(TFormId kind, TNoteType noteType) {
  return kind <= ctVSN || (kind == ctNTS && (noteType == 0 || noteType == 1 || noteType == 4));
}

TChildLayout ChildControlsLayout(const TChildLayoutFacts& in) {
  TChildLayout out;
  out.PanelWidth = in.ClientWidth;
  int w = in.ClientWidth;
  int h = in.ClientHeight;
  if (!in.TabsWanted) {
    out.PanelHeight = 0;
    out.TabControlHeight = 0;
  } else {
    // An empty strip takes no height.
    out.PanelHeight = std::max(0, in.TabRows) * in.TabHeight;
    out.TabControlHeight = in.TabHeight;
  }
  if (out.PanelHeight != in.PanelHeight || out.TabControlHeight != in.TabControlHeight) {
    out.SetPanelVisible = true;
    out.PanelVisible = out.PanelHeight != 0;
  }
  if (KeepsTabStrip(in.Kind, in.NoteType)) {
    h = in.ClientHeight - out.PanelHeight;
  } else {
    out.PanelHeight = 0;
    out.TabControlHeight = 0;
    out.SetPanelVisible = true;
    out.PanelVisible = false;
  }
  if (in.Kind != ctNTS && !in.ScreenReader) w -= in.ScrollBarWidth;
  out.Box = {0, out.PanelHeight, std::max(0, w), std::max(0, h)};
  if (in.ScrollBarEnabled) {
    out.PlaceScrollBar = true;
    out.BoxOwnVScroll = in.ScreenReader;
    out.ScrollBar = {out.Box.left + out.Box.width, out.Box.top, in.ScrollBarWidth, out.Box.height};
  }
  return out;
}

bool RectInside(const Tiling::TRect& inner, const Tiling::TRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width && inner.top + inner.height <= outer.top + outer.height;
}

bool VrnStyleFollowResize(Tiling::TTileMain& m, const TVrnResizeFacts& in) {
  const Tiling::TRect area = Tiling::GetWindowChildSize(m);
  if (!RectInside(in.Window, area)) return false;
  const std::int32_t wh = in.Window.height, ww = in.Window.width;
  switch (in.Kind) {
    case ctXRF:
    case ctSCH:
      if (!in.NoteWindowExists) break;
      if (wh < area.height) m.vrnStyleHeight = wh;
      m.vrnStyleWidth = Tiling::UnScaleFormWidth(m, ww);
      break;
    case ctVSN:
      if (in.NoteWindowExists && wh < area.height) m.vrnStyleHeight = wh;
      m.vrnStyleWidth = Tiling::UnScaleFormWidth(m, area.width - ww);
      break;
    case ctNTS:
      m.vrnStyleHeight = area.height - wh;
      m.vrnStyleNoteWidth = Tiling::UnScaleFormWidth(m, in.NoteType == 4 ? ww : area.width - ww);
      break;
    default:
      break;
  }
  return true;
}

TInt SmoothScrollParNo(const TMwpCntrl& cntrl, int versions, TInt srchIndexLow, TInt c, bool scrollingUp) {
  const int v = std::max(1, versions);
  const TInt contentEnd = cntrl.HighParagraph;  // the trailer's number
  const TInt entries = contentEnd > 1 ? (contentEnd - 1) / v : 0;
  const auto index = [&](TInt entry) { return entry + srchIndexLow - 1; };
  TInt s = 0;
  for (TInt e = 1; e <= entries; ++e) {
    if (c == s) return index(e);
    for (TInt p = v * (e - 1) + 1; p <= v * e; ++p)
      if (p < static_cast<TInt>(cntrl.Paragraphs.size())) s += cntrl.Paragraphs[static_cast<std::size_t>(p)].Length;
    if (c < s) return -index(scrollingUp && e < entries ? e + 1 : e);
  }
  return index(std::max<TInt>(entries, 1));
}

TSmoothStep SmoothScrollStep(int code, TInt a, TInt b, TInt position, TInt minimum, TInt maximum, TInt parNo) {
  TSmoothStep step;
  bool open = true;
  TInt target = 0;
  const bool up = code == 0 || code == 2 || code == 6;
  const bool down = code == 1 || code == 3 || code == 7;
  if (up && (a == b || b <= 0)) {
    // The box is at its top: the scroll bar steps back (to the top with code 6). A page up
    // that moved the box to line 0 still takes the entry now at the top.
    if (code == 6) {
      open = false;
      target = minimum;
    } else if (code == 0 || a == b) {
      open = false;
      target = position - 1;
    }
  } else if (down && a == b) {
    // The box cannot scroll further: the scroll bar steps on, and loading goes on with it.
    open = false;
    target = code == 7 ? maximum : position + 1;
  }
  if (open) {
    target = parNo;
    if (target < 0) {
      step.CaretToLineB = true;
      if (code != 2 && code != 3) return step;  // Stop
      step.MoveCaret = false;
      target = -target;
    }
  }
  target = std::clamp(target, minimum, std::max(minimum, maximum));
  step.Target = target;
  if (position == target + 1) {
    step.Cmd = TSmoothStep::LineUp;
  } else if (target == position + 1) {
    step.Cmd = TSmoothStep::LineDown;
  } else if (target == position) {
    step.Cmd = TSmoothStep::VersePosition;
  } else {
    TInt d = std::abs(target - position);
    if (d < minimum || d <= 0) return step;
    d = std::min(d, maximum);
    step.LargeChange = d;
    step.Cmd = target >= position ? TSmoothStep::PageDown : TSmoothStep::PageUp;
  }
  return step;
}

int WheelNotches(int& accumulated, int delta) {
  accumulated += delta;
  const int notches = accumulated / 120;  // toward zero: the rest keeps its sign
  accumulated -= notches * 120;
  return notches;
}
