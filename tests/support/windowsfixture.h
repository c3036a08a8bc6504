// The window tests' fixture and readers: one Xvfb session (with openbox unless a test asks
// for none) kept for a whole test, the sandboxed program, and the program's reports of its
// windows (the state lines and the tiling records).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/mainwindow/tiling.h"
#include "support/sweepchecks.h"
#include "support/xsession.h"

namespace vrntest {

class TWindowsOnX : public ::testing::Test {
 protected:
  explicit TWindowsOnX(bool withManager = true) : session(1024, 768, withManager) {}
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

inline std::string FrameText(const TXFrame& f) {
  return std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.width) + "x" + std::to_string(f.height) +
         " (client " + std::to_string(f.clientX) + "," + std::to_string(f.clientY) + " " + std::to_string(f.clientWidth) +
         "x" + std::to_string(f.clientHeight) + ")";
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
};
inline TStateRect ParseWindow(const std::string& line) {
  TStateRect r;
  const std::size_t k = line.find("kind="), at = line.find(" rect=");
  r.kind = line.substr(k + 5, line.find(' ', k) - k - 5);
  std::sscanf(line.c_str() + at + 6, "%d,%d,%d,%d", &r.left, &r.top_, &r.width, &r.height);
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
