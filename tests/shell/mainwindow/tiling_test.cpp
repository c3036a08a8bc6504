// labels: unit tiling windows
// Tiling arithmetic per window mode over small window sets: the numbers of the design,
// minimised, own-maximised, excluded and image windows left alone, the VRN style's clean-up,
// Quick Study scaling and the custom-cascade store and placement.
#include <gtest/gtest.h>

#include "foundation/messages/errors.h"
#include "shell/mainwindow/tiling.h"

using namespace Tiling;

namespace {

TTileWindow Win(TFormId kind, std::uint8_t noteType = 5, TRect rect = {1, 1, 50, 50}) {
  TTileWindow w;
  w.kind = kind;
  w.noteType = noteType;
  w.rect = rect;
  return w;
}

// A client whose usable area is exactly width x height (the 5-pixel margins added back).
TTileMain Client(int width, int height, int panel = 0) {
  TTileMain m;
  m.clientWidth = width + 5;
  m.clientHeight = height + 5;
  m.panelWidth = panel;
  return m;
}

TEST(TilingGeometry, AreasAndQuickStudyScaling) {
  TTileMain m;
  m.clientWidth = 1000;
  m.clientHeight = 700;
  m.toolBarShown = true;
  m.toolBarHeight = 30;
  m.statusShown = true;
  m.statusHeight = 20;
  m.windowLeft = 40;
  m.windowHeight = 760;
  EXPECT_EQ(GetWindowSize(m), (TRect{0, 0, 995, 645}));
  EXPECT_EQ(GetWindowChildSize(m), (TRect{0, 0, 995, 645}));
  EXPECT_EQ(GetClientAreaLocation(m), (TRect{40, 90, 1000, 650}));
  m.panelWidth = 200;
  EXPECT_EQ(GetWindowChildSize(m), (TRect{200, 0, 795, 645}));
  // Panel 200 in a client 1000 wide: left 100 width 500 become 280 and 400, and back.
  EXPECT_EQ(ScaleFormLeft(m, 100), 280);
  EXPECT_EQ(ScaleFormWidth(m, 500), 400);
  EXPECT_EQ(UnScaleFormLeft(m, 280), 100);
  EXPECT_EQ(UnScaleFormWidth(m, 400), 500);
  m.panelWidth = 0;
  EXPECT_EQ(ScaleFormLeft(m, 100), 100);
  EXPECT_EQ(UnScaleFormWidth(m, 500), 500);
}

// A frame saved free of the panel and scaled again at the next load is the frame it was, for
// every frame and panel (before, both directions rounded down: a window at 267 was saved at
// 98 and came back at 266, two pixels lost at every start and exit).
TEST(TilingGeometry, AFrameUnscaledAndScaledAgainIsTheSame) {
  for (const auto& [client, panel] : {std::pair{1147, 184}, {918, 153}, {1000, 200}, {640, 139}}) {
    TTileMain m;
    m.clientWidth = client;
    m.panelWidth = panel;
    for (std::int32_t x = -50; x <= client; ++x) {
      ASSERT_EQ(ScaleFormLeft(m, UnScaleFormLeft(m, x)), x) << client << "/" << panel << " left " << x;
      ASSERT_EQ(ScaleFormWidth(m, UnScaleFormWidth(m, x)), x) << client << "/" << panel << " width " << x;
    }
  }
}

// The right and bottom edges stop at the area's own edges, also with the panel open (the
// text's "area width - left + 1" shrank windows by the panel's width and overran by one).
TEST(TilingGeometry, AdjustDimensionsKeepsWindowsInsideTheArea) {
  const struct {
    int panel;
    TRect in, out;
  } cases[] = {
      {0, {10, 10, 100, 100}, {10, 10, 100, 100}},
      {0, {-5, -7, 100, 100}, {0, 0, 100, 100}},
      {0, {900, 0, 200, 100}, {900, 0, 100, 100}},     // area 1000 wide: right edge 1000
      {0, {0, 550, 100, 100}, {0, 550, 100, 50}},      // area 600 high
      {200, {300, 0, 900, 100}, {300, 0, 700, 100}},   // panel open: area 200..1000
      {200, {100, 0, 300, 100}, {200, 0, 300, 100}},   // moved right of the panel
      {200, {700, 0, 300, 100}, {700, 0, 300, 100}},   // touches the right edge: unchanged
  };
  for (const auto& c : cases) {
    TTileMain m = Client(1000, 600);
    if (c.panel) {
      m.panelWidth = c.panel;
      m.clientWidth = 1005;  // usable area 200..1000
    }
    TRect r = c.in;
    AdjustDimensions(m, r);
    EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top << " panel " << c.panel;
  }
}

TEST(TilingModes, HorizontalVerticalAndBoth) {
  struct Expect {
    std::vector<TRect> rects;
  };
  const TTileMain m600 = Client(900, 600), m601 = Client(900, 601);
  // Three horizontal windows in 600 pixels: tops 0, 200, 400, heights 200; in 601 too.
  for (const TTileMain& m : {m600, m601}) {
    TTileWindows w = {Win(ctVSN), Win(ctNTS, 4), Win(ctSCH)};
    TileHorizontal(m, w);
    EXPECT_EQ(w[0].rect, (TRect{0, 0, 900, 200}));
    EXPECT_EQ(w[1].rect, (TRect{0, 200, 900, 200}));
    EXPECT_EQ(w[2].rect, (TRect{0, 400, 900, 200}));
  }
  TTileWindows v = {Win(ctVSN), Win(ctVSN), Win(ctXRF)};
  TileVertical(m600, v);
  EXPECT_EQ(v[0].rect, (TRect{0, 0, 300, 600}));
  EXPECT_EQ(v[1].rect, (TRect{300, 0, 300, 600}));
  EXPECT_EQ(v[2].rect, (TRect{600, 0, 300, 600}));
  // Two others side by side in the upper half, three notes stacked in the lower half.
  TTileWindows vh = {Win(ctNTS, 0), Win(ctVSN), Win(ctNTS, 4), Win(ctSCH), Win(ctNTS, 2)};
  TileVerticalHorizontal(m600, vh);
  EXPECT_EQ(vh[1].rect, (TRect{0, 0, 450, 300}));
  EXPECT_EQ(vh[3].rect, (TRect{450, 0, 450, 300}));
  EXPECT_EQ(vh[0].rect, (TRect{0, 300, 900, 100}));
  EXPECT_EQ(vh[2].rect, (TRect{0, 400, 900, 100}));
  EXPECT_EQ(vh[4].rect, (TRect{0, 500, 900, 100}));
  // Without notes it is Vertical, without others Horizontal.
  TTileWindows notes = {Win(ctNTS, 4), Win(ctNTS, 4)};
  TileVerticalHorizontal(m600, notes);
  EXPECT_EQ(notes[1].rect, (TRect{0, 300, 900, 300}));
  // A given child takes the first slot and nothing else moves.
  TTileWindows one = {Win(ctVSN, 5, {7, 7, 7, 7}), Win(ctVSN, 5, {9, 9, 9, 9})};
  TileHorizontal(m600, one, 1);
  EXPECT_EQ(one[0].rect, (TRect{7, 7, 7, 7}));
  EXPECT_EQ(one[1].rect, (TRect{0, 0, 900, 300}));
}

TEST(TilingModes, WindowsThatTilingLeavesAlone) {
  const TTileMain m = Client(900, 600, 0);
  const TRect kept{3, 4, 55, 66};
  TTileWindows w = {Win(ctVSN), Win(ctVSN, 5, kept), Win(ctVSN, 5, kept), Win(ctIMG, 3, kept), Win(ctVSN, 5, kept),
                    Win(ctNTS, 4)};
  w[1].state = TWinState::Minimized;
  w[2].ownMaximized = true;
  w[4].excluded = true;
  int notes = 0, others = 0;
  TileCount(w, notes, others);
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(others, 1);
  for (auto tile : {+[](const TTileMain& mm, TTileWindows& ww) { TileHorizontal(mm, ww); },
                    +[](const TTileMain& mm, TTileWindows& ww) { TileVertical(mm, ww); },
                    +[](const TTileMain& mm, TTileWindows& ww) { TileVerticalHorizontal(mm, ww); },
                    +[](const TTileMain& mm, TTileWindows& ww) { TileCascade(mm, ww); }}) {
    TTileWindows t = w;
    tile(m, t);
    for (int i : {1, 2, 3, 4}) EXPECT_EQ(t[i].rect, kept) << i;
    // No slot lies below the area: the two counted windows share it.
    EXPECT_LE(t[5].rect.top + t[5].rect.height, 600);
  }
  TTileWindows s = w;
  TileSingleWindow(m, s);
  EXPECT_EQ(s[0].rect, (TRect{0, 0, 900, 600}));
  EXPECT_EQ(s[0].singleWidth, 900);
  EXPECT_EQ(s[3].rect, kept);
  // Own-maximised windows get the area's left and width, their height untouched.
  TTileMain panel = Client(900, 600, 100);
  TileMaximized(panel, w);
  EXPECT_EQ(w[2].rect, (TRect{100, 4, 800, 66}));
  // Z-order after tiling: partial document windows first, then the rest.
  TTileWindows z = {Win(ctVSN, 5, {0, 0, 900, 600}), Win(ctVSN, 5, {0, 0, 100, 100}), Win(ctIMG), Win(ctNTS)};
  z[3].state = TWinState::Minimized;
  EXPECT_EQ(SetWindowPosition(m, z).toFront, (std::vector<int>{1, 2, 3}));
}

TEST(TilingModes, CascadeStepsAndPanelShift) {
  TTileMain m = Client(800, 600);
  m.titleBarHeight = 25;
  TTileWindows w = {Win(ctVSN), Win(ctNTS, 4), Win(ctSCH)};
  TileCascade(m, w);
  EXPECT_EQ(w[0].rect, (TRect{0, 0, 750, 550}));
  EXPECT_EQ(w[2].rect, (TRect{50, 50, 750, 550}));
  m.panelWidth = 200;
  m.clientWidth = 1005;
  TTileWindows p = {Win(ctVSN), Win(ctVSN)};
  TileCascade(m, p);
  // Shifted right by the panel; too wide, so the smaller of width - panel and the scaled width.
  EXPECT_EQ(p[0].rect.left, 200);
  EXPECT_EQ(p[1].rect.left, 225);
  EXPECT_EQ(p[1].rect.width, std::min(975 - 200, 975 * 805 / 1005));
}

TEST(TilingVrnStyle, FourPanesAndTheClosedWindows) {
  TTileMain m = Client(1000, 600);
  m.vrnStyleWidth = 300;
  m.vrnStyleNoteWidth = 250;
  m.vrnStyleHeight = 400;
  TTileWindows w = {Win(ctVSN), Win(ctSCH), Win(ctVSN), Win(ctNTS, 4), Win(ctNTS, 0), Win(ctIMG, 3, {5, 5, 5, 5}),
                    Win(ctXRF)};
  const TTileOrder order = TileVRNStyle(m, w);
  // Of two passage windows the earlier closes; of search and cross-reference the later stays.
  EXPECT_TRUE(w[0].closedByTiling);
  EXPECT_TRUE(w[1].closedByTiling);
  EXPECT_FALSE(w[2].closedByTiling);
  EXPECT_FALSE(w[5].closedByTiling);
  EXPECT_EQ(w[6].rect, (TRect{0, 0, 300, 400}));      // A
  EXPECT_EQ(w[2].rect, (TRect{300, 0, 700, 400}));    // B
  EXPECT_EQ(w[3].rect, (TRect{750, 400, 250, 200}));  // C
  EXPECT_EQ(w[4].rect, (TRect{0, 400, 750, 200}));    // D
  EXPECT_EQ(w[5].rect, (TRect{5, 5, 5, 5}));
  for (int i : order.toFront) EXPECT_FALSE(w[i].closedByTiling);
  // No note window: the passage takes the full height.
  TTileWindows lone = {Win(ctVSN)};
  TileVRNStyle(m, lone);
  EXPECT_EQ(lone[0].rect, (TRect{300, 0, 700, 600}));
}

// A pane width of 0 or the whole area (a window dragged across its pane, a desktop saved so)
// leaves every pane holding a window at least the width a user takes hold of, half the area
// where it is narrower; a pane holding none takes nothing, and the stored sizes stay as they
// were, so a desktop saved again keeps them.
TEST(TilingVrnStyle, APaneHoldingAWindowKeepsAUsableWidth) {
  const struct {
    const char* what;
    int areaWidth, width, noteWidth;
    TTileWindows windows;
    std::vector<TRect> want;
  } cases[] = {
      {"both widths 0", 1000, 0, 0, {Win(ctSCH), Win(ctVSN), Win(ctNTS, 4)},
       {{0, 0, 100, 400}, {100, 0, 900, 400}, {900, 400, 100, 200}}},
      {"both widths the whole area", 1000, 1000, 1000, {Win(ctSCH), Win(ctVSN), Win(ctNTS, 0)},
       {{0, 0, 900, 400}, {900, 0, 100, 400}, {0, 400, 100, 200}}},
      {"an empty pane takes nothing", 1000, 0, 1000, {Win(ctVSN), Win(ctNTS, 4)},
       {{0, 0, 1000, 400}, {0, 400, 1000, 200}}},
      {"a narrow area is shared", 150, 0, 0, {Win(ctSCH), Win(ctVSN)}, {{0, 0, 75, 600}, {75, 0, 75, 600}}},
  };
  for (const auto& c : cases) {
    TTileMain m = Client(c.areaWidth, 600);
    m.vrnStyleWidth = c.width;
    m.vrnStyleNoteWidth = c.noteWidth;
    m.vrnStyleHeight = 400;
    TTileWindows w = c.windows;
    TileVRNStyle(m, w);
    ASSERT_EQ(w.size(), c.want.size()) << c.what;
    for (std::size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i].rect, c.want[i]) << c.what << ", window " << i;
    EXPECT_EQ(m.vrnStyleWidth, c.width) << c.what;
    EXPECT_EQ(m.vrnStyleNoteWidth, c.noteWidth) << c.what;
  }
}

