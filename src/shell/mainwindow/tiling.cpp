#include "shell/mainwindow/tiling.h"

#include <algorithm>

#include "engine/text/engstrings.h"

namespace Tiling {

namespace {

constexpr const char* kClassNames[] = {"ccNone", "ccGrk", "ccHeb", "ccTpc", "ccNts",
                                       "ccVsn",  "ccSch", "ccXrf", "ccDct"};
constexpr std::uint8_t ntGRK = 0, ntHEB = 1, ntTPC = 2, ntNTS = 4;
constexpr std::uint8_t kDictionaryCode = 8;

bool IsDocument(const TTileWindow& w) { return w.kind <= ctNTS; }
// The windows the counts of TileCount take in: normal, not excluded, no image.
bool IsCounted(const TTileWindow& w) { return WindowStateIsNormal(w) && !w.excluded && IsDocument(w); }

// Divisions toward minus and plus infinity (the divisor above 0).
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  std::size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

TRect GetWindowSize(const TTileMain& m) {
  TRect r{0, 0, m.clientWidth - 5, m.clientHeight - 5};
  if (m.statusShown) r.height -= m.statusHeight;
  if (m.toolBarShown) r.height -= m.toolBarHeight;
  return r;
}

TRect GetWindowChildSize(const TTileMain& m) {
  TRect r = GetWindowSize(m);
  if (m.panelWidth > 0) {
    r.left = m.panelWidth;
    r.width = m.clientWidth - r.left - 5;
  }
  r.top = 0;
  return r;
}

TRect GetClientAreaLocation(const TTileMain& m) {
  TRect r{m.windowLeft, m.windowHeight - m.clientHeight, m.clientWidth, m.clientHeight};
  if (m.toolBarShown) {
    r.top += m.toolBarHeight;
    r.height -= m.toolBarHeight;
  }
  if (m.statusShown) r.height -= m.statusHeight;
  return r;
}

// Scaling rounds down and unscaling up, so that scaling an unscaled value gives it back:
// a rectangle saved free of the panel and loaded again is the one the window had.
std::int32_t ScaleFormWidth(const TTileMain& m, std::int32_t w) {
  if (m.panelWidth <= 0 || m.clientWidth <= 0) return w;
  return static_cast<std::int32_t>(FloorDiv(static_cast<std::int64_t>(w) * (m.clientWidth - m.panelWidth), m.clientWidth));
}

std::int32_t ScaleFormLeft(const TTileMain& m, std::int32_t x) {
  return ScaleFormWidth(m, x) + (m.panelWidth > 0 ? m.panelWidth : 0);
}

std::int32_t UnScaleFormWidth(const TTileMain& m, std::int32_t w) {
  if (m.panelWidth <= 0 || m.clientWidth - m.panelWidth <= 0) return w;
  return static_cast<std::int32_t>(CeilDiv(static_cast<std::int64_t>(w) * m.clientWidth, m.clientWidth - m.panelWidth));
}

std::int32_t UnScaleFormLeft(const TTileMain& m, std::int32_t x) {
  return UnScaleFormWidth(m, x - (m.panelWidth > 0 ? m.panelWidth : 0));
}

void AdjustDimensions(const TTileMain& m, TRect& r) { r = FitInArea(r, GetWindowChildSize(m)); }

TRect FitInArea(TRect r, const TRect& area) {
  r.width = std::min(r.width, area.width);
  r.height = std::min(r.height, area.height);
  // At most what is left of the area beyond the edge, and never less than a window a user can
  // take hold of: one that would be cut below that moves back into the area instead.
  const std::int32_t right = area.left + area.width, bottom = area.top + area.height;
  r.left = std::max(std::min(r.left, right - std::min(r.width, kMinShownWidth)), area.left);
  r.top = std::max(std::min(r.top, bottom - std::min(r.height, kMinShownHeight)), area.top);
  if (r.left + r.width > right) r.width = right - r.left;
  if (r.top + r.height > bottom) r.height = bottom - r.top;
  return r;
}

bool WindowStateIsNormal(const TTileWindow& w) { return w.state == TWinState::Normal && !w.ownMaximized; }

void TileAssign(const TTileMain& m, TTileWindow& w, std::int32_t top, std::int32_t left, std::int32_t width,
                std::int32_t height) {
  if (!WindowStateIsNormal(w)) return;
  const TRect area = GetWindowChildSize(m);
  w.rect = {left + area.left, top + area.top, width, height};
}

void TileCount(const TTileWindows& windows, int& notes, int& others) {
  notes = others = 0;
  for (const TTileWindow& w : windows) {
    if (!WindowStateIsNormal(w) || w.excluded) continue;
    if (w.kind == ctNTS)
      ++notes;
    else if (w.kind <= ctVSN)
      ++others;
  }
}

TTileOrder SetWindowPosition(const TTileMain& m, const TTileWindows& windows) {
  const TRect area = GetWindowChildSize(m);
  TTileOrder order;
  for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
    const TTileWindow& w = windows[i];
    if (WindowStateIsNormal(w) && IsDocument(w) && w.rect.height != area.height && w.rect.width != area.width)
      order.toFront.push_back(i);
  }
  for (int i = 0; i < static_cast<int>(windows.size()); ++i)
    if (!WindowStateIsNormal(windows[i]) || windows[i].kind == ctIMG) order.toFront.push_back(i);
  return order;
}

void TileMaximized(const TTileMain& m, TTileWindows& windows) {
  const TRect area = GetWindowChildSize(m);
  for (TTileWindow& w : windows) {
    if (!w.ownMaximized) continue;
    w.rect.left = area.left;
    w.rect.width = area.width;
  }
}

TTileOrder TileCascade(const TTileMain& m, TTileWindows& windows) {
  // The platform's cascade: one title bar per step from the top-left, every window the same
  // size so that the last one still fits.
  const TRect size = GetWindowSize(m);
  int n = 0;
  for (const TTileWindow& w : windows)
    if (IsCounted(w)) ++n;
  const std::int32_t shift = n > 0 ? (n - 1) * m.titleBarHeight : 0;
  const std::int32_t width = std::max(size.width - shift, size.width / 2);
  const std::int32_t height = std::max(size.height - shift, size.height / 2);
  TTileOrder order;
  int i = 0;
  for (int k = 0; k < static_cast<int>(windows.size()); ++k) {
    TTileWindow& w = windows[k];
    if (!IsCounted(w)) continue;
    w.rect = {size.left + i * m.titleBarHeight, size.top + i * m.titleBarHeight, width, height};
    order.toFront.push_back(k);
    ++i;
  }
  if (m.panelWidth > 0) {
    for (TTileWindow& w : windows) {
      if (w.state != TWinState::Normal) continue;
      if (w.rect.left + m.panelWidth + w.rect.width > size.width)
        w.rect.width = std::min(w.rect.width - m.panelWidth, ScaleFormWidth(m, w.rect.width));
      w.rect.left += m.panelWidth;
    }
  }
  return order;
}

void CascadeNewWindow(const TTileMain& m, TTileWindows& windows, int child) {
  if (child < 0 || child >= static_cast<int>(windows.size())) return;
  TTileWindow& w = windows[static_cast<std::size_t>(child)];
  if (!WindowStateIsNormal(w)) return;
  const TRect area = GetWindowChildSize(m);
  TRect r{area.left, area.top, std::min(w.rect.width, area.width), std::min(w.rect.height, area.height)};
  for (int i = child - 1; i >= 0; --i) {
    const TTileWindow& before = windows[static_cast<std::size_t>(i)];
    if (!IsCounted(before)) continue;
    const TRect step{before.rect.left + m.titleBarHeight, before.rect.top + m.titleBarHeight, r.width, r.height};
    if (step.left >= area.left && step.top >= area.top && step.left + step.width <= area.left + area.width &&
        step.top + step.height <= area.top + area.height)
      r = step;
    break;
  }
  w.rect = r;
}

namespace {

// Horizontal and Vertical: slots of equal size along one axis.
TTileOrder TileStrips(const TTileMain& m, TTileWindows& windows, int child, bool horizontal) {
  int notes = 0, others = 0;
  TileCount(windows, notes, others);
  const int n = notes + others;
  if (n == 0) return {};
  const TRect area = GetWindowChildSize(m);
  const auto place = [&](TTileWindow& w, int i) {
    if (horizontal)
      TileAssign(m, w, i * area.height / n, 0, area.width, area.height / n);
    else
      TileAssign(m, w, 0, i * area.width / n, area.width / n, area.height);
  };
  if (child >= 0) {
    place(windows[child], 0);
    return {};
  }
  int i = 0;
  for (TTileWindow& w : windows)
    if (IsCounted(w)) place(w, i++);
  return SetWindowPosition(m, windows);
}

}  // namespace

TTileOrder TileHorizontal(const TTileMain& m, TTileWindows& windows, int child) {
  return TileStrips(m, windows, child, true);
}

TTileOrder TileVertical(const TTileMain& m, TTileWindows& windows, int child) {
  return TileStrips(m, windows, child, false);
}

TTileOrder TileVerticalHorizontal(const TTileMain& m, TTileWindows& windows, int child) {
  int notes = 0, others = 0;
  TileCount(windows, notes, others);
  if (others == 0) return TileHorizontal(m, windows, child);
  if (notes == 0) return TileVertical(m, windows, child);
  const TRect area = GetWindowChildSize(m);
  const auto placeOther = [&](TTileWindow& w, int i) {
    TileAssign(m, w, 0, i * (area.width / others), area.width / others, area.height / 2);
  };
  const auto placeNote = [&](TTileWindow& w, int j) {
    TileAssign(m, w, area.height / 2 + j * (area.height / (2 * notes)), 0, area.width, area.height / (2 * notes));
  };
  if (child >= 0) {
    TTileWindow& w = windows[child];
    if (w.kind == ctNTS)
      placeNote(w, 0);
    else if (w.kind <= ctVSN)
      placeOther(w, 0);
    return {};
  }
  int i = 0, j = 0;
  for (TTileWindow& w : windows) {
    if (!IsCounted(w)) continue;
    if (w.kind == ctNTS)
      placeNote(w, j++);
    else
      placeOther(w, i++);
  }
  return SetWindowPosition(m, windows);
}

namespace {

// The VRN style's groups: A cross references and search results, B passages, C notes
// modules, D other note windows; -1 for images.
int VrnGroup(const TTileWindow& w) {
  switch (w.kind) {
    case ctXRF:
    case ctSCH: return 0;
    case ctVSN: return 1;
    case ctNTS: return w.noteType == ntNTS ? 2 : 3;
    default: return -1;
  }
}

}  // namespace

void TileVRNCloseExcessWindows(TTileWindows& windows) {
  int last[4] = {-1, -1, -1, -1};
  for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
    const TTileWindow& w = windows[i];
    if (WindowStateIsNormal(w) && !w.excluded && !w.closedByTiling && VrnGroup(w) >= 0) last[VrnGroup(w)] = i;
  }
  for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
    TTileWindow& w = windows[i];
    if (WindowStateIsNormal(w) && !w.excluded && VrnGroup(w) >= 0 && last[VrnGroup(w)] != i) w.closedByTiling = true;
  }
}

