// A desktop session for the window tests: Xvfb on a display of its own with openbox as its
// window manager, kept for a whole test so that several program starts meet the same screen,
// and the window manager's own view of the windows (xwininfo's tree: each child of the root
// is a frame, the client below it).
#pragma once

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/programrun.h"

namespace vrntest {

// The first of the programs a session needs that is not installed; "" when all are.
inline std::string MissingSessionProgram() {
  for (const char* p : {"Xvfb", "openbox", "xprop", "xwininfo"})
    if (std::system((std::string("command -v ") + p + " > /dev/null 2>&1").c_str()) != 0) return p;
  return "";
}

// A window as the window manager placed it: its frame on the root and the client inside.
struct TXFrame {
  bool found = false;
  int x = 0, y = 0, width = 0, height = 0;              // the frame
  int clientX = 0, clientY = 0, clientWidth = 0, clientHeight = 0;  // the client, absolute
};

// The geometry of one line of `xwininfo -root -tree`: "WxH+x+y  +absX+absY".
inline bool ParseTreeGeometry(const std::string& line, int& w, int& h, int& x, int& y, int& ax, int& ay) {
  const std::size_t close = line.rfind(')');
  const std::string tail = line.substr(close == std::string::npos ? 0 : close + 1);
  return std::sscanf(tail.c_str(), " %dx%d%d%d %d%d", &w, &h, &x, &y, &ax, &ay) == 6;
}

class TXSession {
 public:
  // Without a window manager (withManager false) every top-level window is its own frame.
  explicit TXSession(int width = 1024, int height = 768, bool withManager = true)
      : width_(width), height_(height), withManager_(withManager) {}
  ~TXSession() { Stop(); }

  // Starts the server and the window manager; "" when both run, else what failed.
  std::string Start(const std::string& folder) {
    if (const std::string missing = MissingSessionProgram(); !missing.empty())
      return missing + " is not installed (scripts/install-deps.sh installs it)";
    // A display number of our own: the first free one from 70 on. Test programs that start
    // side by side may pick the same number; the server that lost exits, and the one that
    // won writes its own pid into the display's lock file.
    for (int n = 70; n < 200 && display_.empty(); ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
      server_ = SpawnProgram({"Xvfb", ":" + std::to_string(n), "-screen", "0",
                              std::to_string(width_) + "x" + std::to_string(height_) + "x24", "-nolisten", "tcp"},
                             ProgramEnvironment({}), folder + "xvfb.txt");
      const std::string pid = std::to_string(server_.pid);
      const bool ours = Wait([&] {
        if (Reap(server_, false)) return true;
        std::ifstream in(lock);
        std::string owner;
        in >> owner;
        return owner == pid && std::filesystem::exists(socket);
      }) && !server_.done;
      if (ours) {
        display_ = ":" + std::to_string(n);
      } else {
        SignalChild(server_, SIGTERM);
        WaitExit(server_, 10);
        server_ = {};
      }
    }
    if (display_.empty()) return "Xvfb did not start on a display of its own";
    if (!withManager_) return "";
    // A loaded machine can keep openbox from the screen for a while, or end it while the
    // server settles: one more start, and up to 30 s each.
    bool managed = false;
    for (int attempt = 0; attempt < 2 && !managed; ++attempt) {
      if (attempt > 0) {
        SignalChild(wm_, SIGTERM);
        WaitExit(wm_, 10);
      }
      wm_ = SpawnProgram({"openbox", "--sm-disable"}, Environment(), folder + "openbox.txt");
      managed = Wait(
          [&] {
            return Reap(wm_, false) ||
                   Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
          },
          300) &&
          !wm_.done;
    }
    if (!managed) return "openbox did not take the screen";
    return "";
  }

  void Stop() {
    for (ProgramProcess* p : {&wm_, &server_})
      if (p->pid > 0) {
        SignalChild(*p, SIGTERM);
        WaitExit(*p, 10);
      }
  }

  const std::string& display() const { return display_; }
  // The program's environment on this display, xcb.
  std::vector<std::string> Environment(const std::vector<std::string>& more = {}) const {
    std::vector<std::string> env = {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"};
    env.insert(env.end(), more.begin(), more.end());
    return ProgramEnvironment(env);
  }

  // A command's standard output on this display.
  std::string Output(const std::string& command) const {
    std::string out;
    if (FILE* pipe = ::popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
      ::pclose(pipe);
    }
    return out;
  }

  // The shown top-level window whose title begins with `title`, as the window manager framed
  // it: the child of the root above the client. `tree` gets what xwininfo showed.
  TXFrame Frame(const std::string& title, std::string* shown = nullptr) const {
    const std::vector<TXFrame> all = Frames(title, shown);
    return all.empty() ? TXFrame{} : all.back();
  }

  // Every shown top-level window whose title begins with `title`, topmost first.
  std::vector<TXFrame> Frames(const std::string& title, std::string* shown = nullptr) const {
    std::vector<TXFrame> all;
    const std::string output = Output("xwininfo -root -tree");
    if (shown) *shown = output;
    std::istringstream tree(output);
    TXFrame top;
    std::size_t rootIndent = std::string::npos;
    for (std::string line; std::getline(tree, line);) {
      const std::size_t indent = line.find("0x");
      if (indent == std::string::npos) continue;
      int w, h, x, y, ax, ay;
      if (!ParseTreeGeometry(line, w, h, x, y, ax, ay)) continue;
      if (rootIndent == std::string::npos || indent < rootIndent) rootIndent = indent;
      if (indent == rootIndent) top = {false, ax, ay, w, h};
      // A child of the root is its own frame where no window manager framed it.
      if (line.find("\"" + title) != std::string::npos && w > 1 && h > 1) {
        TXFrame f = top;
        f.found = true;
        f.clientX = ax;
        f.clientY = ay;
        f.clientWidth = w;
        f.clientHeight = h;
        all.push_back(f);
      }
    }
    return all;
  }

 private:
  template <class F>
  static bool Wait(F ready, int tenths = 100) {
    for (int i = 0; i < tenths; ++i) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  int width_, height_;
  bool withManager_;
  std::string display_;
  ProgramProcess server_, wm_;
};

}  // namespace vrntest