TEST(TilingVrnStyle, SizeLimitsAndInitialSizes) {
  const struct {
    int height, width, noteWidth;
    int outHeight, outWidth, outNoteWidth;
    bool changed;
  } cases[] = {
      {5, 10, 10, 30, 10, 10, true},
      {290, 10, 10, 270, 10, 10, true},
      {150, 10, 10, 150, 10, 10, false},
      {150, -4, 900, 150, 0, 800, true},
  };
  for (const auto& c : cases) {
    TTileMain m = Client(800, 300);
    m.vrnStyleHeight = c.height;
    m.vrnStyleWidth = c.width;
    m.vrnStyleNoteWidth = c.noteWidth;
    EXPECT_EQ(TileCheckVrnStyleParms(m), c.changed) << c.height;
    EXPECT_EQ(m.vrnStyleHeight, c.outHeight);
    EXPECT_EQ(m.vrnStyleWidth, c.outWidth);
    EXPECT_EQ(m.vrnStyleNoteWidth, c.outNoteWidth);
  }
  TTileMain m = Client(801, 301);
  TileVrnStyleInitial(m);
  EXPECT_EQ(m.vrnStyleWidth, 400);
  EXPECT_EQ(m.vrnStyleNoteWidth, 400);
  EXPECT_EQ(m.vrnStyleHeight, 100);
}