bool TileCheckVrnStyleParms(TTileMain& m) {
  const TRect area = GetWindowSize(m);
  const std::int32_t maxWidth = static_cast<std::int32_t>(static_cast<std::int64_t>(area.width) * 1000 / 1000);
  const std::int32_t h = area.height;
  const std::int32_t high = static_cast<std::int32_t>(static_cast<std::int64_t>(h) * 900 / 1000), low = h - high;
  bool changed = false;
  const auto limit = [&](std::int32_t& v, std::int32_t lo, std::int32_t hi) {
    const std::int32_t was = v;
    v = std::max(lo, std::min(v, hi));
    changed |= v != was;
  };
  limit(m.vrnStyleWidth, 0, maxWidth);
  limit(m.vrnStyleNoteWidth, 0, maxWidth);
  limit(m.vrnStyleHeight, low, high);
  return changed;
}

void TileVrnStyleInitial(TTileMain& m) {
  const TRect area = GetWindowChildSize(m);
  m.vrnStyleWidth = area.width / 2;
  // The note pane as wide, as a desktop's width sets both: left at 0 it had no width at all.
  m.vrnStyleNoteWidth = m.vrnStyleWidth;
  m.vrnStyleHeight = area.height / 3;
}

TTileOrder TileVRNStyle(TTileMain& m, TTileWindows& windows, int child) {
  TileVRNCloseExcessWindows(windows);
  int notes = 0, others = 0;
  for (const TTileWindow& w : windows) {
    if (!IsCounted(w) || w.closedByTiling) continue;
    (w.kind == ctNTS ? notes : others)++;
  }
  TileCheckVrnStyleParms(m);
  const TRect area = GetWindowChildSize(m);
  // A pane holding a window keeps a width a user can take hold of: a pane width of 0 or the
  // whole area (a window dragged across it, a desktop saved so) left a new window 0 wide.
  bool held[4] = {false, false, false, false};
  for (const TTileWindow& w : windows)
    if (IsCounted(w) && !w.closedByTiling && VrnGroup(w) >= 0) held[VrnGroup(w)] = true;
  const auto usable = [&](std::int32_t v, bool left, bool right) {
    if (area.width <= 0) return v;
    const std::int32_t least = std::min(kMinShownWidth, area.width / 2);
    return std::clamp(v, left ? least : 0, right ? area.width - least : area.width);
  };
  const std::int32_t W = usable(ScaleFormWidth(m, m.vrnStyleWidth), held[0], held[1]);
  const std::int32_t N = usable(ScaleFormWidth(m, m.vrnStyleNoteWidth), held[2], held[3]);
  const std::int32_t upper = notes == 0 ? area.height : m.vrnStyleHeight;
  const std::int32_t lower = notes == 0 ? 0 : area.height - m.vrnStyleHeight;
  const auto place = [&](TTileWindow& w) {
    switch (VrnGroup(w)) {
      case 0: TileAssign(m, w, 0, 0, W, upper); break;
      case 1: TileAssign(m, w, 0, W, area.width - W, upper); break;
      case 2: TileAssign(m, w, upper, area.width - N, N, lower); break;
      case 3: TileAssign(m, w, upper, 0, area.width - N, lower); break;
      default: break;
    }
  };
  if (child >= 0) {
    if (!windows[child].closedByTiling) place(windows[child]);
    return {};
  }
  for (TTileWindow& w : windows)
    if (!w.closedByTiling && !w.excluded) place(w);
  TTileWindows open;
  std::vector<int> index;
  for (int i = 0; i < static_cast<int>(windows.size()); ++i)
    if (!windows[i].closedByTiling) {
      open.push_back(windows[i]);
      index.push_back(i);
    }
  TTileOrder order = SetWindowPosition(m, open);
  for (int& i : order.toFront) i = index[i];
  return order;
}

