// labels: unit display childwin
// The document window's arithmetic: where the tab panel, the box and the scroll bar go by kind,
// tab rows and screen-reader mode; the VRN-style sizes after a user's resize; what a smooth-
// scrolling step asks of the scroll bar; the wheel's notches.
#include <gtest/gtest.h>

#include <string>

#include "shell/documents/childlayout.h"

namespace {

using Tiling::TRect;

struct LayoutCase {
  const char* name;
  TFormId kind;
  TNoteType noteType;
  bool tabsWanted;
  int rows;
  bool screenReader;
  // Expected.
  int panelHeight;
  TRect box;
  bool barPlaced;
  TRect bar;
};

// Client 400 x 300, one tab row 20 pixels, scroll bar 16 wide and enabled for verse lists.
const LayoutCase kLayouts[] = {
    {"xref, tabs off", ctXRF, 5, false, 1, false, 0, {0, 0, 384, 300}, true, {384, 0, 16, 300}},
    {"search, one row", ctSCH, 5, true, 1, false, 20, {0, 20, 384, 280}, true, {384, 20, 16, 280}},
    {"passage, two rows", ctVSN, 5, true, 2, false, 40, {0, 40, 384, 260}, true, {384, 40, 16, 260}},
    {"passage, tabs wanted but none written", ctVSN, 5, true, 0, false, 0, {0, 0, 384, 300}, true, {384, 0, 16, 300}},
    {"passage, screen reader", ctVSN, 5, true, 1, true, 20, {0, 20, 400, 280}, true, {400, 20, 16, 280}},
    {"Greek lexicon keeps the strip", ctNTS, 0, true, 2, false, 40, {0, 40, 400, 260}, false, {}},
    {"user notes keep the strip", ctNTS, 4, true, 1, false, 20, {0, 20, 400, 280}, false, {}},
    {"topic drops the strip", ctNTS, 2, true, 2, false, 0, {0, 0, 400, 300}, false, {}},
    {"image (no strip; the bar's width still kept free)", ctIMG, 3, true, 1, false, 0, {0, 0, 384, 300}, false, {}},
};

TEST(ChildControlsLayout, ByKindTabsAndScreenReader) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    TChildLayoutFacts in;
    in.ClientWidth = 400;
    in.ClientHeight = 300;
    in.Kind = c.kind;
    in.NoteType = c.noteType;
    in.ScreenReader = c.screenReader;
    in.TabsWanted = c.tabsWanted;
    in.TabRows = c.rows;
    in.TabHeight = 20;
    in.ScrollBarWidth = 16;
    in.ScrollBarEnabled = c.kind <= ctVSN;
    const TChildLayout out = ChildControlsLayout(in);
    EXPECT_EQ(out.PanelWidth, 400);
    EXPECT_EQ(out.PanelHeight, c.panelHeight);
    EXPECT_EQ(out.Box, c.box);
    EXPECT_EQ(out.PlaceScrollBar, c.barPlaced);
    if (c.barPlaced) {
      EXPECT_EQ(out.ScrollBar, c.bar);
      EXPECT_EQ(out.BoxOwnVScroll, c.screenReader);
    }
    // The panel is shown exactly when it has a height, and hidden for kinds without a strip.
    if (out.SetPanelVisible) {
      EXPECT_EQ(out.PanelVisible, c.panelHeight != 0);
    }
    if (!KeepsTabStrip(c.kind, c.noteType)) {
      EXPECT_TRUE(out.SetPanelVisible);
      EXPECT_FALSE(out.PanelVisible);
    }
  }
}

// The panel's visibility is touched only when its height or the strip's changes.
TEST(ChildControlsLayout, PanelVisibilityOnlyOnChange) {
  TChildLayoutFacts in;
  in.ClientWidth = 400;
  in.ClientHeight = 300;
  in.TabsWanted = true;
  in.TabRows = 1;
  in.TabHeight = 20;
  in.PanelHeight = 20;
  in.TabControlHeight = 20;
  EXPECT_FALSE(ChildControlsLayout(in).SetPanelVisible);
  in.TabRows = 2;
  const TChildLayout two = ChildControlsLayout(in);
  EXPECT_TRUE(two.SetPanelVisible);
  EXPECT_TRUE(two.PanelVisible);
  in.TabsWanted = false;
  const TChildLayout off = ChildControlsLayout(in);
  EXPECT_TRUE(off.SetPanelVisible);
  EXPECT_FALSE(off.PanelVisible);
  EXPECT_EQ(off.Box, (TRect{0, 0, 400, 300}));
}

