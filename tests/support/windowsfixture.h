// The window tests' fixture and readers: one Xvfb session (with openbox unless a test asks
// for none) kept for a whole test, the sandboxed program, and the program's reports of its
// windows (the state lines and the tiling records).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/mainwindow/tiling.h"
#include "support/sandbox.h"
#include "support/sweepchecks.h"
#include "support/sweeprun.h"
#include "support/xsession.h"

namespace vrntest {

class TWindowsOnX : public ::testing::Test {
 protected:
  explicit TWindowsOnX(bool withManager = true, int screenWidth = 1024, int screenHeight = 768)
      : session(screenWidth, screenHeight, withManager) {}
  void SetUp() override {
    if (const std::string missing = MissingSessionProgram(); !missing.empty())
      GTEST_SKIP() << missing << " is not installed (scripts/install-deps.sh installs it)";
    const std::string ready = run.Prepare();
    ASSERT_TRUE(ready.empty()) << ready;
    const std::string started = session.Start(run.root());
    ASSERT_TRUE(started.empty()) << started;
    o.display = session.display();
  }
  TSweepRun run{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  TXSession session;
  TSweepOptions o;
};

// The main window's frame as the window manager shows it at the ready point of `count`
// starts; fewer when a start failed (the failure reported).
inline std::vector<TXFrame> MainFrames(TSweepRun& run, const TXSession& session, const TSweepOptions& o, int count) {
  std::vector<TXFrame> frames;
  for (int start = 0; start < count; ++start) {
    std::string err, tree;
    TXFrame f;
    const int code = run.StartAndStop(o, err, {}, [&] {
      for (int i = 0; i < 20 && !(f = session.Frame("Vorlan Bible", &tree)).found; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    EXPECT_EQ(code, 0) << "start " << start + 1 << ": " << err;
    EXPECT_TRUE(f.found) << "start " << start + 1 << ": no main window in\n" << tree;
    if (code != 0 || !f.found) break;
    frames.push_back(f);
  }
  return frames;
}

// A desktop made from the kinds desktop of tests/data: `copies` of each of its windows
// (a passage, a search result, cross references, two notes, a picture; only those of
// `kinds` when given), with the Quick Study panel shown `panel` wide (hidden when 0), the
// window mode `mode` and the other lines of its system part `keys` asks for ("Key=value"
// replacing the key's line, or added before the windows).
inline void PlaceCopies(TSweepRun& run, const std::string& name, int copies, int panel, const std::string& mode,
                        const std::vector<std::string>& kinds = {}, const std::vector<std::string>& keys = {}) {
  const std::string all = Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/AllKinds.Usr");
  const std::size_t first = all.find("[MdiChild Form]");
  ASSERT_NE(first, std::string::npos);
  std::string head = all.substr(0, first);
  const auto set = [&](const std::string& key, const std::string& value) {
    // The first line (RunNumber) too: a key's line begins the file or follows a line end.
    const std::size_t at = head.rfind(key + "=", 0) == 0 ? 0 : head.find("\n" + key + "=");
    if (at == std::string::npos) {
      head += key + "=" + value + "\r\n";
      return;
    }
    const std::size_t from = at == 0 ? 0 : at + 1;
    head.replace(from, head.find_first_of("\r\n", from) - from, key + "=" + value);
  };
  set("DeskTop", name);
  set("Windows", mode);
  set("DictionaryWidth", std::to_string(panel));
  for (const std::string& k : keys) set(k.substr(0, k.find('=')), k.substr(k.find('=') + 1));
  std::vector<std::string> blocks;
  for (std::size_t at = first; at != std::string::npos;) {
    const std::size_t end = all.find("[MdiChild End]", at) + std::string("[MdiChild End]\r\n").size();
    const std::string block = all.substr(at, end - at);
    bool wanted = kinds.empty();
    for (const std::string& k : kinds) wanted = wanted || block.find("FormId=" + k + "\r") != std::string::npos;
    if (wanted) blocks.push_back(block);
    at = all.find("[MdiChild Form]", end);
  }
  std::string out = head;
  for (int i = 0; i < copies; ++i)
    for (const std::string& b : blocks) out += b;
  std::filesystem::create_directories(run.DesktopFolder());
  std::ofstream(run.DesktopFolder() + name + ".Usr", std::ios::binary) << out;
}

inline std::string FrameText(const TXFrame& f) {
  return std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.width) + "x" + std::to_string(f.height) +
         " (client " + std::to_string(f.clientX) + "," + std::to_string(f.clientY) + " " + std::to_string(f.clientWidth) +
         "x" + std::to_string(f.clientHeight) + ")";
}

// A menu command's sweep step: "menu:<value>" and what follows it.
inline std::string Menu(int value, const std::string& rest = "") { return "menu:" + std::to_string(value) + rest; }

// A step's boxes, a line each.
inline std::string Boxes(const TSweepStep& s) {
  std::string all;
  for (const std::string& b : s.boxes) all += b + "\n";
  return all;
}

// The lines of a step's standard error that begin with prefix, the prefix taken off.
inline std::vector<std::string> LinesOf(const TSweepStep& s, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream lines(s.err);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

// The state report's window lines of a step: "kind=... rect=..." each.
inline std::vector<std::string> WindowLines(const TSweepStep& s) {
  std::vector<std::string> out;
  for (const std::string& l : LinesOf(s, "VRN_TEST_STATE: window ")) out.push_back("window " + l);
  return out;
}

struct TStateRect {
  std::string kind, top, caption;
  int left = 0, top_ = 0, width = 0, height = 0;
  // The text box: the window's client width, the box's right edge, its viewport's width, the
  // width its lines are broken at and the tab strip's height shown (0 each without a box).
  int client = 0, boxRight = 0, viewport = 0, lineWidth = 0, tabs = 0;
  std::string strip;  // the tab strip's text colour, "r.g.b"
};
inline TStateRect ParseWindow(const std::string& line) {
  TStateRect r;
  const std::size_t k = line.find("kind="), at = line.find(" rect=");
  r.kind = line.substr(k + 5, line.find(' ', k) - k - 5);
  std::sscanf(line.c_str() + at + 6, "%d,%d,%d,%d", &r.left, &r.top_, &r.width, &r.height);
  if (const std::size_t box = line.find(" box="); box != std::string::npos)
    std::sscanf(line.c_str() + box + 5, "%d,%d,%d,%d,%d", &r.client, &r.boxRight, &r.viewport, &r.lineWidth, &r.tabs);
  if (const std::size_t strip = line.find(" strip="); strip != std::string::npos)
    r.strip = line.substr(strip + 7, line.find(' ', strip + 7) - strip - 7);
  const std::size_t top = line.find(" top="), caption = line.find(" | caption=");
  if (top != std::string::npos && caption != std::string::npos) {
    r.top = line.substr(top + 5, caption - top - 5);
    r.caption = line.substr(caption + 11);
  }
  return r;
}

// A "tiles" step's report: the main window's facts as tiling reads them, the window mode,
// and each window's record.
struct TTilesReport {
  Tiling::TTileMain main;
  int mode = 0;
  Tiling::TTileWindows windows;
  // The bars and the panel on the screen, and the document area, in the main window's client.
  bool toolBarVisible = false, statusVisible = false, panelVisible = false;
  int toolBarHeight = 0, statusHeight = 0, panelLeft = 0, panelWidth = 0;
  Tiling::TRect area;
};
inline TTilesReport ParseTiles(const TSweepStep& s) {
  TTilesReport r;
  for (const std::string& l : LinesOf(s, "VRN_TEST_TILES: ")) {
    Tiling::TTileMain& m = r.main;
    int tb = 0, st = 0;
    if (l.rfind("main ", 0) == 0) {
      std::sscanf(l.c_str() + 5, "%d %d %d %d %d %d %d %d %d %d %d %d %d", &m.clientWidth, &m.clientHeight, &m.windowLeft,
                  &m.windowHeight, &m.panelWidth, &tb, &m.toolBarHeight, &st, &m.statusHeight, &m.vrnStyleHeight,
                  &m.vrnStyleWidth, &m.vrnStyleNoteWidth, &r.mode);
      m.toolBarShown = tb != 0;
      m.statusShown = st != 0;
    } else if (l.rfind("bars ", 0) == 0) {
      int tbv = 0, stv = 0, pv = 0;
      std::sscanf(l.c_str() + 5, "%d %d %d %d %d %d %d %d %d %d %d", &tbv, &r.toolBarHeight, &stv, &r.statusHeight, &pv,
                  &r.panelLeft, &r.panelWidth, &r.area.left, &r.area.top, &r.area.width, &r.area.height);
      r.toolBarVisible = tbv != 0;
      r.statusVisible = stv != 0;
      r.panelVisible = pv != 0;
    } else if (l.rfind("window ", 0) == 0) {
      Tiling::TTileWindow w;
      int kind = 0, noteType = 0, code = 0, state = 0, own = 0;
      std::sscanf(l.c_str() + 7, "%d %d %d %d %d %d %d %d %d %d", &kind, &noteType, &w.notePtr, &code, &state, &own,
                  &w.rect.left, &w.rect.top, &w.rect.width, &w.rect.height);
      w.kind = static_cast<Tiling::TFormId>(kind);
      w.noteType = static_cast<std::uint8_t>(noteType);
      w.moduleCode = static_cast<std::uint8_t>(code);
      w.state = static_cast<Tiling::TWinState>(state);
      w.ownMaximized = own != 0;
      r.windows.push_back(w);
    }
  }
  return r;
}

inline std::string RectText(const Tiling::TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

}  // namespace vrntest