void TileSingleWindow(const TTileMain& m, TTileWindows& windows) {
  const TRect area = GetWindowChildSize(m);
  for (TTileWindow& w : windows) {
    if (!WindowStateIsNormal(w) || w.kind == ctIMG) continue;
    TileAssign(m, w, 0, 0, area.width, area.height);
    w.singleWidth = area.width;
    w.singleHeight = area.height;
  }
}

TCustomCascade CustomCascadeType(TFormId kind, std::uint8_t noteType, std::uint8_t moduleCode) {
  switch (kind) {
    case ctVSN: return ccVsn;
    case ctSCH: return ccSch;
    case ctXRF: return ccXrf;
    case ctNTS:
      if (noteType == ntGRK) return ccGrk;
      if (noteType == ntHEB) return ccHeb;
      if (noteType == ntTPC) return moduleCode == kDictionaryCode ? ccDct : ccTpc;
      if (noteType == ntNTS) return ccNts;
      return ccNone;
    default: return ccNone;
  }
}

std::string CustomCascadeID(TCustomCascade c) {
  return c >= ccNone && c <= ccDct ? kClassNames[c] : kClassNames[ccNone];
}

void CustomCascadeReadValue(const std::string& line, TCustomCascade& c, TRect& r) {
  const std::string first = DllMisc::Token(line, 1);
  c = ccNone;
  bool named = false;
  for (int k = 0; k <= ccDct; ++k)
    if (first == kClassNames[k]) {
      c = static_cast<TCustomCascade>(k);
      named = true;
    }
  if (!named && IsNumber(first)) {
    const int k = std::stoi(first);
    c = k >= ccNone && k <= ccDct ? static_cast<TCustomCascade>(k) : ccNone;
  }
  r.top = TokenInt(line, 2);
  r.left = TokenInt(line, 3);
  r.height = TokenInt(line, 4);
  r.width = TokenInt(line, 5);
}