struct VrnCase {
  const char* name;
  TFormId kind;
  TNoteType noteType;
  bool notes;
  TRect window;
  bool inside;
  int height, width, noteWidth;  // expected, starting from 200, 300, 250
};

// Child area 800 x 600 at 0, 0 (client 805 x 605, no bars).
const VrnCase kVrn[] = {
    {"xref with a note window", ctXRF, 5, true, {0, 0, 350, 400}, true, 400, 350, 250},
    {"xref as high as the area keeps the height", ctXRF, 5, true, {0, 0, 350, 600}, true, 200, 350, 250},
    {"search without a note window", ctSCH, 5, false, {0, 0, 350, 400}, true, 200, 300, 250},
    {"passage takes the rest of the width", ctVSN, 5, true, {350, 0, 450, 420}, true, 420, 350, 250},
    {"passage without notes: width only", ctVSN, 5, false, {200, 0, 600, 420}, true, 200, 200, 250},
    {"user notes: the window's width", ctNTS, 4, false, {500, 400, 300, 200}, true, 400, 300, 300},
    {"lexicon: the rest of the width", ctNTS, 0, false, {0, 450, 600, 150}, true, 450, 300, 200},
    {"outside the area: nothing", ctVSN, 5, true, {300, 0, 600, 420}, false, 200, 300, 250},
};

TEST(VrnStyleFollowResize, SizesFollowTheWindow) {
  for (const VrnCase& c : kVrn) {
    SCOPED_TRACE(c.name);
    Tiling::TTileMain m;
    m.clientWidth = 805;
    m.clientHeight = 605;
    m.vrnStyleHeight = 200;
    m.vrnStyleWidth = 300;
    m.vrnStyleNoteWidth = 250;
    TVrnResizeFacts in;
    in.Kind = c.kind;
    in.NoteType = c.noteType;
    in.NoteWindowExists = c.notes;
    in.Window = c.window;
    EXPECT_EQ(VrnStyleFollowResize(m, in), c.inside);
    EXPECT_EQ(m.vrnStyleHeight, c.height);
    EXPECT_EQ(m.vrnStyleWidth, c.width);
    EXPECT_EQ(m.vrnStyleNoteWidth, c.noteWidth);
  }
}

// With the Quick Study panel open the widths are stored free of it.
TEST(VrnStyleFollowResize, WidthsUnscaledWithThePanel) {
  Tiling::TTileMain m;
  m.clientWidth = 805;
  m.clientHeight = 605;
  m.panelWidth = 205;  // area 205..800, 600 wide; scale 805 / 600
  TVrnResizeFacts in;
  in.Kind = ctXRF;
  in.NoteWindowExists = true;
  in.Window = {205, 0, 300, 300};
  ASSERT_TRUE(VrnStyleFollowResize(m, in));
  // Unscaled rounding up, as the tiling scales down: the stored width loads as the window's.
  EXPECT_EQ(m.vrnStyleWidth, (300 * 805 + 599) / 600);
}

// A record of entries with the given visible lengths (one version).
TMwpCntrl Record(std::initializer_list<TInt> lengths, int versions = 1) {
  TMwpCntrl c;
  c.Paragraphs.push_back({"{\\rtf", 0});
  for (TInt n : lengths)
    for (int v = 0; v < versions; ++v) c.Paragraphs.push_back({"x", n});
  c.Paragraphs.push_back({"}", 0});
  c.HighParagraph = static_cast<TInt>(c.Paragraphs.size()) - 1;
  return c;
}

TEST(SmoothScrollParNo, EntryAtTheTopLine) {
  // Entries at list indices 10, 11, 12 of 50, 100 and 30 visible characters.
  const TMwpCntrl c = Record({50, 100, 30});
  struct {
    TInt offset;
    bool up;
    TInt expected;
  } cases[] = {
      {0, false, 10},     // start of the first entry
      {50, false, 11},    // start of the second
      {150, false, 12},   // start of the third
      {60, false, -11},   // inside the second
      {60, true, -12},    // inside it, scrolling up: the next one
      {170, true, -12},   // inside the last, scrolling up: no entry after it
      {400, false, 12},   // in the trailer: the last entry
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.offset);
    EXPECT_EQ(SmoothScrollParNo(c, 1, 10, k.offset, k.up), k.expected);
  }
}