TEST(TilingCustomCascade, ClassesAndStoreLines) {
  const struct {
    TFormId kind;
    std::uint8_t noteType, code;
    TCustomCascade c;
  } classes[] = {{ctNTS, 0, 0, ccGrk}, {ctNTS, 1, 0, ccHeb}, {ctNTS, 2, 0, ccTpc}, {ctNTS, 2, 8, ccDct},
                 {ctNTS, 4, 0, ccNts}, {ctNTS, 10, 0, ccNone}, {ctVSN, 5, 0, ccVsn}, {ctSCH, 5, 0, ccSch},
                 {ctXRF, 5, 0, ccXrf}, {ctIMG, 3, 0, ccNone}};
  for (const auto& c : classes) EXPECT_EQ(CustomCascadeType(c.kind, c.noteType, c.code), c.c) << int(c.kind);

  EXPECT_EQ(CustomCascadeWriteValue(ccVsn, {10, 20, 300, 400}), "ccVsn 20 10 400 300");
  EXPECT_EQ(CustomCascadeWriteValue(ccNone, {10, 20, 300, 400}), "");
  TCustomCascade c = ccNone;
  TRect r;
  CustomCascadeReadValue("5 1 2 3 4", c, r);  // a class number instead of its name
  EXPECT_EQ(c, ccVsn);
  EXPECT_EQ(r, (TRect{2, 1, 4, 3}));
  EXPECT_THROW(CustomCascadeReadValue("ccVsn 1 x 3 4", c, r), VrnError);

  // Resizing one of two passage windows changes only the stored width and height.
  TStringList store = {"ccVsn 20 10 400 300"};
  TTileWindows two = {Win(ctVSN), Win(ctVSN)};
  CustomCascadeUpdate(store, two, 1, "ccVsn 99 88 77 66");
  EXPECT_EQ(store, (TStringList{"ccVsn 20 10 77 66"}));
  TTileWindows alone = {Win(ctVSN)};
  CustomCascadeUpdate(store, alone, 0, "ccVsn 99 88 77 66");
  EXPECT_EQ(store, (TStringList{"ccVsn 99 88 77 66"}));
  CustomCascadeUpdate(store, {}, -1, "ccGrk 1 2 3 4");
  CustomCascadeUpdate(store, {}, -1, "");
  EXPECT_EQ(store, (TStringList{"ccGrk 1 2 3 4", "ccVsn 99 88 77 66"}));
  ASSERT_TRUE(CustomCascadeGet(store, ccGrk, r));
  EXPECT_EQ(r, (TRect{2, 1, 4, 3}));
  EXPECT_FALSE(CustomCascadeGet(store, ccSch, r));
}