std::string CustomCascadeWriteValue(TCustomCascade c, const TRect& r) {
  if (c == ccNone) return "";
  return CustomCascadeID(c) + " " + std::to_string(r.top) + " " + std::to_string(r.left) + " " +
         std::to_string(r.height) + " " + std::to_string(r.width);
}

bool CustomCascadeGet(const TStringList& store, TCustomCascade c, TRect& r) {
  for (const std::string& line : store) {
    if (DllMisc::Token(line, 1) != CustomCascadeID(c)) continue;
    TCustomCascade read = ccNone;
    CustomCascadeReadValue(line, read, r);
    return true;
  }
  return false;
}

void CustomCascadeUpdate(TStringList& store, const TTileWindows& windows, int child, const std::string& line) {
  if (line.empty()) return;
  TCustomCascade c = ccNone;
  TRect r;
  CustomCascadeReadValue(line, c, r);
  if (c == ccNone) return;
  bool otherOpen = false;
  for (int i = 0; i < static_cast<int>(windows.size()); ++i)
    if (i != child && CustomCascadeType(windows[i]) == c) otherOpen = true;
  for (std::string& stored : store) {
    TCustomCascade sc = ccNone;
    TRect old;
    if (DllMisc::Token(stored, 1) != CustomCascadeID(c)) continue;
    CustomCascadeReadValue(stored, sc, old);
    if (otherOpen) {
      old.width = r.width;
      old.height = r.height;
      stored = CustomCascadeWriteValue(c, old);
    } else {
      stored = CustomCascadeWriteValue(c, r);
    }
    return;
  }
  store.push_back(CustomCascadeWriteValue(c, r));
  std::sort(store.begin(), store.end());
}