TEST(SmoothScrollParNo, AlternatesCountWholeEntries) {
  // Two versions per entry: entry 1 is 40 + 40, entry 2 starts at 80.
  const TMwpCntrl c = Record({40, 60}, 2);
  EXPECT_EQ(SmoothScrollParNo(c, 2, 1, 80, false), 2);
  EXPECT_EQ(SmoothScrollParNo(c, 2, 1, 40, false), -1);  // the alternate of entry 1
  EXPECT_EQ(SmoothScrollParNo(c, 2, 1, 200, false), 2);
}

struct StepCase {
  const char* name;
  int code;
  TInt a, b, position, parNo;
  TSmoothStep::Command cmd;
  TInt large;
  bool moveCaret;
};

// Scroll bar 1 .. 31102.
const StepCase kSteps[] = {
    {"line down onto the next entry", 1, 4, 5, 100, 101, TSmoothStep::LineDown, 0, true},
    {"line down inside an entry", 1, 4, 5, 100, -100, TSmoothStep::Stop, 0, true},
    {"line down, box at its end", 1, 9, 9, 100, 100, TSmoothStep::LineDown, 0, true},
    {"line up onto the previous entry", 0, 5, 4, 100, 99, TSmoothStep::LineUp, 0, true},
    {"line up at the box's top", 0, 0, 0, 100, 100, TSmoothStep::LineUp, 0, true},
    {"line down onto the same entry", 1, 4, 5, 100, 100, TSmoothStep::VersePosition, 0, true},
    {"page down several entries", 3, 0, 20, 100, 107, TSmoothStep::PageDown, 7, true},
    {"page down into an entry keeps the text", 3, 0, 20, 100, -106, TSmoothStep::PageDown, 6, false},
    {"page down, box at its end", 3, 30, 30, 100, 100, TSmoothStep::LineDown, 0, true},
    {"page up several entries", 2, 40, 20, 100, 94, TSmoothStep::PageUp, 6, true},
    {"page up to the box's top takes the top entry", 2, 20, 0, 100, 90, TSmoothStep::PageUp, 10, true},
    {"page up, box at its top", 2, 0, 0, 100, 100, TSmoothStep::LineUp, 0, true},
    {"line up at the list's start", 0, 0, 0, 1, 1, TSmoothStep::VersePosition, 0, true},
    {"page down at the list's end", 3, 30, 30, 31102, 31102, TSmoothStep::VersePosition, 0, true},
    {"to the bottom", 7, 3, 3, 100, 0, TSmoothStep::PageDown, 31002, true},
    {"to the top", 6, 3, 3, 100, 0, TSmoothStep::PageUp, 99, true},
};

TEST(SmoothScrollStep, ScrollBarCommandByCode) {
  for (const StepCase& c : kSteps) {
    SCOPED_TRACE(c.name);
    const TSmoothStep s = SmoothScrollStep(c.code, c.a, c.b, c.position, 1, 31102, c.parNo);
    EXPECT_EQ(s.Cmd, c.cmd);
    if (c.cmd == TSmoothStep::PageDown || c.cmd == TSmoothStep::PageUp) {
      EXPECT_EQ(s.LargeChange, c.large);
    }
    EXPECT_EQ(s.MoveCaret, c.moveCaret);
  }
}

TEST(WheelNotches, OneStepPerNotchOfAccumulatedDelta) {
  struct {
    std::initializer_list<int> deltas;
    int notches;  // total
    int rest;
  } cases[] = {
      {{120}, 1, 0},
      {{-120}, -1, 0},
      {{-240}, -2, 0},
      {{40, 40, 40}, 1, 0},       // a fine wheel adds up to one notch
      {{60, -60, 60}, 0, 60},     // back and forth: nothing yet
      {{-100, -30}, -1, -10},
      {{15}, 0, 15},
  };
  for (const auto& c : cases) {
    int rest = 0, total = 0;
    for (int d : c.deltas) total += WheelNotches(rest, d);
    EXPECT_EQ(total, c.notches);
    EXPECT_EQ(rest, c.rest);
  }
}

}  // namespace