TEST(TilingCustomCascade, PlacementAndOrder) {
  TTileMain m = Client(1000, 600);
  // Anchor of the same class: 20 right and below, its size, cut at the area's edge.
  TTileWindows w = {Win(ctVSN, 5, {100, 50, 300, 200}), Win(ctSCH, 5, {0, 0, 500, 500}), Win(ctVSN)};
  TileCustomCascadeChild(m, {}, w, 2, 2147483647);
  EXPECT_EQ(w[2].rect, (TRect{120, 70, 300, 200}));
  TTileWindows edge = {Win(ctVSN, 5, {800, 500, 300, 200}), Win(ctVSN)};
  TileCustomCascadeChild(m, {}, edge, 1, 2147483647);
  EXPECT_EQ(edge[1].rect, (TRect{820, 520, 180, 80}));
  // No same-class window: the stored rectangle, scaled into the space right of the panel.
  TTileMain panel = m;
  panel.panelWidth = 200;
  panel.clientWidth = 1005;
  TTileWindows stored = {Win(ctSCH, 5, {300, 0, 100, 100}), Win(ctVSN)};
  TileCustomCascadeChild(panel, {"ccVsn 10 100 200 500"}, stored, 1, 2147483647);
  EXPECT_EQ(stored[1].rect, (TRect{ScaleFormLeft(panel, 100), 10, ScaleFormWidth(panel, 500), 200}));
  // Nothing stored: the last window of the same kind, else of any kind; the limit hides later ones.
  TTileWindows any = {Win(ctSCH, 5, {10, 10, 100, 100}), Win(ctVSN), Win(ctXRF, 5, {500, 10, 100, 100})};
  TileCustomCascadeChild(m, {}, any, 1, 1);
  EXPECT_EQ(any[1].rect, (TRect{30, 30, 100, 100}));
  // A ccNone window is not placed, but the others are still ordered: largest first, equal
  // areas nearest first, the smallest on top with the focus.
  TTileWindows order = {Win(ctVSN, 5, {0, 0, 100, 100}), Win(ctVSN, 5, {10, 10, 400, 400}),
                        Win(ctIMG, 3, {3, 3, 33, 33}), Win(ctSCH, 5, {5, 5, 100, 100})};
  const TTileOrder o = TileCustomCascadeChild(m, {}, order, 2, 2147483647);
  EXPECT_EQ(order[2].rect, (TRect{3, 3, 33, 33}));
  EXPECT_EQ(o.toFront, (std::vector<int>{1, 0, 3, 2}));
  EXPECT_EQ(o.focus, 2);
}

}  // namespace