TTileOrder TileCustomCascadeChild(const TTileMain& m, const TStringList& store, TTileWindows& windows, int child,
                                  int limit) {
  if (child >= 0 && child < static_cast<int>(windows.size())) {
    TTileWindow& w = windows[child];
    const TCustomCascade c = CustomCascadeType(w);
    if (c != ccNone) {
      const TRect area = GetWindowChildSize(m);
      int sameClass = -1, sameKind = -1, any = -1;
      const int end = std::min<int>(limit, static_cast<int>(windows.size()));
      for (int i = 0; i < end; ++i) {
        const TTileWindow& o = windows[i];
        if (i == child || !WindowStateIsNormal(o)) continue;
        if (CustomCascadeType(o) == c) sameClass = i;
        if (o.kind == w.kind) sameKind = i;
        any = i;
      }
      int anchor = sameClass;
      TRect stored;
      if (anchor < 0 && CustomCascadeGet(store, c, stored)) {
        TRect r{ScaleFormLeft(m, stored.left), stored.top + area.top, ScaleFormWidth(m, stored.width), stored.height};
        AdjustDimensions(m, r);
        w.rect = r;
      } else {
        if (anchor < 0) anchor = sameKind >= 0 ? sameKind : any;
        if (anchor >= 0) {
          // The anchor's position is already in area coordinates, the panel included.
          const TRect& a = windows[anchor].rect;
          TRect r{a.left + 20, a.top + 20, a.width, a.height};
          if (r.left + r.width > area.left + area.width) r.width = area.left + area.width - r.left;
          if (r.top + r.height > area.top + area.height) r.height = area.top + area.height - r.top;
          w.rect = r;
        }
      }
    }
  }
  return CustomCascadeSetWindowPosition(m, windows);
}

TTileOrder CustomCascadeSetWindowPosition(const TTileMain& m, TTileWindows& windows) {
  std::vector<int> normal;
  for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
    if (!WindowStateIsNormal(windows[i])) continue;
    AdjustDimensions(m, windows[i].rect);
    normal.push_back(i);
  }
  const auto areaOf = [&](int i) { return static_cast<std::int64_t>(windows[i].rect.width) * windows[i].rect.height; };
  const auto distance = [&](int i) {
    const std::int64_t l = windows[i].rect.left, t = windows[i].rect.top;
    return l * l + t * t;
  };
  std::stable_sort(normal.begin(), normal.end(), [&](int a, int b) {
    if (areaOf(a) != areaOf(b)) return areaOf(a) > areaOf(b);
    return distance(a) < distance(b);
  });
  TTileOrder order;
  order.toFront = normal;
  if (!normal.empty()) order.focus = normal.back();
  return order;
}

}  // namespace Tiling
