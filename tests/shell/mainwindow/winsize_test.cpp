// labels: unit mainwindow windows
// The main window's geometry over its facts: the child area with the tool bar, status line
// and Quick Study panel, the panel's scaling both ways (and a divisor of 0 or less), moving
// a rectangle into the area, and the facts of an installed host.
#include "shell/mainwindow/winsize.h"

#include <gtest/gtest.h>

namespace {

TWinSizeFacts Facts(int cw, int ch, bool tool, bool status, int panel) {
  TWinSizeFacts f;
  f.ClientWidth = cw;
  f.ClientHeight = ch;
  f.ToolBarShown = tool;
  f.ToolBarHeight = 52;
  f.StatusShown = status;
  f.StatusHeight = 20;
  f.PanelWidth = panel;
  return f;
}

TEST(WinSize, WindowAndChildArea) {
  const struct {
    bool tool, status;
    int panel;
    TWinRect window, child;
  } rows[] = {
      {false, false, 0, {0, 0, 995, 695}, {0, 0, 995, 695}},
      {true, false, 0, {0, 0, 995, 643}, {0, 0, 995, 643}},
      {true, true, 0, {0, 0, 995, 623}, {0, 0, 995, 623}},
      {false, true, 200, {0, 0, 995, 675}, {200, 0, 795, 675}},
  };
  for (const auto& r : rows) {
    const TWinSizeFacts f = Facts(1000, 700, r.tool, r.status, r.panel);
    EXPECT_EQ(GetWindowSize(f), r.window) << r.tool << r.status << r.panel;
    EXPECT_EQ(GetWindowChildSize(f), r.child) << r.tool << r.status << r.panel;
  }
}

TEST(WinSize, QuickStudyScalingBothWays) {
  // A 200-pixel panel in a 1000-pixel client: left 100, width 500 become 280 and 400.
  const TWinSizeFacts open = Facts(1000, 700, true, true, 200);
  EXPECT_EQ(ScaleFormLeft(open, 100), 280);
  EXPECT_EQ(ScaleFormWidth(open, 500), 400);
  EXPECT_EQ(UnScaleFormLeft(open, 280), 100);
  EXPECT_EQ(UnScaleFormWidth(open, 400), 500);
  // Closed: nothing changes.
  const TWinSizeFacts closed = Facts(1000, 700, true, true, 0);
  EXPECT_EQ(ScaleFormLeft(closed, 100), 100);
  EXPECT_EQ(ScaleFormWidth(closed, 500), 500);
  EXPECT_EQ(UnScaleFormLeft(closed, 100), 100);
  EXPECT_EQ(UnScaleFormWidth(closed, 500), 500);
}

TEST(WinSize, ADivisorOfZeroOrLessLeavesTheValue) {
  const struct {
    const char* what;
    int client, panel;
  } rows[] = {
      {"minimised", 0, 200},
      {"panel fills the client", 300, 300},
      {"panel wider than the client", 300, 400},
      {"negative client", -20, 200},
  };
  for (const auto& r : rows) {
    const TWinSizeFacts f = Facts(r.client, 500, false, false, r.panel);
    if (r.client <= 0) EXPECT_EQ(ScaleFormWidth(f, 500), 500) << r.what;
    EXPECT_EQ(UnScaleFormWidth(f, 500), 500) << r.what;
    EXPECT_EQ(UnScaleFormLeft(f, 500 + r.panel), 500) << r.what;
  }
}

TEST(WinSize, AdjustDimensionsKeepsTheRectangleInTheArea) {
  const TWinSizeFacts f = Facts(1000, 700, false, false, 200);  // area 200, 0, 795 x 695
  const struct {
    TWinRect in, out;
  } rows[] = {
      {{300, 10, 100, 100}, {300, 10, 100, 100}},
      {{100, -5, 100, 100}, {200, 0, 100, 100}},
      {{890, 600, 300, 300}, {890, 600, 105, 95}},
      // Keeping less than 100 x 50 of it: moved back in (it was cut to 95 x 95, and one
      // opened below the bottom edge had no height at all).
      {{900, 600, 300, 300}, {895, 600, 100, 95}},
      {{300, 900, 300, 300}, {300, 645, 300, 50}},
      {{1200, 10, 300, 200}, {895, 10, 100, 200}},
      {{0, 0, 2000, 2000}, {200, 0, 795, 695}},
  };
  for (const auto& r : rows) {
    TWinRect rect = r.in;
    AdjustDimensions(f, rect);
    EXPECT_EQ(rect, r.out) << r.in.left << "," << r.in.top;
  }
}

TEST(WinSize, TheInstalledHostsFacts) {
  // Without a main window every fact is 0.
  EXPECT_EQ(GetWindowSize(), (TWinRect{0, 0, -5, -5}));
  EXPECT_EQ(ScaleFormWidth(500), 500);
  struct Host : TWinSizeHost {
    TWinSizeFacts WinSizeFacts() const override { return Facts(1000, 700, true, true, 200); }
  } host;
  winSizeHost() = &host;
  EXPECT_EQ(GetWindowChildSize(), (TWinRect{200, 0, 795, 623}));
  EXPECT_EQ(ScaleFormLeft(100), 280);
  EXPECT_EQ(UnScaleFormWidth(400), 500);
  TWinRect r{0, 0, 100, 100};
  AdjustDimensions(r);
  EXPECT_EQ(r, (TWinRect{200, 0, 100, 100}));
  winSizeHost() = nullptr;
}

}  // namespace
