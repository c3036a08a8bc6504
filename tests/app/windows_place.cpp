// labels: slow integration windows wholeprogram
// Where the document windows are and what they show on a desktop with a window manager: the
// text at the top of every window through each window mode and the Quick Study panel's show
// and hide, the windows beside the panel at a start and after a desktop load, the panel's
// hidden width and a desktop's rectangles through real exits and starts, where new windows
// go, a new user's desktop laid out by its mode from the first start on, the tool bar and
// status line as their settings say, a picture larger than its window, the tab strips'
// colours and the texts of a few forms shown whole. Each test reads the
// windows' frames as the program placed them ("tiles", "state") and, where it is about what
// is kept, the desktop file a real exit left. Pictures in <build>/screenshots/windows/.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/sweepmodules.h"
#include "support/windowsfixture.h"

namespace {

using vrntest::PlaceCopies;
using vrntest::TWindowsOnX;

std::string Menu(int value) { return "menu:" + std::to_string(value) + " keep"; }

// A desktop file's lines, CR LF taken off.
std::vector<std::string> DesktopLines(vrntest::TSweepRun& run, const std::string& name) {
  std::vector<std::string> out;
  std::istringstream in(vrntest::Sandbox::Read(run.DesktopFolder() + name + ".Usr"));
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// The values of a key ("Left=") in a desktop file, in order.
std::vector<int> Values(const std::vector<std::string>& lines, const std::string& key) {
  std::vector<int> out;
  for (const std::string& l : lines)
    if (l.rfind(key, 0) == 0) out.push_back(std::atoi(l.c_str() + key.size()));
  return out;
}

// Replaces the first occurrence of a text in a desktop file of the sandbox.
void EditDesktop(vrntest::TSweepRun& run, const std::string& name, const std::string& from, const std::string& to) {
  const std::string file = run.DesktopFolder() + name + ".Usr";
  std::string text = vrntest::Sandbox::Read(file);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The tiles report's windows of a kind.
std::vector<Tiling::TTileWindow> OfKind(const vrntest::TTilesReport& r, Tiling::TFormId kind) {
  std::vector<Tiling::TTileWindow> out;
  for (const Tiling::TTileWindow& w : r.windows)
    if (w.kind == kind) out.push_back(w);
  return out;
}

bool Inside(const Tiling::TRect& r, const Tiling::TRect& area) {
  return r.left >= area.left && r.top >= area.top && r.left + r.width <= area.left + area.width &&
         r.top + r.height <= area.top + area.height;
}

// The windows of a state report by kind and module (the kinds desktop has one of each).
std::map<std::string, vrntest::TStateRect> ByWindow(const vrntest::TSweepStep& s) {
  std::map<std::string, vrntest::TStateRect> out;
  for (const std::string& l : vrntest::WindowLines(s)) {
    const std::size_t m = l.find("module=");
    out[vrntest::ParseWindow(l).kind + " " + l.substr(m + 7, l.find(' ', m) - m - 7)] = vrntest::ParseWindow(l);
  }
  return out;
}

// Every window keeps the text at its top and its caption through each window mode, and
// through the Quick Study panel opening and closing in each, its text laid out for its new
// size (before, a window that had been right-clicked never laid its text out again, and a
// box kept its scroll offset in pixels across the re-wrap: the caption said John 3:16 while
// the text showed John 2:18 or John 3:33).
TEST_F(TWindowsOnX, EveryWindowKeepsItsTopThroughEveryModeAndThePanel) {
  // No picture: a picture window would take every key.
  PlaceCopies(run, "Tops", 1, 0, "Cascade", {"ctVSN", "ctSCH", "ctXRF", "ctNTS"});
  o.shots = vrntest::ScreenshotFolder("windows/tops");
  const int modes[] = {miWindowTileHorizontal, miWindowTileVertical, miWindowTileVerticalHorizontal,
                       miWindowTileCascade,    miWindowTileSingleWindow, miWindowTileCustomCascade,
                       miWindowTileVrnStyle};
  // The passage scrolled, so that its text's top is no longer the top of what it loaded (the
  // cross references' few lines fit whole in a cascade window, which then shows them from the
  // first).
  std::vector<std::string> steps = {"desktop:Tops", "rightclick:ctVSN", "key:PgDown keep", "key:PgDown keep",
                                    "state"};
  const std::size_t first = steps.size() - 1;
  for (const int mode : modes)
    for (const std::string& s : {Menu(mode), std::string("state"), Menu(miWindowQuickStudyMenu), std::string("state"),
                                 Menu(miWindowQuickStudyMenu), std::string("state")})
      steps.push_back(s);
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  const std::map<std::string, vrntest::TStateRect> loaded = ByWindow(done[first]);
  ASSERT_EQ(loaded.size(), 5u) << done[first].err;
  EXPECT_EQ(loaded.at("ctVSN KJV").top.substr(0, 3), "18 ") << done[first].err;
  for (std::size_t i = first + 2; i < done.size(); i += 2) {
    const std::string after = done[i - 1].text + " (step " + std::to_string(i) + ")";
    const std::map<std::string, vrntest::TStateRect> now = ByWindow(done[i]);
    // The main-window style keeps one window of the search results and cross references.
    EXPECT_GE(now.size(), 4u) << after;
    for (const auto& [window, state] : now) {
      ASSERT_TRUE(loaded.count(window)) << after << ": " << window;
      EXPECT_EQ(state.top, loaded.at(window).top) << after << ": " << window;
      EXPECT_EQ(state.caption, loaded.at(window).caption) << after << ": " << window;
      // The text laid out anew for the window's size: its box inside the window, its lines
      // broken at the box's width.
      EXPECT_LE(state.boxRight, state.client) << after << ": " << window;
      EXPECT_EQ(state.lineWidth, state.viewport) << after << ": " << window;
    }
  }
}


// The panel opened by the desktop at a start and by a desktop loaded later: every window
// right of it, the panel itself in the main window's client (before, the desktop's width was
// set before the panel was toggled and the windows were placed for a hidden panel: every
// window at a left of -218 under it). Hiding the panel gives the windows the whole area
// (before, the windows were tiled while it was still shown and a grey strip stayed).
TEST_F(TWindowsOnX, ThePanelAtAStartAndAfterALoadLeavesTheWindowsBesideIt) {
  PlaceCopies(run, "Panel", 1, 184, "Horizontal");
  PlaceCopies(run, "Shown", 1, 184, "Vertical", {}, {"RunNumber=50"});
  o.shots = vrntest::ScreenshotFolder("windows/panel");
  const std::vector<std::string> steps = {"tiles", Menu(miWindowQuickStudyMenu), "tiles", "desktop:Shown keep",
                                          "tiles"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (const std::size_t i : {std::size_t{0}, std::size_t{4}}) {
    const vrntest::TTilesReport r = vrntest::ParseTiles(done[i]);
    const std::string when = i == 0 ? "at the start" : "after the load";
    ASSERT_EQ(r.windows.size(), 6u) << when << "\n" << done[i].err;
    EXPECT_TRUE(r.panelVisible) << when;
    EXPECT_GT(r.panelWidth, 0) << when;
    EXPECT_GE(r.main.panelWidth, r.panelLeft + r.panelWidth) << when << ": the windows' area starts right of the panel";
    const Tiling::TRect area = Tiling::GetWindowChildSize(r.main);
    for (const Tiling::TTileWindow& w : r.windows)
      EXPECT_TRUE(Inside(w.rect, area)) << when << ": kind " << int(w.kind) << " at " << vrntest::RectText(w.rect)
                                        << " in " << vrntest::RectText(area);
  }
  const vrntest::TTilesReport hidden = vrntest::ParseTiles(done[2]);
  EXPECT_FALSE(hidden.panelVisible);
  EXPECT_EQ(hidden.main.panelWidth, 0);
  // Tiled in the whole area: no strip left of the windows.
  int left = 1 << 20;
  for (const Tiling::TTileWindow& w : hidden.windows)
    if (w.kind != Tiling::ctIMG) left = std::min(left, w.rect.left);
  EXPECT_EQ(left, 0);
}

// A hidden panel's width is saved as a negative number at a real exit, read back at the next
// start as it is, and the panel comes back at its width (before, the next start refused the
// negative width as out of range and read it as 0).
TEST_F(TWindowsOnX, AHiddenPanelsWidthIsSavedAndReadBack) {
  PlaceCopies(run, "Hidden", 1, 184, "Horizontal", {"ctVSN"});
  const std::vector<vrntest::TSweepStep> first = vrntest::RunSweep(run, {Menu(miWindowQuickStudyMenu)}, o, {});
  ASSERT_EQ(first.size(), 1u);
  const std::vector<int> saved = Values(DesktopLines(run, "Hidden"), "DictionaryWidth=");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_LT(saved[0], 0) << "hidden, its width kept";
  const std::vector<vrntest::TSweepStep> again =
      vrntest::RunSweep(run, {"state", Menu(miWindowQuickStudyMenu), "tiles"}, o, {});
  ASSERT_EQ(again.size(), 3u);
  EXPECT_NE(again[0].err.find("VRN_TEST_STATE: main mode=2 tabs=1 quickstudy=" + std::to_string(saved[0]) + " "),
            std::string::npos)
      << again[0].err;
  const std::string log = vrntest::Sandbox::Read(vrntest::SweepModules::Root() +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                                 "/start1-Startup.Log");
  EXPECT_EQ(log.find("DictionaryWidth"), std::string::npos) << log;
  const vrntest::TTilesReport shown = vrntest::ParseTiles(again[2]);
  EXPECT_TRUE(shown.panelVisible);
  EXPECT_EQ(shown.main.panelWidth, -saved[0]);
}

// A desktop with the panel open saved by a real exit and loaded by the next start is saved
// again byte for byte, start after start (before, its windows drifted at every start and exit:
// Left=100 Width=500 became -101/593, then -218/705).
TEST_F(TWindowsOnX, ADesktopSavedAndLoadedUnchangedIsTheSameFile) {
  PlaceCopies(run, "Drift", 1, 184, "CustomCascade", {"ctVSN", "ctSCH", "ctNTS"});
  EditDesktop(run, "Drift", "Left=0\r\nHeight=280\r\nWidth=330", "Left=100\r\nHeight=280\r\nWidth=500");
  const std::vector<std::string> written = DesktopLines(run, "Drift");
  std::vector<std::vector<std::string>> files;
  for (int start = 0; start < 3; ++start) {
    ASSERT_EQ(vrntest::RunSweep(run, {"state"}, o, {}).size(), 1u) << "start " << start + 1;
    std::vector<std::string> lines = DesktopLines(run, "Drift");
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines[0].rfind("RunNumber=", 0), 0u) << lines[0];
    lines.erase(lines.begin());  // one more at every save
    files.push_back(lines);
  }
  // The first save keeps each window's rectangle to the pixel the panel's scaling can give.
  for (const char* key : {"Left=", "Width="}) {
    const std::vector<int> now = Values(files[0], key), before = Values(written, key);
    ASSERT_EQ(now.size(), before.size()) << key;
    for (std::size_t i = 0; i < now.size(); ++i) EXPECT_LE(std::abs(now[i] - before[i]), 1) << key << " window " << i;
  }
  for (std::size_t n = 1; n < files.size(); ++n) {
    std::string diff;
    for (std::size_t i = 0; i < std::max(files[0].size(), files[n].size()); ++i) {
      const std::string a = i < files[0].size() ? files[0][i] : "", b = i < files[n].size() ? files[n][i] : "";
      if (a != b) diff += a + " -> " + b + "\n";
    }
    EXPECT_EQ(diff, "") << "save " << n + 1;
  }
}

// A window a command opens: in Cascade the next cascade step inside the area right of the
// panel (before, Qt's placer left a result window at y=791 of an 814-pixel area, or at x=820,
// 722 wide, in a 1,147-pixel area); in a tiled mode every window takes its slot again and no
// two overlap (before, the new window covered the first slot and the window there showed
// below it).
TEST_F(TWindowsOnX, ANewWindowGoesWhereTheModePutsIt) {
  PlaceCopies(run, "Cascaded", 2, 184, "Cascade", {"ctVSN", "ctNTS"});
  PlaceCopies(run, "Tiled", 2, 184, "Horizontal", {"ctVSN", "ctNTS"});
  o.shots = vrntest::ScreenshotFolder("windows/newwindow");
  const std::string search = "menu:" + std::to_string(miSearchForPhrase) + " type=loved keep";
  const std::vector<std::string> steps = {"desktop:Cascaded", search, "tiles", "desktop:Tiled", search, "tiles"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  const vrntest::TTilesReport cascade = vrntest::ParseTiles(done[2]);
  const Tiling::TRect area = Tiling::GetWindowChildSize(cascade.main);
  ASSERT_EQ(OfKind(cascade, Tiling::ctSCH).size(), 1u) << done[1].err;
  EXPECT_TRUE(Inside(OfKind(cascade, Tiling::ctSCH)[0].rect, area))
      << vrntest::RectText(OfKind(cascade, Tiling::ctSCH)[0].rect) << " in " << vrntest::RectText(area);
  const vrntest::TTilesReport tiled = vrntest::ParseTiles(done[5]);
  // The desktop's six (two of the passage and of each notes window) and the search's results.
  ASSERT_EQ(tiled.windows.size(), 7u) << done[5].err;
  for (std::size_t i = 0; i < tiled.windows.size(); ++i)
    for (std::size_t k = i + 1; k < tiled.windows.size(); ++k) {
      const Tiling::TRect& a = tiled.windows[i].rect;
      const Tiling::TRect& b = tiled.windows[k].rect;
      const bool overlap = a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
                           b.top < a.top + a.height;
      EXPECT_FALSE(overlap) << vrntest::RectText(a) << " and " << vrntest::RectText(b);
    }
}

// In the VRN style a new window opens in its pane with a width a user can take hold of, inside
// the document area, also where the desktop's pane widths are 0 or the whole area (as a window
// dragged across its pane and a real exit leave them): a notes window, then a search result
// beside the passage (before, a window whose pane was 0 wide stood at the area's edge 0 wide,
// or the passage beside a pane the whole area wide was squeezed to 0).
TEST_F(TWindowsOnX, ANewWindowInTheVrnStyleGetsAUsablePane) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
  } desktops[] = {{"NoPanes", {"VrnStyleWidth=0"}}, {"WholePanes", {"VrnStyleWidth=5000", "VrnStyleNoteWidth=5000"}}};
  o.shots = vrntest::ScreenshotFolder("windows/vrnpanes");
  const std::string note = "menu:" + std::to_string(miViewNote) + " type=Joh 3:16 keep";
  const std::string search = "menu:" + std::to_string(miSearchForPhrase) + " type=loved keep";
  std::vector<std::string> steps;
  for (const auto& d : desktops) {
    PlaceCopies(run, d.name, 1, 0, "VRNStyle", {"ctVSN"}, d.keys);
    for (const std::string& s : {"desktop:" + std::string(d.name), note, std::string("tiles"), search, std::string("tiles")})
      steps.push_back(s);
  }
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  // Five steps a desktop: its load, the note, tiles, the search, tiles.
  const struct {
    std::size_t step;
    const char* when;
    std::size_t windows;
  } reports[] = {{2, "NoPanes, the note", 2},
                 {4, "NoPanes, the search", 3},
                 {7, "WholePanes, the note", 2},
                 {9, "WholePanes, the search", 3}};
  for (const auto& c : reports) {
    const vrntest::TTilesReport r = vrntest::ParseTiles(done[c.step]);
    const Tiling::TRect area = Tiling::GetWindowChildSize(r.main);
    EXPECT_EQ(r.mode, 5) << c.when;
    ASSERT_EQ(r.windows.size(), c.windows) << c.when << "\n" << done[c.step - 1].err;
    for (const Tiling::TTileWindow& w : r.windows) {
      const std::string where = std::string(c.when) + ": window of kind " + std::to_string(w.kind) + " at " +
                                vrntest::RectText(w.rect) + " in " + vrntest::RectText(area);
      EXPECT_TRUE(Inside(w.rect, area)) << where;
      EXPECT_GE(w.rect.width, Tiling::kMinShownWidth) << where;
      EXPECT_GE(w.rect.height, Tiling::kMinShownHeight) << where;
    }
  }
}

// A new user's desktop (the default one, Horizontal, the KJV alone as the README's route
// leaves it) is laid out by its mode at the first start and at the start after it; the first
// search's result window then takes the second slot and the passage window keeps its left, its
// width and the width its lines are broken at (before, the passage window kept the template's
// 600 x 300 until the first search re-tiled it and broke its 17,500 characters again).
TEST_F(TWindowsOnX, ANewUsersDesktopIsTiledAtTheStartAndTheFirstSearchKeepsThePassagesLines) {
  run.RemoveModule("MHC");
  o.shots = vrntest::ScreenshotFolder("windows/newuser");
  const std::string exitStep = "menu:" + std::to_string(miFileExit);
  const std::string search = "menu:" + std::to_string(miSearchForWord) + " type=faith & love keep";
  const std::vector<std::string> steps = {"tiles", exitStep, "tiles", search, "tiles"};
  vrntest::TSweepRules rules;
  rules.closers = {exitStep};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(done[2].start, 2);
  // The passage window's box line: its window's width, the box's right edge, its viewport and
  // the width its lines are broken at.
  const auto passageBox = [](const vrntest::TSweepStep& s) {
    for (const std::string& b : vrntest::LinesOf(s, "VRN_TEST_TILES: box "))
      if (b.rfind("ctVSN ", 0) == 0) return b;
    return std::string();
  };
  const struct {
    std::size_t step;
    const char* when;
    std::size_t windows;
  } reports[] = {{0, "the first start", 1}, {2, "the second start", 1}, {4, "the first search", 2}};
  for (const auto& c : reports) {
    const vrntest::TTilesReport r = vrntest::ParseTiles(done[c.step]);
    EXPECT_EQ(r.mode, 2) << c.when;
    ASSERT_EQ(r.windows.size(), c.windows) << c.when << "\n" << done[c.step].err;
    EXPECT_EQ(r.windows[0].kind, Tiling::ctVSN) << c.when;
    Tiling::TTileMain m = r.main;
    Tiling::TTileWindows want = r.windows;
    Tiling::TileHorizontal(m, want);
    for (std::size_t k = 0; k < want.size(); ++k)
      EXPECT_EQ(vrntest::RectText(r.windows[k].rect), vrntest::RectText(want[k].rect)) << c.when << " window " << k;
  }
  const Tiling::TRect started = vrntest::ParseTiles(done[2]).windows[0].rect;
  const Tiling::TRect searched = vrntest::ParseTiles(done[4]).windows[0].rect;
  EXPECT_EQ(searched.left, started.left);
  EXPECT_EQ(searched.width, started.width);
  ASSERT_FALSE(passageBox(done[2]).empty()) << done[2].err;
  EXPECT_EQ(passageBox(done[4]), passageBox(done[2]));
}

// The tool bar and the status line as the desktop, Preferences and Projector mode set them:
// hidden, they leave no band (the document area starts at the client's top and reaches its
// foot) and a status update does not show the status line again; Show tabs off takes every
// window's strip away at once (before, none of the three took effect until the next start,
// the tool bar never hid and each status update showed the status line).
TEST_F(TWindowsOnX, TheBarsFollowTheirSettingsAtOnce) {
  PlaceCopies(run, "Bars", 1, 0, "Horizontal", {"ctVSN", "ctSCH", "ctNTS"}, {"ShowToolBar=F", "ShowStatusLine=F"});
  PlaceCopies(run, "Prefs", 1, 0, "Horizontal", {"ctVSN", "ctSCH", "ctNTS"}, {"RunNumber=50"});
  PlaceCopies(run, "Projector", 1, 0, "Horizontal", {"ctVSN", "ctSCH", "ctNTS"}, {"RunNumber=40"});
  o.shots = vrntest::ScreenshotFolder("windows/bars");
  const std::vector<std::string> steps = {
      "desktop:Bars", "tiles", Menu(miWindowSynchroniseScrolling), "tiles", "desktop:Prefs", "tiles", "state",
      "menu:" + std::to_string(miToolsCustomise) + " click=ToolBar,PreferencesToolBar,PreferencesStatusLine,PreferencesShowTabs keep",
      "tiles", "state", "desktop:Projector", Menu(miViewApplyProjectorOptions), "tiles"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  const auto bare = [&](std::size_t i, const std::string& when, bool tiled) {
    const vrntest::TTilesReport r = vrntest::ParseTiles(done[i]);
    EXPECT_FALSE(r.toolBarVisible) << when;
    EXPECT_FALSE(r.statusVisible) << when;
    EXPECT_EQ(r.area.top, 0) << when << ": no band above the windows";
    EXPECT_EQ(r.area.height, r.main.clientHeight) << when;
    EXPECT_FALSE(r.main.toolBarShown) << when;
    EXPECT_FALSE(r.main.statusShown) << when;
    // Tiled again in the whole area: the last window reaches its foot (less what the
    // slots' integer division leaves).
    int bottom = 0;
    for (const Tiling::TTileWindow& w : r.windows) bottom = std::max(bottom, w.rect.top + w.rect.height);
    if (tiled) EXPECT_GE(bottom, Tiling::GetWindowChildSize(r.main).height - 2) << when;
  };
  bare(1, "the desktop's ShowToolBar=F and ShowStatusLine=F", false);
  bare(3, "after a status update", false);
  const vrntest::TTilesReport before = vrntest::ParseTiles(done[5]);
  EXPECT_TRUE(before.toolBarVisible);
  EXPECT_TRUE(before.statusVisible);
  for (const std::string& w : vrntest::WindowLines(done[6])) EXPECT_GT(vrntest::ParseWindow(w).tabs, 0) << w;
  bare(8, "Preferences' Show tool bar and Show status line unticked", true);
  for (const std::string& w : vrntest::WindowLines(done[9])) EXPECT_EQ(vrntest::ParseWindow(w).tabs, 0) << w;
  bare(12, "Projector mode", true);
}

// A picture larger than its window: the window as large as the area right of the panel,
// centred in it, scroll bars over the rest of the picture, and a left click at the window's
// far corner shows the picture's far corner, one at its near corner the near one (before,
// there were no scroll bars and a click emptied the window: each resize had cut the picture
// to the window's size).
TEST_F(TWindowsOnX, APictureLargerThanItsWindowScrollsAndPans) {
  vrntest::WriteBytes(run.program() + "Image00/i00003.bmp", vrntest::BitmapBytes(1400, 1000));
  PlaceCopies(run, "Big", 1, 184, "Cascade", {"ctIMG"});
  EditDesktop(run, "Big", "NotePtr=Image\r\nNoteNmbr=1\r\n", "NotePtr=Image\r\nNoteNmbr=3\r\n");
  o.shots = vrntest::ScreenshotFolder("windows/picture");
  const std::vector<std::string> steps = {"desktop:Big", "tiles", "click:ctIMG@90,90", "tiles", "click:ctIMG@1,1",
                                          "tiles"};
  // A pan changes only what the picture window shows.
  vrntest::TSweepRules rules;
  rules.inPlace = {{"click:ctIMG@90,90", "a pan"}, {"click:ctIMG@1,1", "a pan"}};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  struct TPicture {
    int clientW = 0, clientH = 0, w = 0, h = 0, x = 0, y = 0, shownW = 0, shownH = 0, across = 0, acrossMax = 0,
        down = 0, downMax = 0;
  };
  const auto picture = [&](std::size_t i) {
    TPicture p;
    const std::vector<std::string> lines = vrntest::LinesOf(done[i], "VRN_TEST_TILES: picture ");
    EXPECT_EQ(lines.size(), 1u) << done[i].err;
    if (!lines.empty())
      std::sscanf(lines[0].c_str(), "%d %d %d %d %d %d %d %d %d %d %d %d", &p.clientW, &p.clientH, &p.w, &p.h, &p.x, &p.y,
                  &p.shownW, &p.shownH, &p.across, &p.acrossMax, &p.down, &p.downMax);
    return p;
  };
  const TPicture loaded = picture(1);
  ASSERT_EQ(loaded.w, 1400);
  ASSERT_EQ(loaded.h, 1000);
  EXPECT_EQ(loaded.across, 1);
  EXPECT_EQ(loaded.down, 1);
  EXPECT_GT(loaded.acrossMax, 0);
  EXPECT_GT(loaded.downMax, 0);
  EXPECT_EQ(loaded.x, 0);
  EXPECT_EQ(loaded.y, 0);
  const vrntest::TTilesReport r = vrntest::ParseTiles(done[1]);
  ASSERT_EQ(r.windows.size(), 1u);
  EXPECT_TRUE(Inside(r.windows[0].rect, Tiling::GetWindowChildSize(r.main)))
      << vrntest::RectText(r.windows[0].rect) << " in " << vrntest::RectText(Tiling::GetWindowChildSize(r.main));
  // The pan by the rule of the picture's view (the client less the bars): a click at x of the
  // view shows the picture from (picture - view) * x / view on.
  const TPicture far = picture(3);
  const int viewW = far.w - far.acrossMax, viewH = far.h - far.downMax;
  const int clickX = std::clamp(far.clientW * 90 / 100, 1, far.clientW - 2), clickY = std::clamp(far.clientH * 90 / 100, 1, far.clientH - 2);
  EXPECT_EQ(far.x, -static_cast<int>(static_cast<long long>(far.acrossMax) * clickX / viewW));
  EXPECT_EQ(far.y, -static_cast<int>(static_cast<long long>(far.downMax) * clickY / viewH));
  EXPECT_EQ(far.shownW, 1400) << "the whole picture, not the window's size";
  EXPECT_EQ(far.shownH, 1000);
  const TPicture near = picture(5);
  EXPECT_GE(near.x, -far.acrossMax / 50);
  EXPECT_GE(near.y, -far.downMax / 50);
  EXPECT_EQ(near.shownW, 1400);
}

// Every window's tab strip in its own colour kind: passages 0, verse lists 1, notes 2,
// lexicons 3 (before, every strip took kind 0).
TEST_F(TWindowsOnX, EachTabStripTakesItsWindowsColours) {
  PlaceCopies(run, "Colours", 1, 0, "Horizontal", {"ctVSN", "ctSCH", "ctXRF", "ctNTS"},
              {"TextColour=10.10.10 20.20.20 30.30.30 40.40.40 50.50.50 60.60.60"});
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, {"desktop:Colours", "state"}, o, {});
  ASSERT_EQ(done.size(), 2u);
  const std::map<std::string, vrntest::TStateRect> windows = ByWindow(done[1]);
  const std::map<std::string, std::string> want = {{"ctVSN KJV", "10.10.10"},
                                                   {"ctSCH KJV", "20.20.20"},
                                                   {"ctXRF KJV", "20.20.20"},
                                                   {"ctNTS MHC", "30.30.30"},
                                                   {"ctNTS Greek", "40.40.40"}};
  ASSERT_EQ(windows.size(), want.size()) << done[1].err;
  for (const auto& [window, colour] : want) EXPECT_EQ(windows.at(window).strip, colour) << window;
}

// The texts of the Print dialog (its tab row), the sound test and the printer options shown
// whole, as the form's own fonts lay them out (before, the tab row ran past its edge, the
// sound test's text was cut at its foot and the printer-units label at its end).
TEST_F(TWindowsOnX, FormsShowTheirTextsWhole) {
  PlaceCopies(run, "Forms", 1, 0, "Horizontal", {"ctVSN", "ctNTS"});
  o.shots = vrntest::ScreenshotFolder("windows/clipped");
  const std::vector<std::string> steps = {"desktop:Forms", "menu:" + std::to_string(miPrint) + " escape",
                                          "menu:" + std::to_string(miToolsDiagnosticsTestAudio),
                                          "menu:" + std::to_string(miPrintSetPrinterOptions) + " escape"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_NE(done[i].modals, std::vector<std::string>{}) << done[i].text;
    EXPECT_EQ(done[i].clipped, std::vector<std::string>{}) << done[i].text;
  }
}

// Each form's controls inside their frames: the radio buttons of Verses To Clipboard, Export
// Verse List and Print's output page and Export Notes' "Append to it" inside their groups below
// the title (it lay on the title's line), their texts whole,
// the tab rows of Selection Preferences and Create User Material without scrolling, and Create
// User Material's labels a line of its font high (before, the buttons lay over their groups'
// frames and titles, the two tab rows scrolled and the labels were cut at their foot); the
// Calendar Calculator's rows below their groups' titles, Show Passage's "Open a new window", the
// Desktops tab row and its Load Default, System Resources' and the About box's labels a line of
// their font high (before, each first row lay over its group's title, the check box and the
// labels were cut at their foot, the tab row scrolled). The
// Preferences' colour objects are pictured here; customise_gui checks them.
TEST_F(TWindowsOnX, FormsHoldTheirControlsInsideTheirFrames) {
  PlaceCopies(run, "Forms", 1, 0, "Horizontal", {"ctVSN", "ctNTS"});
  o.shots = vrntest::ScreenshotFolder("windows/frames");
  const auto menu = [](int item, const std::string& rest) { return "menu:" + std::to_string(item) + " " + rest; };
  const std::vector<std::string> steps = {"desktop:Forms",
                                          menu(miExportVerses, "escape"),
                                          menu(miExportVerseList, "escape"),
                                          menu(miExportModule, "escape"),
                                          menu(miPrint, "click=OutputOptions escape"),
                                          menu(miLibrarySelectionPreferences, "escape"),
                                          menu(miToolsCreateUserMaterial, "click=AdvancedOptions escape"),
                                          menu(miToolsCustomise, "click=Colours escape"),
                                          menu(miToolsCalendar, "escape"),
                                          menu(miViewPassage, "escape"),
                                          menu(miDeskTopLoad, "escape"),
                                          menu(miToolsDiagnosticsWindowsResources, "escape"),
                                          menu(miHelpAbout, "escape")};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 1; i < steps.size(); ++i) {
    EXPECT_NE(done[i].modals, std::vector<std::string>{}) << done[i].text;
    EXPECT_EQ(done[i].clipped, std::vector<std::string>{}) << done[i].text;
  }
}

// A desktop session on a screen 800 pixels wide and high.
class TWindowsOnSmallScreen : public TWindowsOnX {
 protected:
  TWindowsOnSmallScreen() : TWindowsOnX(true, 800, 800) {}
};

// The lines of a start's standard error that begin with the prefix.
std::vector<std::string> Lines(const std::string& err, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(err);
  for (std::string l; std::getline(in, l);)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// The forms of a first start, the Configure User System dialog among them, lie on an
// 800 x 800 screen whole, each text of theirs readable and nothing cut off by the form's or the
// screen's edge.
TEST_F(TWindowsOnSmallScreen, TheFirstStartsFormsFitTheScreenWhole) {
  o.shots = vrntest::ScreenshotFolder("windows/small");
  std::string err;
  ASSERT_EQ(run.StartAndStop(o, err), 0) << err;
  EXPECT_EQ(Lines(err, "VRN_TEST_MODAL: ConfigureUserSystem"),
            std::vector<std::string>{"VRN_TEST_MODAL: ConfigureUserSystem | Configure User System"})
      << err;
  EXPECT_EQ(Lines(err, "VRN_TEST_CLIPPED: "), std::vector<std::string>{}) << err;
}

// System Resources shows each folder whole, a user data folder under a long home folder too,
// on lines of its own within the form (before, the folder was cut off at its panel's end).
TEST_F(TWindowsOnSmallScreen, SystemResourcesShowsALongFolderWhole) {
  o.shots = vrntest::ScreenshotFolder("windows/smallresources");
  const std::string home = run.root() + "home/users/margaretha.vanderwesthuizen-oosthuizen";
  ASSERT_GE(home.size(), 60u);
  std::filesystem::create_directories(home + "/Documents");
  const std::string steps[] = {"menu:" + std::to_string(miToolsDiagnosticsWindowsResources) +
                               " do=read:DataPath/Value"};
  const std::vector<vrntest::TSweepStep> done =
      vrntest::RunSweep(run, {steps[0]}, o, {}, {"HOME=" + home, "XDG_DOCUMENTS_DIR=" + home + "/Documents"});
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].modals, std::vector<std::string>{"Resources | System Resources"}) << done[0].err;
  EXPECT_EQ(done[0].clipped, std::vector<std::string>{}) << done[0].err;
  const std::vector<std::string> read = Lines(done[0].err, "VRN_TEST_READ: ");
  ASSERT_EQ(read.size(), 1u) << done[0].err;
  const std::string head = "VRN_TEST_READ: Resources/DataPath/Value | fits=1 |  " + home + "/Documents/vrn/ <Startup.Log>  (";
  // The free space varies; the rest of the text is the folder's whole.
  EXPECT_EQ(read[0].substr(0, head.size()), head) << read[0];
  EXPECT_EQ(read[0].substr(read[0].size() - 9), " MB Free)") << read[0];
}

