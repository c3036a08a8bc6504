// labels: slow integration windows
// Where the document windows go on a desktop with a window manager: each window mode over
// four windows of every kind compared with the tiling arithmetic, the maximise button of a
// document window bounded by the free document area, and the reader's place kept when the
// Quick Study panel opens and the windows are re-laid out. Pictures in
// <build>/screenshots/windows/.
#include <gtest/gtest.h>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/windowsfixture.h"

namespace {

using vrntest::PlaceCopies;
using vrntest::TWindowsOnX;

// The windows' records as the arithmetic places them by the mode the report names.
Tiling::TTileWindows Arranged(const vrntest::TTilesReport& before, int mode, Tiling::TTileMain& m) {
  m = before.main;
  Tiling::TTileWindows w = before.windows;
  switch (mode) {
    case 1: Tiling::TileCascade(m, w); break;
    case 2: Tiling::TileHorizontal(m, w); break;
    case 3: Tiling::TileVertical(m, w); break;
    case 4: Tiling::TileVerticalHorizontal(m, w); break;
    case 5:
      Tiling::TileVRNCloseExcessWindows(w);
      Tiling::TileVRNStyle(m, w);
      break;
    case 6: Tiling::TileSingleWindow(m, w); break;
    default: break;
  }
  Tiling::TileMaximized(m, w);
  Tiling::TTileWindows kept;
  for (const Tiling::TTileWindow& x : w)
    if (!x.closedByTiling) kept.push_back(x);
  return kept;
}

// Four windows of every kind, the Quick Study panel open: each mode gives every window the
// frame the arithmetic gives it (before, the main-window style dropped a window from the
// list, Vertical left old line breaks, Cascade showed one window at full size), and no
// window is lost but the ones the main-window style closes.
TEST_F(TWindowsOnX, EveryWindowModeGivesTheFramesOfTheArithmetic) {
  PlaceCopies(run, "FourEach", 4, 150, "Cascade");
  o.shots = vrntest::ScreenshotFolder("windows/tiling4");
  const int modes[] = {miWindowTileHorizontal, miWindowTileVertical, miWindowTileVerticalHorizontal,
                       miWindowTileCascade, miWindowTileSingleWindow, miWindowTileVrnStyle};
  std::vector<std::string> steps = {"desktop:FourEach", "tiles"};
  for (const int mode : modes) {
    steps.push_back("menu:" + std::to_string(mode) + " keep");
    steps.push_back("tiles");
  }
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  const vrntest::TTilesReport loaded = vrntest::ParseTiles(done[1]);
  ASSERT_EQ(loaded.windows.size(), 24u) << done[1].err;
  ASSERT_GT(loaded.main.panelWidth, 0) << "the Quick Study panel is not open";
  for (std::size_t i = 3; i < done.size(); i += 2) {
    const vrntest::TTilesReport before = vrntest::ParseTiles(done[i - 2]), after = vrntest::ParseTiles(done[i]);
    Tiling::TTileMain m;
    const Tiling::TTileWindows want = Arranged(before, after.mode, m);
    const std::string step = done[i - 1].text + " (mode " + std::to_string(after.mode) + ")";
    ASSERT_EQ(after.windows.size(), want.size()) << step;
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(after.windows[k].kind, want[k].kind) << step << " window " << k;
      EXPECT_EQ(vrntest::RectText(after.windows[k].rect), vrntest::RectText(want[k].rect)) << step << " window " << k;
    }
    // Every text box inside its window and its lines broken at its own width (before, one
    // window kept the line breaks of its old width, its text cut at the edge).
    const std::vector<std::string> boxes = vrntest::LinesOf(done[i], "VRN_TEST_TILES: box ");
    EXPECT_GE(boxes.size(), want.size() - 4) << step << ": every window but the pictures has a text box";
    for (const std::string& b : boxes) {
      char kind[16] = {};
      int client = 0, right = 0, viewport = 0, lines = 0;
      ASSERT_EQ(std::sscanf(b.c_str(), "%15s %d %d %d %d", kind, &client, &right, &viewport, &lines), 5) << b;
      EXPECT_LE(right, client) << step << ": " << b;
      EXPECT_EQ(lines, viewport) << step << ": " << b;
    }
    if (after.mode == 5) {
      EXPECT_EQ(after.main.vrnStyleHeight, m.vrnStyleHeight) << step;
      EXPECT_EQ(after.main.vrnStyleWidth, m.vrnStyleWidth) << step;
      EXPECT_EQ(after.main.vrnStyleNoteWidth, m.vrnStyleNoteWidth) << step;
    }
  }
}

// The maximise button of a document window fills the document area right of the Quick
// Study panel and no more (before, Qt's maximise covered the panel), and the window stays a
// normal window in its own maximise.
TEST_F(TWindowsOnX, TheMaximiseButtonFillsTheFreeDocumentArea) {
  PlaceCopies(run, "Maximise", 1, 150, "Cascade");
  o.shots = vrntest::ScreenshotFolder("windows/maximise");
  const char* kinds[] = {"ctVSN", "ctSCH", "ctXRF", "ctNTS"};
  std::vector<std::string> steps = {"desktop:Maximise", "tiles"};
  for (const char* k : kinds) {
    steps.push_back(std::string("maximise:") + k + " keep");
    steps.push_back("tiles");
  }
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 3, k = 0; i < done.size(); i += 2, ++k) {
    const vrntest::TTilesReport r = vrntest::ParseTiles(done[i]);
    ASSERT_GT(r.main.panelWidth, 0) << "the Quick Study panel is not open";
    const Tiling::TRect area = Tiling::GetWindowChildSize(r.main);
    int found = 0;
    for (const Tiling::TTileWindow& w : r.windows) {
      if (!w.ownMaximized) continue;
      ++found;
      EXPECT_EQ(vrntest::RectText(w.rect), vrntest::RectText(area)) << done[i - 1].text;
      EXPECT_EQ(w.state, Tiling::TWinState::Normal) << done[i - 1].text;
    }
    EXPECT_EQ(found, static_cast<int>(k + 1)) << done[i - 1].text << "\n" << done[i].err;
  }
}

// A passage window at John 3:16 keeps that verse as its first visible one, and its caption
// names it, through every re-layout the Quick Study panel, the window modes and the main
// window's maximise and restore cause (before, opening the panel moved the text to 3:33
// under a caption of 3:16).
TEST_F(TWindowsOnX, TheReadersPlaceStaysThroughEveryResize) {
  PlaceCopies(run, "Reader", 1, 0, "VRNStyle");
  o.shots = vrntest::ScreenshotFolder("windows/reader");
  const std::string panel = "menu:" + std::to_string(miWindowQuickStudyMenu) + " keep";
  const std::vector<std::string> steps = {
      "desktop:Reader", "state", panel, "state", "menu:" + std::to_string(miWindowTileVertical) + " keep", "state",
      panel, "state", "menu:" + std::to_string(miWindowTileCascade) + " keep", "state", panel, "state",
      "mainmaximise", "state", "mainmaximise", "state"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 1; i < done.size(); i += 2) {
    std::vector<std::string> passages;
    for (const std::string& l : vrntest::WindowLines(done[i]))
      if (vrntest::ParseWindow(l).kind == "ctVSN") passages.push_back(l);
    ASSERT_EQ(passages.size(), 1u) << done[i].err;
    const vrntest::TStateRect w = vrntest::ParseWindow(passages[0]);
    const std::string after = i == 1 ? "the load" : done[i - 1].text;
    EXPECT_NE(passages[0].find(" verse=26137 "), std::string::npos) << after << ": " << passages[0];
    EXPECT_EQ(w.top, "16 \xB6  For God so loved the world, that h") << after << ": " << passages[0];
    EXPECT_NE(w.caption.find("<John 3:16>"), std::string::npos) << after << ": " << passages[0];
  }
}

// The window's menu from a right click at its text's edges, the main window maximised so
// that the text's top is near the screen's: the whole menu on the screen each time.
TEST_F(TWindowsOnX, ARightClickMenuStaysOnTheScreen) {
  run.PlaceDesktop("Popups.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/popupedges");
  const std::vector<std::string> steps = {"desktop:Popups", "mainmaximise", "rightclick:ctVSN@2,1",
                                          "rightclick:ctVSN@98,1", "rightclick:ctVSN@2,99", "rightclick:ctVSN@98,99",
                                          "rightclick:ctXRF@50,1"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 2; i < done.size(); ++i) {
    const std::vector<std::string> at = vrntest::LinesOf(done[i], "VRN_TEST_POPUPRECT: ");
    ASSERT_EQ(at.size(), 1u) << done[i].text << " " << done[i].note;
    int x, y, w, h, sx, sy, sw, sh;
    ASSERT_EQ(std::sscanf(at[0].c_str(), "%d %d %d %d screen %d %d %d %d", &x, &y, &w, &h, &sx, &sy, &sw, &sh), 8);
    EXPECT_GT(w * h, 0) << done[i].text;
    EXPECT_TRUE(x >= sx && y >= sy && x + w <= sx + sw && y + h <= sy + sh) << done[i].text << ": " << at[0];
  }
}

}  // namespace