// The editor's tab title shown whole: a text file's tab names the file ("(Verses.Txt)"; a
// whole path deep in the user's folders did not fit the tab row), and the run ends with the
// editor still open (an exit asked for meanwhile says so).
TEST_F(TWindowsOnX, TheEditorsTabTitleIsShownWhole) {
  PlaceCopies(run, "Forms", 1, 0, "Horizontal", {"ctVSN", "ctNTS"});
  o.shots = vrntest::ScreenshotFolder("windows/editortab");
  // A text file the editor opens in a tab of its own (no module here has a text to edit).
  const std::string folder = run.program() + "Study/The Books of Moses and the Prophets with the notes of a winter/";
  std::filesystem::create_directories(folder);
  const std::string text = folder + "Verses.Txt";
  vrntest::WriteBytes(text, "In the beginning\r\n");
  const std::vector<std::string> steps = {"desktop:Forms",
                                          "menu:" + std::to_string(miEditTextFile) + " type=" + text + " keep",
                                          "clipped", "menu:" + std::to_string(miFileExit) + " keep"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(done[3].boxes, std::vector<std::string>{"Editor Open [ErrorShutDownEditor] | Close the editor before "
                                                    "you end the program."});
  std::vector<std::string> editor;
  for (const std::string& c : done[2].clipped)
    if (c.find(" | EditorFiles | ") != std::string::npos) editor.push_back(c);
  EXPECT_TRUE(done[2].ended && done[2].note.empty()) << "the clipped step ran: " << done[2].note;
  EXPECT_EQ(editor, std::vector<std::string>{});
}

}  // namespace

namespace {

// Export Notes stays where it stands while Set Range runs over it and after: its frame, as the
// window manager shows it, read again and again from before the range dialog opens until the
// caller has stood a second or more after it closed. Before, the dialog was hidden for the range
// dialog and shown again, standing a title bar lower until it was moved back.
TEST_F(TWindowsOnX, ExportNotesNeverMovesForSetRange) {
  // A power user exports the compiled verse notes too; the default one starts selected.
  const std::string system = std::string(std::getenv("XDG_CONFIG_HOME")) + "/vorlan-bible/system/";
  std::filesystem::create_directories(system);
  std::ofstream(system + "Kel27.dll");
  PlaceCopies(run, "Range", 1, 0, "Horizontal", {"ctVSN"});
  o.settleMs = 2000;  // each form stays up that long before and after its presses
  struct TRead {
    std::chrono::steady_clock::time_point at;
    std::string caller;  // its frame and client, empty while it is not there
    bool range = false;  // the range dialog is there
  };
  std::atomic<bool> stop = false;
  std::vector<TRead> reads;
  const auto geometry = [](const vrntest::TXFrame& f) {
    return f.found ? std::to_string(f.width) + "x" + std::to_string(f.height) + "+" + std::to_string(f.x) + "+" +
                         std::to_string(f.y) + " client " + std::to_string(f.clientWidth) + "x" +
                         std::to_string(f.clientHeight) + "+" + std::to_string(f.clientX) + "+" +
                         std::to_string(f.clientY)
                   : std::string();
  };
  std::thread watch([&] {
    while (!stop) {
      std::string tree;
      const vrntest::TXFrame caller = session.Frame("Export Notes", &tree);
      reads.push_back({std::chrono::steady_clock::now(), geometry(caller),
                       tree.find("\"Set Starting and Ending Range") != std::string::npos});
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const std::vector<std::string> steps = {"desktop:Range",
                                          "menu:" + std::to_string(miExportModule) + " press=CmdSetRange"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  stop = true;
  watch.join();
  ASSERT_EQ(done.size(), steps.size());
  ASSERT_TRUE(std::any_of(done[1].modals.begin(), done[1].modals.end(),
                          [](const std::string& m) { return m.rfind("SetRanges | ", 0) == 0; }))
      << done[1].text << done[1].err;
  // The reads from the last one before the range dialog came to the caller's last one.
  const auto opened = std::find_if(reads.begin(), reads.end(), [](const TRead& r) { return r.range; });
  ASSERT_NE(opened, reads.end());
  const auto before = std::find_if(std::make_reverse_iterator(opened), reads.rend(),
                                   [](const TRead& r) { return !r.caller.empty(); });
  ASSERT_NE(before, reads.rend()) << "the caller was not seen before Set Range";
  const auto closed = std::find_if(opened, reads.end(), [](const TRead& r) { return !r.range; });
  ASSERT_NE(closed, reads.end());
  const auto last = std::find_if(reads.rbegin(), reads.rend(), [](const TRead& r) { return !r.caller.empty(); });
  ASSERT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(last->at - closed->at).count(), 1000)
      << "the caller was not read a second after the range dialog closed";
  // A move is a place held over three reads running (about 60 ms): under load a single read of
  // the tree can catch the window manager between two requests of its own.
  std::string moves;
  int held = 0;
  for (auto r = opened; r != reads.end(); ++r) {
    const bool moved = r->caller != before->caller && (!r->caller.empty() || r->range);
    held = moved && r != opened && (r - 1)->caller == r->caller ? held + 1 : (moved ? 1 : 0);
    if (held == 3)
      moves += (r->range ? "with the range dialog: " : "after it: ") + (r->caller.empty() ? "gone" : r->caller) + "\n";
  }
  EXPECT_EQ(moves, "") << "before: " << before->caller;
}

}  // namespace

